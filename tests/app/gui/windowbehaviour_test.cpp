#include "tests/app/gui/mainwindowfixture.h"

#include "app/gui/elidedlabel.h"
#include "app/gui/folderwatchertab.h"
#include "app/gui/logpanel.h"

#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTabWidget>
#include <QTextBlock>

namespace {

// A 1280-pixel screen's window and a converting file's path far longer than it.
constexpr int kWindowWidth = 900;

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
        m_window->Tabs().setCurrentWidget(tab);
        m_window->resize(kWindowWidth, 680);
        QCoreApplication::processEvents();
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
    const QPoint bottom(1, memo->viewport()->height() - 1);
    return memo->cursorForPosition(bottom).block().text();
}

TEST_F(MainWindowTest, LogBoxFollowsNewLinesUntilTheUserScrollsUp)
{
    LogPanel *log = Tab().Log();
    QPlainTextEdit *memo = log->Memo();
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
    log->AppendLine("line 221");
    QCoreApplication::processEvents();
    EXPECT_EQ(LastVisibleLine(memo), "line 221");
}

} // namespace
