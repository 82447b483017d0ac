#pragma once

#include "core/batch/batchconverter.h"
#include "core/batch/batchgate.h"
#include "core/batch/batchjobs.h"
#include "core/interfaces/conversionbackend.h"

#include <QObject>
#include <chrono>
#include <optional>
#include <chrono>
#include <functional>
#include <memory>

// A batch while it runs: its steps, shared by the workers that take them,
// and the gate that holds or stops it.
struct RunningBatch
{
    RunningBatch(quint64 batchId, ConversionBatch requests, std::chrono::seconds waitBound)
        : id(batchId)
        , jobs(std::move(requests))
        , sourceWaitBound(waitBound)
    {
    }
    const quint64 id;
    BatchJobs jobs;
    const std::chrono::seconds sourceWaitBound;
    BatchGate gate;
};

// Makes the converter of one worker; called on that worker's thread. A stop
// never reaches into it: a file it has started is always finished.
using ConversionBackendFactory = std::function<std::unique_ptr<ConversionBackend>()>;

// One converting thread of the queue with its own converter (its own office
// process, started for the first file it takes and kept alive between
// batches). It lives on its own thread; its signals reach the queue as
// queued calls.
class ConversionMetrics;

class ConversionWorker : public QObject, private BatchReport
{
    Q_OBJECT
public:
    // Each file's end is counted in metrics, when given.
    explicit ConversionWorker(ConversionBackendFactory factory, ConversionMetrics *metrics = nullptr,
                              QObject *parent = nullptr);
    ~ConversionWorker() override;

    // Takes steps of the batch until none is left or a stop is requested.
    void Run(const std::shared_ptr<RunningBatch> &batch);

Q_SIGNALS:
    void FileStarted(quint64 batch, const ConversionProgress &progress);
    // A file waits; message is the log line without its time.
    void FileWaiting(quint64 batch, const QString &message);
    void FileDone(quint64 batch, int sequence, const ConversionProgress &progress, const QString &errorLine);
    // This worker's office could not start: the file it took went back to the batch.
    void SessionFailed(quint64 batch, const QString &errorLine);
    // More steps wait than this worker takes at once.
    void StepsWaiting(quint64 batch);
    // A step failed in a way no file accounts for; the worker left the batch.
    void BatchFailed(quint64 batch, const QString &errorLine);
    void Finished(quint64 batch, bool sessionStarted);

private:
    void JobStarted(const FileJob &job) override;
    void JobWaiting(const FileJob &job, const QString &message) override;
    void JobDone(const FileJob &job, const QString &errorLine,
                 std::optional<std::chrono::duration<double>> converting) override;
    void MoreStepsWaiting() override;

    ConversionBackendFactory m_factory;
    ConversionMetrics *m_metrics;
    std::unique_ptr<ConversionBackend> m_backend;
    // The batch this worker is in, while it is in one.
    std::shared_ptr<RunningBatch> m_running;
};
