#include "core/conversionlog.h"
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
    QTest::qWait(500);
    ASSERT_TRUE(QFile::rename(m_folder.Path() + "in/report.tmp", m_folder.Path() + "in/report.doc"));
    ASSERT_TRUE(WaitForReady(1));
    QTest::qWait(800);
    EXPECT_EQ(m_ready, QStringList({"in/report.doc"}));
}

TEST_F(WatchIntakeTest, AnExcludeWordLeavesTheFileOut)
{
    AddWatch("old");
    QDir().mkpath(m_folder.Path() + "in/old");
    m_folder.Write("in/old/a.doc", "x");
    m_folder.Write("in/new.doc", "x");
    ASSERT_TRUE(WaitForReady(1));
    QTest::qWait(800);
    EXPECT_EQ(m_ready, QStringList({"in/new.doc"}));
}

TEST_F(WatchIntakeTest, AnInvalidExcludeWordIsAnErrorLineAndTheFileIsNotTaken)
{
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
    QTest::qWait(1000);
    EXPECT_EQ(m_intake.WaitingCount(), 0);
    EXPECT_EQ(m_ready.size(), 1);
}

TEST_F(WatchIntakeTest, FilesLeftAtTheEndAreTakenUpAtTheNextStart)
{
    AddWatch();
    QFile writer(m_folder.Path() + "in/left.doc");
    ASSERT_TRUE(writer.open(QIODevice::WriteOnly));
    ASSERT_TRUE(QTest::qWaitFor([&] { return m_intake.WaitingCount() == 1; }, 10000));
    const QString pendingPath = m_folder.Path() + "watchpending.txt";
    ASSERT_TRUE(SavePendingWatchFiles(pendingPath, m_intake.WaitingFiles()));
    writer.close();

    // The next run: the same watch list, nothing reported since.
    WatchList list(m_folder.Path() + "watcher.ini");
    list.LoadWatchList();
    WatchIntake intake(list, m_log);
    intake.SetSettleTime(300ms);
    QStringList ready;
    QObject::connect(&intake, &WatchIntake::FileReady, [&](const QString &path, quint64) { ready << path; });
    list.StartWatches();
    const QList<PendingWatchFile> pending = TakePendingWatchFiles(pendingPath);
    EXPECT_EQ(pending, QList<PendingWatchFile>({{m_folder.Path() + "in", m_folder.Path() + "in/left.doc"}}));
    EXPECT_FALSE(QFile::exists(pendingPath)); // taken up once
    intake.Resume(pending + QList<PendingWatchFile>{{m_folder.Path() + "elsewhere", m_folder.Path() + "in/x.doc"}});
    ASSERT_TRUE(QTest::qWaitFor([&] { return !ready.isEmpty(); }, 10000));
    EXPECT_EQ(ready, QStringList({m_folder.Path() + "in/left.doc"}));
    EXPECT_TRUE(SavePendingWatchFiles(pendingPath, {}));
    EXPECT_FALSE(QFile::exists(pendingPath));
}
