/*
 * Checks how the main window behaves in use: cut status texts, a following log box, popup and
 * column sizes, and list editing by mouse and keyboard, all on the MainWindowTest fixture's
 * window, plus the end box of a batch on its own. Tests act on widgets directly or with QTest
 * events, then run processEvents before reading sizes, since layout and dialogs follow in the
 * event loop. Edits of manual rows go from the view through a dialog to m_core's list; m_questions
 * supplies the dialog's answer and keeps what the dialog was given.
 */
#include "tests/app/gui/mainwindowfixture.h"

#include "app/gui/mainwindow/batchresultbox.h"
#include "app/gui/mainwindow/logpanel.h"
#include "app/gui/mainwindow/mainactions.h"
#include "app/gui/manual/manuallistview.h"
#include "app/gui/watch/folderwatchertab.h"
#include "app/gui/widgets/elidedlabel.h"
#include "app/start/logonentry.h"
#include "core/state/manuallist.h"

#include <QAbstractButton>
#include <QAction>
#include <QComboBox>
#include <QFile>
#include <QGuiApplication>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QScreen>
#include <QScrollBar>
#include <QStyleOptionViewItem>
#include <QTabWidget>
#include <QTextBlock>

namespace {

// A 1280-pixel screen's window and a converting file's path far longer than it.
constexpr int kWindowWidth = 900;

QByteArray ReadAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// One folder name of 320 characters (40 times 8) makes the middle of the path the part that has to
// go.
QString LongStatus()
{
    return "(1/200) Converting /home/office/" + QString(40, 'd').repeated(8) + "/report.doc to /home/office/out/report.pdf";
}

TEST_F(MainWindowTest, LongStatusTextsKeepTheWindowsWidthAndShowBothEnds)
{
    const QList<QPair<QWidget *, ElidedLabel *>> panels = {
        {&Tab(), Tab().CurrentPanel()},
        {&m_window->Watcher(), m_window->Watcher().StatusPanel()},
    };
    for (const auto &[tab, panel] : panels) {
        SCOPED_TRACE(tab->objectName().toStdString());
        // A hidden tab page need not have its final layout yet, so the tab is made current before
        // its panel is measured.
        m_window->Tabs().setCurrentWidget(tab);
        m_window->resize(kWindowWidth, 680);
        QCoreApplication::processEvents();
        // The size is settled before the long text arrives, so a label that asked for more room
        // would show up as a wider window in the checks below.
        panel->SetFullText(LongStatus());
        QCoreApplication::processEvents();
        EXPECT_EQ(m_window->width(), kWindowWidth);
        EXPECT_LE(m_window->minimumSizeHint().width(), kWindowWidth);
        // The file's name and where it goes stay readable, the middle is cut.
        const QString shown = panel->text();
        EXPECT_LT(shown.size(), LongStatus().size());
        EXPECT_TRUE(shown.startsWith("(1/200) Converting /home/")) << shown.toStdString();
        EXPECT_TRUE(shown.endsWith("report.pdf")) << shown.toStdString();
        EXPECT_EQ(panel->toolTip(), LongStatus());
        EXPECT_EQ(panel->FullText(), LongStatus());
        // A short text is shown whole, without a tool tip.
        panel->SetFullText("watching");
        EXPECT_EQ(panel->text(), "watching");
        EXPECT_TRUE(panel->toolTip().isEmpty());
    }
}

// The line at the bottom edge of the log box's view.
QString LastVisibleLine(QPlainTextEdit *memo)
{
    // One pixel inside the viewport's lower left corner; cursorForPosition takes viewport
    // coordinates and yields the nearest text position, whose block is the whole line.
    const QPoint bottom(1, memo->viewport()->height() - 1);
    return memo->cursorForPosition(bottom).block().text();
}

TEST_F(MainWindowTest, LogBoxFollowsNewLinesUntilTheUserScrollsUp)
{
    LogPanel *log = Tab().Log();
    QPlainTextEdit *memo = log->Memo();
    // Must be more lines than the view holds, or moving the scroll bar to 0 below would change
    // nothing.
    for (int line = 1; line <= 200; ++line)
        log->AppendLine(QString("line %1").arg(line));
    QCoreApplication::processEvents();
    EXPECT_EQ(LastVisibleLine(memo), "line 200");

    // Scrolled up, the user keeps reading where they are.
    memo->verticalScrollBar()->setValue(0);
    const QString reading = LastVisibleLine(memo);
    for (int line = 201; line <= 220; ++line)
        log->AppendLine(QString("line %1").arg(line));
    QCoreApplication::processEvents();
    EXPECT_EQ(LastVisibleLine(memo), reading);

    // Back at the end, the box follows again.
    memo->verticalScrollBar()->setValue(memo->verticalScrollBar()->maximum());
    // Being at the maximum is enough to turn following on again; no other call is made.
    log->AppendLine("line 221");
    QCoreApplication::processEvents();
    EXPECT_EQ(LastVisibleLine(memo), "line 221");
}

const QString kLongFolder = "/srv/share/Abteilung Rechnungswesen und Controlling/Quartalsberichte der "
                            "Niederlassungen/zur Umwandlung/Eingang vom Dienstag/";

// The end box of a batch with as many error lines as a batch of damaged files writes.
TEST(BatchResultBox, FitsTheScreenWithEveryErrorLineAtHand)
{
    // Whether details are needed depends on the length of the lines as well as their number: three
    // errors in the short folder fit the summary, three in kLongFolder do not.
    const struct {
        int errors;
        bool details;
        QString folder;
    } cases[] = {{0, false, "/home/office/in/"},
                 {3, false, "/home/office/in/"},
                 {46, true, "/home/office/in/"},
                 {52, true, "/home/office/in/"},
                 {200, true, "/home/office/in/"},
                 // Paths as long as an office's shares have: each would wrap over many rows.
                 {3, true, kLongFolder},
                 {10, true, kLongFolder}};
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    for (const auto &c : cases) {
        SCOPED_TRACE(c.errors);
        SCOPED_TRACE(c.folder.toStdString());
        QStringList lines;
        for (int i = 1; i <= c.errors; ++i)
            lines << QString("Error, Can't convert %1damaged%2.doc! Error Reason is broken").arg(c.folder).arg(i);
        QMessageBox box;
        FillBatchResultBox(box, lines);
        box.show();
        QCoreApplication::processEvents();
        EXPECT_LE(box.frameGeometry().height(), screen.height());
        EXPECT_EQ(box.text().startsWith("Can't Convert, error reason is"), c.errors > 0);
        if (c.errors > 0)
            EXPECT_TRUE(box.text().contains("damaged1.doc"));
        else
            EXPECT_EQ(box.text(), "OK, Convert Complete!");
        // Every line is in the details when the summary cannot hold them all.
        EXPECT_EQ(!box.detailedText().isEmpty(), c.details);
        if (c.details) {
            // Splitting must give back the input exactly, so the details keep the order and end
            // without an extra line break.
            EXPECT_EQ(box.detailedText().split('\n'), lines);
            // Opened, the details scroll inside a box that still fits.
            for (QAbstractButton *button : box.buttons()) {
                // QMessageBox gives its button for showing details the ActionRole, which finds it
                // without relying on its translated caption.
                if (box.buttonRole(button) == QMessageBox::ActionRole)
                    button->click();
            }
            QCoreApplication::processEvents();
            EXPECT_LE(box.frameGeometry().height(), screen.height());
        }
    }
}

TEST_F(MainWindowTest, AutoRunAtStartupWritesAndRemovesTheLogonEntryAtOnce)
{
    QAction *autoRun = m_window->Actions().autoRunAtStartup;
    const bool before = autoRun->isChecked();
    const QString entry = LogonEntry().FilePath();
    // The second on and off cover writing again after a removal. The file is checked straight
    // after setChecked, without processing events, so the change has to be made within that call.
    for (const bool on : {true, false, true, false}) {
        SCOPED_TRACE(on);
        autoRun->setChecked(on);
        EXPECT_EQ(QFileInfo::exists(entry), on);
        if (on)
            EXPECT_TRUE(ReadAll(entry).contains("Exec=")) << entry.toStdString();
    }
    autoRun->setChecked(before);
}

TEST_F(MainWindowTest, FormatPopupShowsAboutTwelveEntriesWithAScrollBar)
{
    auto *formats = Tab().findChild<QComboBox *>("ComboBoxDestFormat");
    ASSERT_GT(formats->count(), 20);
    formats->showPopup();
    QCoreApplication::processEvents();
    QAbstractItemView *popup = formats->view();
    // Integer division drops a row that is partly visible: 250 pixels at 20 a row count as 12.
    const int rowsShown = popup->viewport()->height() / popup->sizeHintForRow(0);
    EXPECT_GE(rowsShown, 10);
    EXPECT_LE(rowsShown, 13);
    EXPECT_GT(popup->verticalScrollBar()->maximum(), 0);
    formats->hidePopup();
}

TEST_F(MainWindowTest, RowsStayOneLineHighWhenAFolderWithSeveralMasksSortsFirst)
{
    QString error;
    ASSERT_TRUE(m_core.List().AddSourceToList(m_folder.Write("a.doc", "a"), true, false, "", "", "Same File Path", &error));
    // The three masks are separated by line breaks, so this row would grow to three lines if it
    // were sized by its text.
    ASSERT_TRUE(m_core.List().AddSourceToList(m_folder.Path(), true, true, "old", "*.doc\r\n*.rtf\r\n*.txt",
                                              "Same File Path", &error));
    const int lineHeight = View()->fontMetrics().height();
    for (int click = 0; click < 2; ++click) {
        SCOPED_TRACE(click);
        View()->SortByColumn(ManualList::SubFolder);
        QCoreApplication::processEvents();
        // Under two line heights leaves room for padding but not for a second line: with a line
        // height of 16 pixels, a row must stay below 32.
        for (int row = 0; row < 2; ++row)
            EXPECT_LT(View()->visualRect(m_core.List().index(row, 0)).height(), 2 * lineHeight);
    }
    // The list holds two rows, so 1 - folderRow is the file's row: a folder at 1 gives 0.
    const int folderRow = m_core.List().Rows().at(0).isFolder ? 0 : 1;
    const QModelIndex rule = m_core.List().index(folderRow, ManualList::SubFolder);
    EXPECT_EQ(View()->itemDelegate()->sizeHint(QStyleOptionViewItem(), rule).height(),
              View()->itemDelegate()->sizeHint(QStyleOptionViewItem(), m_core.List().index(1 - folderRow, 0)).height());
}

void DoubleClickRow(ManualListView *view, int row)
{
    // visualRect is in viewport coordinates, so the clicks go to the viewport and not to the view.
    const QPoint point = view->visualRect(view->model()->index(row, ManualList::ConvertTo)).center();
    // A double click's first click comes on its own.
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, point);
    QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, point);
    // The dialog opens once the click has returned.
    QCoreApplication::processEvents();
}

TEST_F(MainWindowTest, DoubleClickOnAManualRowEditsItInItsOwnDialog)
{
    QString error;
    ASSERT_TRUE(m_core.List().AddSourceToList(m_folder.Write("a.doc", "a"), true, false, "", "", "/old", &error));
    ASSERT_TRUE(m_core.List().AddSourceToList(m_folder.Path(), true, true, "draft", "*.doc\r\n*.rtf",
                                              "Same File Path", &error));
    // Unchecked beforehand so that the check below can tell whether editing the destination keeps
    // the row's state.
    m_core.List().SetChecked({0}, false);

    // A file row: its destination, shown in "Set Destination File Path".
    m_questions.destinationChoice = "/new[Specified File]mmddyy*";
    // The answer is set first, because the dialog opens and is answered while this call processes
    // events.
    DoubleClickRow(View(), 0);
    EXPECT_EQ(m_questions.shownDestination, "/old");
    EXPECT_EQ(m_core.List().Rows().at(0).destinationText, "/new[Specified File]mmddyy*");
    EXPECT_FALSE(m_core.List().Rows().at(0).checked);
    EXPECT_EQ(m_core.List().rowCount(), 2);

    // A folder row: its whole choice, shown in "Add Sub-Folders".
    m_questions.folderChoice = {m_folder.Path(), "*.odt;*.txt", "", false, "/out"};
    DoubleClickRow(View(), 1);
    EXPECT_EQ(m_questions.editedFolder.folder, m_folder.Path());
    // The row was added with its masks split by line breaks, and the dialog gets them joined by
    // semicolons; on the way back *.odt;*.txt is split again inside the rule's brackets.
    EXPECT_EQ(m_questions.editedFolder.masks, "*.doc;*.rtf");
    EXPECT_EQ(m_questions.editedFolder.excludeWords, "draft");
    EXPECT_TRUE(m_questions.editedFolder.includeSubFolders);
    EXPECT_EQ(m_questions.editedFolder.destination, "Same File Path");
    const ManualListRow folder = m_core.List().Rows().at(1);
    EXPECT_EQ(folder.subFolderRule, "No Convert(*.odt\r\n*.txt)");
    EXPECT_EQ(folder.destinationText, "/out");

    // Cancel leaves the row as it was; Return on a row edits it as well.
    m_questions.folderAnswer = false;
    View()->setFocus();
    View()->setCurrentIndex(m_core.List().index(1, 0));
    QTest::keyClick(View(), Qt::Key_Return);
    QCoreApplication::processEvents();
    // The first edit had recorded *.doc;*.rtf here, so the new value shows that Return opened the
    // dialog again with the saved row.
    EXPECT_EQ(m_questions.editedFolder.masks, "*.odt;*.txt");
    EXPECT_EQ(m_core.List().Rows().at(1).destinationText, "/out");
}

TEST_F(MainWindowTest, SpaceTogglesTheCheckBoxOfTheCurrentRow)
{
    QString error;
    ASSERT_TRUE(m_core.List().AddSourceToList(m_folder.Write("a.doc", "a"), true, false, "", "", "/out", &error));
    AddWatches({"w"});
    QAbstractItemView *watchView = m_window->Watcher().ListView();
    const QList<QPair<QWidget *, QAbstractItemView *>> lists = {{&Tab(), View()}, {&m_window->Watcher(), watchView}};
    for (const auto &[tab, view] : lists) {
        SCOPED_TRACE(tab->objectName().toStdString());
        m_window->Tabs().setCurrentWidget(tab);
        view->setFocus();
        // Whichever column holds the focus, the row's box is the first column's.
        view->setCurrentIndex(view->model()->index(0, 1));
        // Both rows start checked, so the first Space clears the box and the second sets it again.
        for (const bool checked : {false, true}) {
            QTest::keyClick(view, Qt::Key_Space);
            QCoreApplication::processEvents();
            EXPECT_EQ(view->model()->index(0, 0).data(Qt::CheckStateRole).toInt() == Qt::Checked, checked);
            if (view == View())
                EXPECT_EQ(Status(), checked ? "Total 1 files, 1 selected" : "Total 1 files, 0 selected");
        }
    }
}

TEST_F(MainWindowTest, ColumnsShareTheWidthTheWindowGains)
{
    // These widths add up to 780, the base for each column's share below.
    const int defaults[] = {180, 180, 180, 80, 80, 80};
    const auto widths = [this] {
        QList<int> shown;
        for (int column = 0; column < ManualList::ColumnCount; ++column)
            shown << View()->columnWidth(column);
        return shown;
    };
    const QList<int> atStart = widths();
    EXPECT_EQ(atStart, QList<int>(std::begin(defaults), std::end(defaults)));
    const int viewportBefore = View()->viewport()->width();
    m_window->resize(m_window->width() + 390, m_window->height());
    QCoreApplication::processEvents();
    const int gained = View()->viewport()->width() - viewportBefore;
    // The viewport's gain is measured, not assumed to be the full 390; it has to be large enough
    // for growth to stand out from the one-pixel tolerance.
    ASSERT_GT(gained, 300);
    const QList<int> grown = widths();
    int total = 0;
    // For a gain of 390, a 180 column grows by 390 * 180 / 780 = 90 to 270 and an 80 column by 40
    // to 120. The tolerance of 1 takes up rounding.
    for (int column = 0; column < grown.size(); ++column) {
        SCOPED_TRACE(column);
        // Each column gets its share of the new width: half again for 390 px on 780.
        EXPECT_NEAR(grown[column], defaults[column] + gained * defaults[column] / 780, 1);
        total += grown[column];
    }
    EXPECT_LE(total, View()->viewport()->width());
    // Back at the first size, the first widths.
    m_window->resize(m_window->width() - 390, m_window->height());
    QCoreApplication::processEvents();
    EXPECT_EQ(widths(), atStart);
}

} // namespace

namespace {
// QT_SCALE_FACTOR=2 on a 1280x1024 screen gives the window a 640x512 desktop.
TEST_F(MainWindowTest, TheWindowFitsAScreenScaledTwice)
{
    const QSize scaledDesktop(1280 / 2, 1024 / 2);
    for (QWidget *tab : {static_cast<QWidget *>(&Tab()), static_cast<QWidget *>(&m_window->Watcher())}) {
        SCOPED_TRACE(tab->objectName().toStdString());
        m_window->Tabs().setCurrentWidget(tab);
        QCoreApplication::processEvents();
        // The size hint is the smallest size the layout asks for, so this checks what the window
        // can shrink to, whatever its present size.
        EXPECT_LE(m_window->minimumSizeHint().width(), scaledDesktop.width());
        EXPECT_LE(m_window->minimumSizeHint().height(), scaledDesktop.height());
    }
}
} // namespace
