/*
 * Takes the steps of a batch one at a time and turns each into one reported result. A file passes
 * through the wait for writers, the conversion and, when asked, the deletion of its source; the
 * first of these to return a text ends its path. An empty text means success throughout, so
 * exceptions from the backend are turned into texts that are never empty.
 */
#include "core/batchconverter.h"

#include "core/conversionbackend.h"
#include "support/filelib.h"
#include "support/filestability.h"
#include "support/translation.h"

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

void BatchConverter::Run(BatchJobs &jobs, const std::function<bool()> &stopRequested, BatchReport &report)
{
    // The stop is asked before Next, so a step is not taken out of jobs once a stop is seen.
    while (!stopRequested()) {
        const std::optional<FileJob> job = jobs.Next();
        if (!job)
            return;
        // A step that already carries an error is reported done without a JobStarted, and the loop
        // goes on to the next.
        if (!job->errorLine.isEmpty()) {
            report.JobDone(*job, job->errorLine);
            continue;
        }
        report.JobStarted(*job);
        const QString error = ConvertOneFile(*job, stopRequested, report);
        report.JobDone(*job, error.isEmpty() ? QString() : BatchJobs::CantConvert(job->progress.source, error));
    }
}

QString BatchConverter::ConvertOneFile(const FileJob &job, const std::function<bool()> &stopRequested,
                                       BatchReport &report)
{
    if (QString error = WaitForWriters(job, stopRequested, report); !error.isEmpty())
        return error;
    // Taken after the wait for writers and before the backend reads, so a change made during the
    // conversion shows in DeleteSource as a different stamp.
    const FileStamp read = FileStamp::Of(job.progress.source);
    QString error = ConvertDocument(job);
    // An error from here makes the file count as failed, although its conversion succeeded.
    if (error.isEmpty() && job.deleteSource)
        error = DeleteSource(job, read, stopRequested);
    return error;
}

QString BatchConverter::ConvertDocument(const FileJob &job)
{
    try {
        return m_backend.ConvertDocument(job.progress.source, job.progress.destination, job.formatNumber,
                                         job.options);
    } catch (const std::exception &exception) {
        const QString error = QString::fromUtf8(exception.what());
        // An exception without a text would otherwise read as success and let the source be
        // deleted.
        return error.isEmpty() ? Tr("unknown failure") : error;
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

QString BatchConverter::DeleteSource(const FileJob &job, const FileStamp &read,
                                     const std::function<bool()> &stopRequested)
{
    const QString &source = job.progress.source;
    // Nothing is lost: the source goes only when every file this run wrote
    // is really there, and only as the conversion read it.
    const QStringList written = m_backend.WrittenFiles();
    if (written.isEmpty())
        return Tr("%1 was not written, so %2 was not deleted").arg(job.progress.destination, source);
    for (const QString &file : written) {
        // An output of 0 bytes counts as not written, and one such file among several is enough to
        // keep the source.
        if (FileSizeOf(file) <= 0)
            return Tr("%1 was not written, so %2 was not deleted").arg(file, source);
    }
    // Another program may have opened the source since the first wait. The stamp is compared only
    // after this wait, so that what such a program wrote before closing is noticed too.
    if (!WaitForWritersToClose(source, QDeadlineTimer(m_sourceWaitBound), stopRequested))
        return Tr("%1 is open for writing by another program, so it was not deleted").arg(source);
    if (FileStamp::Of(source) != read)
        return Tr("%1 changed during its conversion, so it was not deleted").arg(source);
    QFile file(source);
    if (!file.remove())
        return Tr("Can't delete %1, error reason is %2").arg(source, file.errorString());
    return QString();
}
