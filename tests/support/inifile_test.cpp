/*
 * Checks when IniFile::Save touches the disk, by comparing inodes and by reading the file back
 * through a fresh object.
 */
#include "support/text/inifile.h"
#include "tests/common/scratchfolder.h"

#include <QFile>

#include <gtest/gtest.h>
#include <sys/stat.h>

namespace {

// A save writes a new file in place of the old: a new inode tells it.
ino_t Inode(const QString &path)
{
    struct stat status {};
    // Gives 0 when the file cannot be looked up.
    return ::stat(path.toLocal8Bit().constData(), &status) == 0 ? status.st_ino : 0;
}

} // namespace

TEST(IniFile, ASaveWritesOnlyWhatChangedTheFileOrAFileThatWentMissing)
{
    ScratchFolder folder;
    const QString path = folder.Write("set.ini", "[Section]\nName=1\n");
    IniFile file(path);
    const ino_t first = Inode(path);
    ASSERT_TRUE(file.Save());
    EXPECT_EQ(Inode(path), first);

    file.WriteInteger("Section", "Name", 2);
    ASSERT_TRUE(file.Save());
    EXPECT_NE(Inode(path), first);
    EXPECT_EQ(IniFile(path).ReadInteger("Section", "Name", 0), 2);

    // Nothing has changed since the last save, so the missing file alone must cause this write,
    // with the value 2 still held in memory.
    ASSERT_TRUE(QFile::remove(path));
    ASSERT_TRUE(file.Save());
    EXPECT_EQ(IniFile(path).ReadInteger("Section", "Name", 0), 2);
}
