/*
 * Builds the output names handed to Ghostscript and works out what the files are called once they
 * are on disk. Escaping and number filling are two halves of one scheme: GhostscriptOutputPath
 * doubles each percent sign of the user's path, and FormatPageNumber turns the pair back into one
 * while it fills in the page number.
 */
#include "core/convert/outputfiles.h"

#include "support/text/textlib.h"

#include <QFileInfo>
#include <QRegularExpression>

QString PatternOutputPath(const QString &output, const QString &pagePattern)
{
    if (pagePattern.isEmpty())
        return output;
    // A dot counts only inside the file name: for "/out.d/book" it lies before nameStart, so the
    // pattern is appended and the folder stays whole. Without a slash lastIndexOf gives -1 and
    // nameStart becomes 0.
    const qsizetype nameStart = output.lastIndexOf('/') + 1;
    const qsizetype dot = output.lastIndexOf('.');
    return (dot >= nameStart ? output.left(dot) : output) + pagePattern;
}

QString FormatPageNumber(const QString &pattern, int page)
{
    // "%%" has to be the first alternative, so that "%%02d" is read as a literal percent sign
    // followed by the text "02d".
    static const QRegularExpression conversion(QStringLiteral("%%|%([-0+ #]*)(\\d{0,3})d"));
    QString result;
    qsizetype copied = 0;
    QRegularExpressionMatchIterator matches = conversion.globalMatch(pattern);
    while (matches.hasNext()) {
        const QRegularExpressionMatch match = matches.next();
        result += pattern.mid(copied, match.capturedStart() - copied);
        copied = match.capturedEnd();
        if (match.captured() == QLatin1String("%%")) {
            result += '%';
            continue;
        }
        const QString flags = match.captured(1);
        const int width = match.captured(2).toInt();
        // As in printf, "-" overrides "0". With "%02d" page 7 becomes "07", and page 123 stays
        // "123" because the width pads but does not cut.
        const QChar fill = (flags.contains('0') && !flags.contains('-')) ? QChar('0') : QChar(' ');
        const QString number = QString::number(page);
        result += flags.contains('-') ? number.leftJustified(width, ' ') : number.rightJustified(width, fill);
    }
    return result + pattern.mid(copied);
}

QString GhostscriptOutputPath(const QString &output, const QString &pagePattern)
{
    QString escaped = output;
    escaped.replace('%', QStringLiteral("%%"));
    return PatternOutputPath(escaped, pagePattern);
}

QString FirstOutputFile(const QString &output, const QString &pagePattern)
{
    // Escaping first keeps the user's own percent signs: "/a/50%.pdf" with "-%02d.png" becomes
    // "/a/50%%-%02d.png" and then "/a/50%-01.png".
    return FormatPageNumber(GhostscriptOutputPath(output, pagePattern), 1);
}

QString EpsPagePattern(const QString &destination, const GhostscriptOutput &settings)
{
    if (!settings.pageFilePattern.isEmpty() || !settings.deviceArguments.contains(QLatin1String("-sDEVICE=eps2write")))
        return QString();
    const QString suffix = QFileInfo(destination).suffix();
    return QStringLiteral("-%02d.") + (suffix.isEmpty() ? QStringLiteral("eps") : suffix);
}

QString WrittenDestination(const QString &destination)
{
    return ReplaceBrackets(destination);
}
