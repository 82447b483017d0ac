#pragma once

#include "desktop/windowcontrols.h"

#include <QString>
#include <QStringList>
#include <optional>

// One line of a window macro as the player understands it.
struct MacroLine
{
    enum class Kind { Edit, ButtonNumber, ButtonCaption, Delay, Comment };
    Kind kind = Kind::Comment;
    // The n of "edit#n=" and "button#n", or the milliseconds of "delay(ms)".
    int number = 0;
    // The text typed by "edit#n=text", or the caption of "button(caption)".
    QString text;
};

// Reads one line: "edit#n=text", "button#n", "button(caption)", "delay(ms)",
// or a "[" comment, by its beginning without regard to case. Nothing for a
// line of no known form or with a number that is not a decimal number.
std::optional<MacroLine> ParseMacroLine(const QString &line);

// Plays a window macro on a window of another program: clicks its buttons,
// types into its edit fields, waits.
class TMUMacro
{
public:
    explicit TMUMacro(const WindowTree &tree) : m_tree(tree) {}

    // The macro's lines; assigning replaces them all.
    const QStringList &Commands() const { return m_commands; }
    void SetCommands(const QStringList &commands) { m_commands = commands; }

    // Plays the lines of the macro text from the first; stops at the first line
    // that cannot be played and returns its error text. Empty on success.
    QString Run(const WindowHandle &target, const QString &macro);

private:
    bool Play(const WindowHandle &target, const MacroLine &line) const;

    const WindowTree &m_tree;
    QStringList m_commands;
};
