/*
 * Runs a real redis-server as a child process on a loopback port picked at construction, so
 * Address() is the same before Start() and after a restart. Command() connects on demand with the
 * password kept by Start(), and both the start-up polling and the shutdown go through it.
 */
#include "tests/farm/redisserver.h"

#include "tests/common/httpprobe.h"

#include <QFile>
#include <QThread>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

RedisServer::RedisServer()
    : m_port(FreePort())
{
}

RedisServer::~RedisServer()
{
    m_connection.Disconnect();
    if (m_process.state() != QProcess::NotRunning) {
        m_process.terminate();
        m_process.waitForFinished(10000);
    }
}

int RedisServer::FreePort()
{
    return FreeLoopbackPort();
}

QString RedisServer::Address(const QString &stream) const
{
    return QStringLiteral("redis://127.0.0.1:%1/%2").arg(m_port).arg(stream);
}

QString RedisServer::Start(const QString &password)
{
    m_password = password;
    QStringList arguments{"--port", QString::number(m_port), "--bind", "127.0.0.1", "--dir", m_folder.Path(),
                          "--save", "", "--appendonly", "no", "--daemonize", "no"};
    if (!password.isEmpty())
        arguments << "--requirepass" << password;
    m_process.setWorkingDirectory(m_folder.Path());
    m_process.start("redis-server", arguments);
    if (!m_process.waitForStarted(10000))
        return "redis-server does not start: " + m_process.errorString();
    // The process runs before it listens, so PING is repeated with 50 ms pauses, 200 times or
    // about 10 seconds at least, until PONG arrives.
    for (int attempt = 0; attempt < 200; ++attempt) {
        if (Command({"PING"}).text == "PONG")
            return QString();
        QThread::msleep(50);
    }
    return "redis-server does not answer: " + QString::fromLocal8Bit(m_process.readAllStandardOutput());
}

void RedisServer::Stop()
{
    Shutdown("SAVE");
}

void RedisServer::StopWithoutSaving()
{
    Shutdown("NOSAVE");
    // An earlier Stop() may have left a dump here, which the next Start() in the same folder would
    // load.
    QFile::remove(m_folder.Path() + "dump.rdb");
}

void RedisServer::Shutdown(const QByteArray &how)
{
    Command({"SHUTDOWN", how});
    // Drops the ended server's connection so that the next Command() connects afresh.
    m_connection.Disconnect();
    m_process.waitForFinished(10000);
}

RedisReply RedisServer::Command(const QList<QByteArray> &words)
{
    // Connect() returns an error text, so empty means connected.
    if (!m_connection.IsConnected() &&
        !m_connection.Connect("127.0.0.1", m_port, m_password, std::chrono::milliseconds(2000)).isEmpty())
        return {};
    return m_connection.Command(words).value;
}
