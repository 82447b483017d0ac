#include "app/commandline/commandline.h"
#include "app/commandline/commandlinerun.h"
#include "app/commandline/consoleoutput.h"
#include "app/services/automationhost.h"
#include "app/services/farmworkerrun.h"
#include "app/services/httpservicerun.h"
#include "app/services/watchservice.h"
#include "app/start/applicationcore.h"
#include "app/start/instancelock.h"
#include "app/start/interruptedend.h"
#include "app/start/interruptwatcher.h"
#include "app/start/startkind.h"
#include "app/start/windowmodule.h"
#include "automation/gracetime.h"
#include "core/batch/conversionqueue.h"
#include "productversion.h"
#include "support/files/applicationdir.h"
#include "support/processes/childenvironment.h"
#include "support/translation/translation.h"

#include <QCoreApplication>
#include <QDir>
#include <QTextStream>
#include <memory>
#include <optional>

namespace {
QStringList ArgumentsOf(int argc, char **argv)
{
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    return arguments;
}

// A command-line run: one at a time on the machine, output on the terminal,
// Ctrl+C as a stop request. It serves automation calls too (when a session
// bus is there and no other program serves them), and answers those that
// arrived before it ends; its exit code counts its own errors only.
int CommandLineStart(ApplicationCore &core, const QStringList &arguments)
{
    const CommandLineRequest request = ParseCommandLine(arguments, QDir::currentPath());
    if (AnswerProgramQuestion(request))
        return 0;
    // Runs that convert nothing here (farm submissions, the format list) and
    // farm workers and services, several of which may run on a machine, do not wait for each other.
    std::optional<InstanceLock> lock;
    if (request.queueAddress.isEmpty() && request.workerAddress.isEmpty() && !request.serveAddress &&
        !request.formatsWanted) {
        lock.emplace([] {
            ConsoleOutput::PrintErrorLine(
                Tr("Waiting for another run of %1 to end ...").arg(QStringLiteral(PRODUCT_NAME)));
        });
    }
    ConsoleOutput console(core.Log(), core.Queue(), !request.json);
    InterruptWatcher interrupts;
    // A worker finishes its job in hand whole: a stopped conversion would
    // count as the job's result.
    if (!request.workerAddress.isEmpty()) {
        core.BuildDestinationFormatList();
        return RunFarmWorker(core, request.workerAddress, interrupts, request.metricsAddress);
    }
    if (request.serveAddress) {
        core.BuildDestinationFormatList();
        return RunHttpService(core, *request.serveAddress, interrupts);
    }
    AutomationHost automation(core);
    automation.HoldCalls();
    automation.Start();
    core.BuildDestinationFormatList();
    // For the length of the run, as a window start runs them.
    if (core.AppSettings().AutoStartWatchWhenRun())
        core.StartWatches();
    int exitCode = 0;
    RunCommandLine(core, request, interrupts, [&core, &automation, &interrupts, &exitCode] {
        exitCode = ApplicationCore::ExitCodeFor(core.Log().ErrorLines().size());
        const auto finish = [&automation] { automation.FinishPendingCalls([] { QCoreApplication::quit(); }); };
        if (!core.Queue().IsBusy())
            return finish();
        // Files the watches took during the run wait behind its batch: they
        // are converted before it ends, unless it is told to stop.
        QObject::connect(&interrupts, &InterruptWatcher::Interrupted, &core.Queue(), &ConversionQueue::RequestStopAll);
        QObject::connect(&core.Queue(), &ConversionQueue::BusyChanged, &automation, [finish](bool busy) {
            if (!busy)
                finish();
        });
    });
    QCoreApplication::exec();
    return exitCode;
}

// Started by the bus for a client: no window; the program ends once no call
// has been pending for the grace time.
void AutomationStart(ApplicationCore &core)
{
    AutomationHost automation(core);
    const QString error = automation.Start();
    if (!error.isEmpty()) {
        core.Log().AddErrorLine(error);
        QTextStream(stderr) << error << Qt::endl;
        return;
    }
    GraceTime grace(automation.Object(), std::chrono::seconds(core.AppSettings().AutomationGraceSeconds()));
    const InterruptedEnd interrupted(core, [&automation] { return automation.Object().PendingCalls() == 0; });
    QObject::connect(&grace, &GraceTime::Expired, QCoreApplication::instance(), &QCoreApplication::quit);
    QCoreApplication::exec();
}
} // namespace

int main(int argc, char **argv)
{
    // Without TZ the C library checks /etc/localtime again at every local time
    // conversion: a file system call for each entry of every package read. The
    // same zone, read once.
    if (!qEnvironmentVariableIsSet("TZ"))
        qputenv("TZ", ":/etc/localtime");
    // The last change to this process's environment: every program it starts
    // gets this one from here on.
    CaptureChildEnvironment();
    const QStringList arguments = ArgumentsOf(argc, argv);
    HidePasswordArguments(argc, argv);
    const StartKind kind = WithoutDisplay(DecideStartKind(arguments), DisplayAvailable());

    // The start kind is known before any window exists: runs that need no
    // display get an application object that never opens one.
    std::unique_ptr<QCoreApplication> application;
    WindowModule window;
    if (NeedsDisplay(kind)) {
        if (!DisplayAvailable()) {
            QTextStream(stderr) << NoDisplayMessage() << Qt::endl;
            return 1;
        }
        if (const QString error = window.Load(); !error.isEmpty()) {
            QTextStream(stderr) << error << Qt::endl;
            return 1;
        }
        application = window.NewApplication(argc, argv);
    } else {
        application = std::make_unique<QCoreApplication>(argc, argv);
    }
    QCoreApplication::setApplicationName(QStringLiteral(PRODUCT_NAME));
    QCoreApplication::setApplicationVersion(QStringLiteral(PRODUCT_VERSION_TEXT).trimmed());
    InitTranslation(LocaleDir());

    ApplicationCore core;
    // A log that cannot be written is said where every start kind is seen.
    QObject::connect(&core.Log(), &ConversionLog::SaveFailed, &core, &ConsoleOutput::PrintErrorLine);
    core.Log().LoadDayLog();
    if (kind == StartKind::CommandLine) {
        const int errorCount = CommandLineStart(core, arguments);
        core.Shutdown();
        return errorCount;
    }
    if (kind == StartKind::Service) {
        // Ended on request: the error lines are in "error.log", not in the
        // exit code, so the service manager sees a clean stop.
        const int exitCode =
            RunWatchService(core, ParseCommandLine(CommandArguments(arguments), QDir::currentPath()).metricsAddress);
        core.Shutdown();
        return exitCode;
    }
    if (kind == StartKind::Automation) {
        AutomationStart(core);
    } else {
        const InterruptedEnd interrupted(core);
        window.Run(core, arguments, kind);
    }
    return core.Shutdown();
}
