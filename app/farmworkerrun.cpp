/*
 * Runs the process as a worker of a conversion farm until it is asked to stop. RunFarmWorker
 * checks the address and the format list, fills the worker's settings and then stays in the event
 * loop. The worker gets MakeJobRequest as its callback, which turns a job's switches into a
 * conversion request or an error text.
 */
#include "app/farmworkerrun.h"

#include "app/applicationcore.h"
#include "app/commandline.h"
#include "app/interruptwatcher.h"
#include "app/servicemanager.h"
#include "farm/farmworker.h"
#include "support/translation.h"

#include <QCoreApplication>
#include <QSysInfo>

namespace {
// A job's request as its switches ask, on this worker's settings. The
// switches come from the stream, so only options are accepted of them.
std::optional<ConversionRequest> MakeJobRequest(ApplicationCore &core, const FarmJob &job, QString &error)
{
    const CommandLineRequest switches = ParseCommandLine(job.switches, QStringLiteral("/"));
    if (!switches.errorLine.isEmpty() || !HoldsOnlyOptions(switches)) {
        error = Tr("the job's switches ask for more than conversion options: %1").arg(job.switches.join(' '));
        return std::nullopt;
    }
    // The worker's own window choices are the base; the job's switches then change what they name.
    RequestChoices choices = core.WindowChoices();
    // Of several format numbers the last one counts, but an unknown one anywhere in the list fails
    // the job.
    for (const QString &number : switches.formatNumbers) {
        choices.formatPosition = core.Formats().PositionOfNumber(number, &error);
        if (choices.formatPosition < 0)
            return std::nullopt;
    }
    ApplyCommandLineOptions(switches, choices.options);
    return core.MakeRequest(ConversionSource{job.source}, job.destination, choices);
}
} // namespace

int RunFarmWorker(ApplicationCore &core, const QString &address, InterruptWatcher &interrupts)
{
    ConversionLog &log = core.Log();
    const Result<FarmAddress> farm = ParseFarmAddress(address);
    if (!farm.Ok())
        log.AddErrorLine(farm.error);
    // The exit code follows from the number of error lines, so the address error has to be in the
    // log by now.
    if (!farm.Ok() || core.Formats().FormatListFailed())
        return ApplicationCore::ExitCodeFor(log.ErrorLines().size());
    FarmWorkerSettings settings;
    settings.address = farm.value;
    settings.password = core.AppSettings().FarmPassword();
    settings.claimBound = std::chrono::seconds(core.AppSettings().FarmClaimSeconds());
    settings.host = QSysInfo::machineHostName();
    // The process id tells apart several workers on one host.
    settings.consumer = settings.host + ':' + QString::number(QCoreApplication::applicationPid());
    FarmWorker worker(settings, core.Queue(), log,
                      [&core](const FarmJob &job, QString &error) { return MakeJobRequest(core, job, error); });
    QObject::connect(&worker, &FarmWorker::Stopped, QCoreApplication::instance(), &QCoreApplication::quit);
    // An interrupt only asks for the stop and tells the service manager; the event loop goes on
    // until the worker emits Stopped.
    QObject::connect(&interrupts, &InterruptWatcher::Interrupted, &worker, &FarmWorker::RequestStop);
    QObject::connect(&interrupts, &InterruptWatcher::Interrupted, &worker, &NotifyServiceStopping);
    worker.Start();
    NotifyServiceReady(Tr("Converting the jobs of %1").arg(farm.value.Text()));
    QCoreApplication::exec();
    return 0;
}
