#include "core/convert/stagedoutput.h"
#include "tests/common/scratchfolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

namespace {

void WriteFile(const QString &path, const QByteArray &content)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(content);
}

} // namespace

// A try whose office was killed mid-store leaves a partial file and its
// lock; after Clear only the next try's file reaches the destination folder.
TEST(StagedOutputTest, ClearDropsWhatAnEarlierTryLeft)
{
    ScratchFolder folder;
    const QString destination = folder.Path() + "report.docx";
    StagedOutput staged(destination);
    ASSERT_EQ(staged.Error(), "");
    const QString stagingFolder = QFileInfo(staged.Destination()).absolutePath();
    WriteFile(staged.Destination(), "");
    WriteFile(stagingFolder + "/.~lock.report.docx#", "lock");
    WriteFile(stagingFolder + "/lu12345.tmp", "");

    staged.Clear();
    WriteFile(staged.Destination(), "second try");
    const Result<QStringList> committed = staged.Commit();

    ASSERT_TRUE(committed.Ok()) << committed.error.toStdString();
    EXPECT_EQ(committed.value, QStringList{destination});
    EXPECT_EQ(QDir(folder.Path()).entryList(QDir::Files | QDir::Hidden), QStringList{"report.docx"});
    QFile written(destination);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    EXPECT_EQ(written.readAll(), "second try");
}

namespace {

QString StagingFolderOf(const StagedOutput &staged)
{
    return QFileInfo(staged.Destination()).absolutePath();
}

QStringList EntriesOf(const QString &folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
}

} // namespace

// The files of a batch share a staging folder per destination folder; what
// a failed file left never reaches the next, and the batch's end leaves only
// the outputs.
TEST(StagedOutputTest, FilesOfABatchReuseAnEmptiedStagingFolder)
{
    ScratchFolder folder;
    QDir().mkpath(folder.Path() + "other");
    auto folders = std::make_shared<StagingFolders>();
    QString firstStaging;
    {
        StagedOutput failed(folder.Path() + "a.docx", folders);
        firstStaging = StagingFolderOf(failed);
        WriteFile(failed.Destination(), "partial");
    }
    {
        StagedOutput elsewhere(folder.Path() + "other/c.docx", folders);
        EXPECT_NE(StagingFolderOf(elsewhere), firstStaging);
        WriteFile(elsewhere.Destination(), "c");
        ASSERT_TRUE(elsewhere.Commit().Ok());
    }
    {
        StagedOutput next(folder.Path() + "b.docx", folders);
        EXPECT_EQ(StagingFolderOf(next), firstStaging);
        EXPECT_EQ(EntriesOf(firstStaging), QStringList());
        WriteFile(next.Destination(), "b");
        ASSERT_TRUE(next.Commit().Ok());
    }
    EXPECT_TRUE(QFileInfo::exists(firstStaging));
    folders->RemoveKept();
    EXPECT_EQ(EntriesOf(folder.Path()), QStringList({"b.docx", "other"}));
    EXPECT_EQ(EntriesOf(folder.Path() + "other"), QStringList{"c.docx"});
}

// A staging folder that could not be made removes nothing, wherever the
// program runs from.
TEST(StagedOutputTest, AFolderThatCannotBeMadeClearsNothing)
{
    ScratchFolder folder;
    WriteFile(folder.Path() + "keep.txt", "kept");
    const QString current = QDir::currentPath();
    QDir::setCurrent(folder.Path());
    {
        StagedOutput staged(folder.Path() + "missing/report.docx");
        EXPECT_NE(staged.Error(), "");
        staged.Clear();
    }
    QDir::setCurrent(current);
    EXPECT_EQ(EntriesOf(folder.Path()), QStringList{"keep.txt"});
}
