/*
 * Runs a table of paths through the check for names of files still being written, setting suffixes
 * and prefixes that count against ordinary names that only resemble them.
 */
#include "watch/unfinishedname.h"

#include <gtest/gtest.h>

TEST(IsUnfinishedName, KnowsTheNamesOfFilesBeingWritten)
{
    struct Case
    {
        QString path;
        bool unfinished;
    };
    const Case cases[] = {
        {"/in/report.doc.part", true},
        {"/in/report.doc.crdownload", true},
        {"/in/report.doc.filepart", true},
        {"/in/report.TMP", true},
        {"/in/.~lock.report.doc#", true},
        {"/in/~$report.doc", true},
        {"/in/.hidden.doc", true},
        {"/in/report.doc", false},
        {"/in/partial.doc", false},       // "part" inside the name is no suffix
        {"/in/.config/report.doc", false}, // only the file's own name counts
        {"/in/a~b.doc", false},
    };
    for (const Case &c : cases) {
        // Adds the path to a failure message, as all cases share one expectation.
        SCOPED_TRACE(c.path.toStdString());
        EXPECT_EQ(IsUnfinishedName(c.path), c.unfinished);
    }
}
