/*
 * Checks that DestinationSpecText and ParseDestinationSpec agree on the text form of a
 * DestinationChoice. The table covers writing, the list of texts covers parsing followed by
 * writing, and the last test checks single fields after parsing. A change to the markers or to the
 * defaults on one side has to be matched on the other, or the round trip fails.
 */
#include "files/destinationspec.h"

#include <gtest/gtest.h>

namespace {

struct SpecCase
{
    bool sameFilePath;
    bool sameTree;
    const char *folder;
    const char *pattern;
    const char *spec;
};

// What the dialogs write for each state of their destination and pattern boxes.
const SpecCase kTextCases[] = {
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

TEST(DestinationSpecTest, TextOfEachChoice)
{
    // Same file path wins over the other boxes: with sameTree set and "/out" given, the text is
    // still "Same File Path". Blanks before a pattern are dropped, so "  *x" is written as "*x"
    // and a pattern of blanks counts as a lone star.
    for (const SpecCase &c : kTextCases) {
        SCOPED_TRACE(c.spec);
        const DestinationChoice choice{c.sameFilePath, c.sameTree, QString::fromUtf8(c.folder),
                                       QString::fromUtf8(c.pattern)};
        EXPECT_EQ(DestinationSpecText(choice), QString::fromUtf8(c.spec));
    }
}

TEST(DestinationSpecTest, ParsedChoiceWritesTheSameTextAgain)
{
    // The fifth text holds the file marker twice. The split is at the first one, so the second
    // stays in the pattern as ordinary text and is written back unchanged.
    const char *specs[] = {"Same File Path",
                           "Same File Path[Specified File]*mm_dd_yyyy",
                           "/out",
                           "[With Same File Tree]/out[Specified File]mmddyy*",
                           "[With Same File Tree]/a[Specified File]\"dir1\"\\yyyy\\*[Specified File]x",
                           "[Specified File]yyyy*"};
    for (const char *spec : specs) {
        SCOPED_TRACE(spec);
        EXPECT_EQ(DestinationSpecText(ParseDestinationSpec(QString::fromUtf8(spec))), QString::fromUtf8(spec));
    }
}

TEST(DestinationSpecTest, ParseSplitsAtTheFirstMarker)
{
    const DestinationChoice tree = ParseDestinationSpec("[With Same File Tree]/out[Specified File]mmddyy*");
    EXPECT_FALSE(tree.sameFilePath);
    EXPECT_TRUE(tree.sameTree);
    EXPECT_EQ(tree.folder, "/out");
    EXPECT_EQ(tree.pattern, "mmddyy*");

    const DestinationChoice same = ParseDestinationSpec("Same File Path");
    EXPECT_TRUE(same.sameFilePath);
    // A text without the file marker yields the star pattern, the same value that the writer
    // omits.
    EXPECT_EQ(same.pattern, "*");

    // The tree word counts only at the start of the folder part.
    const DestinationChoice inner = ParseDestinationSpec("/a[With Same File Tree]");
    EXPECT_FALSE(inner.sameTree);
    EXPECT_EQ(inner.folder, "/a[With Same File Tree]");
}

} // namespace
