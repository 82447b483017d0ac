#pragma once

#include "core/batchjobs.h"
#include "core/conversionlog.h"
#include "core/conversionrequest.h"
#include "core/conversionworker.h"

#include <QList>
#include <QMap>
#include <QObject>
#include <QStringList>
#include <chrono>
#include <memory>
#include <vector>

class QThread;

// The one door into the conversion core. The window, the command line,
// watched folders and the automation service all submit their requests
// here. Batches run one after another, never disturbed by what arrives
// meanwhile; their files are converted on worker threads, each worker with
// its own office. Results come back as signals on the thread that owns the
// queue (the main thread). The queue writes the log: a batch starts with no
// error lines, its log lines are written in source order whatever order its
// files finish in, and the log files are saved when it ends.
class ConversionQueue : public QObject
{
    Q_OBJECT
public:
    using BatchId = quint64;

    // workerCount offices convert side by side (at least one); factory makes
    // the converter of each worker, on that worker's thread, before its first batch.
    ConversionQueue(ConversionLog &log, ConversionBackendFactory factory, int workerCount = 1,
                    QObject *parent = nullptr);
    // Stops the running batch after its files in flight, drops the batches
    // still waiting, and ends the workers with their offices.
    ~ConversionQueue() override;

    // Queues a batch (or a batch of one request); it starts when the batches
    // before it are done. The id (never 0) names it in the signals.
    BatchId SubmitBatch(const ConversionBatch &batch);
    BatchId Submit(const ConversionRequest &request) { return SubmitBatch({request}); }
    // Ends the running batch once its files in flight are done: no new file
    // starts. Batches still waiting run afterwards.
    void RequestStop();
    // The longest wait for another program to close a source it is writing,
    // for the batches submitted from now on.
    void SetSourceWaitBound(std::chrono::seconds bound) { m_sourceWaitBound = bound; }
    // True while a batch runs or waits.
    bool IsBusy() const { return m_running || !m_waiting.isEmpty(); }
    int WorkerCount() const { return int(m_workers.size()); }

Q_SIGNALS:
    void BatchStarted(ConversionQueue::BatchId batch);
    // A file is handed to a worker.
    void FileStarted(ConversionQueue::BatchId batch, const ConversionProgress &progress);
    // Each log line as the queue writes it.
    void LineWritten(ConversionQueue::BatchId batch, const QString &line, ConversionLog::LineKind kind);
    // A file's result, in source order: errorLine is empty when it converted.
    void FileDone(ConversionQueue::BatchId batch, const ConversionProgress &progress, const QString &errorLine);
    // The batch ended (completed or stopped): its error lines, without times.
    void BatchDone(ConversionQueue::BatchId batch, int errorCount, const QStringList &errorLines);

private:
    struct Outcome
    {
        ConversionProgress progress;
        QString errorLine;
    };

    void StartNextBatch();
    void OnFileWaiting(BatchId batch, const QString &message);
    void OnFileDone(BatchId batch, int sequence, const ConversionProgress &progress, const QString &errorLine);
    void OnSessionFailed(BatchId batch, const QString &errorLine);
    void OnBatchFailed(BatchId batch, const QString &errorLine);
    void OnWorkerFinished(BatchId batch, bool sessionStarted);
    void WriteOutcome(const Outcome &outcome);
    void WriteErrorLine(const QString &errorLine);
    void WriteStepsLeft();
    bool IsRunning(BatchId batch) const { return m_running && m_running->id == batch; }

    ConversionLog &m_log;
    std::vector<std::unique_ptr<QThread>> m_threads;
    std::vector<std::unique_ptr<ConversionWorker>> m_workers;
    std::chrono::seconds m_sourceWaitBound{120};
    BatchId m_lastId = 0;
    QList<std::shared_ptr<RunningBatch>> m_waiting;
    std::shared_ptr<RunningBatch> m_running;

    // The running batch: workers still in it, whether one of them got its
    // office going, results held back until those before them are written.
    int m_busyWorkers = 0;
    bool m_sessionStarted = false;
    QString m_sessionError;
    int m_nextSequence = 1;
    QMap<int, Outcome> m_heldBack;
    QStringList m_errorLines;
};
