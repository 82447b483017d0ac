/*
 * Drives the folder watcher tab over a real WatchList in a scratch folder, with
 * FixedWatchQuestions answering in place of the watch dialog. A test fills the list, sets
 * selection or focus and calls a tab command. It then looks in three places: watcher.ini for what
 * was saved, the Status column for what runs, and m_starts for the starts the tab asked for. Focus
 * and selection are set apart from each other, because editing takes the focused row while
 * checking, unchecking, stopping and deleting take the selected ones.
 */
#include "app/gui/watch/folderwatchertab.h"
#include "app/gui/watch/watchquestions.h"
#include "core/state/destinationformatlist.h"
#include "tests/common/scratchfolder.h"
#include "watch/watchlist.h"

#include <QAction>
#include <QDir>
#include <QItemSelectionModel>
#include "app/gui/widgets/elidedlabel.h"
#include <QTreeView>
#include <gtest/gtest.h>

namespace {

// Fixed answers to the watch dialog, recording what was asked.
class FixedWatchQuestions : public WatchQuestions
{
public:
    // The record is filled in even when accept is false. A cancelled question therefore still
    // hands back a usable watch, and the tab has to go by the return value to ignore it.
    bool AskNewWatch(WatchRecord &record) override
    {
        ++newAsked;
        record = answer;
        return accept;
    }
    bool AskEditedWatch(WatchRecord &record) override
    {
        // Keeps a copy of the record as it was offered before the answer overwrites it, so a test
        // can tell which row the tab asked about.
        editedShown << record;
        record = answer;
        return accept;
    }
    void ShowError(const QString &message) override { errors << message; }

    WatchRecord answer;
    bool accept = true;
    int newAsked = 0;
    QList<WatchRecord> editedShown;
    QStringList errors;
};

class FolderWatcherTabTest : public testing::Test
{
protected:
    FolderWatcherTabTest()
    {
        m_formats.Build("16.0", {}, "-1");
        m_tab.SetQuestions(&m_questions);
    }
    WatchRecord Watch(const QString &folder, bool enabled = true) const
    {
        // The folder is made on disk first, so a watch that gets started has a real directory to
        // look at.
        QDir().mkpath(m_folder.Path() + folder);
        return WatchRecord{enabled, m_folder.Path() + folder, "Same File Path", "*.doc", "No", "-1=PDF"};
    }
    QString IniPath() const { return m_folder.Path() + "watcher.ini"; }
    // Reads the file anew on each call, so the tests compare what was really saved and not the
    // rows in memory.
    QList<WatchRecord> Stored() const { return LoadWatcherIni(IniPath()); }
    // Replaces the selection and leaves the focused row as it was. An empty list of rows clears
    // the selection.
    void Select(const QList<int> &rows)
    {
        QItemSelectionModel *selection = m_tab.ListView()->selectionModel();
        selection->clearSelection();
        for (const int row : rows)
            selection->select(m_list.index(row, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }
    void SetCurrent(int row)
    {
        // NoUpdate moves the focus without selecting the row, so a test can have a focused row
        // while nothing is selected.
        m_tab.ListView()->selectionModel()->setCurrentIndex(m_list.index(row, 0), QItemSelectionModel::NoUpdate);
    }
    QString StatusColumn(int row) const
    {
        return m_list.data(m_list.index(row, WatchList::Status), Qt::DisplayRole).toString();
    }

    // The order of these members matters: m_list calls IniPath(), which reads m_folder, and m_tab
    // takes the list, the formats and the questions. Members are destroyed in reverse order, so
    // the tab goes before what it refers to.
    ScratchFolder m_folder;
    DestinationFormatList m_formats;
    WatchList m_list{IniPath()};
    FixedWatchQuestions m_questions;
    // Counts the starts it passes on to the list.
    int m_starts = 0;
    // The tab asks for starts through this callback. Tests that call m_list.StartWatches()
    // themselves don't raise m_starts.
    FolderWatcherTab m_tab{m_list, m_formats, [this] {
                               ++m_starts;
                               m_list.StartWatches();
                           }};
};

} // namespace

TEST_F(FolderWatcherTabTest, AddSavesSelectsTheNewRowAndStartsEveryCheckedIdleWatch)
{
    m_list.AddWatchRow(Watch("old"));
    m_list.AddWatchRow(Watch("off", false));
    // Both old rows are selected beforehand, so the single selected row at the end proves that the
    // new row replaced the selection instead of joining it.
    Select({0, 1});
    m_questions.answer = Watch("new");
    m_questions.answer.enabled = false; // the dialog knows no check box: a new watch is checked
    m_tab.AddWatch();

    const QList<WatchRecord> stored = Stored();
    ASSERT_EQ(stored.size(), 3);
    EXPECT_EQ(stored[2].sourcePath, m_folder.Path() + "new");
    EXPECT_TRUE(stored[2].enabled);
    EXPECT_EQ(m_tab.ListView()->selectionModel()->selectedRows().size(), 1);
    EXPECT_EQ(m_tab.ListView()->selectionModel()->currentIndex().row(), 2);
    // The old row was added without being started. It runs now because adding a watch starts the
    // checked idle rows too, while the unchecked "off" stays idle.
    EXPECT_EQ(StatusColumn(0), "watching");
    EXPECT_EQ(StatusColumn(1), "idle");
    EXPECT_EQ(StatusColumn(2), "watching");
    EXPECT_EQ(m_starts, 1);
}

TEST_F(FolderWatcherTabTest, CancelledAddChangesNothing)
{
    m_questions.accept = false;
    m_questions.answer = Watch("new");
    m_tab.AddWatch();
    EXPECT_EQ(m_questions.newAsked, 1);
    EXPECT_EQ(m_list.Count(), 0);
    EXPECT_TRUE(Stored().isEmpty());
    EXPECT_EQ(m_starts, 0);
}

TEST_F(FolderWatcherTabTest, EditRewritesTheFocusedIdleRowKeepsItsCheckAndDoesNotStartIt)
{
    m_list.AddWatchRow(Watch("a"));
    m_list.AddWatchRow(Watch("b", false));
    SetCurrent(1);
    // Watch() returns an enabled record, but row 1 is unchecked. The stored row must stay
    // unchecked, so the check comes from the list and not from the answer.
    WatchRecord changed = Watch("c");
    // Exclude words and masks share one column: "tmp;bak" and "*.doc" are stored as
    // "<-tmp;bak->*.doc".
    changed.filter = FilterColumn("tmp;bak", "*.doc");
    changed.subFolder = "Yes";
    m_questions.answer = changed;
    m_tab.EditWatch();

    ASSERT_EQ(m_questions.editedShown.size(), 1);
    EXPECT_EQ(m_questions.editedShown[0].sourcePath, m_folder.Path() + "b");
    const QList<WatchRecord> stored = Stored();
    ASSERT_EQ(stored.size(), 2);
    EXPECT_EQ(stored[1].sourcePath, m_folder.Path() + "c");
    EXPECT_EQ(stored[1].filter, "<-tmp;bak->*.doc");
    EXPECT_EQ(stored[1].subFolder, "Yes");
    EXPECT_FALSE(stored[1].enabled);
    EXPECT_EQ(StatusColumn(1), "idle");
    EXPECT_EQ(m_starts, 0);
}

TEST_F(FolderWatcherTabTest, EditRefusesARunningWatchAndNeedsAFocusedRow)
{
    // With no focused row the command does nothing at all: no question and no error message.
    m_tab.EditWatch();
    EXPECT_TRUE(m_questions.editedShown.isEmpty());
    EXPECT_TRUE(m_questions.errors.isEmpty());

    m_list.AddWatchRow(Watch("a"));
    m_list.StartWatches();
    SetCurrent(0);
    m_questions.answer = Watch("other");
    m_tab.EditWatch();
    EXPECT_TRUE(m_questions.editedShown.isEmpty());
    EXPECT_EQ(m_questions.errors,
              QStringList{"Error, Before you edit this folder watcher, you must stop this folder watcher"});
    EXPECT_EQ(Stored()[0].sourcePath, m_folder.Path() + "a");
}

TEST_F(FolderWatcherTabTest, StopTakesSelectedCheckedRunningRowsStartTakesAll)
{
    for (const char *folder : {"a", "b", "c"})
        m_list.AddWatchRow(Watch(folder));
    // Nothing is selected, yet the start below takes all three rows; stopping, in contrast, goes
    // by the selection.
    Select({});
    m_tab.StartWatchAction()->trigger();
    EXPECT_EQ(QStringList({StatusColumn(0), StatusColumn(1), StatusColumn(2)}),
              QStringList({"watching", "watching", "watching"}));

    // Nothing selected: nothing stops.
    m_tab.StopWatches();
    EXPECT_EQ(StatusColumn(0), "watching");

    // An unchecked row keeps running.
    Select({1, 2});
    m_tab.Uncheck();
    // Row 0 is selected and checked, so it stops. Row 1 is selected but was unchecked above, and
    // row 2 isn't selected, so both keep running.
    Select({0, 1});
    m_tab.StopWatchAction()->trigger();
    EXPECT_EQ(QStringList({StatusColumn(0), StatusColumn(1), StatusColumn(2)}),
              QStringList({"idle", "watching", "watching"}));
}

TEST_F(FolderWatcherTabTest, CheckUncheckAndDeleteActOnTheSelectionAndSave)
{
    for (const char *folder : {"a", "b", "c"})
        m_list.AddWatchRow(Watch(folder));
    m_list.StartWatches();
    Select({0, 2});
    m_tab.Uncheck();
    QList<WatchRecord> stored = Stored();
    // Rows 0 and 2 were selected, so only "b" in the middle keeps its check.
    EXPECT_EQ(QList<bool>({stored[0].enabled, stored[1].enabled, stored[2].enabled}),
              QList<bool>({false, true, false}));

    Select({0});
    m_tab.Check();
    EXPECT_TRUE(Stored()[0].enabled);

    // Deleting stops a running row before it goes; the others keep running.
    Select({0, 1});
    m_tab.DeleteSelected();
    stored = Stored();
    ASSERT_EQ(stored.size(), 1);
    EXPECT_EQ(stored[0].sourcePath, m_folder.Path() + "c");
    ASSERT_EQ(m_list.Count(), 1);
    // The remaining row is "c", now at index 0. It was unchecked earlier and still runs, since
    // clearing a check doesn't stop a watch.
    EXPECT_EQ(StatusColumn(0), "watching");
}

TEST_F(FolderWatcherTabTest, SelectAllAndInvertSelection)
{
    for (const char *folder : {"a", "b", "c"})
        m_list.AddWatchRow(Watch(folder));
    Select({1});
    m_tab.InvertSelection();
    QList<int> rows;
    for (const QModelIndex &index : m_tab.ListView()->selectionModel()->selectedRows())
        rows << index.row();
    // The order of selectedRows() isn't promised, so the rows are sorted before the comparison.
    std::sort(rows.begin(), rows.end());
    EXPECT_EQ(rows, QList<int>({0, 2}));
    m_tab.SelectAll();
    EXPECT_EQ(m_tab.ListView()->selectionModel()->selectedRows().size(), 3);
}

TEST_F(FolderWatcherTabTest, CommandsAreEnabledOnlyWithSomethingToActOn)
{
    struct Expected
    {
        const char *situation;
        bool edit;
        bool start;
        bool stop;
    };
    // Reads the actions as they stand after each step, without asking the tab to refresh, so a
    // change of list, focus, selection or status must update them by itself.
    const auto check = [this](const Expected &expected) {
        SCOPED_TRACE(expected.situation);
        EXPECT_EQ(m_tab.EditWatchAction()->isEnabled(), expected.edit);
        EXPECT_EQ(m_tab.StartWatchAction()->isEnabled(), expected.start);
        EXPECT_EQ(m_tab.StopWatchAction()->isEnabled(), expected.stop);
    };
    check({"empty list", false, false, false});
    m_list.AddWatchRow(Watch("a"));
    m_list.AddWatchRow(Watch("b", false));
    // Start goes by the list and needs one checked idle row, here "a". Edit needs a focused row
    // and stop a selected one.
    check({"rows, none focused", false, true, false});
    SetCurrent(1);
    check({"a focused row", true, true, false});
    m_list.StartWatches();
    // Start is off although "b" is idle, because "b" is unchecked. Stop is off because the running
    // "a" isn't selected.
    check({"all checked rows running", true, false, false});
    Select({1});
    check({"only an unchecked idle row selected", true, false, false});
    Select({0, 1});
    check({"a running row selected", true, false, true});
    m_tab.StopWatches();
    // "a" is checked and idle again, which brings start back. The focus has stayed on row 1 since
    // SetCurrent, so edit remains on.
    check({"stopped again", true, true, false});
    Select({0});
    m_tab.DeleteSelected();
    Select({});
    // Deleting row 0 moves "b" up to index 0 with the focus still on it, so edit stays on. Start
    // is off because "b" is unchecked.
    check({"an unchecked row left, focused", true, false, false});
}

TEST_F(FolderWatcherTabTest, StatusBarShowsTheLastStatusChange)
{
    m_list.AddWatchRow(Watch("a"));
    m_list.StartWatches();
    EXPECT_EQ(m_tab.StatusPanel()->FullText(), "watching");
    // The list takes the watch's id here and not its row number, so the row is first turned into
    // an id.
    m_list.SetConverting(m_list.IdOf(0), "/in/a.doc");
    EXPECT_EQ(m_tab.StatusPanel()->FullText(), "converting /in/a.doc");
    EXPECT_EQ(StatusColumn(0), "converting /in/a.doc");
}
