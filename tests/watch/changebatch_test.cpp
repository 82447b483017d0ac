/*
 * Checks the file filters and the decoding of raw watch events on literals, with no folder being
 * watched. Decoding turns created, moved and deleted entries into added, renamed and removed
 * files, puts the folder in front and leaves out names that the filters refuse.
 */
#include "watch/changebatch.h"

#include <gtest/gtest.h>

TEST(PassesFileFilters, ComparesTheExtensionWithTheFiltersText)
{
    struct Case
    {
        QString name;
        QString filters;
        bool passes;
    };
    const QString documents = "*.doc;*.docx;*.htm;*.html;*.rtf;*.txt";
    // The extension is searched for in the filters text, not matched as a pattern: ".do" passes
    // because it is part of "*.doc". ".png" does not occur in "*.*", so that filter needs a case
    // of its own, as does the empty one.
    const Case cases[] = {
        {"report.DOC", documents, true},   // letter case does not count
        {"odd.do", documents, true},       // a part of the filters text is enough
        {"picture.png", documents, false},
        {"README", documents, false},      // no extension
        {"README", "", true},
        {"README", "*.*", true},
        {"picture.png", "*.*", true},
        {"sub.doc/picture.png", documents, false}, // a folder's dot is no extension
        {"sub/a.rtf", "<-tmp;bak->*.rtf", true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE((c.name + " / " + c.filters).toStdString());
        EXPECT_EQ(PassesFileFilters(c.name, c.filters), c.passes);
    }
}

TEST(DecodeChangeBatch, PairsRenamesByCookieAndDropsRepeats)
{
    // The number is the cookie. Both halves with 7 become one rename, which passes although
    // "b.tmp" alone would not; 9 and 11 have no partner and become an addition and a removal.
    const QList<RawChange> raw = {
        {RawChange::Created, "a.doc"},
        {RawChange::Created, "a.doc"},          // reported twice: delivered once
        {RawChange::MovedFrom, "b.tmp", 7},
        {RawChange::MovedTo, "b.doc", 7},       // a rename
        {RawChange::MovedTo, "c.doc", 9},       // moved in from outside
        {RawChange::MovedFrom, "d.doc", 11},    // moved out
        {RawChange::Deleted, "e.doc"},
        {RawChange::Created, "f.png"},          // refused by the filters
        {RawChange::Created, "sub/g.doc"},
    };
    const QList<FileChange> expected = {
        {FileOperation::Added, "/in/a.doc", ""},
        {FileOperation::Renamed, "/in/b.doc", "/in/b.tmp"},
        {FileOperation::Added, "/in/c.doc", ""},
        {FileOperation::Removed, "/in/d.doc", ""},
        {FileOperation::Removed, "/in/e.doc", ""},
        {FileOperation::Added, "/in/sub/g.doc", ""},
    };
    EXPECT_EQ(DecodeChangeBatch(raw, "/in/", "*.doc"), expected);
}

TEST(DecodeChangeBatch, TheSameChangeInTwoBatchesIsDeliveredTwice)
{
    // Repeats are dropped within one call only, so no memory of earlier batches may be kept.
    const QList<RawChange> raw = {{RawChange::Created, "a.doc"}};
    EXPECT_EQ(DecodeChangeBatch(raw, "/in/", "").size(), 1);
    EXPECT_EQ(DecodeChangeBatch(raw, "/in/", "").size(), 1);
}
