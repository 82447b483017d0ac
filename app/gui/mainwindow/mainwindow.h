#pragma once

#include <QHash>
#include <QMainWindow>
#include <memory>

class ApplicationCore;
class BatchControl;
class FolderWatcherTab;
class LanguageMenu;
class LogPanel;
class MainActions;
class ManualSources;
class ManualTab;
class QMenu;
class QTabWidget;
class SelectFolderDialog;
class SetDestPathDialog;
class SourceQuestions;
class TabListCommands;

// The main window: the tabs, the menu bar and the commands. It shows and
// edits the state of the application core and starts batches; it owns no
// conversion state of its own. The "Folder Watcher" tab and its menu plug in
// through AddTab and InsertMenu.
class MainWindow : public QMainWindow
{
    Q_OBJECT
public:
    explicit MainWindow(ApplicationCore &core, QWidget *parent = nullptr);
    ~MainWindow() override;

    // A further tab: its log box receives the log lines while it is active,
    // and the Edit menu acts on its list.
    void AddTab(QWidget *tab, const QString &title, LogPanel *log, TabListCommands *listCommands);
    // A further menu, placed before "&Option".
    void InsertMenu(QMenu *menu);
    // The answers of the dialogs, replaced by tests.
    void SetSourceQuestions(SourceQuestions *questions);
    // Why the program can't work (the format list could not be built), in
    // a box captioned "Error".
    void ShowStartError(const QString &text);

    MainActions &Actions() const { return *m_actions; }
    ManualTab &Manual() const { return *m_manualTab; }
    FolderWatcherTab &Watcher() const { return *m_watcherTab; }
    QTabWidget &Tabs() const { return *m_tabs; }
    BatchControl &Batch() const { return *m_batch; }
    LanguageMenu &Languages() const { return *m_languageMenu; }
    SelectFolderDialog &FolderDialog() const { return *m_folderDialog; }
    SetDestPathDialog &DestinationDialog() const { return *m_destinationDialog; }

Q_SIGNALS:
    // "Format Setting" for the selected format's number.
    void FormatSettingRequested(int formatNumber);

protected:
    void changeEvent(QEvent *event) override;
    void showEvent(QShowEvent *event) override;
    // During a batch the window closes only after the stop question.
    void closeEvent(QCloseEvent *event) override;

private:
    void BuildMenus();
    void ConnectCommands();
    void ConnectOptions();
    void RetranslateUi();
    TabListCommands *ActiveListCommands() const;
    void ShowLogLine(const QString &line);
    void ShowBatchState(bool running);

    ApplicationCore &m_core;
    MainActions *m_actions = nullptr;
    QTabWidget *m_tabs = nullptr;
    ManualTab *m_manualTab = nullptr;
    FolderWatcherTab *m_watcherTab = nullptr;
    SelectFolderDialog *m_folderDialog = nullptr;
    SetDestPathDialog *m_destinationDialog = nullptr;
    std::unique_ptr<SourceQuestions> m_windowQuestions;
    SourceQuestions *m_questions = nullptr;
    std::unique_ptr<ManualSources> m_sources;
    BatchControl *m_batch = nullptr;
    LanguageMenu *m_languageMenu = nullptr;
    QMenu *m_fileMenu = nullptr;
    QMenu *m_editMenu = nullptr;
    QMenu *m_manualMenu = nullptr;
    QMenu *m_optionMenu = nullptr;
    QMenu *m_helpMenu = nullptr;
    QHash<QWidget *, LogPanel *> m_tabLogs;
    QHash<QWidget *, TabListCommands *> m_tabLists;
    bool m_shownBefore = false;
};
