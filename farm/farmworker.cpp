#include "farm/farmworker.h"

#include "core/batch/batchjobs.h"
#include "support/translation/translation.h"

#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>

namespace {
// How long a read waits for a new job before looking for stale ones again.
constexpr std::chrono::milliseconds kJobReadBlock{1000};
} // namespace

FarmWorker::FarmWorker(FarmWorkerSettings settings, ConversionQueue &queue, ConversionLog &log,
                       FarmRequestMaker makeRequest, QObject *parent)
    : QObject(parent)
    , m_settings(std::move(settings))
    , m_queue(queue)
    , m_log(log)
    , m_makeRequest(std::move(makeRequest))
    , m_session(m_settings.address, m_settings.password, m_settings.secret, log)
{
    // Several signs of life within the bound, so that one late one costs nothing.
    m_keepAlive.setInterval(std::max(std::chrono::milliseconds(100), m_settings.claimBound / 4));
    connect(&m_keepAlive, &QTimer::timeout, this, &FarmWorker::KeepJob);
}

void FarmWorker::Start()
{
    ScheduleStep();
}

void FarmWorker::RequestStop()
{
    m_stopRequested = true;
}

void FarmWorker::ScheduleStep(std::chrono::milliseconds delay)
{
    QTimer::singleShot(delay, this, &FarmWorker::Step);
}

void FarmWorker::ConnectionLost(const QString &reason)
{
    ScheduleStep(m_session.Lost(reason));
}

void FarmWorker::AnnounceWaiting()
{
    m_log.AddTimedLine(Tr("Waiting for jobs from the queue %1").arg(m_settings.address.Text()));
}

// The end of an outage is told once, when the server answers again.
void FarmWorker::CommandSucceeded()
{
    if (m_session.Broken())
        AnnounceWaiting();
    m_session.CommandSucceeded();
}

// One pass: write the result in hand, or take the next job. Runs again
// until the worker is told to stop.
void FarmWorker::Step()
{
    if (m_job)
        return; // converting: the queue's answer goes on
    if (m_stopRequested && !m_outcome) {
        Q_EMIT Stopped();
        return;
    }
    const bool firstConnection = !m_session.IsConnected() && !m_session.Broken();
    if (const QString error = m_session.Connect(); !error.isEmpty()) {
        ConnectionLost(error);
        return;
    }
    if (firstConnection)
        AnnounceWaiting();
    if (m_outcome)
        WriteOutcome();
    else
        TakeJob();
}

void FarmWorker::WriteOutcome()
{
    const Result<bool> written = m_session.Streams().FinishJob(m_settings.consumer, m_outcome->result,
                                                               m_outcome->switches, m_outcome->deadLetter);
    if (!written.Ok()) {
        ConnectionLost(written.error);
        return;
    }
    CommandSucceeded();
    // Not written when another worker took the job over, or when the server
    // lost it: the source then stays, whoever converts it next.
    if (written.value && !m_outcome->sourceToDelete.isEmpty())
        QFile::remove(m_outcome->sourceToDelete);
    m_outcome.reset();
    ScheduleStep();
}

void FarmWorker::TakeJob()
{
    FarmStreams &streams = m_session.Streams();
    Result<std::optional<FarmStreams::TakenJob>> taken =
        streams.ClaimStaleJob(m_settings.consumer, m_settings.claimBound);
    if (taken.Ok() && !taken.value)
        taken = streams.ReadNewJob(m_settings.consumer, kJobReadBlock);
    if (!taken.Ok()) {
        ConnectionLost(taken.error);
        return;
    }
    CommandSucceeded();
    if (!taken.value) {
        ScheduleStep();
        return;
    }
    Convert(*taken.value);
}

void FarmWorker::Convert(const FarmStreams::TakenJob &taken)
{
    m_clock.start();
    const FarmJob &job = taken.job;
    const QString what = job.source.isEmpty() ? job.id : job.source;
    if (taken.deliveries > kMaxDeliveries) {
        Fail(job,
             BatchJobs::CantConvert(what, Tr("the converter ended while converting it, %1 times").arg(kMaxDeliveries)),
             true);
        return;
    }
    if (!taken.readError.isEmpty()) {
        Fail(job, BatchJobs::CantConvert(what, taken.readError));
        return;
    }
    if (const QString refusal = Refusal(job); !refusal.isEmpty()) {
        Fail(job, BatchJobs::CantConvert(job.source, refusal));
        return;
    }
    if (!QFileInfo(job.source).isReadable()) {
        Fail(job, BatchJobs::CantConvert(job.source, Tr("the file can't be read on %1").arg(m_settings.host)));
        return;
    }
    // The mark binds an output to the real source, so that a job of another
    // source never replaces it; the source's mode bounds the output's, so
    // that what one may not read never becomes readable through the farm.
    const QString realSource = QFileInfo(job.source).canonicalFilePath();
    struct stat sourceStatus{};
    if (::stat(QFile::encodeName(realSource).constData(), &sourceStatus) != 0 || !S_ISREG(sourceStatus.st_mode)) {
        Fail(job, BatchJobs::CantConvert(job.source, Tr("%1 is no file").arg(job.source)));
        return;
    }
    const OutputPlacement placement{m_settings.secret.Sign({"output", realSource.toUtf8()}),
                                    unsigned(sourceStatus.st_mode & 07777)};
    QString error;
    const std::optional<ConversionRequest> request = m_makeRequest(job, placement, error);
    if (!request) {
        Fail(job, BatchJobs::CantConvert(job.source, error));
        return;
    }
    m_job = job;
    m_destination = job.destination;
    m_keepAlive.start();
    QueuedBatch *batch = m_queue.Submit(*request);
    connect(batch, &QueuedBatch::FileDone, this,
            [this](const ConversionProgress &progress) { m_destination = progress.destination; });
    connect(batch, &QueuedBatch::Done, this, [this](int, const QStringList &errorLines) { OnBatchDone(errorLines); });
}

QString FarmWorker::Refusal(const FarmJob &job) const
{
    for (const QString &path : {job.source, job.destination}) {
        if (QString refusal = m_settings.roots.Refusal(path); !refusal.isEmpty())
            return refusal;
    }
    return QString();
}

void FarmWorker::Fail(const FarmJob &job, const QString &errorLine, bool deadLetter)
{
    m_log.AddErrorLine(errorLine);
    Finish(job, job.destination, errorLine, deadLetter);
}

void FarmWorker::OnBatchDone(const QStringList &errorLines)
{
    const FarmJob job = *m_job;
    m_job.reset();
    m_keepAlive.stop();
    Finish(job, m_destination, errorLines.join('\n'), false);
}

void FarmWorker::Finish(const FarmJob &job, const QString &destination, const QString &error, bool deadLetter)
{
    const double seconds = double(m_clock.elapsed()) / 1000.0;
    const bool deletes = m_settings.deleteSource && error.isEmpty() && !deadLetter;
    m_outcome = Outcome{FarmResult{job.id, job.key, job.source, destination, error, seconds, m_settings.host},
                        job.switches, deadLetter, deletes ? job.source : QString()};
    ScheduleStep();
}

void FarmWorker::KeepJob()
{
    // A failure here is no reason to stop converting: the result is written
    // once the server is back, unless another worker has taken the job by then.
    if (!m_job)
        return;
    QString error = m_session.Connect();
    if (error.isEmpty())
        error = m_session.Streams().KeepJob(m_settings.consumer, m_job->id).error;
    if (!error.isEmpty())
        m_session.Lost(error);
}
