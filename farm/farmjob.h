#pragma once

#include "farm/redisconnection.h"
#include "support/result.h"

#include <QList>
#include <QString>
#include <QStringList>

// One file to convert, as it travels in the job stream. The stream is input
// from outside the worker: a job is read field by field and refused unless
// its paths are absolute.
struct FarmJob
{
    QString id; // the stream entry's id, given by the server
    // The submitting run and the job's number in it: results are matched by it.
    QString key;
    QString source;      // absolute, on storage every worker mounts at the same place
    QString destination; // absolute
    // The submitting command line's switches that shape the options, "/f:" first.
    QStringList switches;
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

// Field and value words for XADD.
QList<QByteArray> FarmJobFields(const FarmJob &job);
QList<QByteArray> FarmSwitchesFields(const QStringList &switches);
QList<QByteArray> FarmResultFields(const FarmResult &result);

// An entry of the job stream: [id, [field, value, ...]].
Result<FarmJob> ReadFarmJob(const RedisReply &entry);
// An entry of the result stream.
FarmResult ReadFarmResult(const RedisReply &entry);
