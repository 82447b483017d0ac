#pragma once

#include "app/start/startkind.h"

#include <QIcon>
#include <QList>
#include <QObject>
#include <QSystemTrayIcon>
#include <functional>
#include <memory>

class QAction;
class QMenu;
class QTimer;
class QWidget;

// The notification-area icon of a window start. Its menu restores, minimises
// and ends the program; a click with any button but the right one restores
// the window; minimising the window hides it, leaving the icon. Where the
// desktop has no notification area the window stays minimised instead, so
// it can always be reached. While conversions run, the icon turns.
class TrayIcon : public QObject
{
    Q_OBJECT
public:
    // trayAvailable is asked each time: a panel may come up after the program.
    explicit TrayIcon(QWidget &window, std::function<bool()> trayAvailable = &QSystemTrayIcon::isSystemTrayAvailable,
                      QObject *parent = nullptr);
    ~TrayIcon() override;

    bool Available() const { return m_trayAvailable(); }
    // Shows the main window the way the start asks for.
    void ShowWindowAtStart(WindowAtStart how);
    // The hint of a start without arguments: idle, or a watch's status, with
    // the product's name and version.
    void ShowIdleHint();
    void ShowStatusHint(const QString &status);

    // Puts a window's command (Add Watch) between the window commands and
    // Exit, each group set apart by a separator.
    void AddWindowCommand(QAction *command);

    QSystemTrayIcon &Icon() const { return *m_icon; }
    QMenu &Menu() const { return *m_menu; }
    // The animation frame on show, or -1 while the icon stands still.
    int Frame() const { return m_frame; }

public Q_SLOTS:
    // On while any conversion runs: the icon turns; off: it stands still.
    void SetConverting(bool converting);
    void Restore();
    void Minimize();
    void Exit();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void OnActivated(QSystemTrayIcon::ActivationReason reason);
    void NextFrame();
    void Retranslate();

    QWidget &m_window;
    std::function<bool()> m_trayAvailable;
    // The icon refers to its menu: declared after it, it is destroyed first.
    std::unique_ptr<QMenu> m_menu;
    std::unique_ptr<QSystemTrayIcon> m_icon;
    QAction *m_restore = nullptr;
    QAction *m_minimize = nullptr;
    QAction *m_exit = nullptr;
    QTimer *m_animation = nullptr;
    QIcon m_stillIcon;
    QList<QIcon> m_frames;
    int m_frame = -1;
    bool m_idleHint = false;
};
