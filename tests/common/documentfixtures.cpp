/*
 * Reads documents back through command-line tools and builds small PDF files in memory. The
 * readers share one helper that runs a tool and collects its output, so a tool that does not
 * finish gives empty text.
 */
#include "tests/common/documentfixtures.h"

#include <QProcess>
#include <QRegularExpression>
#include <QStringList>

namespace {

// What a tool writes to its standard output; empty when it fails to run.
QString ToolOutput(const QString &program, const QStringList &arguments, int *exitCode = nullptr)
{
    QProcess process;
    process.start(program, arguments);
    const bool finished = process.waitForFinished(60000);
    // A crash or a run over 60 s gives -1, which no normal exit code on Linux equals.
    if (exitCode)
        *exitCode = finished && process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    return finished ? QString::fromUtf8(process.readAllStandardOutput()) : QString();
}

} // namespace

QString PdfText(const QString &pdf)
{
    return ToolOutput("pdftotext", {pdf, "-"});
}

int PdfPageCount(const QString &pdf, const QString &password)
{
    QStringList arguments;
    if (!password.isEmpty())
        arguments << "-upw" << password;
    int exitCode = -1;
    // The file is appended after the password option, since pdfinfo expects options first.
    const QString info = ToolOutput("pdfinfo", arguments << pdf, &exitCode);
    static const QRegularExpression pages(QStringLiteral("^Pages:\\s+(\\d+)"), QRegularExpression::MultilineOption);
    const QRegularExpressionMatch match = pages.match(info);
    return exitCode == 0 && match.hasMatch() ? match.captured(1).toInt() : -1;
}

QString FileType(const QString &path)
{
    return ToolOutput("file", {"-b", path}).trimmed();
}

QByteArray PdfOfObjects(const QList<QByteArray> &objects)
{
    QByteArray pdf = "%PDF-1.4\n";
    QList<qsizetype> offsets;
    for (int index = 0; index < objects.size(); ++index) {
        // Noted before the object is appended, so it is the byte where the object starts: 9 for
        // the first, right after the header line.
        offsets << pdf.size();
        pdf += QByteArray::number(index + 1) + " 0 obj\n" + objects.at(index) + "\nendobj\n";
    }
    const qsizetype table = pdf.size();
    pdf += "xref\n0 " + QByteArray::number(objects.size() + 1) + "\n0000000000 65535 f \n";
    // Each entry must be exactly 20 bytes long, hence the zero padding and the space before the
    // line end: offset 9 becomes 0000000009.
    for (const qsizetype offset : offsets)
        pdf += QByteArray::number(offset).rightJustified(10, '0') + " 00000 n \n";
    return pdf + "trailer\n<< /Size " + QByteArray::number(objects.size() + 1) + " /Root 1 0 R >>\nstartxref\n" +
           QByteArray::number(table) + "\n%%EOF\n";
}
