#pragma once

#include "core/state/conversionlog.h"
#include "farm/farmaddress.h"
#include "farm/farmsecret.h"
#include "farm/farmstreams.h"
#include "farm/reconnectbackoff.h"
#include "farm/redisconnection.h"

#include <chrono>

// The connection to a farm's server, made again after it broke, with the
// farm's streams on it. The password comes from the settings, never from the
// command line, and appears in no message; nor does the farm's secret.
class FarmSession
{
public:
    FarmSession(FarmAddress address, QString password, FarmSecret secret, ConversionLog &log);

    const FarmAddress &Address() const { return m_address; }
    bool IsConnected() const { return m_connection.IsConnected(); }
    // Connects when not connected and makes sure the job stream and its
    // group are there; an error text.
    QString Connect();
    FarmStreams &Streams() { return m_streams; }
    // The connection broke or a command failed: it is closed, the log says
    // so once per outage; returns the wait before the next attempt, which
    // grows until a command succeeds again.
    std::chrono::milliseconds Lost(const QString &reason);
    // A command went through: the outage is over. A connection alone ends
    // none, since a server may accept connections and refuse every command.
    void CommandSucceeded() { m_backoff.Reset(); }
    // True from a break until the next command that succeeds.
    bool Broken() const { return m_backoff.Failing(); }

private:
    const FarmAddress m_address;
    const QString m_password;
    ConversionLog &m_log;
    RedisConnection m_connection;
    FarmStreams m_streams;
    ReconnectBackoff m_backoff;
};
