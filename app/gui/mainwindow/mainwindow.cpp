/*
 * Assembles the main window around the application core: tabs, menus, tool bar and dialogs, joined
 * by a shared set of actions. List commands reach the active tab through a table keyed by tab
 * widget, and log lines reach a log box through a second such table, both falling back to the
 * manual tab. Batch signals come back to switch Convert and Stop and to show progress. Option
 * items write their settings as they are toggled, and a language change renews the titles in
 * place.
 */
#include "app/gui/mainwindow/mainwindow.h"

#include "app/gui/mainwindow/batchcontrol.h"
#include "app/gui/mainwindow/desktopcommands.h"
#include "app/gui/mainwindow/languagemenu.h"
#include "app/gui/mainwindow/logpanel.h"
#include "app/gui/mainwindow/mainactions.h"
#include "app/gui/manual/manuallistview.h"
#include "app/gui/manual/manualsources.h"
#include "app/gui/manual/manualtab.h"
#include "app/gui/manual/selectfolderdialog.h"
#include "app/gui/manual/setdestpathdialog.h"
#include "app/gui/manual/windowsourcequestions.h"
#include "app/gui/watch/folderwatchertab.h"
#include "app/gui/widgets/elidedlabel.h"
#include "app/gui/widgets/filemasks.h"
#include "app/start/applicationcore.h"
#include "app/start/logonentry.h"
#include "productversion.h"
#include "support/translation/translation.h"

#include <QAction>
#include <QCloseEvent>
#include <QEvent>
#include <QGuiApplication>
#include <QMenuBar>
#include <QMessageBox>
#include <QScreen>
#include <QStatusBar>
#include <QStyle>
#include <QTabWidget>
#include <QToolBar>
#include <QLabel>

// The order matters: the tool bar and menus use the actions and the manual tab, InsertMenu needs
// the menus from BuildMenus, and the connections need both tabs. Tabs and menus start with empty
// titles, which RetranslateUi fills in once all of them exist.
MainWindow::MainWindow(ApplicationCore &core, QWidget *parent)
    : QMainWindow(parent)
    , m_core(core)
{
    setObjectName("FormMain");
    // The caption carries the product name and version and is never translated.
    setWindowTitle(QStringLiteral(PRODUCT_NAME PRODUCT_VERSION_TEXT));
    resize(900, 680);

    m_actions = new MainActions(this);
    m_tabs = new QTabWidget(this);
    m_tabs->setObjectName("PageControl");
    m_manualTab = new ManualTab(core, m_tabs);
    m_tabs->addTab(m_manualTab, QString());
    m_tabLogs.insert(m_manualTab, m_manualTab->Log());
    m_tabLists.insert(m_manualTab, m_manualTab);
    setCentralWidget(m_tabs);

    QToolBar *toolBar = m_manualTab->ToolBar();
    // The same action objects go into the menus, so disabling or hiding one changes its button and
    // menu item together.
    toolBar->addActions({m_actions->addFiles, m_actions->addFolders, m_actions->convert, m_actions->stop,
                         m_actions->check, m_actions->uncheck, m_actions->deleteRows, m_actions->contents,
                         m_actions->exit});

    // The dialogs live as long as the window, so they keep their last values.
    m_folderDialog = new SelectFolderDialog(this);
    m_destinationDialog = new SetDestPathDialog(this);
    // Is handed both dialogs, so they have to exist first. As members, the questions and m_sources
    // are destroyed before the window's child dialogs are deleted.
    m_windowQuestions = std::make_unique<WindowSourceQuestions>(this, *m_folderDialog, *m_destinationDialog);
    m_questions = m_windowQuestions.get();
    m_sources = std::make_unique<ManualSources>(core.List(), *m_questions);
    m_batch = new BatchControl(core, this);

    BuildMenus();
    m_watcherTab = new FolderWatcherTab(core.Watches(), core.Formats(), [&core] { core.StartWatches(); }, m_tabs);
    AddTab(m_watcherTab, QString(), m_watcherTab->Log(), m_watcherTab);
    InsertMenu(m_watcherTab->WatchMenu());
    // The list's tab is shown at start when there are watches.
    if (core.Watches().Count() > 0)
        m_tabs->setCurrentWidget(m_watcherTab);
    ConnectCommands();
    ConnectOptions();
    RetranslateUi();
    ShowBatchState(false);
}

// open() returns at once, unlike exec(), so the caller is not held up; the box deletes itself when
// closed.
void MainWindow::ShowStartError(const QString &text)
{
    auto *box = new QMessageBox(QMessageBox::Critical, tr("Error"), text, QMessageBox::Ok, this);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->open();
}

// The Exit action calls close(), so it comes through here too. Ignoring the event keeps the window
// open.
void MainWindow::closeEvent(QCloseEvent *event)
{
    if (m_batch->MayClose())
        QMainWindow::closeEvent(event);
    else
        event->ignore();
}

// The core has to outlive the window, because its settings are written here. The language menu is
// a child widget, deleted only by the base class destructor, so it can still be read.
MainWindow::~MainWindow()
{
    // The checked language is the one the next start uses.
    m_core.AppSettings().SetLanguage(m_languageMenu->CheckedLanguage());
}

// Needs m_actions, and sets m_optionMenu, which InsertMenu uses as its anchor.
void MainWindow::BuildMenus()
{
    m_fileMenu = menuBar()->addMenu(QString());
    m_fileMenu->addActions({m_actions->viewResultLog, m_actions->exit});
    m_editMenu = menuBar()->addMenu(QString());
    m_editMenu->addActions({m_actions->selectAll, m_actions->invertSelection, m_actions->check, m_actions->uncheck});
    m_editMenu->addSeparator();
    m_editMenu->addAction(m_actions->deleteRows);
    m_manualMenu = menuBar()->addMenu(QString());
    m_manualMenu->addActions({m_actions->addFiles, m_actions->addFolders});
    m_manualMenu->addSeparator();
    m_manualMenu->addActions({m_actions->convert, m_actions->stop});
    m_optionMenu = menuBar()->addMenu(QString());
    m_languageMenu = new LanguageMenu(m_core.AppSettings(), m_optionMenu);
    m_optionMenu->addMenu(m_languageMenu);
    m_optionMenu->addAction(m_actions->createLogFile);
    m_optionMenu->addSeparator();
    m_optionMenu->addActions({m_actions->minimizedTrayIcon, m_actions->autoRunAtStartup, m_actions->autoStartWatch,
                              m_actions->deleteSourceFiles});
    m_helpMenu = menuBar()->addMenu(QString());
    m_helpMenu->addActions({m_actions->contents, m_actions->commandLineHelp});
    m_helpMenu->addSeparator();
    m_helpMenu->addActions({m_actions->productHomePage, m_actions->about});
}

// Runs once. The lambdas look up the active tab and m_sources when they are called, so a tab
// switch or SetSourceQuestions takes effect without connecting again.
void MainWindow::ConnectCommands()
{
    MainActions &a = *m_actions;
    // The desktop commands may answer with a message box: they run once the
    // event that asked for them has returned, as the dialogs below do.
    connect(a.viewResultLog, &QAction::triggered, this,
            [this] { DesktopCommands::ViewResultLog(this, m_core.Log().DayLogPath()); }, Qt::QueuedConnection);
    connect(a.exit, &QAction::triggered, this, &MainWindow::close);
    connect(a.selectAll, &QAction::triggered, this, [this] { ActiveListCommands()->SelectAll(); });
    connect(a.invertSelection, &QAction::triggered, this, [this] { ActiveListCommands()->InvertSelection(); });
    connect(a.check, &QAction::triggered, this, [this] { ActiveListCommands()->Check(); });
    connect(a.uncheck, &QAction::triggered, this, [this] { ActiveListCommands()->Uncheck(); });
    connect(a.deleteRows, &QAction::triggered, this, [this] { ActiveListCommands()->DeleteSelected(); });
    // Commands that open dialogs or run long start after the event that
    // asked for them has returned: a drop is released before its dialogs show,
    // and an assistive tool that pressed the button gets its answer.
    connect(a.addFiles, &QAction::triggered, this, [this] { m_sources->AddFiles(); }, Qt::QueuedConnection);
    connect(a.addFolders, &QAction::triggered, this, [this] { m_sources->AddFolders(); }, Qt::QueuedConnection);
    connect(m_manualTab->ListView(), &ManualListView::PathsDropped, this,
            [this](const QStringList &paths) { m_sources->DropPaths(paths); }, Qt::QueuedConnection);
    connect(m_manualTab->ListView(), &ManualListView::EditRequested, this,
            [this](int row) { m_sources->EditRow(row); }, Qt::QueuedConnection);
    connect(a.convert, &QAction::triggered, m_batch, &BatchControl::Convert, Qt::QueuedConnection);
    // Not queued, unlike Convert: the request reaches m_batch while the click is still being
    // handled.
    connect(a.stop, &QAction::triggered, m_batch, &BatchControl::RequestStop);
    connect(a.contents, &QAction::triggered, this, [this] { DesktopCommands::OpenHelp(this); }, Qt::QueuedConnection);
    connect(a.commandLineHelp, &QAction::triggered, this,
            [this] { DesktopCommands::OpenHelp(this, QStringLiteral("Faq")); }, Qt::QueuedConnection);
    connect(a.productHomePage, &QAction::triggered, this, [this] { DesktopCommands::OpenProductHomePage(this); },
            Qt::QueuedConnection);
    connect(a.about, &QAction::triggered, this, [this] { DesktopCommands::ShowAbout(this); });

    // The error lines come from the shared log, not from the panel's box, so clearing a box does
    // not shorten the report.
    for (LogPanel *log : {m_manualTab->Log(), m_watcherTab->Log()}) {
        connect(log, &LogPanel::ReportRequested, this, [this] {
            DesktopCommands::ReportConversionErrors(this, windowTitle(), m_core.OfficeVersionText(),
                                                    m_core.Log().ErrorLinesText());
        }, Qt::QueuedConnection);
    }
    connect(&m_core.Log(), &ConversionLog::LineAdded, this, &MainWindow::ShowLogLine);
    connect(m_manualTab, &ManualTab::FormatSettingRequested, this, &MainWindow::FormatSettingRequested,
            Qt::QueuedConnection);
    connect(m_watcherTab, &FolderWatcherTab::FormatSettingRequested, this, &MainWindow::FormatSettingRequested,
            Qt::QueuedConnection);

    connect(m_batch, &BatchControl::RunningChanged, this, &MainWindow::ShowBatchState);
    connect(m_batch, &BatchControl::ProgressChanged, m_manualTab, &ManualTab::ShowProgress);
    connect(m_batch, &BatchControl::StatusChanged, m_manualTab->CurrentPanel(), &ElidedLabel::SetFullText);
}

// Each option item flips its setting, writes it at once and applies it.
void MainWindow::ConnectOptions()
{
    MainActions &a = *m_actions;
    Settings &settings = m_core.AppSettings();
    // The stored states are loaded before the toggled connections exist, so starting the program
    // does not write the settings or the logon entry back.
    a.createLogFile->setChecked(settings.CreateLogFile());
    a.minimizedTrayIcon->setChecked(settings.MinimizedTrayIcon());
    a.autoRunAtStartup->setChecked(settings.AutoRunAtStartup());
    a.autoStartWatch->setChecked(settings.AutoStartWatchWhenRun());
    a.deleteSourceFiles->setChecked(settings.DeleteSourceAfterConversion());
    connect(a.createLogFile, &QAction::toggled, this, [this](bool on) {
        // The setting stores the choice; the log is told as well so that the running program
        // follows it.
        m_core.AppSettings().SetCreateLogFile(on);
        m_core.Log().SetCreateLogFile(on);
    });
    connect(a.minimizedTrayIcon, &QAction::toggled, this,
            [this](bool on) { m_core.AppSettings().SetMinimizedTrayIcon(on); });
    connect(a.autoRunAtStartup, &QAction::toggled, this, [this](bool on) {
        m_core.AppSettings().SetAutoRunAtStartup(on);
        LogonEntry().Update(on, QCoreApplication::applicationFilePath());
    });
    connect(a.autoStartWatch, &QAction::toggled, this,
            [this](bool on) { m_core.AppSettings().SetAutoStartWatchWhenRun(on); });
    // Requests take the setting as they are made.
    connect(a.deleteSourceFiles, &QAction::toggled, this,
            [this](bool on) { m_core.AppSettings().SetDeleteSourceAfterConversion(on); });
}

// The log and the list commands may be null; the tab then gets no table entry. The pointers are
// kept but not owned, so they have to stay valid while the tab can be current. RetranslateUi does
// not know tabs added by other callers, so their titles are theirs to renew.
void MainWindow::AddTab(QWidget *tab, const QString &title, LogPanel *log, TabListCommands *listCommands)
{
    m_tabs->addTab(tab, title);
    if (log)
        m_tabLogs.insert(tab, log);
    if (listCommands)
        m_tabLists.insert(tab, listCommands);
}

// Needs m_optionMenu, so BuildMenus has to run first. Several menus end up in the order of the
// calls, all before Option.
void MainWindow::InsertMenu(QMenu *menu)
{
    menuBar()->insertMenu(m_optionMenu->menuAction(), menu);
}

// Null brings the window's own dialogs back. The object passed in is not owned and has to outlive
// its use here. ManualSources gets its questions on construction, so it is built anew; the old one
// is destroyed, which rules out a call from within one of its commands.
void MainWindow::SetSourceQuestions(SourceQuestions *questions)
{
    m_questions = questions ? questions : m_windowQuestions.get();
    m_sources = std::make_unique<ManualSources>(m_core.List(), *m_questions);
}

// Not null once the manual tab exists, so callers use the result unchecked.
TabListCommands *MainWindow::ActiveListCommands() const
{
    return m_tabLists.value(m_tabs->currentWidget(), m_manualTab);
}

// A line goes to the log box of the active tab; a tab without one leaves
// it to the manual tab's box.
void MainWindow::ShowLogLine(const QString &line)
{
    // The tab is looked up for each line, so switching tabs during a batch splits its lines
    // between the boxes.
    m_tabLogs.value(m_tabs->currentWidget(), m_manualTab->Log())->AppendLine(line);
}

// Follows RunningChanged; the constructor also calls it with false to set the idle state.
void MainWindow::ShowBatchState(bool running)
{
    m_actions->convert->setEnabled(!running);
    m_actions->stop->setEnabled(running);
    m_actions->stop->setVisible(running);
    // Going idle clears the progress and status, so nothing of a finished batch stays on view.
    if (!running) {
        m_manualTab->ShowProgress(0, 0);
        m_manualTab->CurrentPanel()->SetFullText(QString());
    }
}

// Tabs are found by widget, so the titles do not depend on tab order. The language menu and the
// log panels renew their own texts in changeEvent.
void MainWindow::RetranslateUi()
{
    m_actions->Retranslate();
    m_tabs->setTabText(m_tabs->indexOf(m_manualTab), tr("Manual Conversion"));
    m_tabs->setTabText(m_tabs->indexOf(m_watcherTab), tr("Folder Watcher"));
    m_fileMenu->setTitle(tr("&File"));
    m_editMenu->setTitle(tr("&Edit"));
    m_manualMenu->setTitle(tr("&Manual"));
    m_optionMenu->setTitle(tr("&Option"));
    m_helpMenu->setTitle(tr("&Help"));
}

void MainWindow::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange)
        RetranslateUi();
    QMainWindow::changeEvent(event);
}

// The dialogs get the mask and format choices each time the window is shown; the first
// show centres the window on the desktop.
void MainWindow::showEvent(QShowEvent *event)
{
    m_folderDialog->SetFileMaskChoices(FileMaskChoices());
    m_watcherTab->CopyChoicesToDialog();
    // Later shows skip this, so a window that was hidden keeps the place and size the user gave
    // it.
    if (!m_shownBefore) {
        m_shownBefore = true;
        if (QScreen *screen = QGuiApplication::primaryScreen()) {
            // On a small screen, or one scaled up (QT_SCALE_FACTOR=2 makes
            // 1280x1024 a 640x512 desktop), the window takes the screen at
            // most, and its title bar stays on it whatever its size.
            const QRect available = screen->availableGeometry();
            // On a 640x512 area the initial 900x680 becomes 640x512; on 1280x1024 it stays as it
            // is.
            resize(size().boundedTo(available.size()));
            // size() is read again because a minimum size can keep the window larger than asked.
            // On a 1280x1024 area starting at 0,0, a 900x680 window goes to 190,172.
            const QPoint centred = QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter, size(), available).topLeft();
            // A window still wider than the screen would centre at a negative x: 700 on 640 gives
            // -30, which qMax raises to the left edge, 0.
            move(qMax(centred.x(), available.left()), qMax(centred.y(), available.top()));
        }
    }
    QMainWindow::showEvent(event);
}
