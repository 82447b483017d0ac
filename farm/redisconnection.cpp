/*
 * Runs Redis commands over one hiredis context and turns each reply into values of its own.
 * Connect first drops any earlier connection, then opens a context and, given a password,
 * authenticates through Command, the same path callers use. Command needs that context: when
 * hiredis returns no reply, it closes the connection, so later commands fail at once until Connect
 * succeeds again.
 */
#include "farm/redisconnection.h"

#include "support/translation/translation.h"

#include <hiredis/hiredis.h>
#include <vector>

namespace {
timeval AsTimeval(std::chrono::milliseconds duration)
{
    // Splits into whole seconds and the rest in microseconds: 2500 ms gives 2 and 500000.
    return timeval{time_t(duration.count() / 1000), suseconds_t((duration.count() % 1000) * 1000)};
}

RedisReply Converted(const redisReply *reply)
{
    RedisReply converted;
    switch (reply->type) {
    case REDIS_REPLY_INTEGER:
        converted.kind = RedisReply::Kind::Integer;
        converted.integer = reply->integer;
        break;
    case REDIS_REPLY_STRING:
    case REDIS_REPLY_STATUS:
    case REDIS_REPLY_ERROR:
        converted.kind = reply->type == REDIS_REPLY_STRING   ? RedisReply::Kind::Text
                         : reply->type == REDIS_REPLY_STATUS ? RedisReply::Kind::Status
                                                             : RedisReply::Kind::Error;
        // The length is passed so that zero bytes inside a value survive.
        converted.text = QByteArray(reply->str, qsizetype(reply->len));
        break;
    case REDIS_REPLY_ARRAY:
        converted.kind = RedisReply::Kind::Array;
        for (size_t index = 0; index < reply->elements; ++index)
            converted.elements << Converted(reply->element[index]);
        break;
    // Nil and the types not named above stay the default Nil.
    default:
        break;
    }
    return converted;
}
} // namespace

RedisConnection::~RedisConnection()
{
    Disconnect();
}

QString RedisConnection::Connect(const QString &host, int port, const QString &password,
                                 std::chrono::milliseconds timeout)
{
    Disconnect();
    m_timeout = timeout;
    redisContext *context = redisConnectWithTimeout(host.toUtf8().constData(), port, AsTimeval(timeout));
    if (!context)
        return Tr("the connection can't be made");
    if (context->err) {
        const QString reason = QString::fromUtf8(context->errstr);
        redisFree(context);
        return reason;
    }
    // The timeout given to the connect call covers only connecting; this one bounds each later
    // read and write.
    redisSetTimeout(context, AsTimeval(timeout));
    m_context = context;
    if (password.isEmpty())
        return QString();
    // The password itself never appears in what is returned.
    const Result<RedisReply> auth = Command({QByteArrayLiteral("AUTH"), password.toUtf8()});
    QString error = auth.error;
    if (error.isEmpty() && auth.value.IsError())
        error = auth.value.Text();
    // Covers an AUTH refused by the server as well as a lost connection, which Command has already
    // closed; closing twice does no harm.
    if (!error.isEmpty())
        Disconnect();
    return error;
}

void RedisConnection::Disconnect()
{
    if (m_context)
        redisFree(m_context);
    m_context = nullptr;
}

Result<RedisReply> RedisConnection::Command(const QList<QByteArray> &words)
{
    if (!m_context)
        return Result<RedisReply>::Failure(Tr("not connected"));
    std::vector<const char *> argv;
    std::vector<size_t> lengths;
    for (const QByteArray &word : words) {
        argv.push_back(word.constData());
        lengths.push_back(size_t(word.size()));
    }
    auto *reply = static_cast<redisReply *>(redisCommandArgv(m_context, int(argv.size()), argv.data(), lengths.data()));
    if (!reply) {
        // The text lives in the context, so it is copied before Disconnect frees that.
        const QString reason = QString::fromUtf8(m_context->errstr);
        Disconnect();
        return Result<RedisReply>::Failure(reason.isEmpty() ? Tr("the connection was lost") : reason);
    }
    RedisReply converted = Converted(reply);
    freeReplyObject(reply);
    return {converted, QString()};
}
