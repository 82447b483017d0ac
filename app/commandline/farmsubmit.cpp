/*
 * Turns a local batch into farm jobs and sees them through to the end of the run. The address and
 * the secret are checked first, then a submitter connects, the batch's steps become jobs, and the
 * submitter's signals carry the rest from the event loop. Once a submitter exists, its Done signal
 * is the one way out: it saves the logs, reports the end and frees the submitter.
 */
#include "app/commandline/farmsubmit.h"

#include "app/commandline/commandline.h"
#include "app/start/applicationcore.h"
#include "app/start/interruptwatcher.h"
#include "core/batch/batchjobs.h"
#include "farm/farmsubmitter.h"
#include "support/translation/translation.h"

#include <QCoreApplication>
#include <QTimer>

// The batch must hold at least one request, since its first one supplies the format number for the
// switches of all jobs.
void SubmitToFarm(ApplicationCore &core, const CommandLineRequest &request, const ConversionBatch &batch,
                  InterruptWatcher &interrupts, std::function<void()> whenDone)
{
    ConversionLog &log = core.Log();
    // Logs are saved before the caller is told, as the caller may end the program then. The log is
    // held by reference and must outlive the submission.
    const auto finish = [&log, whenDone = std::move(whenDone)] {
        log.SaveLogFiles();
        whenDone();
    };
    const Result<FarmAddress> address = ParseFarmAddress(request.queueAddress);
    if (!address.Ok()) {
        log.AddErrorLine(address.error);
        QTimer::singleShot(0, QCoreApplication::instance(), finish);
        return;
    }
    const Settings &settings = core.AppSettings();
    if (settings.FarmSecret().isEmpty()) {
        log.AddErrorLine(Tr("Error, \"Farm Secret\" is not set in set.ini; the farm's workers convert only jobs "
                            "signed under it!"));
        QTimer::singleShot(0, QCoreApplication::instance(), finish);
        return;
    }
    auto *submitter = new FarmSubmitter(address.value, settings.FarmPassword(), FarmSecret(settings.FarmSecret()),
                                        std::chrono::seconds(settings.FarmClaimSeconds()), log);
    // Deletion is deferred to the event loop, so the submitter still exists while the finish step
    // connected next runs.
    QObject::connect(submitter, &FarmSubmitter::Done, submitter, &QObject::deleteLater);
    QObject::connect(submitter, &FarmSubmitter::Done, submitter, finish);
    if (const QString error = submitter->Connect(); !error.isEmpty()) {
        log.AddErrorLine(error);
        // Emitted through a timer, so a failed connection ends by the same path as a finished one,
        // after this function has returned.
        QTimer::singleShot(0, submitter, &FarmSubmitter::Done);
        return;
    }
    // The batch's own steps: the files a local run would convert, named as it would name them.
    BatchJobs steps(batch);
    const QStringList switches = OptionSwitches(request, QString::number(batch.first().Format().number));
    QList<FarmJob> jobs;
    while (const std::optional<FileJob> step = steps.Next()) {
        // A step that failed locally is logged and makes no job; the remaining files are still
        // submitted.
        if (!step->errorLine.isEmpty())
            log.AddErrorLine(step->errorLine);
        else
            jobs << FarmJob{QString(), QString(), step->progress.source, step->progress.destination, switches,
                            request.openPassword};
    }
    QObject::connect(&interrupts, &InterruptWatcher::Interrupted, submitter, &FarmSubmitter::RequestStop);
    QObject::connect(submitter, &FarmSubmitter::Submitted, submitter,
                     [&log, submitter, noWait = request.noWait, queue = address.value.Text()] {
                         log.AddTimedLine(Tr("%1 files were queued in %2").arg(submitter->JobCount()).arg(queue));
                         // With no wait the run ends once the jobs are queued; otherwise the
                         // submitter stays alive to collect their results.
                         if (noWait)
                             Q_EMIT submitter->Done();
                         else
                             submitter->CollectResults();
                     });
    // Comes last, when the handlers for its signals are in place.
    submitter->Submit(jobs);
}
