/*
 * Checks how FarmRoots reads a semicolon-separated list of root folders and then judges paths
 * against it. A scratch tree with one root, a private folder beside it and links between them is
 * built first, since both reading and judging look at the real disk. Lists that must fail come
 * next, then a good list whose Refusal() is run over a table of paths.
 */
#include "farm/farmroots.h"
#include "tests/common/scratchfolder.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

TEST(FarmRoots, OnlyPathsWhoseRealPlaceIsInsideAreUsed)
{
    ScratchFolder folder;
    const QString root = folder.Path() + "share";
    folder.Write("share/in/a.ps", "%!PS\n");
    folder.Write("private/notes.txt", "mine");
    // QFile::link takes the target first and the link name second. This makes share/escape point
    // at private, so share/escape/new.pdf begins with the root's path yet really lies at
    // private/new.pdf.
    ASSERT_TRUE(QFile::link(folder.Path() + "private", root + "/escape"));
    ASSERT_TRUE(QFile::link(folder.Path() + "private/notes.txt", root + "/in/notes.ps"));
    ASSERT_TRUE(QFile::link(root + "/in", root + "/alias"));
    const Result<FarmRoots> roots = FarmRoots::Read(" " + root + " ;/nonexistent-but-skipped-no");
    ASSERT_FALSE(roots.Ok()); // a root that is no folder is an error, not left out
    const Result<FarmRoots> read = FarmRoots::Read(root + ";" + folder.Path() + "other-missing;");
    EXPECT_FALSE(read.Ok());
    // Has to exist before the next Read, because a missing folder fails the whole list.
    QDir().mkpath(folder.Path() + "second");
    const Result<FarmRoots> good = FarmRoots::Read(root + "; " + folder.Path() + "second");
    ASSERT_TRUE(good.Ok()) << good.error.toStdString();

    struct Case
    {
        QString path;
        const char *refusal; // nullptr: inside
    } cases[] = {
        {root + "/in/a.ps", nullptr},
        {root + "/in/new/deeper/a.pdf", nullptr}, // not there yet: its folder counts
        {root + "/alias/a.ps", nullptr},           // a link that stays inside
        {folder.Path() + "second/x.pdf", nullptr},
        {root, nullptr},
        {folder.Path() + "private/notes.txt", "outside"},
        {"/etc/shadow", "outside"},
        {root + "/../private/notes.txt", "\"..\""},
        {root + "/in/../in/a.ps", "\"..\""},
        {root + "/escape/notes.txt", "leads to"},
        {root + "/escape/new.pdf", "leads to"},
        {root + "/in/notes.ps", "leads to"},
        {root + "x/a.ps", "outside"}, // a neighbour whose name begins alike
        {"share/in/a.ps", "absolute"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        const QString refusal = good.value.Refusal(c.path);
        // Only a fragment of the refusal is compared, enough to tell which rule refused the path.
        if (c.refusal)
            EXPECT_TRUE(refusal.contains(QLatin1String(c.refusal))) << refusal.toStdString();
        else
            EXPECT_EQ(refusal, QString());
    }
    // Blanks and separators alone name no root, which is an error rather than an empty list.
    EXPECT_FALSE(FarmRoots::Read(" ; ").Ok());
    EXPECT_FALSE(FarmRoots::Read("relative/folder").Ok());
}
