#pragma once

#include "app/gui/mainwindow/tablistcommands.h"

#include <QWidget>
#include <functional>
#include <memory>

class DestinationFormatList;
class LogPanel;
class ElidedLabel;
class QAction;
class QMenu;
class QToolBar;
class QTreeView;
class SetWatchDialog;
class WatchList;
class WatchQuestions;

// The "Folder Watcher" tab: the tool bar, the watch list (a view on the
// core's WatchList), the log box of the watches and the status bar, with the
// Watch menu. Check, Uncheck and Delete serve the Edit menu while the tab is
// shown.
class FolderWatcherTab : public QWidget, public TabListCommands
{
    Q_OBJECT
public:
    // startWatches starts every checked watch that is idle, and whatever
    // else the program does when watches start.
    FolderWatcherTab(WatchList &list, const DestinationFormatList &formats, std::function<void()> startWatches,
                     QWidget *parent = nullptr);
    ~FolderWatcherTab() override;

    QMenu *WatchMenu() const { return m_menu; }
    QAction *AddWatchAction() const { return m_add; }
    QAction *EditWatchAction() const { return m_edit; }
    QAction *StartWatchAction() const { return m_start; }
    QAction *StopWatchAction() const { return m_stop; }
    QToolBar *ToolBar() const { return m_toolBar; }
    QTreeView *ListView() const { return m_view; }
    LogPanel *Log() const { return m_log; }
    ElidedLabel *StatusPanel() const { return m_status; }
    SetWatchDialog *Dialog() const { return m_dialog; }
    // The answers to the commands' dialogs, replaced by tests.
    void SetQuestions(WatchQuestions *questions);

    // The dialog takes the main window's mask choices and its format choice;
    // called each time the main window is shown.
    void CopyChoicesToDialog();

    void AddWatch();
    void EditWatch();
    void StartWatches();
    void StopWatches();
    void SelectAll() override;
    void InvertSelection() override;
    void Check() override;
    void Uncheck() override;
    void DeleteSelected() override;

Q_SIGNALS:
    // The dialog's "Format Setting" for the chosen format's number.
    void FormatSettingRequested(int formatNumber);

protected:
    void changeEvent(QEvent *event) override;

private:
    // The tab's commands, in the order of their texts.
    QList<QAction *> Commands() const;
    QList<int> SelectedRows() const;
    void SelectOnly(int row);
    void UpdateActions();
    void RetranslateUi();

    WatchList &m_list;
    const DestinationFormatList &m_formats;
    std::function<void()> m_startWatches;
    QToolBar *m_toolBar = nullptr;
    QMenu *m_menu = nullptr;
    QAction *m_add = nullptr;
    QAction *m_edit = nullptr;
    QAction *m_start = nullptr;
    QAction *m_stop = nullptr;
    QAction *m_check = nullptr;
    QAction *m_uncheck = nullptr;
    QAction *m_delete = nullptr;
    QTreeView *m_view = nullptr;
    // The row whose status the status bar shows.
    int m_statusRow = -1;
    LogPanel *m_log = nullptr;
    ElidedLabel *m_status = nullptr;
    SetWatchDialog *m_dialog = nullptr;
    std::unique_ptr<WatchQuestions> m_windowQuestions;
    WatchQuestions *m_questions = nullptr;
};
