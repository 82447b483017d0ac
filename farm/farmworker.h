#pragma once

#include "core/batch/conversionqueue.h"
#include "core/batch/conversionrequest.h"
#include "core/state/conversionlog.h"
#include "farm/farmroots.h"
#include "farm/farmsession.h"

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>
#include <chrono>
#include <functional>
#include <optional>

// How a worker takes part in a farm.
struct FarmWorkerSettings
{
    FarmAddress address;
    QString password;
    FarmSecret secret;
    FarmRoots roots;
    // The worker's own delete-source setting: a source goes only once the
    // result of its job is written.
    bool deleteSource = false;
    // A job held this long by a worker that shows no sign of life is taken over.
    std::chrono::milliseconds claimBound{std::chrono::minutes(10)};
    QString host;     // named in the results
    QString consumer; // this worker's name in the group, unique on the farm
};

// Makes the request of a job as the job's switches ask for it, its outputs
// placed as given and its source kept; nothing, with the reason in error,
// when they ask for what a job may not.
using FarmRequestMaker = std::function<std::optional<ConversionRequest>(
    const FarmJob &job, const OutputPlacement &placement, QString &error)>;

// A converter of the farm: takes one job at a time from the stream (first
// those of workers that stopped, then new ones), converts it through the
// conversion queue, writes its result and only then acknowledges it (and
// deletes the source, when its settings say so). It converts only signed
// jobs whose paths lie inside its roots; each output is no wider than its
// source and replaces only an output of a job of the same source. While
// it converts it tells the others that it is alive, so that only the jobs of
// stopped workers are taken over. A job handed out more than kMaxDeliveries
// times went down with its worker each time: it goes to the dead-letter
// stream instead of taking one more worker with it. A lost server is sought
// again with back-off; the result in hand is written once it is back.
class FarmWorker : public QObject
{
    Q_OBJECT
public:
    static constexpr int kMaxDeliveries = 3;

    FarmWorker(FarmWorkerSettings settings, ConversionQueue &queue, ConversionLog &log, FarmRequestMaker makeRequest,
               QObject *parent = nullptr);

    void Start();
    // Ends after the job in hand is converted and its result written.
    void RequestStop();

Q_SIGNALS:
    void Stopped();

private:
    struct Outcome
    {
        FarmResult result;
        QStringList switches;
        bool deadLetter = false;
        QString sourceToDelete; // empty: the source stays
    };

    void Step();
    void TakeJob();
    void Convert(const FarmStreams::TakenJob &taken);
    // Fails the job in hand before it reached the queue.
    void Fail(const FarmJob &job, const QString &errorLine, bool deadLetter = false);
    // Why the job may not be converted here; empty when it may.
    QString Refusal(const FarmJob &job) const;
    void OnBatchDone(const QStringList &errorLines);
    void Finish(const FarmJob &job, const QString &destination, const QString &error, bool deadLetter);
    void WriteOutcome();
    void KeepJob();
    void ConnectionLost(const QString &reason);
    void AnnounceWaiting();
    void CommandSucceeded();
    void ScheduleStep(std::chrono::milliseconds delay = std::chrono::milliseconds(0));

    const FarmWorkerSettings m_settings;
    ConversionQueue &m_queue;
    ConversionLog &m_log;
    const FarmRequestMaker m_makeRequest;
    FarmSession m_session;
    QTimer m_keepAlive;
    bool m_stopRequested = false;

    // The job in the queue, and the result that waits to be written.
    std::optional<FarmJob> m_job;
    QString m_destination;
    QElapsedTimer m_clock;
    std::optional<Outcome> m_outcome;
};
