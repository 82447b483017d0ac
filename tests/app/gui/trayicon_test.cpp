/*
 * Drives a TrayIcon tied to a real QMainWindow and checks its menu, tool tip, picture and the
 * window's visibility. Commands go in through menu actions found by object name, the icon's
 * activated signal or direct calls; results are read back from the window and the QSystemTrayIcon.
 * The fixture's m_trayAvailable flag says whether a notification area counts as present, and the
 * tray asks for it through a callback. Minimising finishes in the event loop, so tests call Settle
 * before they expect the window to be hidden.
 */
#include "app/gui/mainwindow/trayicon.h"
#include "app/gui/widgets/producticon.h"
#include "productversion.h"
#include "support/translation/translation.h"

#include <QAction>
#include <QCloseEvent>
#include <QImage>
#include <QMainWindow>
#include <QMenu>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

// Readable failure messages.
void PrintTo(const QString &text, std::ostream *out)
{
    *out << '"' << text.toStdString() << '"';
}

namespace {

// Counts the close requests it accepts.
class CountingWindow : public QMainWindow
{
public:
    int closed = 0;

protected:
    void closeEvent(QCloseEvent *event) override
    {
        ++closed;
        QMainWindow::closeEvent(event);
    }
};

// QIcon has no comparison of its own, so icons are rendered at one fixed size and compared pixel
// by pixel as images.
QImage Picture(const QIcon &icon)
{
    return icon.pixmap(64, 64).toImage();
}

class TrayIconTest : public ::testing::Test
{
protected:
    // The members are built before this body runs, so m_tray already exists when the translations
    // are loaded and the language is set to English.
    TrayIconTest()
    {
        InitTranslation(QStringLiteral(QARVO_PROGRAM_DIR "/locale"));
        SetInterfaceLanguage("en");
    }
    // Puts English back, since a test can end or stop early in another language.
    ~TrayIconTest() override { SetInterfaceLanguage("en"); }

    void ShowWindow()
    {
        m_window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&m_window));
    }

    // The deferred parts of a command (hiding after minimising) are done.
    static void Settle() { QCoreApplication::processEvents(); }

    // The menu as the user sees it: captions, separators as "-".
    QStringList MenuShown() const
    {
        QStringList captions;
        for (const QAction *action : m_tray.Menu().actions())
            if (action->isVisible())
                captions << (action->isSeparator() ? QStringLiteral("-") : action->text());
        return captions;
    }

    // Looks up by object name rather than caption, so the result does not depend on the interface
    // language; a name with no match gives null.
    QAction *Item(const char *objectName) const
    {
        return m_tray.Menu().findChild<QAction *>(QLatin1String(objectName));
    }

    // Lets the animation advance one frame without waiting for its clock.
    void Tick() { QMetaObject::invokeMethod(m_tray.findChild<QTimer *>(), "timeout"); }

    CountingWindow m_window;
    bool m_trayAvailable = true;
    // Stays below the two members it uses: they must be built before it and outlive it, as the
    // callback reads m_trayAvailable whenever the tray asks.
    TrayIcon m_tray{m_window, [this] { return m_trayAvailable; }};
};

TEST_F(TrayIconTest, MenuHoldsTheWindowCommandsInOrder)
{
    EXPECT_EQ(MenuShown(), QStringList({"Restore", "Minimize", "-", "Exit"}));
    EXPECT_EQ(m_tray.Icon().contextMenu(), &m_tray.Menu());
    EXPECT_EQ(m_tray.Menu().objectName(), "PopupMenuWatch");
    // Shown at once: the start decides only about the window.
    EXPECT_TRUE(m_tray.Icon().isVisible());
}

TEST_F(TrayIconTest, AWindowCommandStandsBetweenTheWindowCommandsAndExit)
{
    // Lives on the test's stack and is destroyed before the fixture's tray; a QAction removes
    // itself from the menus that hold it.
    QAction addWatch("Add Watch");
    int triggered = 0;
    QObject::connect(&addWatch, &QAction::triggered, [&triggered] { ++triggered; });
    m_tray.AddWindowCommand(&addWatch);
    EXPECT_EQ(MenuShown(), QStringList({"Restore", "Minimize", "-", "Add Watch", "-", "Exit"}));
    // Separators count as actions: 0 is Restore, 1 Minimize, 2 the separator, 3 the added command.
    m_tray.Menu().actions().at(3)->trigger();
    EXPECT_EQ(triggered, 1);
}

TEST_F(TrayIconTest, HintIsIdleOrAWatchStatusWithProductAndVersionOnlyWhenAsked)
{
    EXPECT_EQ(m_tray.Icon().toolTip(), "");
    m_tray.ShowIdleHint();
    EXPECT_EQ(m_tray.Icon().toolTip(), "Idle, " PRODUCT_NAME PRODUCT_VERSION_TEXT);
    m_tray.ShowStatusHint("converting report.doc");
    EXPECT_EQ(m_tray.Icon().toolTip(), "converting report.doc, " PRODUCT_NAME PRODUCT_VERSION_TEXT);
    // A language switch leaves a watch's status as the watch worded it.
    SetInterfaceLanguage("de");
    // Delivers events still queued after the switch, so the hint is compared after any queued
    // retranslation.
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(m_tray.Icon().toolTip(), "converting report.doc, " PRODUCT_NAME PRODUCT_VERSION_TEXT);
    m_tray.ShowIdleHint();
    EXPECT_EQ(m_tray.Icon().toolTip(), "Leerlauf, " PRODUCT_NAME PRODUCT_VERSION_TEXT);
}

TEST_F(TrayIconTest, LanguageSwitchTranslatesMenuAndHint)
{
    m_tray.ShowIdleHint();
    SetInterfaceLanguage("de");
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(MenuShown(), QStringList({"Wiederherstellen", "Minimieren", "-", "Beenden"}));
    EXPECT_EQ(m_tray.Icon().toolTip(), "Leerlauf, " PRODUCT_NAME PRODUCT_VERSION_TEXT);
    SetInterfaceLanguage("fr");
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(MenuShown(), QStringList({"Restaurer", "Réduire", "-", "Quitter"}));
    EXPECT_EQ(m_tray.Icon().toolTip(), "Inactif, " PRODUCT_NAME PRODUCT_VERSION_TEXT);
    SetInterfaceLanguage("en");
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(MenuShown(), QStringList({"Restore", "Minimize", "-", "Exit"}));
}

TEST_F(TrayIconTest, RestoreBringsBackAHiddenMinimisedWindow)
{
    ShowWindow();
    Item("Minimize1")->trigger();
    Settle();
    ASSERT_FALSE(m_window.isVisible());
    Item("Restore1")->trigger();
    Settle();
    EXPECT_TRUE(m_window.isVisible());
    EXPECT_FALSE(m_window.isMinimized());
}

TEST_F(TrayIconTest, MinimisingHidesTheWindowOnlyWhereTheIconCanBringItBack)
{
    // Each round ends with Restore, so the next one starts from a visible window. With a
    // notification area minimising ends hidden; without one the window stays visible but
    // minimised, because no icon could bring it back.
    for (bool available : {true, false}) {
        SCOPED_TRACE(available ? "notification area" : "no notification area");
        m_trayAvailable = available;
        ShowWindow();
        // Minimised by the desktop (its title bar) or by the menu item.
        m_window.setWindowState(Qt::WindowMinimized);
        Settle();
        EXPECT_EQ(m_window.isVisible(), !available);
        EXPECT_TRUE(m_window.isMinimized());
        m_tray.Restore();
        EXPECT_TRUE(m_window.isVisible());
        EXPECT_FALSE(m_window.isMinimized());
        Item("Minimize1")->trigger();
        Settle();
        EXPECT_EQ(m_window.isVisible(), !available);
        m_tray.Restore();
    }
}

TEST_F(TrayIconTest, ClickWithAnyButtonButTheRightOneRestores)
{
    const struct
    {
        QSystemTrayIcon::ActivationReason reason;
        bool restores;
    } cases[] = {
        {QSystemTrayIcon::Trigger, true},
        {QSystemTrayIcon::DoubleClick, true},
        {QSystemTrayIcon::MiddleClick, true},
        {QSystemTrayIcon::Context, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(int(c.reason));
        ShowWindow();
        m_window.setWindowState(Qt::WindowMinimized);
        Settle();
        ASSERT_FALSE(m_window.isVisible());
        // Emits the icon's own signal in place of a real click. Context, the right button, must
        // leave the window hidden and minimised, as that click is for the menu.
        Q_EMIT m_tray.Icon().activated(c.reason);
        Settle();
        EXPECT_EQ(m_window.isVisible(), c.restores);
        EXPECT_EQ(m_window.isMinimized(), !c.restores);
    }
}

TEST_F(TrayIconTest, ExitClosesAHiddenWindowToo)
{
    ShowWindow();
    m_window.setWindowState(Qt::WindowMinimized);
    Settle();
    ASSERT_FALSE(m_window.isVisible());
    Item("Exit1")->trigger();
    // Read without Settle, so the command has to close the window before trigger returns.
    EXPECT_EQ(m_window.closed, 1);
}

TEST_F(TrayIconTest, WindowAtStartIsShownHiddenOrMinimised)
{
    const struct
    {
        WindowAtStart how;
        bool available;
        bool visible;
        bool minimized;
    } cases[] = {
        {WindowAtStart::Shown, true, true, false},
        {WindowAtStart::Hidden, true, false, false},
        {WindowAtStart::Minimized, false, true, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(int(c.how));
        CountingWindow window;
        TrayIcon tray(window, [&c] { return c.available; });
        tray.ShowWindowAtStart(c.how);
        Settle();
        EXPECT_EQ(window.isVisible(), c.visible);
        EXPECT_EQ(window.isMinimized(), c.minimized);
    }
}

TEST_F(TrayIconTest, IconTurnsFrameByFrameWhileConverting)
{
    const QList<QIcon> frames = BusyFrames();
    ASSERT_GT(frames.size(), 1);
    const QImage still = Picture(ProductIcon());
    EXPECT_EQ(m_tray.Frame(), -1);
    EXPECT_EQ(Picture(m_tray.Icon().icon()), still);

    m_tray.SetConverting(true);
    EXPECT_TRUE(m_tray.findChild<QTimer *>()->isActive());
    // Runs one step past the last frame to cover the wrap: with 4 frames the steps 0 to 4 expect
    // frames 0, 1, 2, 3 and 0.
    for (int step = 0; step <= frames.size(); ++step) {
        SCOPED_TRACE(step);
        const int frame = step % int(frames.size());
        EXPECT_EQ(m_tray.Frame(), frame);
        EXPECT_EQ(Picture(m_tray.Icon().icon()), Picture(frames.at(frame)));
        EXPECT_NE(Picture(m_tray.Icon().icon()), still);
        Tick();
        // A second start signal while converting does not restart the turn.
        m_tray.SetConverting(true);
    }

    m_tray.SetConverting(false);
    EXPECT_FALSE(m_tray.findChild<QTimer *>()->isActive());
    EXPECT_EQ(m_tray.Frame(), -1);
    EXPECT_EQ(Picture(m_tray.Icon().icon()), still);
    // The loop's last tick moved on to frame 1, so 0 here shows that a new start begins from the
    // first frame instead of resuming.
    m_tray.SetConverting(true);
    EXPECT_EQ(m_tray.Frame(), 0);
}

} // namespace
