#pragma once

#include <QDBusConnection>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QTemporaryDir>

// A session bus of the test's own: a dbus-daemon started with a
// configuration that names the given service folder, so activation starts
// what that folder describes. Programs the bus starts get the environment
// given here. The daemon ends with the object.
class PrivateBus
{
public:
    explicit PrivateBus(const QString &serviceDir = QString(),
                        const QProcessEnvironment &environment = QProcessEnvironment::systemEnvironment());
    ~PrivateBus();

    QString Address() const { return m_address; }
    // A new client connection of its own, closed by the bus's end at the latest.
    QDBusConnection Connect(const QString &name);
    void Disconnect(const QString &name);

private:
    QTemporaryDir m_folder;
    QProcess m_daemon;
    QString m_address;
    QStringList m_connections;
};
