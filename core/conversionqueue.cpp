/*
 * Runs submitted batches one after another and spreads the files of each over worker threads.
 * Submit queues a batch, StartNextBatch hands it to every worker, and their signals come back as
 * queued calls on the queue's thread, so the state of the running batch needs no lock. Results are
 * put back into source order before they reach the log. The last worker to finish closes the batch
 * and starts the next one.
 */
#include "core/conversionqueue.h"

#include "support/translation.h"

#include <QThread>
#include <utility>

ConversionQueue::ConversionQueue(ConversionLog &log, ConversionBackendFactory factory, int workerCount,
                                 QObject *parent)
    : QObject(parent)
    , m_log(log)
{
    // A count of 0 or less still gives one worker; without any, a batch would never finish.
    for (int index = 0; index < qMax(1, workerCount); ++index) {
        auto thread = std::make_unique<QThread>();
        thread->setObjectName(QStringLiteral("conversion worker %1").arg(index + 1));
        auto worker = std::make_unique<ConversionWorker>(factory);
        worker->moveToThread(thread.get());
        // The worker already belongs to its own thread here, so what it emits there arrives as a
        // queued call on the queue's thread.
        connect(worker.get(), &ConversionWorker::FileStarted, this, &ConversionQueue::OnFileStarted);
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
    // Waiting batches are only dropped from the list; as children of the queue they are deleted
    // with it.
    m_waiting.clear();
    if (m_running)
        m_running->RequestStop();
    for (const std::unique_ptr<QThread> &thread : m_threads) {
        // quit takes effect only when the worker's current Run returns, so wait can last as long
        // as the file in flight.
        thread->quit();
        thread->wait();
    }
    // The threads have ended: each worker, and its office, ends here.
    m_workers.clear();
}

QueuedBatch *ConversionQueue::Submit(const ConversionBatch &batch)
{
    auto *queued = new QueuedBatch(std::make_shared<RunningBatch>(++m_lastId, batch, m_sourceWaitBound), this);
    m_waiting << queued;
    // Queued rather than called directly, so that the caller can connect to the returned batch
    // before Started is emitted.
    QMetaObject::invokeMethod(this, &ConversionQueue::StartNextBatch, Qt::QueuedConnection);
    return queued;
}

void ConversionQueue::StartNextBatch()
{
    // Each Submit posts a call and each batch end makes one, so calls that find a batch running or
    // nothing waiting are normal.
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
    Q_EMIT BusyChanged(true);
    Q_EMIT m_running->Started();
    for (const std::unique_ptr<ConversionWorker> &worker : m_workers) {
        // Runs on the worker's thread. The lambda holds its own share of the running batch, which
        // therefore outlives the QueuedBatch if a worker still needs it.
        QMetaObject::invokeMethod(worker.get(),
                                  [worker = worker.get(), batch = m_running->m_run] { worker->Run(batch); });
    }
}

void ConversionQueue::OnFileStarted(RunId batch, const ConversionProgress &progress)
{
    if (!IsRunning(batch))
        return;
    Q_EMIT m_running->FileStarted(progress);
    Q_EMIT FileStarted(progress);
}

void ConversionQueue::OnFileWaiting(RunId batch, const QString &message)
{
    if (!IsRunning(batch))
        return;
    m_log.AddTimedLine(message);
    WriteLine(ConversionLog::LineKind::Info);
}

void ConversionQueue::OnFileDone(RunId batch, int sequence, const ConversionProgress &progress,
                                 const QString &errorLine)
{
    if (!IsRunning(batch))
        return;
    m_heldBack.insert(sequence, Outcome{progress, errorLine});
    // Writes as far as the sequence has no gap: if 2 ends before 1 it is held, and when 1 arrives
    // both are written and 3 is next.
    while (!m_heldBack.isEmpty() && m_heldBack.firstKey() == m_nextSequence) {
        WriteOutcome(m_heldBack.take(m_nextSequence));
        ++m_nextSequence;
    }
}

// An office that cannot start matters only when no worker has one: then
// its reason is the batch's one line.
void ConversionQueue::OnSessionFailed(RunId batch, const QString &errorLine)
{
    // The first reason is kept; those of further workers are dropped.
    if (IsRunning(batch) && m_sessionError.isEmpty())
        m_sessionError = errorLine;
}

void ConversionQueue::OnBatchFailed(RunId batch, const QString &errorLine)
{
    // Written at once, outside the source order, since it belongs to no sequence number.
    if (IsRunning(batch))
        WriteErrorLine(errorLine);
}

void ConversionQueue::OnWorkerFinished(RunId batch, bool sessionStarted)
{
    if (!IsRunning(batch))
        return;
    m_sessionStarted = m_sessionStarted || sessionStarted;
    // With 3 workers the first two to finish return here, and the third closes the batch.
    if (--m_busyWorkers > 0)
        return;
    if (!m_sessionStarted && !m_sessionError.isEmpty())
        WriteErrorLine(m_sessionError);
    // Nothing held back can be left, since workers take steps in order; but
    // no result is ever dropped.
    for (const Outcome &outcome : std::as_const(m_heldBack))
        WriteOutcome(outcome);
    m_heldBack.clear();
    if (m_running->m_run->gate.IsStopped())
        WriteStepsLeft();
    m_log.SaveLogFiles();
    // Cleared before Finish, which schedules the batch's deletion, and so that StartNextBatch
    // below finds no batch running.
    QueuedBatch *const done = std::exchange(m_running, nullptr);
    done->Finish(m_errorLines);
    // Asked after Finish, so a batch submitted from a slot of Done keeps the queue busy without a
    // false in between.
    if (m_waiting.isEmpty())
        Q_EMIT BusyChanged(false);
    StartNextBatch();
}

void ConversionQueue::WriteOutcome(const Outcome &outcome)
{
    if (outcome.errorLine.isEmpty()) {
        m_log.AddSuccessLine(outcome.progress.source, outcome.progress.destination);
        WriteLine(ConversionLog::LineKind::Info);
    } else {
        WriteErrorLine(outcome.errorLine);
    }
    // A request that yields no file writes its error line only.
    if (!outcome.progress.source.isEmpty())
        Q_EMIT m_running->FileDone(outcome.progress, outcome.errorLine);
}

void ConversionQueue::WriteErrorLine(const QString &errorLine)
{
    // Kept apart from the log, for the list of errors that Done hands out.
    m_errorLines << errorLine;
    m_log.AddErrorLine(errorLine);
    WriteLine(ConversionLog::LineKind::Error);
}

void ConversionQueue::WriteLine(ConversionLog::LineKind kind)
{
    // Sends the newest line of the log, so the line must have been added just before this call.
    Q_EMIT m_running->LineWritten(m_log.Lines().constLast(), kind);
}

// A stopped batch says what it left undone, so it never passes for complete.
void ConversionQueue::WriteStepsLeft()
{
    // When a folder is among the steps left, both counts are given in one line. A stop that came
    // after the last step was taken leaves both at 0 and writes nothing.
    const StepsLeft left = m_running->m_run->jobs.Left();
    if (left.folders > 0)
        WriteErrorLine(Tr("Error, the conversion was stopped: %1 files and the files of %2 folders were not "
                          "converted")
                           .arg(left.files)
                           .arg(left.folders));
    else if (left.files > 0)
        WriteErrorLine(Tr("Error, the conversion was stopped: %1 files were not converted").arg(left.files));
}
