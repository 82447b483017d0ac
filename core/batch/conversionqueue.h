#pragma once

#include "core/batch/batchjobs.h"
#include "core/batch/conversionrequest.h"
#include "core/batch/conversionworker.h"
#include "core/batch/queuedbatch.h"
#include "core/state/conversionlog.h"

#include <QList>
#include <QMap>
#include <QObject>
#include <QStringList>
#include <chrono>
#include <memory>
#include <vector>

class ConversionMetrics;
class QThread;

// The one door into the conversion core. The window, the command line,
// watched folders and the automation service all submit their requests
// here, and each follows its own batch through the object Submit returns.
// Batches run one after another, never disturbed by what arrives meanwhile;
// their files are converted on worker threads, each worker with its own
// office. A batch starts on one worker, and another joins each time a worker
// takes a file while more wait, those with a running office first: a batch
// of three files starts no more than three offices. Results come back on the thread that owns the queue (the main
// thread). The queue writes the log: a batch's log lines are written in
// source order whatever order its files finish in, and the log files are
// saved when it ends.
class ConversionQueue : public QObject
{
    Q_OBJECT
public:
    // Up to workerCount offices convert side by side (at least one); factory
    // makes the converter of each worker, on that worker's thread, before its
    // first batch. Each file's end and the steps waiting are counted in
    // metrics, when given.
    ConversionQueue(ConversionLog &log, ConversionBackendFactory factory, int workerCount = 1,
                    ConversionMetrics *metrics = nullptr, QObject *parent = nullptr);
    // Stops the running batch after its files in flight, drops the batches
    // still waiting, and ends the workers with their offices.
    ~ConversionQueue() override;

    // Queues a batch (or a batch of one request); it starts when the batches
    // before it are done, never before the caller is back in the event loop,
    // so no signal of it is missed. The queue owns the object.
    QueuedBatch *Submit(const ConversionBatch &batch);
    QueuedBatch *Submit(const ConversionRequest &request) { return Submit(ConversionBatch{request}); }
    // A request joins the end of a batch that runs or waits, so files that
    // arrive one by one spread over the offices as a batch's files do and
    // keep their order in the log. False, with nothing added, for a batch
    // that ended or was stopped, or that other batches wait behind (they
    // would be held up for ever).
    bool Append(QueuedBatch *batch, const ConversionRequest &request);
    // The longest wait for another program to close a source it is writing,
    // for the batches submitted from now on.
    void SetSourceWaitBound(std::chrono::seconds bound) { m_sourceWaitBound = bound; }
    // True while a batch runs or waits.
    bool IsBusy() const { return m_running || !m_waiting.isEmpty(); }
    // Asks every batch to stop as its own stop would (a program told to end):
    // the running one after its files in flight, the waiting ones as they start.
    void RequestStopAll();
    int WorkerCount() const { return int(m_workers.size()); }

Q_SIGNALS:
    // A batch started while none ran, or the last one ended: for displays
    // of the whole program (the tray icon).
    void BusyChanged(bool busy);
    // A file of any batch is handed to a worker (the terminal's progress line).
    void FileStarted(const ConversionProgress &progress);

private:
    struct Outcome
    {
        ConversionProgress progress;
        QString errorLine;
    };
    using RunId = quint64;

    void StartNextBatch();
    void OnFileStarted(RunId batch, const ConversionProgress &progress);
    void OnFileWaiting(RunId batch, const QString &message);
    void OnFileDone(RunId batch, int sequence, const ConversionProgress &progress, const QString &errorLine);
    // Hands the running batch to one more idle worker, if steps wait for one.
    void Recruit();
    void EndBatch();
    void OnSessionFailed(std::size_t worker, RunId batch, const QString &errorLine);
    void OnBatchFailed(std::size_t worker, RunId batch, const QString &errorLine);
    void OnWorkerFinished(std::size_t worker, RunId batch, bool sessionStarted);
    void WriteOutcome(const Outcome &outcome);
    void WriteErrorLine(const QString &errorLine);
    void WriteLine(ConversionLog::LineKind kind);
    void WriteStepsLeft();
    void ReportQueueDepth();
    bool IsRunning(RunId batch) const { return m_running && m_running->m_run->id == batch; }

    ConversionLog &m_log;
    ConversionMetrics *m_metrics;
    std::vector<std::unique_ptr<QThread>> m_threads;
    std::vector<std::unique_ptr<ConversionWorker>> m_workers;
    std::chrono::seconds m_sourceWaitBound{120};
    RunId m_lastId = 0;
    QList<QueuedBatch *> m_waiting;
    QueuedBatch *m_running = nullptr;

    // Per worker: in the running batch; its office ran in an earlier part;
    // it failed in the running batch (no office, or an error), so it is not
    // asked again.
    struct WorkerState
    {
        bool busy = false;
        bool hasOffice = false;
        bool failed = false;
    };
    std::vector<WorkerState> m_states;

    // The running batch: workers still in it, whether one of them got its
    // office going, results held back until those before them are written.
    int m_busyWorkers = 0;
    bool m_sessionStarted = false;
    QString m_sessionError;
    int m_nextSequence = 1;
    QMap<int, Outcome> m_heldBack;
    QStringList m_errorLines;
};
