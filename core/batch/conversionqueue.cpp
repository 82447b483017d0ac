/*
 * Runs the submitted batches one at a time on a fixed set of worker threads. StartNextBatch resets
 * the state of the batch and recruits one worker, and each StepsWaiting report can bring in one
 * more. Reports carry the batch's id, and those of a batch no longer running are ignored.
 * OnFileDone puts results back into source order, and when the last busy worker has finished,
 * EndBatch saves the log and starts the next batch. The members have no lock, so everything here
 * must run on the queue's own thread.
 */
#include "core/batch/conversionqueue.h"

#include "core/metrics/conversionmetrics.h"
#include "support/translation/translation.h"

#include <QCoreApplication>
#include <QThread>
#include <optional>
#include <utility>

ConversionQueue::ConversionQueue(ConversionLog &log, ConversionBackendFactory factory, int workerCount,
                                 ConversionMetrics *metrics, QObject *parent)
    : QObject(parent)
    , m_log(log)
    , m_metrics(metrics)
{
    for (std::size_t index = 0; index < std::size_t(qMax(1, workerCount)); ++index) {
        auto thread = std::make_unique<QThread>();
        thread->setObjectName(QStringLiteral("conversion worker %1").arg(index + 1));
        auto worker = std::make_unique<ConversionWorker>(factory, metrics);
        // A worker living on its own thread has its signals delivered to the queue as posted
        // events, so the handlers below run on the queue's thread. Only an object without a parent
        // can be moved.
        worker->moveToThread(thread.get());
        connect(worker.get(), &ConversionWorker::FileStarted, this, &ConversionQueue::OnFileStarted);
        connect(worker.get(), &ConversionWorker::FileWaiting, this, &ConversionQueue::OnFileWaiting);
        connect(worker.get(), &ConversionWorker::FileDone, this, &ConversionQueue::OnFileDone);
        connect(worker.get(), &ConversionWorker::StepsWaiting, this, [this](RunId batch) {
            if (IsRunning(batch))
                Recruit();
        });
        connect(worker.get(), &ConversionWorker::SessionFailed, this,
                [this, index](RunId batch, const QString &errorLine) { OnSessionFailed(index, batch, errorLine); });
        connect(worker.get(), &ConversionWorker::BatchFailed, this,
                [this, index](RunId batch, const QString &errorLine) { OnBatchFailed(index, batch, errorLine); });
        connect(worker.get(), &ConversionWorker::Finished, this,
                [this, index](RunId batch, bool sessionStarted) { OnWorkerFinished(index, batch, sessionStarted); });
        thread->start();
        m_threads.push_back(std::move(thread));
        m_workers.push_back(std::move(worker));
    }
    m_states.resize(m_workers.size());
}

void ConversionQueue::RequestStopAll()
{
    // Waiting batches stay in the list. Each still gets its turn, recruits nobody once stopped,
    // and goes straight to EndBatch, which logs what was left undone.
    for (QueuedBatch *batch : std::as_const(m_waiting))
        batch->RequestStop();
    if (m_running)
        m_running->RequestStop();
}

ConversionQueue::~ConversionQueue()
{
    // Emptied first, because the reports delivered below can reach EndBatch, which would otherwise
    // start the next batch during destruction.
    m_waiting.clear();
    if (m_running)
        m_running->RequestStop();
    for (const std::unique_ptr<QThread> &thread : m_threads) {
        // Takes effect once the worker is back in its event loop, so the wait lasts until its
        // current run ends. The stop has to be requested before this.
        thread->quit();
        thread->wait();
    }
    // What the workers reported while they finished their files in flight
    // is written now: no finished file goes without its log line.
    QCoreApplication::sendPostedEvents(this, QEvent::MetaCall);
    // The threads have ended: each worker, and its office, ends here.
    m_workers.clear();
}

QueuedBatch *ConversionQueue::Submit(const ConversionBatch &batch)
{
    auto *queued = new QueuedBatch(std::make_shared<RunningBatch>(++m_lastId, batch, m_sourceWaitBound), this);
    m_waiting << queued;
    ReportQueueDepth();
    QMetaObject::invokeMethod(this, &ConversionQueue::StartNextBatch, Qt::QueuedConnection);
    return queued;
}

bool ConversionQueue::Append(QueuedBatch *batch, const ConversionRequest &request)
{
    const QueuedBatch *last = m_waiting.isEmpty() ? m_running : m_waiting.constLast();
    // The pointers are compared first, so a batch that has left the queue is refused without being
    // dereferenced.
    if (batch != last || batch->IsDone() || batch->m_run->gate.IsStopped())
        return false;
    batch->m_run->jobs.Append(request);
    ReportQueueDepth();
    // Idle workers do not look for new steps themselves. A waiting batch needs no call, as it
    // recruits when it starts.
    if (batch == m_running)
        Recruit();
    return true;
}

void ConversionQueue::StartNextBatch()
{
    // Every Submit posts a call and EndBatch makes one directly, so a call may well find a batch
    // running or nothing waiting.
    if (m_running || m_waiting.isEmpty())
        return;
    m_running = m_waiting.takeFirst();
    m_busyWorkers = 0;
    for (WorkerState &state : m_states)
        state.failed = false;
    m_sessionStarted = false;
    m_sessionError.clear();
    // Each batch has its own jobs, whose numbering starts at 1 again.
    m_nextSequence = 1;
    m_heldBack.clear();
    m_errorLines.clear();
    Q_EMIT BusyChanged(true);
    Q_EMIT m_running->Started();
    Recruit();
    // An empty or already stopped batch recruits nobody. No worker would then report its end, and
    // the queue would stand still unless the batch ended here.
    if (m_busyWorkers == 0)
        EndBatch();
}

void ConversionQueue::Recruit()
{
    if (m_running->m_run->gate.IsStopped() || !m_running->m_run->jobs.HasUnreservedSteps())
        return;
    // With worker 0 idle but without an office, 1 busy and 2 idle with an office, worker 2 is
    // chosen. If no idle worker has an office, the first one is.
    std::optional<std::size_t> chosen;
    for (std::size_t index = 0; index < m_states.size(); ++index) {
        const WorkerState &state = m_states[index];
        if (state.busy || state.failed)
            continue;
        // An office already running takes the file at once; a new one pays its start.
        if (!chosen || (state.hasOffice && !m_states[*chosen].hasOffice))
            chosen = index;
    }
    if (!chosen)
        return;
    // Marked before the call is posted, so another Recruit coming before the worker begins picks a
    // different one.
    m_states[*chosen].busy = true;
    ++m_busyWorkers;
    ConversionWorker *worker = m_workers[*chosen].get();
    // The worker is the context object, so Run executes on its thread, with its own copy of the
    // batch pointer.
    QMetaObject::invokeMethod(worker, [worker, batch = m_running->m_run] { worker->Run(batch); });
}

void ConversionQueue::OnFileStarted(RunId batch, const ConversionProgress &progress)
{
    if (!IsRunning(batch))
        return;
    ReportQueueDepth();
    m_running->NoteStarted(progress);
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
    // Emitted as soon as the file ends, while FileDone waits in WriteOutcome for the steps before
    // it.
    if (!progress.source.isEmpty())
        Q_EMIT m_running->FileFinished(progress, errorLine);
    m_heldBack.insert(sequence, Outcome{progress, errorLine});
    // If steps 2 and 3 end before step 1, both are held. The arrival of 1 then writes all three
    // and leaves m_nextSequence at 4.
    while (!m_heldBack.isEmpty() && m_heldBack.firstKey() == m_nextSequence) {
        WriteOutcome(m_heldBack.take(m_nextSequence));
        ++m_nextSequence;
    }
}

// An office that cannot start matters only when no worker has one: then
// its reason is the batch's one line.
void ConversionQueue::OnSessionFailed(std::size_t worker, RunId batch, const QString &errorLine)
{
    if (!IsRunning(batch))
        return;
    // Keeps Recruit from choosing this worker again in this batch. It stays busy until
    // OnWorkerFinished lowers the count.
    m_states[worker].failed = true;
    if (m_sessionError.isEmpty())
        m_sessionError = errorLine;
}

void ConversionQueue::OnBatchFailed(std::size_t worker, RunId batch, const QString &errorLine)
{
    if (!IsRunning(batch))
        return;
    m_states[worker].failed = true;
    // Written at once, without waiting for its place in the source order, as it belongs to no
    // step.
    WriteErrorLine(errorLine);
}

void ConversionQueue::OnWorkerFinished(std::size_t worker, RunId batch, bool sessionStarted)
{
    if (!IsRunning(batch))
        return;
    WorkerState &state = m_states[worker];
    state.busy = false;
    // Not reset between batches, so later batches also turn to these workers first.
    state.hasOffice = state.hasOffice || sessionStarted;
    m_sessionStarted = m_sessionStarted || sessionStarted;
    --m_busyWorkers;
    // A step promised to a worker whose office did not start goes to another.
    Recruit();
    // Recruit may just have raised the count again, so zero means that nobody works and nobody
    // could be asked.
    if (m_busyWorkers == 0)
        EndBatch();
}

void ConversionQueue::EndBatch()
{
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
    // Cleared only now, because the lines written above are emitted through m_running, and before
    // Finish, so that whoever reacts to the end no longer finds this batch running.
    QueuedBatch *const done = std::exchange(m_running, nullptr);
    done->Finish(m_errorLines);
    ReportQueueDepth();
    if (m_waiting.isEmpty())
        Q_EMIT BusyChanged(false);
    StartNextBatch();
}

void ConversionQueue::ReportQueueDepth()
{
    if (!m_metrics)
        return;
    int steps = 0;
    const auto count = [&steps](const QueuedBatch *batch) {
        const StepsLeft left = batch->m_run->jobs.Left();
        // A folder not yet listed counts as one step: 3 files and 2 folders give 5.
        steps += left.files + left.folders;
    };
    if (m_running)
        count(m_running);
    for (const QueuedBatch *batch : std::as_const(m_waiting))
        count(batch);
    m_metrics->SetQueueDepth(steps);
}

void ConversionQueue::WriteOutcome(const Outcome &outcome)
{
    if (outcome.errorLine.isEmpty()) {
        m_log.AddSuccessLine(outcome.progress.source, outcome.progress.destination, outcome.progress.note);
        WriteLine(ConversionLog::LineKind::Info);
    } else {
        WriteErrorLine(outcome.errorLine);
    }
    // A request that yields no file writes its error line only.
    if (!outcome.progress.source.isEmpty()) {
        m_running->NoteDone();
        Q_EMIT m_running->FileDone(outcome.progress, outcome.errorLine);
    }
}

void ConversionQueue::WriteErrorLine(const QString &errorLine)
{
    m_errorLines << errorLine;
    m_log.AddErrorLine(errorLine);
    WriteLine(ConversionLog::LineKind::Error);
}

void ConversionQueue::WriteLine(ConversionLog::LineKind kind)
{
    // Takes the newest line of the log, so the caller must have added its line just before.
    Q_EMIT m_running->LineWritten(m_log.Lines().constLast(), kind);
}

// A stopped batch says what it left undone, so it never passes for complete.
void ConversionQueue::WriteStepsLeft()
{
    // The files of folders never searched are unknown, so folders are counted apart. With 4 files
    // and 1 folder left the first message is written, with 4 files alone the second, and with
    // nothing left none.
    const StepsLeft left = m_running->m_run->jobs.Left();
    if (left.folders > 0)
        WriteErrorLine(Tr("Error, the conversion was stopped: %1 files and the files of %2 folders were not "
                          "converted")
                           .arg(left.files)
                           .arg(left.folders));
    else if (left.files > 0)
        WriteErrorLine(Tr("Error, the conversion was stopped: %1 files were not converted").arg(left.files));
}
