/*
 * Checks how watch records are read from and written to the ini file, and how exclude words and
 * file masks share one filter column. Parsing is tried on plain lists of lines in several layouts,
 * while the round trip pins the exact bytes on disk before loading them again.
 */
#include "tests/common/scratchfolder.h"
#include "watch/watcherini.h"

#include <gtest/gtest.h>

namespace {
// Builds the six lines of one entry in the current layout; the fixed ones match records a and b
// below.
QStringList Entry(const QString &enabled, const QString &source)
{
    return {enabled, source, "Same File Path", "*.doc", "Yes", "PDF"};
}
} // namespace

TEST(ParseWatcherIni, ReadsEveryLayout)
{
    struct Case
    {
        const char *layout;
        QStringList lines;
        QList<WatchRecord> records;
    };
    const WatchRecord a{true, "/in/a", "Same File Path", "*.doc", "Yes", "PDF"};
    const WatchRecord b{false, "/in/b", "Same File Path", "*.doc", "Yes", "PDF"};
    // Four-line entries have no sub-folder or format line, so these two fields stay empty instead
    // of taking a default.
    const WatchRecord oldA{true, "/in/a", "Same File Path", "*.doc", "", ""};
    const WatchRecord oldB{false, "/in/b", "Same File Path", "*.doc", "", ""};
    // The header's wording does not settle the entry size: "record count=1" comes with one entry
    // of six lines, "record count=2" with eight lines, four for each entry. A count that is no
    // number, or larger than the lines can fill, gives no records at all.
    const Case cases[] = {
        {"current", QStringList{"record count2=2"} + Entry("1", "/in/a") + Entry("0", "/in/b"), {a, b}},
        {"header in another case", QStringList{"RECORD COUNT2=2"} + Entry("1", "/in/a") + Entry("0", "/in/b"), {a, b}},
        {"older header", QStringList{"record count=1"} + Entry("1", "/in/a"), {a}},
        {"no header, four lines an entry",
         {"1", "/in/a", "Same File Path", "*.doc", "0", "/in/b", "Same File Path", "*.doc"},
         {oldA, oldB}},
        {"header with four-line entries",
         {"record count=2", "1", "/in/a", "Same File Path", "*.doc", "0", "/in/b", "Same File Path", "*.doc"},
         {oldA, oldB}},
        {"a stray line at the end", QStringList{"record count2=2"} + Entry("1", "/in/a") + Entry("0", "/in/b") + QStringList{""},
         {a, b}},
        {"empty", {}, {}},
        {"no entries", {"record count2=0"}, {}},
        {"header number is no number", QStringList{"record count2=two"} + Entry("1", "/in/a"), {}},
        {"fewer lines than promised", QStringList{"record count2=3"} + Entry("1", "/in/a").mid(0, 1), {}},
        {"only \"1\" enables", QStringList{"record count2=1"} + Entry("yes", "/in/b"), {b}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.layout);
        EXPECT_EQ(ParseWatcherIni(c.lines), c.records);
    }
}

TEST(WatcherIni, WritesTheCurrentLayoutAndReadsItBack)
{
    const ScratchFolder folder;
    const QString path = folder.Path() + "watcher.ini";
    const QList<WatchRecord> records = {
        {true, "/in/a", "[With Same File Tree]/out[Specified File]mmddyy*", FilterColumn("tmp;bak", "*.doc"), "Yes",
         "PDF"},
        {false, "/in/\u00e9t\u00e9", "Same File Path", "*.rtf", "No", "Word Document"},
    };
    ASSERT_TRUE(SaveWatcherIni(path, records));
    // Every line ends in CR LF, the last one included, and each accented letter is stored as its
    // two UTF-8 bytes.
    EXPECT_EQ(folder.Read("watcher.ini"),
              "record count2=2\r\n1\r\n/in/a\r\n[With Same File Tree]/out[Specified File]mmddyy*\r\n<-tmp;bak->*.doc\r\n"
              "Yes\r\nPDF\r\n0\r\n/in/\xc3\xa9t\xc3\xa9\r\nSame File Path\r\n*.rtf\r\nNo\r\nWord Document\r\n");
    EXPECT_EQ(LoadWatcherIni(path), records);
    // A file that does not exist reads as an empty list.
    EXPECT_TRUE(LoadWatcherIni(folder.Path() + "missing.ini").isEmpty());
}

TEST(FilterColumn, SplitsIntoExcludeWordsAndMasks)
{
    struct Case
    {
        QString column;
        QString words;
        QString masks;
    };
    // Words need both markers, but "->" alone already splits the column: in the last case "tmp" is
    // neither a word nor part of the masks.
    const Case cases[] = {
        {"<-tmp;bak->*.doc", "tmp;bak", "*.doc"},
        {"*.doc;*.rtf", "", "*.doc;*.rtf"},
        {"<-tmp*.doc", "", "<-tmp*.doc"}, // no "->": no words, the whole column is masks
        {"tmp->*.doc", "", "*.doc"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.column.toStdString());
        EXPECT_EQ(FilterExcludeWords(c.column), c.words);
        EXPECT_EQ(FilterFileMasks(c.column), c.masks);
    }
    // The reverse of the split; without words the markers are left off.
    EXPECT_EQ(FilterColumn("tmp;bak", "*.doc"), "<-tmp;bak->*.doc");
    EXPECT_EQ(FilterColumn("", "*.doc"), "*.doc");
}
