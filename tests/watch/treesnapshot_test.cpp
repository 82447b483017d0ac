/*
 * Checks the remembered set of file names in two ways: by listing a real scratch folder again
 * after files came and went, and by feeding in reported changes and folder moves by hand. Each
 * step builds on what the snapshot remembered from the one before.
 */
#include "tests/common/scratchfolder.h"
#include "watch/treesnapshot.h"

#include <QFile>
#include <gtest/gtest.h>

namespace {
// Sorted, so the order of a listing does not matter; any kind other than Created is shown as a
// minus.
QStringList Describe(const QList<RawChange> &changes)
{
    QStringList lines;
    for (const RawChange &change : changes)
        lines << (change.kind == RawChange::Created ? "+" : "-") + change.name;
    lines.sort();
    return lines;
}
} // namespace

// What an overflow of the system's event queue relies on: a listing taken
// afterwards tells exactly which files came and went, none twice.
TEST(TreeSnapshot, ARescanReportsOnlyWhatChanged)
{
    const ScratchFolder folder;
    folder.Write("kept.doc", "x");
    folder.Write("sub/gone.doc", "x");
    TreeSnapshot snapshot(folder.Path(), true);
    // Nothing is remembered yet, so the first listing reports each existing file as created.
    EXPECT_EQ(Describe(snapshot.Rescan()), QStringList({"+kept.doc", "+sub/gone.doc"}));

    folder.Write("sub/new.doc", "x");
    folder.Write("other/new.doc", "x");
    ASSERT_TRUE(QFile::remove(folder.Path() + "sub/gone.doc"));
    EXPECT_EQ(Describe(snapshot.Rescan()), QStringList({"+other/new.doc", "+sub/new.doc", "-sub/gone.doc"}));
    EXPECT_TRUE(snapshot.Rescan().isEmpty());

    // A folder's listing speaks for that folder only.
    folder.Write("late.doc", "x");
    folder.Write("sub/late.doc", "x");
    EXPECT_EQ(Describe(snapshot.Rescan("sub/")), QStringList({"+sub/late.doc"}));
}

TEST(TreeSnapshot, FollowsReportedChangesAndFolderMoves)
{
    const ScratchFolder folder;
    TreeSnapshot snapshot(folder.Path(), true);
    snapshot.Apply({RawChange::Created, "sub/a.doc"});
    // Begins with "sub" but not with "sub/", so moving that folder must leave it alone.
    snapshot.Apply({RawChange::Created, "subway.doc"});
    snapshot.RenameFolder("sub/", "moved/");
    EXPECT_FALSE(snapshot.Contains("sub/a.doc"));
    EXPECT_TRUE(snapshot.Contains("moved/a.doc"));
    EXPECT_TRUE(snapshot.Contains("subway.doc"));
    snapshot.ForgetFolder("moved/");
    EXPECT_FALSE(snapshot.Contains("moved/a.doc"));
    snapshot.Apply({RawChange::MovedFrom, "subway.doc", 3});
    EXPECT_FALSE(snapshot.Contains("subway.doc"));
}
