/*
 * Turns jobs and results into the words of a stream entry and reads such entries back. On the way
 * out the values go into a map, from which SignedWords writes names and values with the signature
 * last. On the way in FieldsOf rebuilds the map, and SignedParts lists the same values in the same
 * order for the check. Writer and reader share the tables of signed names, so a changed table
 * makes entries signed under the old one fail.
 */
#include "farm/farmjob.h"

#include "support/translation/translation.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QMap>

namespace {
// More fields than any job or result has: the rest is not looked at.
constexpr qsizetype kMostFields = 16;

using Fields = QMap<QByteArray, QByteArray>;

Result<Fields> FieldsOf(const RedisReply &entry)
{
    Fields fields;
    // An entry without a field list gives an empty map and no error; the signature check of the
    // readers then refuses it.
    if (entry.elements.size() < 2)
        return {fields, QString()};
    const QList<RedisReply> &words = entry.elements.at(1).elements;
    // Names and values take turns, so 16 fields are 32 words.
    if (words.size() > 2 * kMostFields)
        return {fields, Tr("the entry has more than %1 fields").arg(kMostFields)};
    // A last name without a value is dropped. Of a repeated name the last value counts, for the
    // signature check as well as for the reader.
    for (qsizetype index = 0; index + 1 < words.size(); index += 2) {
        const QByteArray &name = words.at(index).text;
        const QByteArray &value = words.at(index + 1).text;
        if (name.size() > kFarmFieldBytes || value.size() > kFarmFieldBytes)
            return {Fields(), Tr("a field of the entry is longer than %1 KiB").arg(kFarmFieldBytes / 1024)};
        fields.insert(name, value);
    }
    return {fields, QString()};
}

QString IdOf(const RedisReply &entry)
{
    return entry.elements.isEmpty() ? QString() : entry.elements.first().Text();
}

QString TextOf(const Fields &fields, const char *name)
{
    return QString::fromUtf8(fields.value(name));
}

// What a job's signature covers, in this order.
constexpr const char *kJobSigned[] = {"key", "source", "destination", "switches", "password"};
// SignedWords writes only the names in these tables, so a field left out of its table is neither
// signed nor sent.
constexpr const char *kResultSigned[] = {"job", "key", "source", "destination", "error", "seconds", "host"};

// The kind comes first, so a job's signature does not fit a result. A missing field counts as an
// empty value, which keeps the number and places of the parts fixed.
template <size_t N>
QList<QByteArray> SignedParts(const char *kind, const char *const (&names)[N], const Fields &fields)
{
    QList<QByteArray> parts{kind};
    for (const char *name : names)
        parts << fields.value(name);
    return parts;
}

template <size_t N>
QList<QByteArray> SignedWords(const char *kind, const char *const (&names)[N], const Fields &fields,
                              const FarmSecret &secret)
{
    QList<QByteArray> words;
    // An absent field, such as the password of a job without one, is not written, but the
    // signature covers it as empty; the reader computes the same.
    for (const char *name : names) {
        if (fields.contains(name))
            words << name << fields.value(name);
    }
    return words << "signature" << secret.Sign(SignedParts(kind, names, fields));
}
} // namespace

QList<QByteArray> FarmJobFields(const FarmJob &job, const FarmSecret &secret)
{
    Fields fields{{"key", job.key.toUtf8()},
                  {"source", job.source.toUtf8()},
                  {"destination", job.destination.toUtf8()},
                  {"switches", FarmSwitchesFields(job.switches).at(1)}};
    // The job's key is the sealing context, so the sealed password opens only together with that
    // same key.
    if (job.openPassword)
        fields.insert("password", secret.Seal(job.openPassword->toUtf8(), job.key.toUtf8()));
    return SignedWords("job", kJobSigned, fields, secret);
}

QList<QByteArray> FarmSwitchesFields(const QStringList &switches)
{
    return {"switches", QJsonDocument(QJsonArray::fromStringList(switches)).toJson(QJsonDocument::Compact)};
}

QList<QByteArray> FarmResultFields(const FarmResult &result, const FarmSecret &secret)
{
    const Fields fields{{"job", result.jobId.toUtf8()},
                        {"key", result.key.toUtf8()},
                        {"source", result.source.toUtf8()},
                        {"destination", result.destination.toUtf8()},
                        {"error", result.error.toUtf8()},
                        {"seconds", QByteArray::number(result.seconds, 'f', 3)},
                        {"host", result.host.toUtf8()}};
    return SignedWords("result", kResultSigned, fields, secret);
}

Result<FarmJob> ReadFarmJob(const RedisReply &entry, const FarmSecret &secret)
{
    FarmJob job;
    job.id = IdOf(entry);
    const Result<Fields> read = FieldsOf(entry);
    if (!read.Ok())
        return {job, read.error};
    const Fields &fields = read.value;
    // The other fields are taken over only after this check, so an unsigned job comes back with
    // its id alone.
    if (!secret.Verifies(SignedParts("job", kJobSigned, fields), fields.value("signature")))
        return {job, Tr("the job is not signed with the farm's secret")};
    job.key = TextOf(fields, "key");
    job.source = TextOf(fields, "source");
    job.destination = TextOf(fields, "destination");
    const QJsonDocument switches = QJsonDocument::fromJson(fields.value("switches"));
    // When the JSON is not a list, array() is empty and the loop does nothing; isArray() below
    // then reports it. An element that is not a string becomes an empty switch.
    for (const QJsonValue &value : switches.array())
        job.switches << value.toString();
    if (!job.source.startsWith('/') || !job.destination.startsWith('/'))
        return {job, Tr("the job's source and destination must be absolute paths")};
    if (!switches.isArray())
        return {job, Tr("the job's switches are not a list")};
    if (fields.contains("password")) {
        const std::optional<QByteArray> password = secret.Open(fields.value("password"), fields.value("key"));
        if (!password)
            return {job, Tr("the job's password does not open with the farm's secret")};
        job.openPassword = QString::fromUtf8(*password);
    }
    return {job, QString()};
}

QString FarmJobKey(const RedisReply &entry)
{
    // An entry that FieldsOf refuses has an empty map and so gives an empty key.
    return TextOf(FieldsOf(entry).value, "key");
}

Result<FarmResult> ReadFarmResult(const RedisReply &entry, const FarmSecret &secret)
{
    const Result<Fields> read = FieldsOf(entry);
    const Fields &fields = read.value;
    FarmResult result;
    // Unlike in ReadFarmJob, the fields are filled in before the checks, so a refused result still
    // carries what it claims, unverified.
    result.jobId = TextOf(fields, "job");
    result.key = TextOf(fields, "key");
    result.source = TextOf(fields, "source");
    result.destination = TextOf(fields, "destination");
    result.error = TextOf(fields, "error");
    result.seconds = fields.value("seconds").toDouble();
    result.host = TextOf(fields, "host");
    if (!read.Ok())
        return {result, read.error};
    if (!secret.Verifies(SignedParts("result", kResultSigned, fields), fields.value("signature")))
        return {result, Tr("the result is not signed with the farm's secret")};
    return {result, QString()};
}
