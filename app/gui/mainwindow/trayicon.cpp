#include "app/gui/mainwindow/trayicon.h"

#include "app/gui/widgets/producticon.h"
#include "productversion.h"

#include <QAction>
#include <QCoreApplication>
#include <QEvent>
#include <QMenu>
#include <QTimer>
#include <QWidget>

namespace {
// One turn of the arrows takes under a second.
constexpr int kFrameMilliseconds = 150;
} // namespace

TrayIcon::TrayIcon(QWidget &window, std::function<bool()> trayAvailable, QObject *parent)
    : QObject(parent)
    , m_window(window)
    , m_trayAvailable(std::move(trayAvailable))
    , m_menu(std::make_unique<QMenu>())
    , m_icon(std::make_unique<QSystemTrayIcon>())
    , m_stillIcon(ProductIcon())
    , m_frames(BusyFrames())
{
    m_menu->setObjectName(QStringLiteral("PopupMenuWatch"));
    m_restore = m_menu->addAction(QString(), this, &TrayIcon::Restore);
    m_restore->setObjectName(QStringLiteral("Restore1"));
    m_minimize = m_menu->addAction(QString(), this, &TrayIcon::Minimize);
    m_minimize->setObjectName(QStringLiteral("Minimize1"));
    m_menu->addSeparator();
    m_exit = m_menu->addAction(QString(), this, &TrayIcon::Exit);
    m_exit->setObjectName(QStringLiteral("Exit1"));
    m_menu->installEventFilter(this);

    m_animation = new QTimer(this);
    m_animation->setInterval(kFrameMilliseconds);
    connect(m_animation, &QTimer::timeout, this, &TrayIcon::NextFrame);

    m_icon->setObjectName(QStringLiteral("TrayIcon"));
    m_icon->setIcon(m_stillIcon);
    m_icon->setContextMenu(m_menu.get());
    connect(m_icon.get(), &QSystemTrayIcon::activated, this, &TrayIcon::OnActivated);
    m_window.installEventFilter(this);
    Retranslate();
    // Shown even without a notification area: one that comes up later takes it.
    m_icon->show();
}

TrayIcon::~TrayIcon() = default;

void TrayIcon::AddWindowCommand(QAction *command)
{
    m_menu->insertAction(m_menu->insertSeparator(m_exit), command);
}

void TrayIcon::ShowWindowAtStart(WindowAtStart how)
{
    switch (how) {
    case WindowAtStart::Shown:
        m_window.show();
        break;
    case WindowAtStart::Minimized:
        m_window.showMinimized();
        break;
    case WindowAtStart::Hidden:
        break;
    }
}

void TrayIcon::ShowIdleHint()
{
    m_idleHint = true;
    Retranslate();
}

void TrayIcon::ShowStatusHint(const QString &status)
{
    m_idleHint = false;
    m_icon->setToolTip(status + QStringLiteral(", " PRODUCT_NAME PRODUCT_VERSION_TEXT));
}

void TrayIcon::SetConverting(bool converting)
{
    if (converting == m_animation->isActive() || m_frames.isEmpty())
        return;
    if (converting) {
        m_frame = -1;
        NextFrame();
        m_animation->start();
    } else {
        m_animation->stop();
        m_frame = -1;
        m_icon->setIcon(m_stillIcon);
    }
}

void TrayIcon::NextFrame()
{
    m_frame = (m_frame + 1) % int(m_frames.size());
    m_icon->setIcon(m_frames.at(m_frame));
}

// The window comes back where it was, in front of the others.
void TrayIcon::Restore()
{
    m_window.setWindowState(m_window.windowState() & ~Qt::WindowMinimized);
    m_window.show();
    m_window.raise();
    m_window.activateWindow();
}

void TrayIcon::Minimize()
{
    if (m_window.isVisible())
        m_window.setWindowState(m_window.windowState() | Qt::WindowMinimized);
}

// Closing the main window ends the program; a hidden window's close does not
// end the event loop by itself.
void TrayIcon::Exit()
{
    if (m_window.close())
        QCoreApplication::quit();
}

void TrayIcon::OnActivated(QSystemTrayIcon::ActivationReason reason)
{
    // The right button opens the menu, which the icon does itself.
    if (reason != QSystemTrayIcon::Context)
        Restore();
}

bool TrayIcon::eventFilter(QObject *watched, QEvent *event)
{
    // Hidden once the state change is done, so the platform sees a whole one.
    if (watched == &m_window && event->type() == QEvent::WindowStateChange && m_window.isMinimized() && Available())
        QTimer::singleShot(0, &m_window, [this] {
            if (m_window.isMinimized())
                m_window.hide();
        });
    if (watched == m_menu.get() && event->type() == QEvent::LanguageChange)
        Retranslate();
    return QObject::eventFilter(watched, event);
}

void TrayIcon::Retranslate()
{
    m_restore->setText(tr("Restore"));
    m_minimize->setText(tr("Minimize"));
    m_exit->setText(tr("Exit"));
    if (m_idleHint)
        m_icon->setToolTip(tr("Idle, %1").arg(QStringLiteral(PRODUCT_NAME PRODUCT_VERSION_TEXT)));
}
