/*
 * Checks the macro language in two steps: how one line is parsed, and what a whole macro does to a
 * window. The player runs against a FakeWindowTree, which records clicks and typing as strings, so
 * no desktop is needed. Run returns an empty string on success, or a message with the number and
 * text of the line that stopped it.
 */
#include "desktop/mumacro.h"
#include "tests/common/fakewindowtree.h"

#include <gtest/gtest.h>

namespace {

struct ParseCase
{
    const char *line;
    std::optional<MacroLine::Kind> kind; // nothing: the line cannot be played
    int number;
    const char *text;
};

TEST(MacroLine, IsReadByItsBeginningWithoutRegardToCase)
{
    using Kind = MacroLine::Kind;
    // The text of an edit line starts after the first "=", so "a=b" keeps its second one. Only the
    // start of the keyword counts, which lets "editbox#3" pass, but the number must stand between
    // "#" and "=": "edit=abc#1" is refused. A leading blank is not skipped either.
    const ParseCase cases[] = {
        {"edit#2=abc", Kind::Edit, 2, "abc"},
        {"EDIT#1=a=b", Kind::Edit, 1, "a=b"},
        {"edit#1=", Kind::Edit, 1, ""},
        {"editbox#3=x", Kind::Edit, 3, "x"},
        {"edit#x=abc", std::nullopt, 0, ""},
        {"edit=abc#1", std::nullopt, 0, ""},
        {"button#1", Kind::ButtonNumber, 1, ""},
        {"Button#12", Kind::ButtonNumber, 12, ""},
        {"button#", std::nullopt, 0, ""},
        {"button#one", std::nullopt, 0, ""},
        {"button(OK)", Kind::ButtonCaption, 0, "OK"},
        {"BUTTON(Save As)", Kind::ButtonCaption, 0, "Save As"},
        {"delay(250)", Kind::Delay, 250, ""},
        {"Delay(soon)", std::nullopt, 0, ""},
        {"[button#1", Kind::Comment, 0, ""},
        {"wait(10)", std::nullopt, 0, ""},
        {"", std::nullopt, 0, ""},
        {" button#1", std::nullopt, 0, ""},
    };
    for (const ParseCase &c : cases) {
        SCOPED_TRACE(c.line);
        const std::optional<MacroLine> parsed = ParseMacroLine(c.line);
        // Fatal on purpose: once both sides agree, an empty result ends the round below and a
        // filled one makes both optionals valid to dereference.
        ASSERT_EQ(parsed.has_value(), c.kind.has_value());
        if (!parsed)
            continue;
        EXPECT_EQ(parsed->kind, *c.kind);
        EXPECT_EQ(parsed->number, c.number);
        EXPECT_EQ(parsed->text, QString(c.text));
    }
}

struct RunCase
{
    // Lines are separated by a line feed, with or without a carriage return before it.
    const char *macro;
    QStringList actions;
    const char *error;
};

// The test dialog: three buttons, a group box holding "OK", two edit fields.
class MacroPlayer : public ::testing::Test
{
protected:
    MacroPlayer()
    {
        // The order of adding is the order of counting, so these become button#1 to button#3.
        for (const char *caption : {"First", "Second", "Third"})
            tree.Add(FakeWindowTree::Root(), "push button", caption);
        const WindowHandle group = tree.Add(FakeWindowTree::Root(), "panel", "Choices");
        // Inside the group "OK" is counted after the direct children of the root, which makes it
        // button#4; a fifth button does not exist.
        tree.Add(group, "push button", "OK");
        tree.Add(FakeWindowTree::Root(), "text", "edit1");
        tree.Add(FakeWindowTree::Root(), "text", "edit2");
    }

    FakeWindowTree tree;
};

TEST_F(MacroPlayer, PlaysEveryLineFormAndStopsAtTheFirstLineItCannotPlay)
{
    // Lines before the failing one keep their effect and those after it are not played: "button#1,
    // wait(10), button#2" clicks First and stops at No.2. An empty line between two others fails
    // as well, while a line break at the end adds no line.
    const RunCase cases[] = {
        {"button#1", {"click First"}, ""},
        {"button#3", {"click Third"}, ""},
        {"button#4", {"click OK"}, ""},
        {"button(ok)", {"click OK"}, ""},
        {"edit#2=abc", {"type edit2 abc"}, ""},
        {"[answer the import question\nbutton#2", {"click Second"}, ""},
        {"delay(10)\r\nbutton(second)\r\n", {"click Second"}, ""},
        {"edit#1=x\nbutton(Third)", {"type edit1 x", "click Third"}, ""},
        {"wait(10)", {}, "Can not process No.1 line macro:wait(10), the window found is not right!"},
        {"button#1\nwait(10)\nbutton#2", {"click First"},
         "Can not process No.2 line macro:wait(10), the window found is not right!"},
        {"button#5", {}, "Can not process No.1 line macro:button#5, the window found is not right!"},
        {"edit#3=abc", {}, "Can not process No.1 line macro:edit#3=abc, the window found is not right!"},
        {"button(Cancel)", {}, "Can not process No.1 line macro:button(Cancel), the window found is not right!"},
        {"button#1\n\nbutton#2", {"click First"},
         "Can not process No.2 line macro:, the window found is not right!"},
    };
    for (const RunCase &c : cases) {
        SCOPED_TRACE(c.macro);
        // The fixture builds one tree for the whole table, so the actions of the previous row must
        // go first.
        tree.actions.clear();
        TMUMacro player(tree);
        EXPECT_EQ(player.Run(FakeWindowTree::Root(), c.macro), QString(c.error));
        EXPECT_EQ(tree.actions, c.actions);
    }
}

TEST_F(MacroPlayer, CommandsHoldTheLinesOfTheLastMacro)
{
    TMUMacro player(tree);
    // Run has to replace these lines, not append to them. The comment line is kept in the list,
    // and the final line break leaves no empty entry.
    player.SetCommands({"button#9"});
    player.Run(FakeWindowTree::Root(), "[first\nbutton#1\n");
    EXPECT_EQ(player.Commands(), QStringList({"[first", "button#1"}));
}

} // namespace
