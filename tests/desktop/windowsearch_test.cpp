/*
 * Tests the search rules on plain data, without a desktop. MatchesWindowCriteria compares the
 * facts of one window and its owner with four optional criteria. The descendant searches walk a
 * FakeWindowTree and pick a control by number or by caption within a class. The order in which the
 * tree is filled decides the numbers, so changing the fixture changes the expected results.
 */
#include "desktop/windowsearch.h"
#include "tests/common/fakewindowtree.h"

#include <gtest/gtest.h>

namespace {

struct CriteriaCase
{
    const char *name;
    WindowCriteria criteria;
    bool matches;
};

// A dialog of the word processor owned by its main frame.
const WindowFacts kOfficeDialog{"Import WORDPERFECT Document", "dialog", "SOFFICE.BIN",
                                "Untitled 1 - Writer",         "frame",  "SOFFICE.BIN"};

TEST(WindowSearch, EveryGivenCriterionMustBeContainedWithoutRegardToCase)
{
    // The given criteria must hold together, but a text criterion may be met by the title or by
    // the class: "DIALOG" is found only in the class, "WordPerfect" only in the title.
    const CriteriaCase cases[] = {
        {"no criterion", {}, true},
        {"process and title in other cases", {"soffice.bin", "WordPerfect", {}, {}}, true},
        {"own text found in the class", {{}, "DIALOG", {}, {}}, true},
        {"own text in neither", {{}, "Save As", {}, {}}, false},
        {"owner process", {{}, {}, "soffice", {}}, true},
        {"owner text in the owner's title", {{}, {}, {}, "writer"}, true},
        {"owner text in the owner's class", {{}, {}, {}, "Frame"}, true},
        {"one of two criteria fails", {"winword.exe", "WordPerfect", {}, {}}, false},
        {"all four", {"bin", "import", "soffice", "untitled"}, true},
    };
    for (const CriteriaCase &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(MatchesWindowCriteria(kOfficeDialog, c.criteria), c.matches);
    }
}

TEST(WindowSearch, AWindowWithoutOwnerMatchesNoOwnerCriterion)
{
    // The last three facts describe the owner and are empty here. The window's own process and
    // class would fit the first two searches, so these show that own facts do not stand in for the
    // owner's.
    const WindowFacts frame{"Untitled 1 - Writer", "frame", "soffice.bin", {}, {}, {}};
    EXPECT_FALSE(MatchesWindowCriteria(frame, {{}, {}, "soffice", {}}));
    EXPECT_FALSE(MatchesWindowCriteria(frame, {{}, {}, {}, "frame"}));
    EXPECT_TRUE(MatchesWindowCriteria(frame, {"soffice", "writer", {}, {}}));
}

// root: panel A [a1, a2], r1, panel B [b1], entry, password
class DescendantSearch : public ::testing::Test
{
protected:
    DescendantSearch()
    {
        const WindowHandle a = tree.Add(FakeWindowTree::Root(), "panel", "A");
        tree.Add(a, "push button", "a1");
        tree.Add(a, "toggle button", "a2");
        tree.Add(FakeWindowTree::Root(), "push button", "r1");
        const WindowHandle b = tree.Add(FakeWindowTree::Root(), "panel", "B");
        tree.Add(b, "push button", "Cancel");
        tree.Add(FakeWindowTree::Root(), "entry", "name");
        tree.Add(FakeWindowTree::Root(), "password text", "secret");
    }

    QString Nth(const QString &className, int n)
    {
        // The tests expect an empty text where no control is found.
        return tree.Text(FindNthDescendant(tree, FakeWindowTree::Root(), className, n));
    }

    FakeWindowTree tree;
};

TEST_F(DescendantSearch, CountsDirectChildrenFirstThenTheRestInOneSubtreeAtATime)
{
    // r1 is the only direct button and takes number 1. What is left of the number is then looked
    // up in one subtree after the other: number 3 leaves 2, which is a2 in panel A. Number 4
    // leaves 3, but A holds two buttons and B one, and their counts are not added up.
    EXPECT_EQ(Nth("button", 1), "r1");
    EXPECT_EQ(Nth("BUTTON", 2), "a1");
    EXPECT_EQ(Nth("button", 3), "a2");
    // The third of the rest is in neither subtree by itself.
    EXPECT_EQ(Nth("button", 4), "");
    // Numbers start at 1, so zero finds nothing.
    EXPECT_EQ(Nth("button", 0), "");
    // The class "edit" covers the roles "entry" and "password text", as "button" covers push and
    // toggle buttons.
    EXPECT_EQ(Nth("edit", 1), "name");
    EXPECT_EQ(Nth("edit", 2), "secret");
    EXPECT_EQ(Nth("panel", 2), "B");
}

TEST_F(DescendantSearch, FindsACaptionWithoutRegardToCaseAlsoInsideAGroup)
{
    const auto byText = [this](const QString &className, const QString &text) {
        return tree.Text(FindDescendantByText(tree, FakeWindowTree::Root(), className, text));
    };
    EXPECT_EQ(byText("button", "cancel"), "Cancel");
    EXPECT_EQ(byText("button", "R1"), "r1");
    // The caption exists, but on a button: class and caption must fit the same control.
    EXPECT_EQ(byText("edit", "Cancel"), "");
    EXPECT_EQ(byText("button", "Help"), "");
}

} // namespace
