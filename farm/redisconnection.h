#pragma once

#include "support/result.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <chrono>

struct redisContext;

// One reply of the server, as hiredis reads it.
struct RedisReply
{
    enum class Kind { Nil, Integer, Text, Status, Error, Array };

    Kind kind = Kind::Nil;
    long long integer = 0;
    QByteArray text; // the string, status or error text
    QList<RedisReply> elements;

    bool IsError() const { return kind == Kind::Error; }
    QString Text() const { return QString::fromUtf8(text); }
};

// A blocking connection to a Redis server through hiredis. Commands go word
// by word, never as a formatted text, so values from outside are data and
// never syntax. A lost connection closes it; the caller reconnects.
class RedisConnection
{
public:
    RedisConnection() = default;
    ~RedisConnection();
    RedisConnection(const RedisConnection &) = delete;
    RedisConnection &operator=(const RedisConnection &) = delete;

    // Connects (and authenticates when a password is given); an error text.
    // timeout bounds the connection and every command beyond its own blocking time.
    QString Connect(const QString &host, int port, const QString &password, std::chrono::milliseconds timeout);
    bool IsConnected() const { return m_context != nullptr; }
    void Disconnect();

    // Runs one command. The error is set when the connection failed (it is
    // then closed); an error answered by the server is a reply of kind Error.
    Result<RedisReply> Command(const QList<QByteArray> &words);

private:
    redisContext *m_context = nullptr;
    std::chrono::milliseconds m_timeout{0};
};
