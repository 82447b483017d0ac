/*
 * Cuts marked parts, numbers and lines out of text, and joins lines again with CR LF.
 */
#include "support/text/textlib.h"

#include "support/translation/translation.h"

#include <QRegularExpression>

#include <stdexcept>

QString TextBetween(const QString &text, const QString &startMarker, const QString &endMarker, bool strict)
{
    QString rest = text;
    // An empty marker counts as not found, since indexOf would match it at 0. For "a[b" with the
    // markers "[" and "]" the result is "b", or empty when strict.
    const qsizetype start = startMarker.isEmpty() ? -1 : text.indexOf(startMarker);
    if (start >= 0)
        rest = text.mid(start + startMarker.size());
    else if (strict)
        return QString();
    // Searched only after the start marker, so an earlier end marker does not count.
    const qsizetype end = endMarker.isEmpty() ? -1 : rest.indexOf(endMarker);
    if (end >= 0)
        return rest.left(end);
    return strict ? QString() : rest;
}

QString ReplaceBrackets(const QString &path)
{
    QString result = path;
    result.replace('[', '(').replace(']', ')');
    return result;
}

int FirstNumberIn(const QString &text)
{
    static const QRegularExpression digits(QStringLiteral("[0-9]+"));
    const QRegularExpressionMatch match = digits.match(text);
    if (!match.hasMatch())
        return -1;
    bool ok = false;
    const int value = match.captured().toInt(&ok);
    // Digits too large for an int, such as 99999999999, throw; -1 is kept for a text without
    // digits.
    if (!ok)
        throw std::out_of_range(Tr("'%1' is not a valid integer value").arg(match.captured()).toStdString());
    return value;
}

QStringList SplitLines(const QString &text)
{
    // CR LF stands first so that it counts as one break, not two.
    static const QRegularExpression lineBreak(QStringLiteral("\r\n|\r|\n"));
    return text.split(lineBreak);
}

QStringList TextLines(const QString &text)
{
    QStringList lines = SplitLines(text);
    // Drops only the empty piece after a final break: "a\n\n" keeps "a" and one empty line, and an
    // empty text gives no lines.
    if (!lines.isEmpty() && lines.constLast().isEmpty())
        lines.removeLast();
    return lines;
}

QString CrLfLines(const QStringList &lines)
{
    return lines.isEmpty() ? QString() : lines.join(kCrLf) + kCrLf;
}
