/*
 * Plays a macro, one command per line, on the controls of a target window. Run splits the text,
 * parses each line just before it is played and stops at the first one that cannot be parsed or
 * carried out. Its result is an empty text on success and otherwise a message naming the line;
 * what earlier lines did stays done. Controls are looked up through m_tree anew for each command,
 * so a line can use what an earlier one brought up.
 */
#include "desktop/mumacro.h"

#include "support/text/textlib.h"
#include "support/translation/translation.h"

#include <QRegularExpression>
#include <QThread>

namespace {

// Keeps a missing or malformed number apart from a real 0, which toInt alone would also return.
std::optional<int> DecimalNumber(const QString &text)
{
    bool ok = false;
    const int value = text.toInt(&ok, 10);
    return ok ? std::optional<int>(value) : std::nullopt;
}

QString TextInParentheses(const QString &line)
{
    return TextBetween(line, QStringLiteral("("), QStringLiteral(")"), true);
}

// The lines of a text as a list of lines takes them: a final line break ends
// the last line rather than starting an empty one.
QStringList SplitIntoLines(const QString &text)
{
    // "\r\n" must come first, or a Windows line break would count as two.
    static const QRegularExpression lineBreak(QStringLiteral("\r\n|\r|\n"));
    QStringList lines = text.split(lineBreak);
    // Only one empty line is dropped: "a\n\n" still gives "a" and an empty line, which no command
    // matches. An empty macro gives no lines and so succeeds.
    if (!lines.isEmpty() && lines.constLast().isEmpty())
        lines.removeLast();
    return lines;
}

} // namespace

std::optional<MacroLine> ParseMacroLine(const QString &line)
{
    MacroLine parsed;
    std::optional<int> number;
    if (line.startsWith(QLatin1String("edit"), Qt::CaseInsensitive)) {
        parsed.kind = MacroLine::Kind::Edit;
        number = DecimalNumber(TextBetween(line, QStringLiteral("#"), QStringLiteral("="), true));
        // The first "=" ends the number, so further ones belong to the text: "edit#1=a=b" types
        // "a=b".
        const qsizetype equals = line.indexOf(u'=');
        if (equals >= 0)
            parsed.text = line.mid(equals + 1);
    } else if (line.startsWith(QLatin1String("button"), Qt::CaseInsensitive) && line.contains(u'#')) {
        // The "#" form is tested before the caption form, and all that follows the first "#" must
        // be a number: "button#3" gives 3.
        parsed.kind = MacroLine::Kind::ButtonNumber;
        number = DecimalNumber(line.mid(line.indexOf(u'#') + 1));
    } else if (line.startsWith(QLatin1String("button"), Qt::CaseInsensitive)) {
        parsed.kind = MacroLine::Kind::ButtonCaption;
        parsed.text = TextInParentheses(line);
        // Returns early because a caption line has no number for the check below.
        return parsed;
    } else if (line.startsWith(QLatin1String("delay"), Qt::CaseInsensitive)) {
        parsed.kind = MacroLine::Kind::Delay;
        number = DecimalNumber(TextInParentheses(line));
    } else if (line.startsWith(u'[')) {
        // A line beginning with "[" is accepted with the default values and needs no number.
        return parsed;
    } else {
        return std::nullopt;
    }
    if (!number)
        return std::nullopt;
    parsed.number = *number;
    return parsed;
}

QString TMUMacro::Run(const WindowHandle &target, const QString &macro)
{
    SetCommands(SplitIntoLines(macro));
    for (qsizetype i = 0; i < m_commands.size(); ++i) {
        const QString &line = m_commands.at(i);
        const std::optional<MacroLine> parsed = ParseMacroLine(line);
        // A control that is not found counts as a failure just like an unreadable line, and both
        // give the same message, with lines counted from 1.
        if (!parsed || !Play(target, *parsed))
            return Tr("Can not process No.%1 line macro:%2, the window found is not right!").arg(QString::number(i + 1), line);
    }
    return {};
}

bool TMUMacro::Play(const WindowHandle &target, const MacroLine &line) const
{
    switch (line.kind) {
    case MacroLine::Kind::Edit: {
        const WindowHandle edit = FindNthDescendant(m_tree, target, QStringLiteral("edit"), line.number);
        return !edit.IsNull() && m_tree.Type(edit, line.text);
    }
    case MacroLine::Kind::ButtonNumber: {
        const WindowHandle button = FindNthDescendant(m_tree, target, QStringLiteral("button"), line.number);
        return !button.IsNull() && m_tree.Click(button);
    }
    case MacroLine::Kind::ButtonCaption: {
        const WindowHandle button = FindDescendantByText(m_tree, target, QStringLiteral("button"), line.text);
        return !button.IsNull() && m_tree.Click(button);
    }
    case MacroLine::Kind::Delay:
        // Blocks the calling thread. A negative delay becomes 0, as msleep takes an unsigned value
        // and would otherwise wait for a very long time.
        QThread::msleep(qMax(line.number, 0));
        return true;
    case MacroLine::Kind::Comment:
        return true;
    }
    return false;
}
