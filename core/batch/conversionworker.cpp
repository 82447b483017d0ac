/*
 * Runs one thread's share of a batch: Run lends the worker's backend to a BatchConverter, whose
 * report callbacks become signals carrying the batch id. The callbacks read m_running, so they may
 * be called only while Run is active. Failure signals go out before Finished, so a receiver knows
 * of them before it counts the worker out.
 */
#include "core/batch/conversionworker.h"

#include "core/metrics/conversionmetrics.h"
#include "support/translation/translation.h"

#include <QScopeGuard>
#include <exception>

ConversionWorker::ConversionWorker(ConversionBackendFactory factory, ConversionMetrics *metrics, QObject *parent)
    : QObject(parent)
    , m_factory(std::move(factory))
    , m_metrics(metrics)
{
}

ConversionWorker::~ConversionWorker() = default;

void ConversionWorker::Run(const std::shared_ptr<RunningBatch> &batch)
{
    m_running = batch;
    // Lets go of the batch on every way out of Run, exceptions included.
    const auto leave = qScopeGuard([this] { m_running.reset(); });
    // Built on the first Run, so on the thread that converts; later batches reuse it.
    if (!m_backend)
        m_backend = m_factory();
    BatchConverter converter(*m_backend, batch->sourceWaitBound);
    BatchPart part;
    try {
        part = converter.Run(batch->jobs, batch->gate, *this);
    } catch (const std::exception &exception) {
        Q_EMIT BatchFailed(batch->id, Tr("Error, reason is %1").arg(QString::fromUtf8(exception.what())));
    }
    if (!part.sessionError.isEmpty())
        Q_EMIT SessionFailed(batch->id, part.sessionError);
    // Also reached after a caught exception, so the backend is told of the batch's end before
    // Finished goes out.
    m_backend->EndBatch();
    Q_EMIT Finished(batch->id, part.sessionStarted);
}

void ConversionWorker::JobStarted(const FileJob &job)
{
    Q_EMIT FileStarted(m_running->id, job.progress);
}

void ConversionWorker::JobWaiting(const FileJob &, const QString &message)
{
    Q_EMIT FileWaiting(m_running->id, message);
}

void ConversionWorker::MoreStepsWaiting()
{
    Q_EMIT StepsWaiting(m_running->id);
}

void ConversionWorker::JobDone(const FileJob &job, const QString &errorLine,
                               std::optional<std::chrono::duration<double>> converting)
{
    // A request that yields no file (a folder without matches) is no file's end.
    if (m_metrics && !job.progress.source.isEmpty())
        m_metrics->FileDone(job.formatNumber, errorLine.isEmpty(), converting);
    Q_EMIT FileDone(m_running->id, job.sequence, job.progress, errorLine);
}
