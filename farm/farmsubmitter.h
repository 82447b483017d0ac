#pragma once

#include "core/state/conversionlog.h"
#include "farm/farmsession.h"

#include <QElapsedTimer>
#include <QHash>
#include <QObject>
#include <QTimer>
#include <chrono>

// The submitting end of a farm for a command-line run: adds one job per file
// to the stream and writes the log line of each result as it comes back, so
// that the run's log and error lines are those of a local run. Only results
// signed under the farm's secret for a job this run added count. A job that
// the server lost (neither its stream nor its pending list holds it) and that
// has no result gets an error line once it has been missing for the claim
// bound, so that a server restarted without its data ends the wait.
class FarmSubmitter : public QObject
{
    Q_OBJECT
public:
    FarmSubmitter(FarmAddress address, QString password, FarmSecret secret, std::chrono::milliseconds claimBound,
                  ConversionLog &log, QObject *parent = nullptr);

    // Reaches the server; the error line when it can't be reached.
    QString Connect();
    // Adds the jobs (their keys are given here) one by one from the event
    // loop; Submitted once all are in. A connection that breaks, or a server
    // that refuses them, is tried again after a pause that grows while it
    // keeps failing; a job whose adding was not confirmed is added again
    // only when the stream does not have it.
    void Submit(QList<FarmJob> jobs);
    int JobCount() const { return m_submitted; }
    // Collects the results of the jobs, one log line each; Done when every
    // job has its result, or after a stop request.
    void CollectResults();
    // Ends the submission or the collection with its error line and Done,
    // at once also during a pause before the next attempt.
    void RequestStop();

Q_SIGNALS:
    void Submitted();
    void Done();

private:
    void SubmitStep();
    void JobAdded(const QString &jobId);
    void CollectStep();
    void Record(const FarmResult &result);
    // Reports the jobs missing from the server for longer than the claim bound.
    QString CheckForLostJobs();
    // Takes step again after the pause the session asks for.
    void Retry(const QString &reason, void (FarmSubmitter::*step)());

    FarmSession m_session;
    ConversionLog &m_log;
    QString m_resultsAfter;
    // A job without a result yet.
    struct Waiting
    {
        QString source;
        QString jobId;
        QElapsedTimer missing; // running since the job was found missing
    };
    const std::chrono::milliseconds m_claimBound;
    QHash<QString, Waiting> m_waiting; // by key
    QElapsedTimer m_sinceLostCheck;
    // The jobs not added yet; whether the first one's adding went unconfirmed.
    QList<FarmJob> m_toSubmit;
    bool m_unconfirmed = false;
    int m_submitted = 0;
    bool m_stopRequested = false;
    QTimer m_retry;
    void (FarmSubmitter::*m_retryStep)() = nullptr;
};
