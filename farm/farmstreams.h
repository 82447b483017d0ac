#pragma once

#include "farm/farmaddress.h"
#include "farm/farmjob.h"
#include "farm/farmsecret.h"
#include "farm/redisconnection.h"
#include "support/result.h"

#include <chrono>
#include <optional>

// The farm's streams on one connection: jobs read through the consumer
// group, jobs claimed from workers that stopped, results, and jobs given up
// on. Jobs and results are signed and checked under the farm's secret: an
// entry that is not signed is answered as an error (a job) or passed over
// (a result). Every call answers with the connection's error text when it failed;
// the caller reconnects.
class FarmStreams
{
public:
    // A job taken from the stream. readError is set for an entry that is no
    // valid job (it still has to be answered); deliveries counts how often
    // the job was handed to a worker, this time included.
    struct TakenJob
    {
        FarmJob job;
        QString readError;
        int deliveries = 1;
    };

    FarmStreams(RedisConnection &connection, FarmAddress address, FarmSecret secret);

    // Makes the job stream and the workers' group when they are not there yet.
    QString EnsureGroup();
    // Adds a job; its entry id.
    Result<QString> AddJob(const FarmJob &job);
    // The id of the job with this key among the newest entries of the job
    // stream, empty when none has it (a job whose adding was not confirmed
    // before the connection broke).
    Result<QString> RecentJobId(const QString &key);
    // True while the stream or its group's pending list still holds the job
    // (a server restarted without its data holds neither).
    Result<bool> HoldsJob(const QString &jobId);

    // The next job nobody has had yet, waiting up to block for one.
    Result<std::optional<TakenJob>> ReadNewJob(const QString &consumer, std::chrono::milliseconds block);
    // A job whose worker has held it longer than idleBound without a sign of
    // life, taken over.
    Result<std::optional<TakenJob>> ClaimStaleJob(const QString &consumer, std::chrono::milliseconds idleBound);
    // Tells the others that this worker still works on the job; false when
    // another worker has taken it over.
    Result<bool> KeepJob(const QString &consumer, const QString &jobId);
    // Writes the result (and, when deadLetter, the job with its reason to the
    // dead-letter stream), then acknowledges the job, all at once and only
    // while the job is still this worker's; false when it no longer is.
    Result<bool> FinishJob(const QString &consumer, const FarmResult &result, const QStringList &switches,
                           bool deadLetter);

    // The id of the newest result, "0-0" when there is none.
    Result<QString> LastResultId();
    // Signed results after the id, waiting up to block for one; the id moves on.
    Result<QList<FarmResult>> ReadResults(QString &afterId, std::chrono::milliseconds block);

private:
    Result<RedisReply> Run(const QList<QByteArray> &words);
    Result<bool> RunOwnedJobScript(const char *body, const QList<QByteArray> &keys, const QString &consumer,
                                   const QString &jobId, const QList<QByteArray> &values);
    Result<int> Deliveries(const QString &jobId);

    RedisConnection &m_connection;
    const FarmAddress m_address;
    const FarmSecret m_secret;
    // Where the search for stale jobs goes on, so that a long list of live
    // jobs is walked through rather than read from its start each time.
    QString m_claimCursor = QStringLiteral("0-0");
};
