/*
 * Holds at most one word processor and hands it out again as long as it still answers. Each start
 * goes through the printer, then Ghostscript, then the application, and stops at the first that
 * fails with its reason in errorText. Ending the session drops the application but keeps the
 * printer name and Ghostscript path, and a later start creates a new application.
 */
#include "core/officesession.h"

#include "support/textlib.h"
#include "support/translation.h"

#include <stdexcept>

OfficeSession::OfficeSession(WordApplicationFactory &factory, OfficeSessionServices services)
    : m_factory(factory)
    , m_services(std::move(services))
{
}

OfficeSession::~OfficeSession()
{
    EndOfficeSession();
}

QString OfficeSession::MakeSureOfVirtualPrinter()
{
    // Set before the installation is tried, because the error text of a failed start names this
    // printer.
    m_printerName = QString::fromLatin1(kVirtualPrinterName);
    QString reason;
    if (m_services.installVirtualPrinter)
        m_services.installVirtualPrinter(m_printerName, m_services.programDir, reason);
    return reason;
}

bool OfficeSession::CreateApplication(QString &errorText)
{
    if (m_application) {
        // The old instance died or hangs: end what is left of it.
        m_application->Quit();
        // Released before the factory runs, so a failed creation leaves a null application and not
        // the dead one.
        m_application.reset();
    }
    auto created = m_factory.Create();
    if (!created.Ok()) {
        errorText = Tr("Can not load LibreOffice, you must install LibreOffice first, please try again!");
        errorText += " (" + created.error + ")";
        return false;
    }
    m_application = std::move(created.value);
    m_application->SetVisible(false);
    return true;
}

bool OfficeSession::StartOfficeSession(QString &errorText)
{
    errorText.clear();
    bool started = false;
    if (const QString reason = MakeSureOfVirtualPrinter(); !reason.isEmpty()) {
        errorText = Tr("Error, Can not get PostScript Printer, reason=%1, you must install a PostScript Printer "
                       "in hand, then rename this PostScript Printer to \"%2\"")
                        .arg(reason, m_printerName);
    } else {
        m_ghostscriptProgramPath = m_services.locateGhostscript ? m_services.locateGhostscript() : QString();
        if (m_ghostscriptProgramPath.isEmpty()) {
            // An application from an earlier start is left running here, although this start
            // fails.
            errorText = Tr("Can not find ghostscript path! You must install the Debian package \"ghostscript\" "
                           "first (apt-get install ghostscript)");
        } else if (m_application && m_application->Version().Ok()) {
            // Asking for the version doubles as the sign of life: an error sends the next branch
            // to replace the application.
            started = true;
        } else {
            started = CreateApplication(errorText);
        }
    }
    m_sessionUsed = true;
    return started;
}

void OfficeSession::EndOfficeSession()
{
    // Makes a second call harmless, such as the destructor's after an explicit end.
    if (!m_sessionUsed || !m_application)
        return;
    m_application->Quit();
    m_application.reset();
}

int OfficeSession::OfficeVersion()
{
    if (!m_application)
        return -1;
    const auto version = m_application->Version();
    // A version text whose number is out of range counts as unknown, like a failed call.
    try {
        return version.Ok() ? FirstNumberIn(version.value) : -1;
    } catch (const std::out_of_range &) {
        return -1;
    }
}
