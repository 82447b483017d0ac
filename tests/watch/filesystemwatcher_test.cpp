/*
 * Runs a folder watcher over a scratch folder and compares the recorded changes with the files
 * written, renamed or removed there. The parameterised tests run once per method, while the last
 * test keeps the watcher's default one. The usual course is to start the watcher, touch files,
 * wait for an expected count, and then let the event loop run on, so that a surplus or repeated
 * report would be in the list before it is compared.
 */
#include "tests/common/scratchfolder.h"
#include "tests/watch/changerecorder.h"
#include "watch/filesystemwatcher.h"

#include <QDir>
#include <QFile>
#include <QTest>
#include <gtest/gtest.h>

namespace {
// Both ways of learning about changes must report the same files.
class FileSystemWatcherTest : public testing::TestWithParam<FileSystemWatcher::Method>
{
protected:
    // The relative folder is joined straight onto the scratch path, so that path has to end in a
    // slash. Activation comes last, once the folder, depth and filter are set.
    void Start(const QString &relativeFolder = {}, bool subTree = true, const QString &filters = {})
    {
        m_watcher.SetMethod(GetParam());
        m_watcher.SetWatchedDir(m_folder.Path() + relativeFolder);
        m_watcher.SetWatchSubTree(subTree);
        m_watcher.SetFileFilters(filters);
        m_watcher.SetActived(true);
        // Catches an automatic watcher that fell back to polling; the Events run would then only
        // repeat the Polling run.
        EXPECT_EQ(m_watcher.IsPolling(), GetParam() == FileSystemWatcher::Method::Polling);
    }
    QString In(const QString &name) const { return m_folder.Path() + name; }

    ScratchFolder m_folder;
    FileSystemWatcher m_watcher;
    // Declared after the watcher because its constructor connects to it; members are built in the
    // order they are declared.
    ChangeRecorder m_recorder{m_watcher};
};

bool Rename(const QString &from, const QString &to)
{
    return QFile::rename(from, to);
}
} // namespace

TEST_P(FileSystemWatcherTest, ReportsAddedAndRemovedFilesButNotWrites)
{
    // Written before the start, so neither its presence nor the append further down may show up as
    // a change.
    m_folder.Write("old.doc", "before");
    Start();
    m_folder.Write("new.doc", "x");
    // The addition has to be on record before the file is removed; a polling watcher could miss a
    // file that comes and goes between two listings.
    ASSERT_TRUE(m_recorder.WaitForCount(1));
    QFile existing(In("old.doc"));
    ASSERT_TRUE(existing.open(QIODevice::Append));
    existing.write("more");
    existing.close();
    ASSERT_TRUE(QFile::remove(In("new.doc")));
    ASSERT_TRUE(m_recorder.WaitForCount(2));
    ChangeRecorder::Settle(1500);
    const QList<FileChange> expected = {
        {FileOperation::Added, In("new.doc"), ""},
        {FileOperation::Removed, In("new.doc"), ""},
    };
    EXPECT_EQ(m_recorder.Changes(), expected);
}

TEST_P(FileSystemWatcherTest, AFileRenamedFromTmpToDocArrivesUnderItsNewName)
{
    Start({}, true, "*.doc");
    m_folder.Write("a.tmp", "x");
    ChangeRecorder::Settle(1500); // the .tmp is refused by the filter
    ASSERT_TRUE(Rename(In("a.tmp"), In("a.doc")));
    ASSERT_TRUE(m_recorder.WaitForCount(1));
    ChangeRecorder::Settle(1500);
    // One change in all: the refused .tmp name must not come out as a removal of its own beside
    // the new name.
    ASSERT_EQ(m_recorder.Changes().size(), 1);
    const FileChange change = m_recorder.Changes().front();
    EXPECT_NE(change.operation, FileOperation::Removed);
    EXPECT_EQ(change.newFileName, In("a.doc"));
    // Events pair the two halves of a rename; a listing sees a new name.
    if (GetParam() == FileSystemWatcher::Method::Automatic) {
        EXPECT_EQ(change.operation, FileOperation::Renamed);
        EXPECT_EQ(change.oldFileName, In("a.tmp"));
    }
}

TEST_P(FileSystemWatcherTest, ASubFolderCreatedThenAFileInsideIt)
{
    Start();
    // No pause between the two: the file may come before the folder is watched.
    ASSERT_TRUE(QDir().mkpath(In("sub/deeper")));
    m_folder.Write("sub/deeper/a.doc", "x");
    m_folder.Write("sub/b.doc", "x");
    ASSERT_TRUE(m_recorder.WaitForCount(2));
    ChangeRecorder::Settle(1500);
    QStringList names;
    for (const FileChange &change : m_recorder.Changes())
        names << change.newFileName;
    // The two files may be reported in either order, so the names are sorted first. A report for a
    // folder itself would add a name and fail the comparison.
    names.sort();
    EXPECT_EQ(names, QStringList({In("sub/b.doc"), In("sub/deeper/a.doc")}));
}

TEST_P(FileSystemWatcherTest, WithoutTheSubTreeSubFoldersAreNotWatched)
{
    ASSERT_TRUE(QDir().mkpath(In("sub")));
    Start({}, false);
    m_folder.Write("sub/a.doc", "x");
    m_folder.Write("b.doc", "x");
    // The file in the sub-folder is written first, so a wrong report of it would probably be in
    // the list by the time the settling ends.
    ASSERT_TRUE(m_recorder.WaitForCount(1));
    ChangeRecorder::Settle(1500);
    ASSERT_EQ(m_recorder.Changes().size(), 1);
    EXPECT_EQ(m_recorder.Changes().front().newFileName, In("b.doc"));
}

TEST_P(FileSystemWatcherTest, AFolderThatDoesNotExistYetIsWatchedOnceItDoes)
{
    Start("later");
    ChangeRecorder::Settle(300);
    ASSERT_TRUE(QDir().mkpath(In("later")));
    m_folder.Write("later/a.doc", "x");
    ASSERT_TRUE(m_recorder.WaitForCount(1));
    EXPECT_EQ(m_recorder.Changes().front().newFileName, In("later/a.doc"));
}

// The watched folder moved away and a new one of its name put in its place:
// every file of the new one arrives, those named as the old one's included.
TEST_P(FileSystemWatcherTest, AReplacedFolderBringsAllItsFiles)
{
    m_folder.Write("in/a.doc", "old");
    Start("in");
    ChangeRecorder::Settle(500);
    ASSERT_TRUE(Rename(In("in"), In("old")));
    ChangeRecorder::Settle(500);
    ASSERT_TRUE(QDir().mkpath(In("in")));
    m_folder.Write("in/a.doc", "new");
    m_folder.Write("in/b.doc", "new");
    QStringList added;
    // Counts additions only, because the folder that moved away may also leave other kinds of
    // change on record. The list is rebuilt on each poll, so no entry is counted twice.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            added.clear();
            for (const FileChange &change : m_recorder.Changes()) {
                if (change.operation == FileOperation::Added)
                    added << change.newFileName;
            }
            return added.size() >= 2;
        },
        60000));
    added.sort();
    EXPECT_EQ(added, (QStringList{In("in/a.doc"), In("in/b.doc")}));
}

TEST_P(FileSystemWatcherTest, NothingArrivesAfterTheWatcherIsStopped)
{
    Start();
    m_folder.Write("a.doc", "x");
    m_watcher.SetActived(false); // the change may already be waiting in a batch
    ChangeRecorder::Settle(1500);
    m_folder.Write("b.doc", "x");
    ChangeRecorder::Settle(1500);
    EXPECT_TRUE(m_recorder.Changes().isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Methods, FileSystemWatcherTest,
                         testing::Values(FileSystemWatcher::Method::Automatic, FileSystemWatcher::Method::Polling),
                         [](const testing::TestParamInfo<FileSystemWatcher::Method> &info) {
                             // Becomes the end of each test's name, as in
                             // Methods/FileSystemWatcherTest.NothingArrivesAfterTheWatcherIsStopped/Polling.
                             return info.param == FileSystemWatcher::Method::Polling ? "Polling" : "Events";
                         });

TEST(FileSystemWatcher, AFolderRenamedInsideTheTreeBringsNoFileAgain)
{
    const ScratchFolder folder;
    folder.Write("sub/a.doc", "x");
    FileSystemWatcher watcher;
    ChangeRecorder recorder(watcher);
    watcher.SetWatchedDir(folder.Path());
    watcher.SetActived(true);
    ASSERT_TRUE(QFile::rename(folder.Path() + "sub", folder.Path() + "renamed"));
    ChangeRecorder::Settle(800);
    // Shows that the folder is still watched under its new name. Were sub/a.doc reported again as
    // renamed/a.doc, the list would hold two changes instead of one.
    folder.Write("renamed/b.doc", "x");
    ASSERT_TRUE(recorder.WaitForCount(1));
    ChangeRecorder::Settle(800);
    ASSERT_EQ(recorder.Changes().size(), 1);
    EXPECT_EQ(recorder.Changes().front().newFileName, folder.Path() + "renamed/b.doc");
}
