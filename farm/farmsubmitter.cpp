/*
 * Runs a submission and then the collection of its results as short steps on the event loop, each
 * scheduling the next, so that a stop request gets its turn between them. SubmitStep() adds the
 * first job of m_toSubmit and JobAdded() moves it to m_waiting; CollectStep() empties m_waiting
 * through Record() and CheckForLostJobs(). A failed step is taken again through Retry(). Connect()
 * has to come before Submit(), since it fixes where reading results begins, and CollectResults()
 * after Submitted, since an empty m_waiting means Done.
 */
#include "farm/farmsubmitter.h"

#include "core/batch/batchjobs.h"
#include "support/translation/translation.h"

#include <QTimer>
#include <QUuid>

namespace {
// How long one read waits for results before the stop request is looked at.
constexpr std::chrono::milliseconds kResultReadBlock{1000};
} // namespace

FarmSubmitter::FarmSubmitter(FarmAddress address, QString password, FarmSecret secret,
                             std::chrono::milliseconds claimBound, ConversionLog &log, QObject *parent)
    : QObject(parent)
    , m_session(std::move(address), std::move(password), std::move(secret), log)
    , m_log(log)
    , m_claimBound(claimBound)
{
    m_sinceLostCheck.start();
    m_retry.setSingleShot(true);
    connect(&m_retry, &QTimer::timeout, this, [this] { (this->*m_retryStep)(); });
}

QString FarmSubmitter::Connect()
{
    QString error = m_session.Connect();
    if (error.isEmpty()) {
        // Results are read from here on: older ones belong to other runs.
        const Result<QString> last = m_session.Streams().LastResultId();
        m_resultsAfter = last.value;
        error = last.error;
    }
    if (error.isEmpty())
        return error;
    return Tr("Error, Can't reach the queue %1! Error Reason is %2").arg(m_session.Address().Text(), error);
}

void FarmSubmitter::Retry(const QString &reason, void (FarmSubmitter::*step)())
{
    m_retryStep = step;
    m_retry.start(m_session.Lost(reason));
}

void FarmSubmitter::RequestStop()
{
    m_stopRequested = true;
    // Cuts the pause short, so that the waiting step runs now and sees the flag; without a pause,
    // the step already scheduled sees it.
    if (m_retry.isActive())
        m_retry.start(0);
}

void FarmSubmitter::Submit(QList<FarmJob> jobs)
{
    const QString run = QUuid::createUuid().toString(QUuid::WithoutBraces);
    // The run's UUID keeps keys of different runs apart: three jobs get the UUID followed by /1,
    // /2 and /3.
    for (int index = 0; index < jobs.size(); ++index)
        jobs[index].key = run + '/' + QString::number(index + 1);
    m_toSubmit = std::move(jobs);
    QTimer::singleShot(0, this, &FarmSubmitter::SubmitStep);
}

void FarmSubmitter::SubmitStep()
{
    if (m_stopRequested) {
        m_log.AddErrorLine(Tr("Error, the submission to the queue %1 was stopped: %2 files were not queued")
                               .arg(m_session.Address().Text())
                               .arg(m_toSubmit.size()));
        Q_EMIT Done();
        return;
    }
    if (m_toSubmit.isEmpty()) {
        Q_EMIT Submitted();
        return;
    }
    const FarmJob &job = m_toSubmit.constFirst();
    QString error = m_session.Connect();
    // The server may have stored the job although the answer to AddJob() never came, so its key is
    // looked up before it is added again. If the lookup fails, m_unconfirmed stays set and the
    // next attempt looks again.
    if (error.isEmpty() && m_unconfirmed) {
        const Result<QString> there = m_session.Streams().RecentJobId(job.key);
        if (!there.value.isEmpty())
            return JobAdded(there.value);
        error = there.error;
    }
    if (error.isEmpty()) {
        const Result<QString> added = m_session.Streams().AddJob(job);
        if (added.Ok())
            return JobAdded(added.value);
        error = added.error;
        m_unconfirmed = true;
    }
    Retry(error, &FarmSubmitter::SubmitStep);
}

void FarmSubmitter::JobAdded(const QString &jobId)
{
    m_session.CommandSucceeded();
    const FarmJob job = m_toSubmit.takeFirst();
    // The timer is left invalid, which stands for a job not found missing.
    m_waiting.insert(job.key, Waiting{job.source, jobId, QElapsedTimer()});
    ++m_submitted;
    m_unconfirmed = false;
    QTimer::singleShot(0, this, &FarmSubmitter::SubmitStep);
}

void FarmSubmitter::CollectResults()
{
    QTimer::singleShot(0, this, &FarmSubmitter::CollectStep);
}

void FarmSubmitter::CollectStep()
{
    if (m_waiting.isEmpty()) {
        Q_EMIT Done();
        return;
    }
    if (m_stopRequested) {
        m_log.AddErrorLine(Tr("Error, stopped waiting for the queue %1: %2 files have no result yet")
                               .arg(m_session.Address().Text())
                               .arg(m_waiting.size()));
        Q_EMIT Done();
        return;
    }
    QString error = m_session.Connect();
    if (error.isEmpty()) {
        const Result<QList<FarmResult>> results = m_session.Streams().ReadResults(m_resultsAfter, kResultReadBlock);
        for (const FarmResult &result : results.value)
            Record(result);
        error = results.error;
    }
    // Done after the read, so that a job whose result just came is no longer looked for. With a
    // claim bound of 60 s the checks are at least 30 s apart: a job first missed at one check is
    // reported at the earliest two checks later.
    if (error.isEmpty() && m_sinceLostCheck.elapsed() >= m_claimBound.count() / 2) {
        error = CheckForLostJobs();
        m_sinceLostCheck.restart();
    }
    if (!error.isEmpty()) {
        Retry(error, &FarmSubmitter::CollectStep);
        return;
    }
    m_session.CommandSucceeded();
    QTimer::singleShot(0, this, &FarmSubmitter::CollectStep);
}

// Only an absence without a break counts: a job found again has its timer invalidated and starts
// afresh when next missed. A failed query ends the pass, but the timers set so far keep running.
QString FarmSubmitter::CheckForLostJobs()
{
    for (auto waiting = m_waiting.begin(); waiting != m_waiting.end();) {
        const Result<bool> held = m_session.Streams().HoldsJob(waiting->jobId);
        if (!held.Ok())
            return held.error;
        if (held.value) {
            waiting->missing.invalidate();
        } else if (!waiting->missing.isValid()) {
            waiting->missing.start();
        } else if (waiting->missing.elapsed() >= m_claimBound.count()) {
            m_log.AddErrorLine(BatchJobs::CantConvert(
                waiting->source,
                Tr("the queue %1 lost its job, and no result came back").arg(m_session.Address().Text())));
            waiting = m_waiting.erase(waiting);
            continue;
        }
        ++waiting;
    }
    return QString();
}

// A result is taken once, whatever the stream holds, and only for the job
// this run added under its key.
void FarmSubmitter::Record(const FarmResult &result)
{
    // Both key and job id have to match. Taking the job out of m_waiting before logging makes a
    // second result for it find nothing.
    const auto waiting = m_waiting.constFind(result.key);
    if (waiting == m_waiting.cend() || waiting->jobId != result.jobId)
        return;
    m_waiting.erase(waiting);
    if (result.error.isEmpty()) {
        m_log.AddSuccessLine(result.source, result.destination);
        return;
    }
    // The worker joins the error lines of a conversion with line breaks, so they are split into
    // separate log lines again.
    for (const QString &line : result.error.split('\n'))
        m_log.AddErrorLine(line);
}
