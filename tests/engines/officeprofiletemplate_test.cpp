/*
 * Checks how a saved office profile folder is stored, copied into a new profile, replaced and
 * discarded. Each test works in its own scratch folder and compares the file tree on disk with
 * what the calls should leave there.
 */
#include "engines/bridge/officeprofiletemplate.h"
#include "tests/common/scratchfolder.h"

#include <QDir>
#include <gtest/gtest.h>

namespace {

// Calls itself for each subfolder and puts the folder's name before the paths found there, so
// results are relative to the starting folder. Empty folders leave no trace in the list.
QStringList FilesBelow(const QString &folder)
{
    QStringList files;
    const QDir root(folder);
    for (const QFileInfo &entry : root.entryInfoList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot)) {
        if (entry.isDir()) {
            for (const QString &inner : FilesBelow(entry.filePath()))
                files << entry.fileName() + '/' + inner;
        } else {
            files << entry.fileName();
        }
    }
    // Sorted at each level, so the caller can compare with a fixed list whatever the folder order.
    files.sort();
    return files;
}

} // namespace

TEST(OfficeProfileTemplate, WithoutOneAProfileStartsFromItsSeed)
{
    ScratchFolder folder;
    // Two ways to have no template: no place given at all, and a place where nothing was saved
    // yet.
    for (const QString &place : {QString(), folder.Path() + "cache/office-profile-a"}) {
        const OfficeProfileTemplate none(place);
        EXPECT_FALSE(none.CopyTo(folder.Path() + "user"));
        EXPECT_FALSE(folder.Exists("user"));
        // Saving from a folder that does not exist must not leave a template that the next copy
        // would accept.
        none.SaveFrom(folder.Path() + "missing");
        EXPECT_FALSE(none.CopyTo(folder.Path() + "user"));
    }
}

TEST(OfficeProfileTemplate, ASavedFolderIsCopiedWhole)
{
    ScratchFolder folder;
    folder.Write("first/registrymodifications.xcu", "settings");
    folder.Write("first/extensions/bundled/lastsynchronized", "1");
    const OfficeProfileTemplate saved(folder.Path() + "cache/office-profile-a");
    saved.SaveFrom(folder.Path() + "first");

    // Only the parent is made beforehand; "user" itself comes from the copy.
    ASSERT_TRUE(QDir().mkpath(folder.Path() + "profile"));
    ASSERT_TRUE(saved.CopyTo(folder.Path() + "profile/user"));
    EXPECT_EQ(FilesBelow(folder.Path() + "profile/user"),
              QStringList({"extensions/bundled/lastsynchronized", "registrymodifications.xcu"}));
    EXPECT_EQ(folder.Read("profile/user/registrymodifications.xcu"), "settings");
}

// After an office update the old template would make every office start twice.
TEST(OfficeProfileTemplate, ANewSaveReplacesTheOldAndOtherOfficesTemplates)
{
    ScratchFolder folder;
    folder.Write("old/stale.txt", "old");
    folder.Write("new/fresh.txt", "new");
    folder.Write("cache/office-profile-other/kept-by-nobody.txt", "x");
    folder.Write("cache/unrelated/file.txt", "x");
    const OfficeProfileTemplate saved(folder.Path() + "cache/office-profile-a");
    saved.SaveFrom(folder.Path() + "old");
    saved.SaveFrom(folder.Path() + "new");

    // stale.txt is gone, so a save replaces rather than merges. The sibling with the
    // office-profile- prefix goes too, while a folder without it stays.
    EXPECT_EQ(FilesBelow(folder.Path() + "cache"), QStringList({"office-profile-a/fresh.txt", "unrelated/file.txt"}));
    saved.Discard();
    EXPECT_EQ(FilesBelow(folder.Path() + "cache"), QStringList({"unrelated/file.txt"}));
    EXPECT_FALSE(saved.CopyTo(folder.Path() + "user"));
}
