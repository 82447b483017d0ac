#include "farm/farmjob.h"

#include "support/translation.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QMap>

namespace {
QMap<QString, QString> FieldsOf(const RedisReply &entry)
{
    QMap<QString, QString> fields;
    if (entry.elements.size() < 2)
        return fields;
    const QList<RedisReply> &words = entry.elements.at(1).elements;
    for (qsizetype index = 0; index + 1 < words.size(); index += 2)
        fields.insert(words.at(index).Text(), words.at(index + 1).Text());
    return fields;
}

QString IdOf(const RedisReply &entry)
{
    return entry.elements.isEmpty() ? QString() : entry.elements.first().Text();
}
} // namespace

QList<QByteArray> FarmJobFields(const FarmJob &job)
{
    return QList<QByteArray>{"key", job.key.toUtf8(), "source", job.source.toUtf8(), "destination",
                             job.destination.toUtf8()} +
           FarmSwitchesFields(job.switches);
}

QList<QByteArray> FarmSwitchesFields(const QStringList &switches)
{
    return {"switches", QJsonDocument(QJsonArray::fromStringList(switches)).toJson(QJsonDocument::Compact)};
}

QList<QByteArray> FarmResultFields(const FarmResult &result)
{
    return {"job",  result.jobId.toUtf8(),       "key",     result.key.toUtf8(),
            "source", result.source.toUtf8(),    "destination", result.destination.toUtf8(),
            "error", result.error.toUtf8(),      "seconds", QByteArray::number(result.seconds, 'f', 3),
            "host", result.host.toUtf8()};
}

Result<FarmJob> ReadFarmJob(const RedisReply &entry)
{
    const QMap<QString, QString> fields = FieldsOf(entry);
    FarmJob job;
    job.id = IdOf(entry);
    job.key = fields.value(QStringLiteral("key"));
    job.source = fields.value(QStringLiteral("source"));
    job.destination = fields.value(QStringLiteral("destination"));
    const QJsonDocument switches = QJsonDocument::fromJson(fields.value(QStringLiteral("switches")).toUtf8());
    for (const QJsonValue &value : switches.array())
        job.switches << value.toString();
    if (!job.source.startsWith('/') || !job.destination.startsWith('/'))
        return {job, Tr("the job's source and destination must be absolute paths")};
    if (!switches.isArray())
        return {job, Tr("the job's switches are not a list")};
    return {job, QString()};
}

FarmResult ReadFarmResult(const RedisReply &entry)
{
    const QMap<QString, QString> fields = FieldsOf(entry);
    FarmResult result;
    result.jobId = fields.value(QStringLiteral("job"));
    result.key = fields.value(QStringLiteral("key"));
    result.source = fields.value(QStringLiteral("source"));
    result.destination = fields.value(QStringLiteral("destination"));
    result.error = fields.value(QStringLiteral("error"));
    result.seconds = fields.value(QStringLiteral("seconds")).toDouble();
    result.host = fields.value(QStringLiteral("host"));
    return result;
}
