/*
 * Drives a real main window through its actions, mouse clicks, drops and signals, then checks the
 * result in the lists, settings, log and visible texts. Each test starts from a new fixture, where
 * the window and m_core share their state: a test fills m_questions or changes m_core first,
 * triggers a command, and reads back through helpers such as Sources() and Status(). Commands that
 * ask something or open something do so from the event loop, so they go through Run() or Drop() or
 * are followed by event processing; commands that act at once are just triggered.
 */
#include "tests/app/gui/mainwindowfixture.h"

#include "app/gui/mainwindow/languagemenu.h"
#include "app/gui/mainwindow/logpanel.h"
#include "app/gui/mainwindow/mainactions.h"
#include "app/gui/mainwindow/mainwindow.h"
#include "app/gui/manual/manuallistview.h"
#include "app/gui/manual/manualsources.h"
#include "app/gui/manual/manualtab.h"
#include "app/gui/watch/folderwatchertab.h"
#include "app/gui/watch/setwatchdialog.h"
#include "app/gui/widgets/filemasks.h"
#include "app/start/applicationcore.h"
#include "productversion.h"
#include "support/files/applicationdir.h"
#include "support/translation/translation.h"
#include "tests/common/scratchfolder.h"
#include "watch/watchjournal.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDesktopServices>
#include <QDropEvent>
#include <QHeaderView>
#include <QLabel>
#include <QMenuBar>
#include <QMessageBox>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>
#include <QSignalSpy>
#include <QTest>
#include <QToolBar>
#include <QTreeView>
#include <QUrl>
#include <gtest/gtest.h>

namespace {

// Catches the addresses the window hands to the desktop.
class UrlCatcher : public QObject
{
    Q_OBJECT
public:
    // QDesktopServices finds the slot by the name given here, so Open has to stay a slot under
    // that name. A scheme not listed would still go to the real desktop.
    UrlCatcher()
    {
        for (const char *scheme : {"file", "mailto", "https"})
            QDesktopServices::setUrlHandler(scheme, this, "Open");
    }
    // The handlers are global to the process. They are taken back so that none points to a dead
    // object and so that a later test can reach the desktop's own way of opening an address.
    ~UrlCatcher() override
    {
        for (const char *scheme : {"file", "mailto", "https"})
            QDesktopServices::unsetUrlHandler(scheme);
    }
    // Kept in the order of the calls, which lets a test match each address to the command it
    // triggered.
    QList<QUrl> opened;

public Q_SLOTS:
    void Open(const QUrl &url) { opened << url; }
};

// Turns a menu into one text per visible item, so that a whole menu compares in one step. A
// separator becomes "-", and the action "Check" with the key F5 becomes "Check [F5]". Hidden items
// leave no trace.
QStringList MenuItems(QMenu *menu)
{
    QStringList items;
    for (QAction *action : menu->actions()) {
        if (!action->isVisible())
            continue;
        QString item = action->isSeparator() ? QStringLiteral("-") : action->text();
        // toString() gives the portable form by default, so the key names do not depend on the
        // platform or the interface language.
        if (!action->shortcut().isEmpty())
            item += " [" + action->shortcut().toString() + ']';
        items << item;
    }
    return items;
}

TEST_F(MainWindowTest, MenusWithTheirItemsAndShortcuts)
{
    // Menus and items stand in the order shown on screen, and the "&" of the mnemonics belongs to
    // the text compared.
    const QList<QPair<QString, QStringList>> expected = {
        {"&File", {"View result log", "&Exit [Alt+F4]"}},
        {"&Edit", {"Select All [Ctrl+A]", "Invert Selection", "Check [F5]", "Uncheck [F6]", "-", "Delete [Del]"}},
        {"&Manual", {"&Add Files [F2]", "Add &Folders [F3]", "-", "Convert [F4]"}},
        {"&Watch", {"Add Watch [Ctrl+F1]", "Edit Watch [Ctrl+F2]", "-", "Start Watch [Ctrl+F5]", "Stop Watch [Ctrl+F6]"}},
        {"&Option",
         {"Create &Log File", "-", "Minimized as a TrayIcon when run [Ctrl+F8]", "Auto Run At System Startup [Ctrl+F9]",
          "Auto Start Watch When Run [Ctrl+F10]", "Delete Source Files After Conversion [Ctrl+F11]"}},
        {"&Help", {"Contents [F1]", "How to use CommandLine", "-", "Goto Product Home Page", "About"}},
    };
    const QList<QAction *> menus = m_window->menuBar()->actions();
    // The loop indexes expected by the number of menus, so a different count has to end the test
    // here.
    ASSERT_EQ(menus.size(), expected.size());
    for (int i = 0; i < menus.size(); ++i) {
        SCOPED_TRACE(expected[i].first.toStdString());
        EXPECT_EQ(menus[i]->text(), expected[i].first);
        QStringList items = MenuItems(menus[i]->menu());
        // The language menu shows only when the catalogue folder offers a choice.
        items.removeAll("Change GUI Language");
        EXPECT_EQ(items, expected[i].second);
    }
    EXPECT_EQ(m_window->windowTitle(), QStringLiteral(PRODUCT_NAME PRODUCT_VERSION_TEXT));
    EXPECT_EQ(m_window->Tabs().tabText(0), "Manual Conversion");
    EXPECT_EQ(m_window->Tabs().tabText(1), "Folder Watcher");
}

TEST_F(MainWindowTest, ToolBarCaptionsAndHints)
{
    // Caption and hint are joined with " / " and compared whole, so changing a single letter of a
    // tool bar text means changing it here too.
    QStringList buttons;
    for (QAction *action : Tab().ToolBar()->actions()) {
        if (action->isVisible())
            buttons << action->iconText() + " / " + action->toolTip();
    }
    EXPECT_EQ(buttons, QStringList({"Add Files / You can add files to list",
                                    "Add Folders / You can add files of sub-folders to list",
                                    "Convert / Batch convert the files in list",
                                    "Check / The files selected will be checked",
                                    "Uncheck / The files selected will be unchecked",
                                    "Delete / The files selected will be deleted from list",
                                    "Help / You will konw how to use this software and get other useful information",
                                    "Exit / Thank you for using our software"}));
}

TEST_F(MainWindowTest, ColumnsInOrderWithTheirWidths)
{
    const QStringList titles{"Source File", "Convert to", "Sub-Folder", "Type", "Size", "Modify Time"};
    // Runs parallel to titles: the loop is bounded by titles alone, so a new column needs an entry
    // in both.
    const int widths[] = {180, 180, 180, 80, 80, 80};
    for (int column = 0; column < titles.size(); ++column) {
        EXPECT_EQ(m_core.List().headerData(column, Qt::Horizontal, Qt::DisplayRole).toString(), titles[column]);
        EXPECT_EQ(View()->columnWidth(column), widths[column]);
    }
}

TEST_F(MainWindowTest, CheckUncheckAndDeleteActOnTheSelectionAndShowTheTotals)
{
    m_questions.files = {m_folder.Write("a.doc", "a"), m_folder.Write("b.doc", "b"), m_folder.Write("c.doc", "c")};
    Run(m_window->Actions().addFiles);
    ASSERT_EQ(m_core.List().rowCount(), 3);
    // The last added row is the current and only selected one.
    EXPECT_EQ(View()->SelectedRows(), QList<int>{2});

    m_window->Actions().selectAll->trigger();
    // One row is unchecked behind the window's back so that Check has something to change: the
    // count goes from 2 back to 3.
    m_core.List().SetChecked({1}, false);
    m_window->Actions().check->trigger();
    EXPECT_EQ(m_core.List().CheckedCount(), 3);
    EXPECT_EQ(Status(), "Total 3 files, 3 selected");

    m_window->Actions().invertSelection->trigger();
    EXPECT_TRUE(View()->SelectedRows().isEmpty());
    View()->selectionModel()->select(m_core.List().index(0, 0),
                                     QItemSelectionModel::Select | QItemSelectionModel::Rows);
    // Only row 0 is highlighted now, yet the status line reads "2 selected": its second number
    // counts checked rows, not highlighted ones.
    m_window->Actions().uncheck->trigger();
    EXPECT_EQ(Status(), "Total 3 files, 2 selected");

    // Delete goes by the highlight and ignores the check marks. It takes the unchecked a.doc, so
    // the two rows left are both checked.
    m_window->Actions().deleteRows->trigger();
    EXPECT_EQ(Sources(), QStringList({"b.doc", "c.doc"}));
    EXPECT_EQ(Status(), "Total 2 files, 2 selected");
}

TEST_F(MainWindowTest, SortingFlipsOnEveryHeaderClick)
{
    // The sizes are picked so that the possible orders differ: as text 100, 20, 3 gives b, A, c;
    // as numbers it would be c, A, b; by name it is A, b, c.
    m_questions.files = {m_folder.Write("b.doc", QByteArray(100, 'x')), m_folder.Write("A.doc", QByteArray(20, 'x')),
                         m_folder.Write("c.doc", QByteArray(3, 'x'))};
    Run(m_window->Actions().addFiles);
    QHeaderView *header = View()->header();
    const auto clickHeader = [header](int column) {
        // The viewport position takes scrolling into account; half the width lands mid-section,
        // away from the edges where a press would start a resize.
        const int x = header->sectionViewportPosition(column) + header->sectionSize(column) / 2;
        // Far apart in time, so that no two clicks make a double click.
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, QPoint(x, header->height() / 2), 1000);
    };
    // Shows that the synthetic clicks really arrived as section clicks, so that a wrong order
    // below can be blamed on the sorting.
    QSignalSpy clicks(header, &QHeaderView::sectionClicked);
    clickHeader(ManualList::Size);
    // Sizes compare as text: "100" before "20" before "3".
    EXPECT_EQ(Sources(), QStringList({"b.doc", "A.doc", "c.doc"}));
    clickHeader(ManualList::SourceFile);
    EXPECT_EQ(clicks.count(), 2);
    // The second click sorts the other way, whatever the column; letter case does not count.
    EXPECT_EQ(Sources(), QStringList({"c.doc", "b.doc", "A.doc"}));
    clickHeader(ManualList::SourceFile);
    EXPECT_EQ(Sources(), QStringList({"A.doc", "b.doc", "c.doc"}));
    // The selection stays on its file, so that Delete after a sort removes it.
    View()->selectionModel()->select(m_core.List().index(0, 0),
                                     QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    clickHeader(ManualList::SourceFile);
    // A.doc was selected in row 0. This fourth click turns the order to descending, c, b, A, so
    // the selection has to have moved to row 2 along with the file.
    ASSERT_EQ(View()->SelectedRows(), QList<int>{2});
    Run(m_window->Actions().deleteRows);
    EXPECT_EQ(Sources(), QStringList({"c.doc", "b.doc"}));
}

TEST_F(MainWindowTest, DropAsksEachDialogOnceAndAddsEveryPath)
{
    const QString first = m_folder.Path() + "one";
    const QString second = m_folder.Path() + "two";
    QDir().mkpath(first);
    QDir().mkpath(second);
    // Only the masks change. The fixture's other defaults stay: the word "old", sub-folders on and
    // "/out" as destination, which is where "Convert", "<-old->" and "/out" below come from.
    m_questions.folderChoice.masks = "*.doc,*.rtf";
    // Folders and files alternate, so the answer for the first of each kind has to be kept and
    // used again for the second. The masks bind only the folders: y.txt is added although no mask
    // names it. The "~$" file is left out without an error message.
    Drop({first, m_folder.Write("x.rtf", "x"), second, m_folder.Write("y.txt", "y"), m_folder.Write("~$z.doc", "z")});
    EXPECT_EQ(m_questions.folderAsked, 1);
    EXPECT_EQ(m_questions.destinationAsked, 1);
    EXPECT_EQ(m_questions.askedFolder, first);
    ASSERT_EQ(Sources(), QStringList({"one", "x.rtf", "two", "y.txt"}));
    const QList<ManualListRow> &rows = m_core.List().Rows();
    for (int folderRow : {0, 2}) {
        EXPECT_EQ(rows[folderRow].subFolderRule, "Convert(*.doc\r\n*.rtf)<-old->");
        EXPECT_EQ(rows[folderRow].destinationText, "/out");
    }
    EXPECT_EQ(rows[1].destinationText, "Same File Path");
    EXPECT_TRUE(m_questions.errors.isEmpty());
}

TEST_F(MainWindowTest, CancelEndsTheDrop)
{
    const QString folder = m_folder.Path() + "one";
    QDir().mkpath(folder);
    // The folder question is still answered with yes, so "one" gets in. The refusal comes at
    // x.rtf, the first plain file, and everything after it is dropped unasked, including the
    // second folder.
    m_questions.destinationAnswer = false;
    Drop({folder, m_folder.Write("x.rtf", "x"), m_folder.Write("y.rtf", "y"), m_folder.Path()});
    EXPECT_EQ(Sources(), QStringList{"one"});
    EXPECT_EQ(m_questions.destinationAsked, 1);
}

TEST_F(MainWindowTest, AddFoldersPutsEachMaskOnItsOwnLine)
{
    // Both "," and ";" separate masks, and each mask ends up on its own line. The false turns the
    // rule into "No Convert", and with no words to exclude the "<-...->" tail is missing.
    m_questions.folderChoice = {m_folder.Path(), "*.doc,*.rtf;*.txt", "", false, "Same File Path"};
    Run(m_window->Actions().addFolders);
    ASSERT_EQ(m_core.List().rowCount(), 1);
    EXPECT_EQ(m_core.List().Rows().first().subFolderRule, "No Convert(*.doc\r\n*.rtf\r\n*.txt)");
    // A vanished folder is reported, and nothing is added.
    m_questions.folderChoice.folder = m_folder.Path() + "gone";
    Run(m_window->Actions().addFolders);
    EXPECT_EQ(m_core.List().rowCount(), 1);
    EXPECT_EQ(m_questions.errors, QStringList{"Error, \"" + m_folder.Path() + "gone\" is not exists!"});
}

TEST_F(MainWindowTest, EditMenuActsOnTheWatchListWhileItsTabIsShown)
{
    m_questions.files = {m_folder.Write("a.doc", "a")};
    Run(m_window->Actions().addFiles);
    AddWatches({"in1", "in2"});
    FolderWatcherTab &watcher = m_window->Watcher();
    // The shown tab decides which list the shared Edit actions work on, so it has to be switched
    // before they are triggered.
    m_window->Tabs().setCurrentWidget(&watcher);
    watcher.ListView()->selectionModel()->select(m_core.Watches().index(0, 0),
                                                 QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    m_window->Actions().uncheck->trigger();
    EXPECT_FALSE(m_core.Watches().Record(0).enabled);
    m_window->Actions().deleteRows->trigger();
    // Record(0) needs a row to exist. With in1 deleted, in2 has moved up to row 0.
    ASSERT_EQ(m_core.Watches().Count(), 1);
    EXPECT_EQ(m_core.Watches().Record(0).sourcePath, m_folder.Path() + "in2");
    // The manual list held one checked file throughout; that it is still there and still checked
    // shows that neither command reached it.
    EXPECT_EQ(Sources(), QStringList{"a.doc"});
    EXPECT_EQ(m_core.List().CheckedCount(), 1);

    // Log lines go to the box of the tab that is shown.
    m_core.Log().AddErrorLine("Error, watched");
    EXPECT_TRUE(watcher.Log()->Memo()->toPlainText().endsWith("Error, watched"));
    EXPECT_FALSE(Tab().Log()->Memo()->toPlainText().contains("Error, watched"));
}

TEST_F(MainWindowTest, WatcherTabIsShownAtStartWhenThereAreWatches)
{
    EXPECT_EQ(m_window->Tabs().currentWidget(), &Tab());
    AddWatches({"in"});
    // The tab is chosen while the window is being built, since this one is never shown. The
    // fixture's window was built before there was a watch, so a second one on the same core is
    // needed.
    MainWindow second(m_core);
    EXPECT_EQ(second.Tabs().currentWidget(), &second.Watcher());
}

TEST_F(MainWindowTest, StartWatchTakesUpTheFilesTheLastRunLeft)
{
    AddWatches({"in"});
    const QString left = m_folder.Write("in/left.doc", "x");
    // The journal object is a temporary that is gone after this statement, so the entry reaches
    // the watcher through the file in the data folder. It has to be written before the watch
    // starts.
    WatchJournal(DataDir() + "watchpending.txt").Add({m_folder.Path() + "in", left});
    m_window->Watcher().StartWatchAction()->trigger();
    EXPECT_EQ(m_core.Watches().StatusOf(0), WatchList::WatchStatus::Watching);
    // Exactly 1 also means that the file is not queued a second time for lying in the watched
    // folder.
    EXPECT_EQ(m_core.Intake().WaitingCount(), 1);
}

TEST_F(MainWindowTest, ShowingTheWindowGivesTheWatchDialogItsChoices)
{
    SetWatchDialog *dialog = m_window->Watcher().Dialog();
    EXPECT_EQ(dialog->FormatBox()->currentText(), "-1=PDF Files(*.pdf)");
    EXPECT_EQ(dialog->FileMaskBox()->itemText(0), FileMaskChoices().first());
    m_window->hide();
    m_core.ChooseDestinationFormat(Tab().DestinationFormatBox()->findText("6=Rtf Files(*.rtf)"));
    // While the window is hidden, the format is chosen in the core and the dialog's box is moved
    // separately. Showing the window then has to fill the box again and bring it to the window's
    // choice.
    dialog->FormatBox()->setCurrentIndex(0);
    m_window->show();
    EXPECT_EQ(dialog->FormatBox()->count(), m_core.Formats().Count());
    EXPECT_EQ(dialog->FormatBox()->currentText(), "6=Rtf Files(*.rtf)");
}

TEST_F(MainWindowTest, FormatChoiceIsStoredAndDecidesTheSettingButton)
{
    QComboBox *formats = Tab().DestinationFormatBox();
    EXPECT_EQ(formats->currentText(), "-1=PDF Files(*.pdf)");
    EXPECT_EQ(formats->maxVisibleItems(), 12);
    // isVisible() is true only if every parent is visible too, so the tab has to be showing before
    // the button is checked.
    Tab().show();
    EXPECT_TRUE(Tab().FormatSettingButton()->isVisible());
    const int rtf = formats->findText("6=Rtf Files(*.rtf)");
    // findText() returns -1 for a text it does not find, and that would clear the box instead of
    // choosing a format.
    ASSERT_GE(rtf, 0);
    formats->setCurrentIndex(rtf);
    // Setting the index from code does not emit activated(), which Qt keeps for a choice made by
    // the user, so the test emits it itself.
    Q_EMIT formats->activated(rtf);
    // Only the part before "=" is stored: "6=Rtf Files(*.rtf)" becomes "6".
    EXPECT_EQ(m_core.AppSettings().ManualDestinationFileFormat(), "6");
    EXPECT_FALSE(Tab().FormatSettingButton()->isVisible());
}

TEST_F(MainWindowTest, LogLinesGoToTheBoxAndClearLeavesTheLog)
{
    m_core.Log().AddErrorLine("Error, something");
    QPlainTextEdit *memo = Tab().Log()->Memo();
    EXPECT_TRUE(memo->toPlainText().endsWith("   Error, something"));
    // Clearing empties the box alone; the core's log keeps its lines, as the last check shows.
    Tab().Log()->ClearAction()->trigger();
    EXPECT_TRUE(memo->toPlainText().isEmpty());
    EXPECT_TRUE(m_core.Log().Lines().last().endsWith("Error, something"));
}

TEST_F(MainWindowTest, DesktopCommandsOpenHelpHomePageAndMail)
{
    // Has to exist before the first command, or the addresses would go to the real desktop.
    UrlCatcher catcher;
    m_window->Actions().contents->trigger();
    m_window->Actions().commandLineHelp->trigger();
    m_window->Actions().productHomePage->trigger();
    // The report mail quotes the log, so the error has to be in it before the report is triggered.
    m_core.Log().AddErrorLine("Error, Can't convert a.doc!");
    Tab().Log()->ReportAction()->trigger();
    QCoreApplication::processEvents();
    // The checks below index the list, and its order is the order of the triggers above.
    ASSERT_EQ(catcher.opened.size(), 4);
    EXPECT_TRUE(catcher.opened[0].toLocalFile().endsWith("/help.htm"));
    EXPECT_EQ(catcher.opened[1].fragment(), "Faq");
    EXPECT_EQ(catcher.opened[2].toString(), PRODUCT_HOME_PAGE);
    // The default form of toString() would decode part of the address. Fully encoded, the comma
    // stays "%2C", the space "%20" and the apostrophe "%27", as the checks expect.
    const QString mail = catcher.opened[3].toString(QUrl::FullyEncoded);
    EXPECT_TRUE(mail.startsWith("mailto:" PRODUCT_SUPPORT_MAIL "?Subject=Conversion%20Error%2C%20please%20help%21"))
        << mail.toStdString();
    EXPECT_TRUE(mail.contains("Error%2C%20Can%27t%20convert%20a.doc%21")) << mail.toStdString();
}

// Without xdg-open or a browser (the offscreen display has neither), each
// command says why nothing opens.
TEST_F(MainWindowTest, DesktopCommandsSayWhenNoProgramOpensThem)
{
    m_core.Log().AddErrorLine("Error, Can't convert a.doc!");
    // Viewing the result log needs a log file on disk, so one is written first from the line just
    // added.
    m_core.Log().SaveLogFiles();
    ASSERT_TRUE(QFileInfo::exists(m_core.Log().DayLogPath()));
    const QList<QAction *> commands = {m_window->Actions().contents, m_window->Actions().commandLineHelp,
                                       m_window->Actions().productHomePage, m_window->Actions().viewResultLog,
                                       Tab().Log()->ReportAction()};
    for (QAction *command : commands) {
        SCOPED_TRACE(command->objectName().toStdString());
        QString said;
        // The box opens once the command's event has returned.
        QTimer answer;
        // The box runs its own event loop, so the answer has to come from a timer firing inside
        // it. The timer repeats every 10 ms because the box may not be up at the first tick. It is
        // declared after said, so it is gone before the text it writes to.
        QObject::connect(&answer, &QTimer::timeout, [&said] {
            if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
                said = box->text();
                box->accept();
            }
        });
        answer.start(10);
        command->trigger();
        // The result is not needed: if no box appears within ten seconds, said stays empty and the
        // checks below fail.
        QTest::qWaitFor([&said] { return !said.isEmpty(); }, 10000);
        EXPECT_TRUE(said.startsWith("No program was found to open ")) << said.toStdString();
        EXPECT_TRUE(said.contains("xdg-open")) << said.toStdString();
    }
}

TEST_F(MainWindowTest, OptionItemsWriteTheirSettings)
{
    MainActions &a = m_window->Actions();
    Settings &settings = m_core.AppSettings();
    const QList<QPair<QAction *, std::function<bool()>>> options = {
        {a.createLogFile, [&] { return settings.CreateLogFile(); }},
        {a.minimizedTrayIcon, [&] { return settings.MinimizedTrayIcon(); }},
        {a.autoRunAtStartup, [&] { return settings.AutoRunAtStartup(); }},
        {a.autoStartWatch, [&] { return settings.AutoStartWatchWhenRun(); }},
        {a.deleteSourceFiles, [&] { return settings.DeleteSourceAfterConversion(); }},
    };
    // Each action is triggered twice: once to see the setting flip, once to put it back, since
    // settings outlast the test.
    for (const auto &[action, value] : options) {
        SCOPED_TRACE(action->text().toStdString());
        const bool before = value();
        EXPECT_EQ(action->isChecked(), before);
        action->trigger();
        EXPECT_EQ(value(), !before);
        action->trigger();
        EXPECT_EQ(value(), before);
    }
    // Unlike trigger(), setChecked() emits no triggered signal, so the log has to follow the check
    // state itself and not just a click.
    a.createLogFile->setChecked(false);
    EXPECT_FALSE(m_core.Log().CreateLogFile());
    a.createLogFile->setChecked(true);
}

TEST_F(MainWindowTest, LanguageSwitchTranslatesTheWindowAndKeepsTheCaption)
{
    LanguageMenu &languages = m_window->Languages();
    ASSERT_TRUE(languages.menuAction()->isVisible());
    const QString caption = m_window->windowTitle();
    languages.ChooseLanguage("de");
    // Qt posts the language change to the windows, so the new texts appear only once the posted
    // events are delivered.
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(m_core.AppSettings().Language(), "de");
    EXPECT_EQ(languages.CheckedLanguage(), "de");
    EXPECT_EQ(m_window->menuBar()->actions().first()->text(), "&Datei");
    // Only one German text is spelled out above; for these it is enough that they are no longer
    // English.
    EXPECT_NE(m_window->Tabs().tabText(0), "Manual Conversion");
    EXPECT_NE(Tab().Log()->title(), "Conversion Logs");
    EXPECT_EQ(m_window->windowTitle(), caption);
    languages.ChooseLanguage("en");
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(m_window->menuBar()->actions().first()->text(), "&File");
    EXPECT_EQ(m_window->Tabs().tabText(0), "Manual Conversion");
    EXPECT_EQ(m_window->windowTitle(), caption);
}

} // namespace

#include "mainwindow_test.moc"

// A start whose format list failed tells why, in a box captioned "Error".
TEST_F(MainWindowTest, AStartErrorIsShownInABoxCaptionedError)
{
    m_window->ShowStartError("Error, LibreOffice Writer could not give its formats, so that the product can not "
                             "work: LibreOffice is not installed");
    // The call has returned without waiting for an answer, and the box turns up as a child of the
    // window. The wait stores it here, and the assertion keeps a null pointer from being used
    // below.
    QMessageBox *box = nullptr;
    ASSERT_TRUE(QTest::qWaitFor([&] {
        box = m_window->findChild<QMessageBox *>();
        return box && box->isVisible();
    }));
    EXPECT_EQ(box->windowTitle(), "Error");
    EXPECT_EQ(box->icon(), QMessageBox::Critical);
    EXPECT_TRUE(box->text().endsWith("LibreOffice is not installed"));
    box->close();
}
