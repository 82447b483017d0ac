/*
 * Builds a DestinationFormatList from a version text, a set of converters and a stored number,
 * then checks which entries result and in what order. Build lays down the fixed entries first,
 * gated by the major version, and appends the converters that can save. Lookup by number reports a
 * position without moving the selection, while ChooseEntry moves it. MarkFailed empties the list,
 * and the next Build restores it.
 */
#include "core/state/destinationformatlist.h"

#include <gtest/gtest.h>

namespace {
// Gives one number per entry in list order, so an index here is also a position in Formats() and
// can be passed to ChooseEntry.
QStringList Numbers(const DestinationFormatList &list)
{
    QStringList numbers;
    for (const DestinationFormat &format : list.Formats())
        numbers << format.number;
    return numbers;
}
} // namespace

TEST(DestinationFormatList, VersionConditionsDecideTheWordEntries)
{
    struct Case
    {
        const char *version;
        bool docx;
        bool webArchive;
        bool xml;
    };
    // The rows sit on both sides of each condition: 11 has web archive and XML but no docx, 10
    // loses XML, 9 loses web archive too. A text without digits gives major version -1, so it
    // fails every condition.
    const Case cases[] = {
        {"16.0 (LibreOffice 7.4.7.2)", true, true, true},
        {"11.0", false, true, true},
        {"10.0", false, true, false},
        {"9.0", false, false, false},
        {"no digits", false, false, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.version);
        DestinationFormatList list;
        list.Build(c.version, {}, QString());
        const QStringList numbers = Numbers(list);
        EXPECT_EQ(numbers.contains("12"), c.docx);
        EXPECT_EQ(numbers.contains("15"), c.docx);
        EXPECT_EQ(numbers.contains("9"), c.webArchive);
        EXPECT_EQ(numbers.contains("10"), c.webArchive);
        EXPECT_EQ(numbers.contains("11"), c.xml);
        EXPECT_EQ(numbers.first(), "-13");
        EXPECT_EQ(numbers.last(), "7");
    }
    EXPECT_EQ(DestinationFormatList::MajorVersion("v12.0"), 12);
    EXPECT_EQ(DestinationFormatList::MajorVersion("none"), -1);
}

TEST(DestinationFormatList, ConvertersThatCanSaveFollowTheFixedEntries)
{
    DestinationFormatList list;
    list.Build("16.0", {{100, "ODF Text Document", "odt", true}, {101, "Hidden", "x", false}, {102, "Last", "y", true}},
               QString());
    const QList<DestinationFormat> &formats = list.Formats();
    // Stops here on a shorter list, since the size - 2 index below would be out of range.
    ASSERT_GE(formats.size(), 2);
    EXPECT_EQ(formats.at(formats.size() - 2).displayText, "100=ODF Text Document(*.odt)");
    EXPECT_EQ(formats.at(formats.size() - 2).extension, ".odt");
    EXPECT_EQ(formats.last().displayText, "102=Last(*.y)");
    EXPECT_FALSE(Numbers(list).contains("101"));
}

TEST(DestinationFormatList, LookupTakesTheFirstEntryWithTheNumberAndLeavesTheSelection)
{
    DestinationFormatList list;
    list.Build("16.0", {}, "6");
    EXPECT_EQ(list.Formats().at(list.PositionOfNumber("8").value).displayText, "8=Html Files(*.htm)");
    EXPECT_EQ(list.Formats().at(list.PositionOfNumber("7").value).displayText, "7=Unicode Text(*.txt)");
    const Result<int> first = list.PositionOfNumber("");
    EXPECT_EQ(first.value, 0);
    EXPECT_TRUE(first.Ok());
    // Numbers are matched as text, so 07 does not find 7.
    EXPECT_EQ(list.PositionOfNumber("07").error, "Error, File Format 07 do not exist!");
    // The window's choice stands whatever other routes looked up.
    EXPECT_EQ(list.SelectedNumber(), "6");
}

TEST(DestinationFormatList, StoredNumberSelectsAtBuildAndFormatSettingFollowsTheChoice)
{
    DestinationFormatList list;
    list.Build("16.0", {}, "6");
    EXPECT_EQ(list.SelectedExtension(), ".rtf");
    EXPECT_FALSE(list.FormatSettingVisible());
    const int pdf = int(Numbers(list).indexOf("-1"));
    EXPECT_EQ(list.ChooseEntry(pdf), "-1");
    EXPECT_TRUE(list.FormatSettingVisible());
    EXPECT_EQ(list.ChooseEntry(int(Numbers(list).indexOf("-17"))), "-17");
    EXPECT_TRUE(list.FormatSettingVisible());
    // A second Build replaces the earlier choice of -17, and a stored number that matches no entry
    // falls back to position 0.
    list.Build("16.0", {}, "no such");
    EXPECT_EQ(list.SelectedPosition(), 0);
}

TEST(DestinationFormatList, FailureEmptiesTheListUntilTheNextBuild)
{
    DestinationFormatList list;
    list.Build("16.0", {}, QString());
    EXPECT_EQ(list.MarkFailed("the office did not answer within 120 seconds"),
              "Error, LibreOffice Writer could not give its formats, so that the product can not work: the office did "
              "not answer within 120 seconds");
    EXPECT_TRUE(list.FormatListFailed());
    EXPECT_TRUE(list.IsEmpty());
    EXPECT_FALSE(list.DestinationRowVisible());
    // Position 3 existed before the failure; now the lookup must report an error instead of
    // reading past the emptied list.
    const Result<QString> extension = list.FormatExtensionAt(3);
    EXPECT_TRUE(extension.value.isEmpty());
    EXPECT_EQ(extension.error, "Destination file format 3 does not exist!");
    list.Build("16.0", {}, QString());
    EXPECT_FALSE(list.FormatListFailed());
    EXPECT_TRUE(list.DestinationRowVisible());
}
