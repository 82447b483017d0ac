/*
 * Checks the conversion between a destination's text and its DestinationChoice in both directions.
 * One table feeds box states to DestinationChoiceText, a second test sends texts through
 * ParseDestinationChoice and back, and a third looks at the parsed fields themselves. The third is
 * needed because a round trip compares texts alone and would miss a field that is filled wrongly
 * but written back the same way.
 */
#include "files/destinationchoice.h"

#include <gtest/gtest.h>

namespace {

// The first four members go to DestinationChoice by position, so their order matters; text is the
// expected result.
struct ChoiceCase
{
    bool sameFilePath;
    bool sameTree;
    const char *folder;
    const char *pattern;
    const char *text;
};

// What the dialogs write for each state of their destination and pattern boxes.
const ChoiceCase kTextCases[] = {
    {true, false, "", "*", "Same File Path"},
    {true, true, "/out", "*", "Same File Path"},
    {true, false, "", "mmddyy*", "Same File Path[Specified File]mmddyy*"},
    {false, false, "/out", "*", "/out"},
    {false, true, "/out", "mmddyy*", "[With Same File Tree]/out[Specified File]mmddyy*"},
    {false, false, "/out", "  *", "/out"},
    {false, false, "/out", "   ", "/out"},
    {false, false, "/out", "  *x", "/out[Specified File]*x"},
    {false, false, "", "*", ""},
    {false, true, "", "*", "[With Same File Tree]"},
    {false, false, "", "yyyy*", "[Specified File]yyyy*"},
};

TEST(DestinationChoiceTest, TextOfEachChoice)
{
    for (const ChoiceCase &c : kTextCases) {
        SCOPED_TRACE(c.text);
        const DestinationChoice choice{c.sameFilePath, c.sameTree, QString::fromUtf8(c.folder),
                                       QString::fromUtf8(c.pattern)};
        EXPECT_EQ(DestinationChoiceText(choice), QString::fromUtf8(c.text));
    }
}

TEST(DestinationChoiceTest, ParsedChoiceWritesTheSameTextAgain)
{
    // These texts are already in the form the writer gives. One like "/out[Specified File]*" would
    // not survive the trip, because a lone star is left out and "/out" comes back.
    const char *texts[] = {"Same File Path",
                           "Same File Path[Specified File]*mm_dd_yyyy",
                           "/out",
                           "[With Same File Tree]/out[Specified File]mmddyy*",
                           "[With Same File Tree]/a[Specified File]\"dir1\"\\yyyy\\*[Specified File]x",
                           "[Specified File]yyyy*"};
    for (const char *text : texts) {
        SCOPED_TRACE(text);
        EXPECT_EQ(DestinationChoiceText(ParseDestinationChoice(QString::fromUtf8(text))), QString::fromUtf8(text));
    }
}

TEST(DestinationChoiceTest, ParseSplitsAtTheFirstMarker)
{
    const DestinationChoice tree = ParseDestinationChoice("[With Same File Tree]/out[Specified File]mmddyy*");
    EXPECT_FALSE(tree.sameFilePath);
    EXPECT_TRUE(tree.sameTree);
    EXPECT_EQ(tree.folder, "/out");
    EXPECT_EQ(tree.pattern, "mmddyy*");

    const DestinationChoice same = ParseDestinationChoice("Same File Path");
    EXPECT_TRUE(same.sameFilePath);
    // Without a marker the pattern is a star, not empty, and the writer leaves that star out
    // again.
    EXPECT_EQ(same.pattern, "*");

    // The tree word counts only at the start of the folder part.
    const DestinationChoice inner = ParseDestinationChoice("/a[With Same File Tree]");
    EXPECT_FALSE(inner.sameTree);
    EXPECT_EQ(inner.folder, "/a[With Same File Tree]");
}

} // namespace
