#include "applicationcore.h"
#include "applicationdir.h"
#include "commandlinerun.h"
#include "consoleoutput.h"
#include "instancelock.h"
#include "interruptwatcher.h"
#include "mainwindow.h"
#include "productversion.h"
#include "startkind.h"
#include "translation.h"
#include "watchservice.h"

#include <QApplication>
#include <QCoreApplication>
#include <memory>

namespace {
QStringList ArgumentsOf(int argc, char **argv)
{
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    return arguments;
}

// A command-line run: one at a time on the machine, output on the terminal,
// Ctrl+C as a stop request.
void CommandLineStart(ApplicationCore &core, const QStringList &arguments)
{
    const InstanceLock lock;
    ConsoleOutput console(core.Log(), core.Queue());
    InterruptWatcher interrupts;
    QObject::connect(&interrupts, &InterruptWatcher::Interrupted, &core, [&core] { core.Queue().RequestStop(); });
    core.BuildDestinationFormatList();
    RunCommandLine(core, arguments);
}
} // namespace

int main(int argc, char **argv)
{
    const QStringList arguments = ArgumentsOf(argc, argv);
    const StartKind kind = WithoutDisplay(DecideStartKind(arguments), DisplayAvailable());

    // The start kind is known before any window exists: runs that need no
    // display get an application object that never opens one.
    std::unique_ptr<QCoreApplication> application;
    if (NeedsDisplay(kind))
        application = std::make_unique<QApplication>(argc, argv);
    else
        application = std::make_unique<QCoreApplication>(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral(PRODUCT_NAME));
    QCoreApplication::setApplicationVersion(QStringLiteral(PRODUCT_VERSION_TEXT).trimmed());
    InitTranslation(ApplicationDir() + "locale");

    ApplicationCore core;
    core.Log().LoadDayLog();
    if (kind == StartKind::CommandLine) {
        CommandLineStart(core, arguments);
    } else if (kind == StartKind::Service) {
        RunWatchService(core);
        // Ended on request: the error lines are in "error.log", not in the
        // exit code, so the service manager sees a clean stop.
        core.Shutdown();
        return 0;
    } else if (NeedsDisplay(kind)) {
        core.BuildDestinationFormatList();
        if (core.AppSettings().AutoStartWatchWhenRun())
            core.StartWatches();
        MainWindow window;
        if (kind == StartKind::Window && !core.AppSettings().MinimizedTrayIcon())
            window.show();
        QCoreApplication::exec();
    }
    return core.Shutdown();
}
