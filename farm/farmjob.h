#pragma once

#include "farm/farmsecret.h"
#include "farm/redisconnection.h"
#include "support/result.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

// One file to convert, as it travels in the job stream. The stream is input
// from outside the worker: a job is read field by field and refused unless
// it is signed under the farm's secret, its fields are of bounded size and
// its paths are absolute.
struct FarmJob
{
    QString id; // the stream entry's id, given by the server
    // The submitting run and the job's number in it: results are matched by it.
    QString key;
    QString source;      // absolute, on storage every worker mounts at the same place
    QString destination; // absolute
    // The submitting command line's switches that shape the options, "/f:"
    // first; never the password.
    QStringList switches;
    // The document password (/p:), sealed under the secret in the stream.
    std::optional<QString> openPassword;
};

// The outcome of one job, as the result stream carries it.
struct FarmResult
{
    QString jobId;
    QString key;
    QString source;
    QString destination;
    QString error; // the error line; empty when the file was converted
    double seconds = 0;
    QString host;
};

// A field of a job or result longer than this is refused unread.
constexpr qsizetype kFarmFieldBytes = 64 * 1024;

// Field and value words for XADD, the signature last.
QList<QByteArray> FarmJobFields(const FarmJob &job, const FarmSecret &secret);
QList<QByteArray> FarmSwitchesFields(const QStringList &switches);
QList<QByteArray> FarmResultFields(const FarmResult &result, const FarmSecret &secret);

// An entry of the job stream: [id, [field, value, ...]]. The id is kept
// whatever the error, so that the job can be answered.
Result<FarmJob> ReadFarmJob(const RedisReply &entry, const FarmSecret &secret);
// The key of a job entry, unchecked: for finding a job one added oneself.
QString FarmJobKey(const RedisReply &entry);
// An entry of the result stream; an error when its signature does not hold.
Result<FarmResult> ReadFarmResult(const RedisReply &entry, const FarmSecret &secret);
