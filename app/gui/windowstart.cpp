// The entry points of the window module (see app/start/windowmodule.h).
#include "app/gui/mainwindow/mainwindow.h"
#include "app/gui/mainwindow/trayicon.h"
#include "app/gui/settings/ghostscriptsettingform.h"
#include "app/gui/watch/folderwatchertab.h"
#include "app/gui/widgets/producticon.h"
#include "app/services/automationhost.h"
#include "app/start/applicationcore.h"
#include "app/start/openedfiles.h"
#include "app/start/startkind.h"
#include "app/start/windowdoor.h"
#include "productversion.h"

#include <QApplication>
#include <functional>

extern "C" Q_DECL_EXPORT QCoreApplication *QarvoNewWindowApplication(int *argc, char **argv)
{
    auto *application = new QApplication(*argc, argv);
    QGuiApplication::setDesktopFileName(QStringLiteral(PRODUCT_DESKTOP_FILE_NAME));
    return application;
}

extern "C" Q_DECL_EXPORT void QarvoRunWindow(ApplicationCore &core, const QStringList &arguments, StartKind kind)
{
    const QStringList opened = FilesToAdd(arguments);
    // One window per user, decided by the bus name, which only one start can
    // claim: the door is open before the claim, so a start that loses it
    // finds the door, hands over its files and ends. Files handed over before
    // the window stands join its list; the window comes forward once it stands.
    std::function<void()> bringForward;
    WindowDoor door([&core, &bringForward](const QStringList &files) {
        AddOpenedFiles(files, core.List(), core.Log());
        if (bringForward)
            bringForward();
    });
    door.Publish();
    // Calls wait until the format list is there, never served inside its build.
    AutomationHost automation(core);
    automation.HoldCalls();
    if (!automation.Start().isEmpty() && WindowDoor::HandOver(opened))
        return;
    const QString formatError = core.BuildDestinationFormatList();
    if (core.AppSettings().AutoStartWatchWhenRun())
        core.StartWatches();
    AddOpenedFiles(opened, core.List(), core.Log());
    MainWindow window(core);
    GhostscriptSettingForm formatDialog(core.OutputSettings(), &window);
    QObject::connect(&window, &MainWindow::FormatSettingRequested, &formatDialog,
                     [&formatDialog](int number) { formatDialog.ShowPageOf(number); });
    QApplication::setWindowIcon(ProductIcon());
    TrayIcon tray(window);
    tray.AddWindowCommand(window.Watcher().AddWatchAction());
    bringForward = [&tray] { tray.Restore(); };
    automation.ServeCalls();
    // Every route converts through the queue: the icon turns while it has work.
    ConversionQueue &queue = core.Queue();
    QObject::connect(&queue, &ConversionQueue::BusyChanged, &tray, &TrayIcon::SetConverting);
    if (arguments.isEmpty()) {
        tray.ShowIdleHint();
        QObject::connect(&core.Watches(), &WatchList::StatusChanged, &tray,
                         [&tray](int, const QString &status) { tray.ShowStatusHint(status); });
    }
    tray.ShowWindowAtStart(
        DecideWindowAtStart(kind, core.AppSettings().MinimizedTrayIcon(), !opened.isEmpty(), tray.Available()));
    if (!formatError.isEmpty())
        window.ShowStartError(formatError);
    QCoreApplication::exec();
}
