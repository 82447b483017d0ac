/*
 * Drives a real WatchList against a scratch folder and checks what it saves, which rows run, and
 * which files it reports. Each test adds rows for sub-folders, starts them, and then changes files
 * on disk or stops, edits, removes or reloads rows. Every reported file lands in m_arrivals
 * through the FileArrived connection, so tests wait on that list while the Qt event loop runs. The
 * ini file in the same folder shows what was stored.
 */
#include "tests/common/scratchfolder.h"
#include "watch/watchlist.h"

#include <QDir>
#include <QFile>
#include <QTest>
#include <gtest/gtest.h>

namespace {
class WatchListTest : public testing::Test
{
protected:
    WatchListTest()
    {
        QObject::connect(&m_list, &WatchList::FileArrived,
                         [this](const QString &path, quint64 id) { m_arrivals << qMakePair(path, id); });
    }
    // The folder is made on disk along with the record, so the watch has a directory to look at
    // when it is started.
    WatchRecord Watch(const QString &folder, bool enabled = true) const
    {
        QDir().mkpath(m_folder.Path() + folder);
        return WatchRecord{enabled, m_folder.Path() + folder, "Same File Path", "*.doc", "Yes", "PDF"};
    }
    QString IniPath() const { return m_folder.Path() + "watcher.ini"; }
    bool WaitForArrivals(int count) const
    {
        // qWaitFor returns as soon as enough files are in, so it cannot show that no more follow;
        // tests that need an exact count wait a further 800 ms and check the size again.
        return QTest::qWaitFor([&] { return m_arrivals.size() >= count; }, 10000);
    }

    ScratchFolder m_folder;
    // Built from IniPath(), which reads m_folder, so m_folder must stay declared above it.
    WatchList m_list{IniPath()};
    QList<QPair<QString, quint64>> m_arrivals;
};
} // namespace

TEST_F(WatchListTest, AddingSavesAndStartingTakesEveryEnabledIdleRow)
{
    m_list.AddWatchRow(Watch("a"));
    m_list.AddWatchRow(Watch("b", false));
    EXPECT_EQ(LoadWatcherIni(IniPath()).size(), 2);
    EXPECT_FALSE(m_list.IsRunning(0));
    m_list.StartWatches();
    EXPECT_EQ(m_list.StatusOf(0), WatchList::WatchStatus::Watching);
    EXPECT_EQ(m_list.StatusOf(1), WatchList::WatchStatus::Idle);
    EXPECT_EQ(m_list.data(m_list.index(0, WatchList::Status), Qt::DisplayRole).toString(), "watching");
}

TEST_F(WatchListTest, AddedAndRenamedFilesArriveRemovedOnesDoNot)
{
    m_list.AddWatchRow(Watch("in"));
    m_list.StartWatches();
    // a.tmp does not match *.doc, so only keep.doc counts as the first arrival; a.tmp comes in
    // later through its new name.
    m_folder.Write("in/a.tmp", "x");
    m_folder.Write("in/keep.doc", "x");
    ASSERT_TRUE(WaitForArrivals(1));
    ASSERT_TRUE(QFile::rename(m_folder.Path() + "in/a.tmp", m_folder.Path() + "in/a.doc"));
    ASSERT_TRUE(QFile::remove(m_folder.Path() + "in/keep.doc"));
    ASSERT_TRUE(WaitForArrivals(2));
    QTest::qWait(800);
    ASSERT_EQ(m_arrivals.size(), 2);
    EXPECT_EQ(m_arrivals[0].first, m_folder.Path() + "in/keep.doc");
    EXPECT_EQ(m_arrivals[1].first, m_folder.Path() + "in/a.doc");
    EXPECT_EQ(m_arrivals[1].second, m_list.IdOf(0));
}

TEST_F(WatchListTest, StopTakesOnlyTheGivenEnabledRunningRows)
{
    m_list.AddWatchRow(Watch("a"));
    m_list.AddWatchRow(Watch("b"));
    m_list.AddWatchRow(Watch("c"));
    m_list.StartWatches();
    m_list.SetChecked({1}, false); // keeps running, but Stop passes it by
    m_list.StopWatches({});
    EXPECT_TRUE(m_list.IsRunning(0));
    m_list.StopWatches({0, 1});
    EXPECT_FALSE(m_list.IsRunning(0));
    EXPECT_TRUE(m_list.IsRunning(1));
    EXPECT_TRUE(m_list.IsRunning(2));
    m_list.StopAllWatches();
    EXPECT_FALSE(m_list.IsRunning(1));
    EXPECT_FALSE(m_list.IsRunning(2));
}

TEST_F(WatchListTest, DeletingARunningRowStopsItAndTheOthersGoOnReceiving)
{
    m_list.AddWatchRow(Watch("a"));
    m_list.AddWatchRow(Watch("b"));
    m_list.StartWatches();
    const quint64 kept = m_list.IdOf(1);
    const quint64 removed = m_list.IdOf(0);
    m_list.Remove({0});
    EXPECT_EQ(m_list.Count(), 1);
    EXPECT_EQ(m_list.RowOfId(removed), -1);
    EXPECT_EQ(m_list.RowOfId(kept), 0);
    // The folder of the removed row gets its file first, so a watch still alive there would add a
    // second arrival during the wait.
    m_folder.Write("a/x.doc", "x");
    m_folder.Write("b/y.doc", "x");
    ASSERT_TRUE(WaitForArrivals(1));
    QTest::qWait(800);
    ASSERT_EQ(m_arrivals.size(), 1);
    EXPECT_EQ(m_arrivals[0].first, m_folder.Path() + "b/y.doc");
    EXPECT_EQ(LoadWatcherIni(IniPath()).size(), 1);
}

TEST_F(WatchListTest, EditingIsRefusedWhileRunningAndKeepsTheCheckBox)
{
    m_list.AddWatchRow(Watch("a"));
    m_list.StartWatches();
    // The edit carries enabled as true while the row is unchecked before the accepted update, so
    // the final false shows that the row's own check box wins.
    WatchRecord edited = Watch("b", true);
    EXPECT_FALSE(m_list.UpdateWatchRow(0, edited));
    EXPECT_EQ(m_list.Record(0).sourcePath, m_folder.Path() + "a");
    m_list.StopWatches({0});
    m_list.SetChecked({0}, false);
    EXPECT_TRUE(m_list.UpdateWatchRow(0, edited));
    EXPECT_EQ(m_list.Record(0).sourcePath, m_folder.Path() + "b");
    EXPECT_FALSE(m_list.Record(0).enabled);
}

TEST_F(WatchListTest, LoadedRowsStartIdleAndTheStatusIsNeverStored)
{
    m_list.AddWatchRow(Watch("a"));
    WatchRecord other = Watch("b");
    // Neither Yes nor No: it has to read back as No.
    other.subFolder = "maybe";
    other.filter = FilterColumn("tmp;bak", "*.doc");
    m_list.AddWatchRow(other);
    m_list.StartWatches();
    ASSERT_TRUE(m_list.SaveWatchList());

    WatchList loaded(IniPath());
    loaded.LoadWatchList();
    ASSERT_EQ(loaded.Count(), 2);
    EXPECT_FALSE(loaded.IsRunning(0));
    EXPECT_FALSE(loaded.IsRunning(1));
    EXPECT_EQ(loaded.Record(1).subFolder, "No");
    EXPECT_EQ(FilterExcludeWords(loaded.Record(1).filter), "tmp;bak");
    EXPECT_EQ(FilterFileMasks(loaded.Record(1).filter), "*.doc");
    EXPECT_EQ(loaded.Record(0), m_list.Record(0));
}
