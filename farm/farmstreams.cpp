/*
 * Turns the farm's operations into Redis stream commands and reads the nested replies back into
 * jobs, results and ids. A job is added with XADD, handed to one consumer by ReadNewJob() or
 * ClaimStaleJob(), held with KeepJob() and ended by FinishJob(). From hand-over to acknowledgement
 * it stands in the group's pending list, which decides whose job it is. EnsureGroup() has to
 * succeed before the calls that name the group. Commands other than the group's creation go
 * through Run(), so that a refusal by the server and a broken connection reach the caller alike.
 */
#include "farm/farmstreams.h"

namespace {
// The first part of the scripts that act on a job only while this worker
// holds it (KEYS[1] the job stream; ARGV: group, consumer, job id). A
// script runs as one step on the server, so nobody takes the job between
// the check and the action.
constexpr char kOwnedJobCheck[] = R"(
local pending = redis.call('XPENDING', KEYS[1], ARGV[1], ARGV[3], ARGV[3], 1)
if #pending == 0 or pending[1][2] ~= ARGV[2] then return 0 end
)";

// The worker claims its own job again, which sets the idle time back to zero, so that
// ClaimStaleJob() of another worker passes it over. JUSTID leaves the delivery count alone;
// without it each sign of life would count as one more delivery.
constexpr char kKeepJob[] = R"(
redis.call('XCLAIM', KEYS[1], ARGV[1], ARGV[2], 0, ARGV[3], 'JUSTID')
return 1
)";

// KEYS[2..]: the streams that get the entry (ARGV[4..]); the acknowledgement comes last.
constexpr char kFinishJob[] = R"(
for index = 2, #KEYS do redis.call('XADD', KEYS[index], '*', unpack(ARGV, 4)) end
redis.call('XACK', KEYS[1], ARGV[1], ARGV[3])
return 1
)";

// How many of the newest entries RecentJobId() looks through; a job further back is answered as
// not found.
constexpr int kRecentJobsChecked = 1000;

QByteArray Bytes(const QString &text)
{
    return text.toUtf8();
}

QByteArray Milliseconds(std::chrono::milliseconds duration)
{
    return QByteArray::number(qlonglong(duration.count()));
}
} // namespace

FarmStreams::FarmStreams(RedisConnection &connection, FarmAddress address, FarmSecret secret)
    : m_connection(connection)
    , m_address(std::move(address))
    , m_secret(std::move(secret))
{
}

Result<RedisReply> FarmStreams::Run(const QList<QByteArray> &words)
{
    // An error reply arrives over a working connection, so Command() alone reports no failure for
    // it; its text is moved into the error here.
    Result<RedisReply> reply = m_connection.Command(words);
    if (reply.Ok() && reply.value.IsError())
        reply.error = reply.value.Text();
    return reply;
}

QString FarmStreams::EnsureGroup()
{
    // Sent without Run(), because BUSYGROUP is an error reply that means the group is there
    // already. Starting the group at 0 hands out jobs that were in the stream before the group was
    // made.
    const Result<RedisReply> reply = m_connection.Command(
        {"XGROUP", "CREATE", Bytes(m_address.stream), Bytes(FarmAddress::Group()), "0", "MKSTREAM"});
    if (!reply.Ok())
        return reply.error;
    if (reply.value.IsError() && !reply.value.text.startsWith("BUSYGROUP"))
        return reply.value.Text();
    return QString();
}

Result<QString> FarmStreams::AddJob(const FarmJob &job)
{
    const Result<RedisReply> reply = Run(QList<QByteArray>{"XADD", Bytes(m_address.stream), "*"} + FarmJobFields(job, m_secret));
    return {reply.value.Text(), reply.error};
}

Result<QString> FarmStreams::RecentJobId(const QString &key)
{
    const Result<RedisReply> reply =
        Run({"XREVRANGE", Bytes(m_address.stream), "+", "-", "COUNT", QByteArray::number(kRecentJobsChecked)});
    if (!reply.Ok())
        return Result<QString>::Failure(reply.error);
    for (const RedisReply &entry : reply.value.elements) {
        if (FarmJobKey(entry) == key)
            return {entry.elements.first().Text(), QString()};
    }
    return {QString(), QString()};
}

// The stream is asked first, then the pending list, which can still name a job whose entry is gone
// from the stream. Acknowledging removes no entry, so a finished job counts as held while its
// entry remains. On a failure the value is false too, so look at the error first.
Result<bool> FarmStreams::HoldsJob(const QString &jobId)
{
    const Result<RedisReply> entry = Run({"XRANGE", Bytes(m_address.stream), Bytes(jobId), Bytes(jobId), "COUNT", "1"});
    if (!entry.Ok())
        return Result<bool>::Failure(entry.error);
    if (!entry.value.elements.isEmpty())
        return {true, QString()};
    const Result<RedisReply> pending =
        Run({"XPENDING", Bytes(m_address.stream), Bytes(FarmAddress::Group()), Bytes(jobId), Bytes(jobId), "1"});
    return {pending.Ok() && !pending.value.elements.isEmpty(), pending.error};
}

Result<std::optional<FarmStreams::TakenJob>> FarmStreams::ReadNewJob(const QString &consumer,
                                                                      std::chrono::milliseconds block)
{
    using Answer = Result<std::optional<TakenJob>>;
    const Result<RedisReply> reply =
        Run({"XREADGROUP", "GROUP", Bytes(FarmAddress::Group()), Bytes(consumer), "COUNT", "1", "BLOCK",
             Milliseconds(block), "STREAMS", Bytes(m_address.stream), ">"});
    if (!reply.Ok())
        return Answer::Failure(reply.error);
    // [[stream, [[id, fields]]]], or nil when nothing came.
    if (reply.value.elements.isEmpty() || reply.value.elements.first().elements.size() < 2 ||
        reply.value.elements.first().elements.at(1).elements.isEmpty())
        return {std::nullopt, QString()};
    const Result<FarmJob> job = ReadFarmJob(reply.value.elements.first().elements.at(1).elements.first(), m_secret);
    // An entry that can't be read is pending for this consumer all the same, so its error travels
    // in readError; as the error of the answer it would make the worker drop the connection.
    return {TakenJob{job.value, job.error, 1}, QString()};
}

Result<std::optional<FarmStreams::TakenJob>> FarmStreams::ClaimStaleJob(const QString &consumer,
                                                                         std::chrono::milliseconds idleBound)
{
    using Answer = Result<std::optional<TakenJob>>;
    const Result<RedisReply> reply =
        Run({"XAUTOCLAIM", Bytes(m_address.stream), Bytes(FarmAddress::Group()), Bytes(consumer),
             Milliseconds(idleBound), Bytes(m_claimCursor), "COUNT", "1"});
    if (!reply.Ok())
        return Answer::Failure(reply.error);
    // [next cursor, [[id, fields]], [deleted ids]]
    const QList<RedisReply> &parts = reply.value.elements;
    if (parts.size() < 2)
        return Answer::Failure(QStringLiteral("unexpected XAUTOCLAIM reply"));
    // Moves on even when nothing was claimed, since one call looks at a limited number of pending
    // entries. At the end of the list the server answers 0-0, which starts the search over.
    m_claimCursor = parts.at(0).Text();
    if (parts.at(1).elements.isEmpty())
        return {std::nullopt, QString()};
    const Result<FarmJob> job = ReadFarmJob(parts.at(1).elements.first(), m_secret);
    // The claim has already raised the server's count, so this hand-over is included: a job read
    // once and then claimed once gives 2.
    const Result<int> deliveries = Deliveries(job.value.id);
    if (!deliveries.Ok())
        return Answer::Failure(deliveries.error);
    return {TakenJob{job.value, job.error, deliveries.value}, QString()};
}

Result<int> FarmStreams::Deliveries(const QString &jobId)
{
    const Result<RedisReply> reply =
        Run({"XPENDING", Bytes(m_address.stream), Bytes(FarmAddress::Group()), Bytes(jobId), Bytes(jobId), "1"});
    if (!reply.Ok())
        return Result<int>::Failure(reply.error);
    // [[id, consumer, idle, deliveries]]
    if (reply.value.elements.isEmpty() || reply.value.elements.first().elements.size() < 4)
        return {1, QString()};
    return {int(reply.value.elements.first().elements.at(3).integer), QString()};
}

// Puts the ownership check in front of body and lays out the words as EVAL wants them: script,
// number of keys, keys, arguments. For a dead letter there are 3 keys, so KEYS[2] and KEYS[3] are
// the result and dead-letter streams; ARGV[1] to ARGV[3] are group, consumer and job id, and
// values start at ARGV[4], where kFinishJob begins to unpack.
Result<bool> FarmStreams::RunOwnedJobScript(const char *body, const QList<QByteArray> &keys, const QString &consumer,
                                            const QString &jobId, const QList<QByteArray> &values)
{
    const QList<QByteArray> words = QList<QByteArray>{"EVAL", QByteArray(kOwnedJobCheck) + body,
                                                      QByteArray::number(keys.size())} +
                                    keys + QList<QByteArray>{Bytes(FarmAddress::Group()), Bytes(consumer), Bytes(jobId)} +
                                    values;
    const Result<RedisReply> reply = Run(words);
    // The check's 0 gives false without an error, which tells a job that is no longer this
    // worker's from a command that failed.
    return {reply.Ok() && reply.value.integer == 1, reply.error};
}

Result<bool> FarmStreams::KeepJob(const QString &consumer, const QString &jobId)
{
    return RunOwnedJobScript(kKeepJob, {Bytes(m_address.stream)}, consumer, jobId, {});
}

Result<bool> FarmStreams::FinishJob(const QString &consumer, const FarmResult &result, const QStringList &switches,
                                    bool deadLetter)
{
    QList<QByteArray> keys{Bytes(m_address.stream), Bytes(m_address.ResultStream())};
    QList<QByteArray> values = FarmResultFields(result, m_secret);
    if (deadLetter) {
        // The job's switches go along, so that it can be submitted again once mended.
        keys << Bytes(m_address.DeadLetterStream());
        values << FarmSwitchesFields(switches);
    }
    return RunOwnedJobScript(kFinishJob, keys, consumer, result.jobId, values);
}

Result<QString> FarmStreams::LastResultId()
{
    const Result<RedisReply> reply = Run({"XREVRANGE", Bytes(m_address.ResultStream()), "+", "-", "COUNT", "1"});
    if (!reply.Ok())
        return Result<QString>::Failure(reply.error);
    // With 0-0 as the starting id, ReadResults() begins at the very first result.
    if (reply.value.elements.isEmpty() || reply.value.elements.first().elements.isEmpty())
        return {QStringLiteral("0-0"), QString()};
    return {reply.value.elements.first().elements.first().Text(), QString()};
}

Result<QList<FarmResult>> FarmStreams::ReadResults(QString &afterId, std::chrono::milliseconds block)
{
    const Result<RedisReply> reply = Run({"XREAD", "COUNT", "100", "BLOCK", Milliseconds(block), "STREAMS",
                                          Bytes(m_address.ResultStream()), Bytes(afterId)});
    if (!reply.Ok())
        return Result<QList<FarmResult>>::Failure(reply.error);
    QList<FarmResult> results;
    if (reply.value.elements.isEmpty() || reply.value.elements.first().elements.size() < 2)
        return {results, QString()};
    for (const RedisReply &entry : reply.value.elements.first().elements.at(1).elements) {
        // Moved on before the entry is checked, so that one passed over is not read again. When
        // the command fails the id stays as it was, and the next call asks for the same results.
        afterId = entry.elements.value(0).Text();
        if (Result<FarmResult> result = ReadFarmResult(entry, m_secret); result.Ok())
            results << result.value;
    }
    return {results, QString()};
}
