#include "batchconverter.h"

#include "conversionbackend.h"
#include "filelib.h"
#include "outputfiles.h"
#include "translation.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QThread>
#include <exception>

namespace {
constexpr int kDeleteWaitMilliseconds = 300000;
constexpr int kDeletePollMilliseconds = 50;
} // namespace

BatchConverter::BatchConverter(ConversionBackend &backend)
    : m_backend(backend)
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
    while (!stopRequested()) {
        const std::optional<FileJob> job = jobs.Next();
        if (!job)
            return;
        if (!job->errorLine.isEmpty()) {
            report.JobDone(*job, job->errorLine);
            continue;
        }
        report.JobStarted(*job);
        const QString error = ConvertOneFile(*job);
        report.JobDone(*job, error.isEmpty() ? QString() : BatchJobs::CantConvert(job->progress.source, error));
    }
}

QString BatchConverter::ConvertOneFile(const FileJob &job)
{
    QString error;
    try {
        error = m_backend.ConvertDocument(job.progress.source, job.progress.destination, job.formatNumber,
                                          job.options);
    } catch (const std::exception &exception) {
        error = QString::fromUtf8(exception.what());
        if (error.isEmpty())
            error = Tr("unknown failure");
    }
    if (error.isEmpty() && job.deleteSource)
        error = DeleteSource(job);
    return error;
}

QString BatchConverter::DeleteSource(const FileJob &job)
{
    const QString &source = job.progress.source;
    // Nothing is lost: the source goes only when its output is really there.
    const QString firstOutput = FirstOutputFileOf(job.progress.destination, job.options);
    if (FileSizeOf(firstOutput) <= 0)
        return Tr("%1 was not written, so %2 was not deleted").arg(firstOutput, source);
    // Runs on a worker thread: waiting here holds up no window.
    QDeadlineTimer deadline(kDeleteWaitMilliseconds);
    while (FileInUse(source) && !deadline.hasExpired())
        QThread::msleep(kDeletePollMilliseconds);
    QFile file(source);
    if (!file.remove())
        return Tr("Can't delete %1, error reason is %2").arg(source, file.errorString());
    return QString();
}
