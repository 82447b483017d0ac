/*
 * Runs this program as a worker of a conversion farm. RunFarmWorker checks the address, the user's
 * rights, the secret, the folders and the format list before it opens the metrics listener, then
 * builds the worker and sits in the event loop. For a job the worker calls back into
 * MakeJobRequest, which turns the job's switches into a request or gives an error text. An
 * interrupt asks the worker to stop, and the worker's Stopped signal ends the loop.
 */
#include "app/services/farmworkerrun.h"

#include "app/commandline/commandline.h"
#include "app/services/metricsstart.h"
#include "app/services/servicemanager.h"
#include "app/start/applicationcore.h"
#include "app/start/interruptwatcher.h"
#include "farm/farmworker.h"
#include "support/translation/translation.h"

#include <QCoreApplication>
#include <QSysInfo>

#include <unistd.h>

namespace {
// A job's request as its switches ask, on this worker's settings. The
// switches come from the stream, so only options are accepted of them; a
// password among them is refused unrepeated, since it travels sealed.
std::optional<ConversionRequest> MakeJobRequest(ApplicationCore &core, const FarmJob &job,
                                                const OutputPlacement &placement, QString &error)
{
    // Looked at before the switches are read: /pf: would read a file of the worker's.
    for (const QString &word : job.switches) {
        // The colon is part of the match: "/P:abc" is refused, while the page switch "/prf:2"
        // passes.
        if (word.startsWith(QLatin1String("/p:"), Qt::CaseInsensitive) ||
            word.startsWith(QLatin1String("/pf:"), Qt::CaseInsensitive)) {
            error = Tr("the job's switches hold a password, which a job carries sealed only");
            return std::nullopt;
        }
    }
    const CommandLineRequest switches = ParseCommandLine(job.switches, QStringLiteral("/"));
    // This message quotes the switches, so the password check above has to come first.
    if (!switches.errorLine.isEmpty() || !HoldsOnlyOptions(switches)) {
        error = Tr("the job's switches ask for more than conversion options: %1").arg(job.switches.join(' '));
        return std::nullopt;
    }
    RequestChoices choices = core.WindowChoices();
    // With several numbers the last one decides; with none the window's format stays.
    for (const QString &number : switches.formatNumbers) {
        const Result<int> position = core.Formats().PositionOfNumber(number);
        choices.formatPosition = position.value;
        if (!position.Ok()) {
            error = position.error;
            return std::nullopt;
        }
    }
    ApplyCommandLineOptions(switches, choices.options);
    // Set after the switches are applied, so the job's unsealed password is the one that counts.
    if (job.openPassword)
        choices.options.openPassword = *job.openPassword;
    const ConversionRequest made = core.MakeRequest(ConversionSource{job.source}, job.destination, choices);
    // The worker deletes the source itself, once the job's result is written.
    ConversionOptions options = made.Options();
    // The placement is given for this one job, so it goes into a copy of the options and the
    // request is built anew around them.
    options.placement = placement;
    return ConversionRequest(made.Source(), made.Destination(), made.Format(), options, false);
}

// Why this worker may not start; empty when it may.
QString StartRefusal(const Settings &settings, const FarmRoots &roots, const QString &rootsError)
{
    // A job names the files it reads and writes: with root's rights that is every file.
    if (::geteuid() == 0)
        return Tr("Error, a farm worker does not run as root; start it as a user of its own!");
    if (settings.FarmSecret().isEmpty())
        return Tr("Error, \"Farm Secret\" is not set in set.ini; a farm worker converts only signed jobs!");
    // An empty folder list stops the start just as a reading error does.
    if (!rootsError.isEmpty() || roots.Folders().isEmpty())
        return Tr("Error, a farm worker needs the folders it may convert in: %1!").arg(rootsError);
    return QString();
}
} // namespace

int RunFarmWorker(ApplicationCore &core, const QString &address, InterruptWatcher &interrupts,
                  const std::optional<QString> &metricsAddress)
{
    ConversionLog &log = core.Log();
    const Result<FarmAddress> farm = ParseFarmAddress(address);
    const Result<FarmRoots> roots = FarmRoots::Read(core.AppSettings().FarmRoots());
    // A bad address is reported alone; the other conditions are looked at once it has been parsed.
    const QString refusal = farm.Ok() ? StartRefusal(core.AppSettings(), roots.value, roots.error) : farm.error;
    if (!refusal.isEmpty())
        log.AddErrorLine(refusal);
    // Lives in this function's scope, so the listener lasts until the event loop has ended.
    std::optional<MetricsListener> metrics;
    // The listener comes last in the condition, so no port is opened for a run that is refused
    // anyway.
    if (!refusal.isEmpty() || core.Formats().FormatListFailed() || !StartMetricsListener(core, metricsAddress, metrics))
        return ApplicationCore::ExitCodeFor(log.ErrorLines().size());
    FarmWorkerSettings settings;
    settings.address = farm.value;
    settings.password = core.AppSettings().FarmPassword();
    settings.secret = FarmSecret(core.AppSettings().FarmSecret());
    settings.roots = roots.value;
    settings.deleteSource = core.AppSettings().DeleteSourceAfterConversion();
    settings.claimBound = std::chrono::seconds(core.AppSettings().FarmClaimSeconds());
    settings.host = QSysInfo::machineHostName();
    // Host and process number together, such as "alpha:4711", keep two workers on one machine
    // apart.
    settings.consumer = settings.host + ':' + QString::number(QCoreApplication::applicationPid());
    FarmWorker worker(settings, core.Queue(), log,
                      [&core](const FarmJob &job, const OutputPlacement &placement, QString &error) {
                          return MakeJobRequest(core, job, placement, error);
                      });
    // The loop ends on the worker's own signal and not on the interrupt, which leaves it time to
    // finish the job in hand.
    QObject::connect(&worker, &FarmWorker::Stopped, QCoreApplication::instance(), &QCoreApplication::quit);
    QObject::connect(&interrupts, &InterruptWatcher::Interrupted, &worker, &FarmWorker::RequestStop);
    // The service manager hears of the stop at the interrupt, before the worker has finished.
    QObject::connect(&interrupts, &InterruptWatcher::Interrupted, &worker, &NotifyServiceStopping);
    worker.Start();
    NotifyServiceReady(Tr("Converting the jobs of %1").arg(farm.value.Text()));
    QCoreApplication::exec();
    return 0;
}
