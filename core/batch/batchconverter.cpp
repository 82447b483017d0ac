#include "core/batch/batchconverter.h"

#include "support/files/filelib.h"
#include "support/translation/translation.h"

#include <QDeadlineTimer>
#include <QFile>
#include <exception>

BatchConverter::BatchConverter(ConversionBackend &backend, std::chrono::seconds sourceWaitBound)
    : m_backend(backend)
    , m_sourceWaitBound(sourceWaitBound)
{
}

QString BatchConverter::StartSession()
{
    try {
        return m_backend.StartOfficeSession();
    } catch (const std::exception &exception) {
        return Tr("Error, reason is %1").arg(QString::fromUtf8(exception.what()));
    }
}

BatchPart BatchConverter::Run(BatchJobs &jobs, BatchGate &gate, BatchReport &report)
{
    BatchPart part;
    const std::function<bool()> stopRequested = [&gate] { return gate.IsStopped(); };
    // At most one file in flight behind the one the office works on, so
    // print files and Ghostscript runs stay bounded.
    std::optional<StartedFile> previous;
    // A held batch finishes the file in flight before it stands still, so
    // that its line is there while the stop question is open.
    const auto finishPrevious = [&] {
        if (previous)
            FinishOneFile(*previous, jobs, stopRequested, report);
        previous.reset();
    };
    while (gate.WaitToStart(finishPrevious)) {
        if (!jobs.Reserve())
            break;
        // Asked before this office starts, so that the next one starts beside it.
        if (jobs.HasUnreservedSteps())
            report.MoreStepsWaiting();
        if (!part.sessionStarted) {
            part.sessionError = StartSession();
            part.sessionStarted = part.sessionError.isEmpty();
            if (!part.sessionStarted || stopRequested()) {
                jobs.CancelReservation();
                break;
            }
        }
        const std::optional<FileJob> job = jobs.Next();
        if (!job)
            break;
        if (!job->errorLine.isEmpty()) {
            report.JobDone(*job, job->errorLine, std::nullopt);
            continue;
        }
        if (job->awaitsDestination) {
            // The source that took the name may be this office's own file in flight.
            finishPrevious();
            const std::optional<QString> refused = jobs.TakeDestination(*job, stopRequested);
            if (!refused)
                break;
            if (!refused->isEmpty()) {
                report.JobDone(*job, BatchJobs::CantConvert(job->progress.source, *refused), std::nullopt);
                continue;
            }
        }
        report.JobStarted(*job);
        StartedFile started = StartOneFile(*job, stopRequested, report);
        finishPrevious();
        previous = std::move(started);
    }
    finishPrevious();
    return part;
}

BatchConverter::StartedFile BatchConverter::StartOneFile(const FileJob &job,
                                                         const std::function<bool()> &stopRequested,
                                                         BatchReport &report)
{
    if (QString error = WaitForWriters(job, stopRequested, report); !error.isEmpty())
        return {job, {}, EndedConversion({error, {}}), std::nullopt};
    const FileStamp read = FileStamp::Of(job.progress.source);
    // Timed from here: the wait for another program's writing is no conversion.
    const auto started = std::chrono::steady_clock::now();
    std::shared_future<ConversionEnd> end = StartConversion(job);
    // With "Plugin Save" the conversion saves the source itself, before the
    // office is done with it: that save is ours, not another writer's, so the
    // source as it left it is the one that may go.
    if (job.options.state.pluginSave)
        return {job, FileStamp::Of(job.progress.source), std::move(end), started};
    return {job, read, std::move(end), started};
}

void BatchConverter::FinishOneFile(const StartedFile &file, BatchJobs &jobs,
                                   const std::function<bool()> &stopRequested, BatchReport &report)
{
    const ConversionEnd &end = file.end.get();
    jobs.SettleDestination(file.job, end.error.isEmpty() && !end.writtenFiles.isEmpty());
    QString error = end.error;
    if (error.isEmpty() && file.job.deleteSource)
        error = DeleteSource(file.job, file.read, end.writtenFiles, stopRequested);
    // A destination written as page files is named by the first of them, a file that exists.
    FileJob done = file.job;
    if (error.isEmpty() && !end.writtenFiles.isEmpty())
        done.progress.destination = end.writtenFiles.constFirst();
    report.JobDone(done, error.isEmpty() ? QString() : BatchJobs::CantConvert(done.progress.source, error),
                   file.started ? std::optional(end.ended - *file.started) : std::nullopt);
}

std::shared_future<ConversionEnd> BatchConverter::StartConversion(const FileJob &job)
{
    try {
        return m_backend.StartConversion(job.progress.source, job.progress.destination, job.formatNumber,
                                         job.options);
    } catch (const std::exception &exception) {
        const QString error = QString::fromUtf8(exception.what());
        return EndedConversion({error.isEmpty() ? Tr("unknown failure") : error, {}});
    }
}

// A source still being written would be converted half-written.
QString BatchConverter::WaitForWriters(const FileJob &job, const std::function<bool()> &stopRequested,
                                       BatchReport &report)
{
    const QString &source = job.progress.source;
    if (!FileInUse(source))
        return QString();
    report.JobWaiting(job, Tr("Waiting up to %1 seconds for another program to finish writing %2")
                               .arg(m_sourceWaitBound.count())
                               .arg(source));
    if (WaitForWritersToClose(source, QDeadlineTimer(m_sourceWaitBound), stopRequested))
        return QString();
    return Tr("%1 is still open for writing by another program").arg(source);
}

QString BatchConverter::DeleteSource(const FileJob &job, const FileStamp &read, const QStringList &written,
                                     const std::function<bool()> &stopRequested)
{
    const QString &source = job.progress.source;
    // Nothing is lost: the source goes only when every file this run wrote
    // is really there, and only as the conversion read it.
    if (written.isEmpty())
        return Tr("%1 was not written, so %2 was not deleted").arg(job.progress.destination, source);
    for (const QString &file : written) {
        if (FileSizeOf(file) <= 0)
            return Tr("%1 was not written, so %2 was not deleted").arg(file, source);
    }
    if (!WaitForWritersToClose(source, QDeadlineTimer(m_sourceWaitBound), stopRequested))
        return Tr("%1 is open for writing by another program, so it was not deleted").arg(source);
    if (FileStamp::Of(source) != read)
        return Tr("%1 changed during its conversion, so it was not deleted").arg(source);
    QFile file(source);
    if (!file.remove())
        return Tr("Can't delete %1, error reason is %2").arg(source, file.errorString());
    return QString();
}
