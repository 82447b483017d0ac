#include "tests/common/documentfixtures.h"

#include <QProcess>

QString PdfText(const QString &pdf)
{
    QProcess process;
    process.start("pdftotext", {pdf, "-"});
    process.waitForFinished(60000);
    return QString::fromUtf8(process.readAllStandardOutput());
}
