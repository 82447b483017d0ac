#pragma once

#include "core/conversionlog.h"
#include "farm/farmsession.h"

#include <QHash>
#include <QObject>

// The submitting end of a farm for a command-line run: adds one job per file
// to the stream and writes the log line of each result as it comes back, so
// that the run's log and error lines are those of a local run.
class FarmSubmitter : public QObject
{
    Q_OBJECT
public:
    FarmSubmitter(FarmAddress address, QString password, ConversionLog &log, QObject *parent = nullptr);

    // Reaches the server; the error line when it can't be reached.
    QString Connect();
    // Adds the jobs (their keys are given here). A connection that breaks
    // meanwhile is made again; a job whose adding was not confirmed is
    // added again only when the stream does not have it.
    void Submit(QList<FarmJob> jobs);
    int JobCount() const { return m_submitted; }
    // Collects the results of the jobs, one log line each; Done when every
    // job has its result, or after a stop request.
    void CollectResults();
    void RequestStop() { m_stopRequested = true; }

Q_SIGNALS:
    void Done();

private:
    void CollectStep();
    void Record(const FarmResult &result);
    // Waits before the next attempt.
    void Lost(const QString &reason);

    FarmSession m_session;
    ConversionLog &m_log;
    QString m_resultsAfter;
    // The source of each job without a result yet, by key.
    QHash<QString, QString> m_waiting;
    int m_submitted = 0;
    bool m_stopRequested = false;
};
