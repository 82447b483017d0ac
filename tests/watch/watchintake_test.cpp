/*
 * Follows files from a running watch through the intake until it announces them as ready, and
 * checks which ones it refuses, holds, drops or remembers. A file kept open by a writer stays
 * waiting, which gives a test time to stop or delete the watch in between. The last test adds a
 * journal on disk and plays a run that ends early, followed by a new one that takes up what was
 * left.
 */
#include "core/state/conversionlog.h"
#include "tests/common/scratchfolder.h"
#include "watch/watchintake.h"
#include "watch/watchlist.h"

#include <QDir>
#include <QFile>
#include <QTest>
#include <gtest/gtest.h>

using namespace std::chrono_literals;

namespace {
class WatchIntakeTest : public testing::Test
{
protected:
    WatchIntakeTest()
    {
        m_intake.SetSettleTime(300ms);
        // Cuts off the scratch path with its closing slash, so the tests can compare short names
        // such as "in/report.doc".
        QObject::connect(&m_intake, &WatchIntake::FileReady,
                         [this](const QString &path, quint64) { m_ready << path.mid(m_folder.Path().size()); });
    }
    void AddWatch(const QString &excludeWords = {}, const QString &masks = "*.doc")
    {
        QDir().mkpath(m_folder.Path() + "in");
        m_list.AddWatchRow({true, m_folder.Path() + "in", "Same File Path", FilterColumn(excludeWords, masks),
                            "Yes", "PDF"});
        m_list.StartWatches();
    }
    bool WaitForReady(int count) const
    {
        return QTest::qWaitFor([&] { return m_ready.size() >= count; }, 10000);
    }

    ScratchFolder m_folder;
    ConversionLog m_log{m_folder.Path(), false};
    WatchList m_list{m_folder.Path() + "watcher.ini"};
    WatchIntake m_intake{m_list, m_log};
    QStringList m_ready;
};
} // namespace

TEST_F(WatchIntakeTest, NamesBeingWrittenAreLeftOutAndTheirFinalNameIsTaken)
{
    AddWatch({}, "*.*"); // every name passes the extension filter
    m_folder.Write("in/~$report.doc", "x");
    m_folder.Write("in/.~lock.report.doc#", "x");
    m_folder.Write("in/report.doc.part", "x");
    m_folder.Write("in/report.doc.crdownload", "x");
    m_folder.Write("in/report.doc.filepart", "x");
    m_folder.Write("in/report.tmp", "x");
    // Gives the watcher time to meet report.tmp under that name, so that the rename below is a
    // separate event.
    QTest::qWait(500);
    ASSERT_TRUE(QFile::rename(m_folder.Path() + "in/report.tmp", m_folder.Path() + "in/report.doc"));
    ASSERT_TRUE(WaitForReady(1));
    // Well beyond the 300 ms settle time, so a name wrongly accepted would have been announced by
    // now.
    QTest::qWait(800);
    EXPECT_EQ(m_ready, QStringList({"in/report.doc"}));
}

TEST_F(WatchIntakeTest, AnOutputInItsStagingFolderIsNoArrival)
{
    AddWatch({}, "*.*");
    ASSERT_TRUE(QDir().mkpath(m_folder.Path() + "in/out/.qarvo-AbCdEf"));
    QTest::qWait(300); // the new folders are watched
    // The file's own name is ordinary and passes "*.*"; only the folder it lies in keeps it from
    // being taken.
    m_folder.Write("in/out/.qarvo-AbCdEf/report.pdf", "staged");
    m_folder.Write("in/out/report.doc", "x");
    ASSERT_TRUE(WaitForReady(1));
    QTest::qWait(800);
    EXPECT_EQ(m_ready, QStringList({"in/out/report.doc"}));
}

TEST_F(WatchIntakeTest, AnExcludeWordLeavesTheFileOut)
{
    AddWatch("old");
    // The word is found in the folder's name: a.doc itself does not contain "old" and is left out
    // all the same.
    QDir().mkpath(m_folder.Path() + "in/old");
    m_folder.Write("in/old/a.doc", "x");
    m_folder.Write("in/new.doc", "x");
    ASSERT_TRUE(WaitForReady(1));
    QTest::qWait(800);
    EXPECT_EQ(m_ready, QStringList({"in/new.doc"}));
}

TEST_F(WatchIntakeTest, AnInvalidExcludeWordIsAnErrorLineAndTheFileIsNotTaken)
{
    // The bracket is never closed, so the word is no valid pattern.
    AddWatch("[abc");
    m_folder.Write("in/a.doc", "x");
    ASSERT_TRUE(QTest::qWaitFor([&] { return !m_log.ErrorLines().isEmpty(); }, 10000));
    EXPECT_TRUE(m_log.ErrorLines().front().contains("invalid mask")) << m_log.ErrorLines().front().toStdString();
    QTest::qWait(500);
    EXPECT_TRUE(m_ready.isEmpty());
}

TEST_F(WatchIntakeTest, FilesOfAStoppedWatchStillComeOutThoseOfADeletedOneDoNot)
{
    AddWatch();
    // While the writer is open the file counts as waiting, so the stop below is certain to come
    // before the file is ready.
    QFile writer(m_folder.Path() + "in/busy.doc");
    ASSERT_TRUE(writer.open(QIODevice::WriteOnly));
    ASSERT_TRUE(QTest::qWaitFor([&] { return m_intake.WaitingCount() == 1; }, 10000));
    m_list.StopWatches({0});
    writer.close();
    ASSERT_TRUE(WaitForReady(1));
    EXPECT_EQ(m_ready, QStringList({"in/busy.doc"}));

    m_list.StartWatches();
    QFile second(m_folder.Path() + "in/second.doc");
    ASSERT_TRUE(second.open(QIODevice::WriteOnly));
    ASSERT_TRUE(QTest::qWaitFor([&] { return m_intake.WaitingCount() == 1; }, 10000));
    m_list.Remove({0});
    second.close();
    // Longer than the settle time, so the closed file would have come out if deleting the watch
    // had not dropped it.
    QTest::qWait(1000);
    EXPECT_EQ(m_intake.WaitingCount(), 0);
    // Still just busy.doc from the first half; restarting the watch did not announce it again.
    EXPECT_EQ(m_ready.size(), 1);
}

TEST_F(WatchIntakeTest, FilesSeenAreJournaledUntilDoneAndTakenUpAtTheNextStart)
{
    const QString journal = m_folder.Path() + "watchpending.txt";
    const QString left = m_folder.Path() + "in/left.doc";
    // Declared outside the block, so the file is still open when the first intake is destroyed and
    // cannot have been announced as finished.
    QFile writer(left);
    {
        // Shares the watch list with the fixture's own intake, but only this one is given a
        // journal.
        WatchIntake killed(m_list, m_log, journal);
        killed.SetSettleTime(300ms);
        AddWatch();
        ASSERT_TRUE(writer.open(QIODevice::WriteOnly));
        ASSERT_TRUE(QTest::qWaitFor([&] { return killed.WaitingCount() == 1; }, 10000));
        // On disk before the file is even complete: a run killed now leaves it.
        EXPECT_EQ(m_folder.Read("watchpending.txt"), (m_folder.Path() + "in\t" + left + "\n").toUtf8());
    }
    writer.close();
    // Also left: a file of a folder no watch has, and a file that is gone.
    QFile more(journal);
    ASSERT_TRUE(more.open(QIODevice::Append));
    more.write((m_folder.Path() + "elsewhere\t" + m_folder.Path() + "elsewhere/x.doc\n").toUtf8());
    more.write((m_folder.Path() + "in\t" + m_folder.Path() + "in/gone.doc\n").toUtf8());
    more.close();

    // The next run: the same watch list, nothing reported since.
    WatchList list(m_folder.Path() + "watcher.ini");
    // Gets the watch from watcher.ini, where the row added through the first list has been kept.
    list.LoadWatchList();
    WatchIntake intake(list, m_log, journal);
    intake.SetSettleTime(300ms);
    QStringList ready;
    // A list of its own, as the fixture's intake is still alive and adds to m_ready. It is
    // connected before Resume, so no announcement can be missed.
    QObject::connect(&intake, &WatchIntake::FileReady, [&](const QString &path, quint64) { ready << path; });
    // left.doc is already there when this watch starts and is no new arrival for it, so only the
    // journal can bring it up.
    list.StartWatches();
    intake.Resume();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !ready.isEmpty(); }, 10000));
    EXPECT_EQ(ready, QStringList({left}));
    // Kept until its line is written, and taken up once.
    EXPECT_EQ(intake.JournalEntries(), QList<PendingWatchFile>({{m_folder.Path() + "in", left}}));
    // A second call must not announce the same file again, although its entry is still in the
    // journal.
    intake.Resume();
    QTest::qWait(600);
    EXPECT_EQ(ready.size(), 1);
    // Removes the last entry, and with it the journal file itself.
    intake.Done(left);
    EXPECT_FALSE(QFile::exists(journal));
}
