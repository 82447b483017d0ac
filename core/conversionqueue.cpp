#include "core/conversionqueue.h"

#include "support/translation.h"

#include <QThread>

ConversionQueue::ConversionQueue(ConversionLog &log, ConversionBackendFactory factory, int workerCount,
                                 QObject *parent)
    : QObject(parent)
    , m_log(log)
{
    for (int index = 0; index < qMax(1, workerCount); ++index) {
        auto thread = std::make_unique<QThread>();
        thread->setObjectName(QStringLiteral("conversion worker %1").arg(index + 1));
        auto worker = std::make_unique<ConversionWorker>(factory);
        worker->moveToThread(thread.get());
        connect(worker.get(), &ConversionWorker::FileStarted, this, &ConversionQueue::FileStarted);
        connect(worker.get(), &ConversionWorker::FileWaiting, this, &ConversionQueue::OnFileWaiting);
        connect(worker.get(), &ConversionWorker::FileDone, this, &ConversionQueue::OnFileDone);
        connect(worker.get(), &ConversionWorker::SessionFailed, this, &ConversionQueue::OnSessionFailed);
        connect(worker.get(), &ConversionWorker::BatchFailed, this, &ConversionQueue::OnBatchFailed);
        connect(worker.get(), &ConversionWorker::Finished, this, &ConversionQueue::OnWorkerFinished);
        thread->start();
        m_threads.push_back(std::move(thread));
        m_workers.push_back(std::move(worker));
    }
}

ConversionQueue::~ConversionQueue()
{
    m_waiting.clear();
    if (m_running)
        m_running->stopRequested = true;
    for (const std::unique_ptr<QThread> &thread : m_threads) {
        thread->quit();
        thread->wait();
    }
    // The threads have ended: each worker, and its office, ends here.
    m_workers.clear();
}

ConversionQueue::BatchId ConversionQueue::SubmitBatch(const ConversionBatch &batch)
{
    const BatchId id = ++m_lastId;
    m_waiting << std::make_shared<RunningBatch>(id, batch, m_sourceWaitBound);
    // Started from the event loop, so that no signal of the batch arrives
    // before the caller has its id.
    QMetaObject::invokeMethod(this, &ConversionQueue::StartNextBatch, Qt::QueuedConnection);
    return id;
}

void ConversionQueue::RequestStop()
{
    if (m_running)
        m_running->stopRequested = true;
}

void ConversionQueue::StartNextBatch()
{
    if (m_running || m_waiting.isEmpty())
        return;
    m_running = m_waiting.takeFirst();
    m_busyWorkers = int(m_workers.size());
    m_sessionStarted = false;
    m_sessionError.clear();
    m_nextSequence = 1;
    m_heldBack.clear();
    m_errorLines.clear();
    m_log.ClearErrorLines();
    Q_EMIT BatchStarted(m_running->id);
    for (const std::unique_ptr<ConversionWorker> &worker : m_workers) {
        QMetaObject::invokeMethod(worker.get(), [worker = worker.get(), batch = m_running] { worker->Run(batch); });
    }
}

void ConversionQueue::OnFileWaiting(BatchId batch, const QString &message)
{
    if (!IsRunning(batch))
        return;
    m_log.AddTimedLine(message);
    Q_EMIT LineWritten(batch, m_log.Lines().constLast(), ConversionLog::LineKind::Info);
}

void ConversionQueue::OnFileDone(BatchId batch, int sequence, const ConversionProgress &progress,
                                 const QString &errorLine)
{
    if (!IsRunning(batch))
        return;
    m_heldBack.insert(sequence, Outcome{progress, errorLine});
    while (!m_heldBack.isEmpty() && m_heldBack.firstKey() == m_nextSequence) {
        WriteOutcome(m_heldBack.take(m_nextSequence));
        ++m_nextSequence;
    }
}

// An office that cannot start matters only when no worker has one: then
// its reason is the batch's one line.
void ConversionQueue::OnSessionFailed(BatchId batch, const QString &errorLine)
{
    if (IsRunning(batch) && m_sessionError.isEmpty())
        m_sessionError = errorLine;
}

void ConversionQueue::OnBatchFailed(BatchId batch, const QString &errorLine)
{
    if (IsRunning(batch))
        WriteErrorLine(errorLine);
}

void ConversionQueue::OnWorkerFinished(BatchId batch, bool sessionStarted)
{
    if (!IsRunning(batch))
        return;
    m_sessionStarted = m_sessionStarted || sessionStarted;
    if (--m_busyWorkers > 0)
        return;
    if (!m_sessionStarted && !m_sessionError.isEmpty())
        WriteErrorLine(m_sessionError);
    // Nothing held back can be left, since workers take steps in order; but
    // no result is ever dropped.
    for (const Outcome &outcome : std::as_const(m_heldBack))
        WriteOutcome(outcome);
    m_heldBack.clear();
    if (m_running->stopRequested)
        WriteStepsLeft();
    m_log.SaveLogFiles();
    const std::shared_ptr<RunningBatch> done = std::move(m_running);
    Q_EMIT BatchDone(done->id, int(m_errorLines.size()), m_errorLines);
    StartNextBatch();
}

void ConversionQueue::WriteOutcome(const Outcome &outcome)
{
    if (outcome.errorLine.isEmpty()) {
        m_log.AddSuccessLine(outcome.progress.source, outcome.progress.destination);
        Q_EMIT LineWritten(m_running->id, m_log.Lines().constLast(), ConversionLog::LineKind::Info);
    } else {
        WriteErrorLine(outcome.errorLine);
    }
    // A request that yields no file writes its error line only.
    if (!outcome.progress.source.isEmpty())
        Q_EMIT FileDone(m_running->id, outcome.progress, outcome.errorLine);
}

void ConversionQueue::WriteErrorLine(const QString &errorLine)
{
    m_errorLines << errorLine;
    m_log.AddErrorLine(errorLine);
    Q_EMIT LineWritten(m_running->id, m_log.Lines().constLast(), ConversionLog::LineKind::Error);
}

// A stopped batch says what it left undone, so it never passes for complete.
void ConversionQueue::WriteStepsLeft()
{
    const StepsLeft left = m_running->jobs.Left();
    if (left.folders > 0)
        WriteErrorLine(Tr("Error, the conversion was stopped: %1 files and the files of %2 folders were not "
                          "converted")
                           .arg(left.files)
                           .arg(left.folders));
    else if (left.files > 0)
        WriteErrorLine(Tr("Error, the conversion was stopped: %1 files were not converted").arg(left.files));
}
