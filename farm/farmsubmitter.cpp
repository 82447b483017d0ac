#include "farm/farmsubmitter.h"

#include "support/translation.h"

#include <QThread>
#include <QTimer>
#include <QUuid>

namespace {
// How long one read waits for results before the stop request is looked at.
constexpr std::chrono::milliseconds kResultReadBlock{1000};
} // namespace

FarmSubmitter::FarmSubmitter(FarmAddress address, QString password, ConversionLog &log, QObject *parent)
    : QObject(parent)
    , m_session(std::move(address), std::move(password), log)
    , m_log(log)
{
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

void FarmSubmitter::Lost(const QString &reason)
{
    QThread::msleep(ulong(m_session.Lost(reason).count()));
}

void FarmSubmitter::Submit(QList<FarmJob> jobs)
{
    const QString run = QUuid::createUuid().toString(QUuid::WithoutBraces);
    for (FarmJob &job : jobs) {
        job.key = run + '/' + QString::number(++m_submitted);
        bool unconfirmed = false;
        for (;;) {
            QString error = m_session.Connect();
            if (error.isEmpty() && unconfirmed) {
                const Result<bool> there = m_session.Streams().HasRecentJob(job.key);
                if (there.Ok() && there.value)
                    break;
                error = there.error;
            }
            if (error.isEmpty()) {
                error = m_session.Streams().AddJob(job).error;
                if (error.isEmpty())
                    break;
                unconfirmed = true;
            }
            Lost(error);
        }
        m_waiting.insert(job.key, job.source);
    }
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
    if (!error.isEmpty())
        Lost(error);
    QTimer::singleShot(0, this, &FarmSubmitter::CollectStep);
}

// A result is taken once, whatever the stream holds.
void FarmSubmitter::Record(const FarmResult &result)
{
    if (!m_waiting.remove(result.key))
        return;
    if (result.error.isEmpty()) {
        m_log.AddSuccessLine(result.source, result.destination);
        return;
    }
    for (const QString &line : result.error.split('\n'))
        m_log.AddErrorLine(line);
}
