#pragma once

#include "farm/redisconnection.h"
#include "tests/common/scratchfolder.h"

#include <QProcess>
#include <QString>

// A redis-server of the test's own: a free loopback port, its data in a
// private folder, no save points, stopped with the test.
class RedisServer
{
public:
    RedisServer();
    ~RedisServer();

    int Port() const { return m_port; }
    // "redis://127.0.0.1:PORT/STREAM".
    QString Address(const QString &stream) const;
    // An error text, empty when it answers. With a password it serves only
    // clients that give it.
    QString Start(const QString &password = QString());
    // Saves its data and ends, as an administrator's restart does.
    void Stop();
    // Ends and forgets everything, as a restart of a server without persistence does.
    void StopWithoutSaving();
    // One command on a connection of its own; a Nil reply when it can't be reached.
    RedisReply Command(const QList<QByteArray> &words);

    // A loopback port that nothing listens on.
    static int FreePort();

private:
    void Shutdown(const QByteArray &how);

    ScratchFolder m_folder;
    int m_port;
    QProcess m_process;
    RedisConnection m_connection;
    QString m_password;
};
