/*
 * Opens the farm's server connection on demand and spaces out the attempts after a failure:
 * callers run Connect() ahead of their commands and pass an error to Lost(), which answers with
 * the wait.
 */
#include "farm/farmsession.h"

#include "support/translation/translation.h"

namespace {
// Bounds the connection and each command beyond its own blocking time.
constexpr std::chrono::milliseconds kServerTimeout{5000};
} // namespace

FarmSession::FarmSession(FarmAddress address, QString password, FarmSecret secret, ConversionLog &log)
    : m_address(std::move(address))
    , m_password(std::move(password))
    , m_log(log)
    , m_streams(m_connection, m_address, std::move(secret))
{
}

QString FarmSession::Connect()
{
    if (m_connection.IsConnected())
        return QString();
    QString error = m_connection.Connect(m_address.host, m_address.port, m_password, kServerTimeout);
    if (error.isEmpty())
        error = m_streams.EnsureGroup();
    // A connection on which the group could not be made is closed as well; left open, the next
    // Connect() would return early and the group would stay unmade.
    if (!error.isEmpty()) {
        m_connection.Disconnect();
        return error;
    }
    return QString();
}

std::chrono::milliseconds FarmSession::Lost(const QString &reason)
{
    if (!m_backoff.Failing())
        m_log.AddTimedLine(Tr("Lost the queue %1: %2. Trying again ...").arg(m_address.Text(), reason));
    m_connection.Disconnect();
    return m_backoff.NextDelay();
}
