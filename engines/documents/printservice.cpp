#include "engines/documents/printservice.h"

#include "core/interfaces/wordapplication.h"
#include "engines/bridge/officeinstallation.h"

bool PrinterExists(const QString &printer)
{
    return printer == QLatin1String(kVirtualPrinterName) && CanPrintToPdf(InstalledOffice());
}

QString InstallVirtualPrinter(const QString &printer, const QString &)
{
    return PrinterExists(printer) ? QString() : QStringLiteral("Can't install Printer %1").arg(printer);
}

int PrinterJobCount(const QString &printer)
{
    return PrinterExists(printer) ? 0 : -1;
}
