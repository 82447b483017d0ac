/*
 * Runs a dbus-daemon on a configuration written to a temporary folder and hands out client
 * connections to it. The constructor writes the file, starts the daemon and waits for the address
 * it prints, which Connect then uses; a failure on the way is reported to GoogleTest and leaves
 * the address empty. The names of open connections are kept so that the destructor can close them
 * before it stops the daemon.
 */
#include "tests/common/privatebus.h"

#include <QFile>
#include <gtest/gtest.h>

namespace {
QByteArray Configuration(const QString &socketDir, const QString &serviceDir)
{
    QByteArray text = "<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN\"\n"
                      " \"http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd\">\n"
                      "<busconfig>\n  <type>session</type>\n";
    text += "  <listen>unix:dir=" + socketDir.toUtf8() + "</listen>\n";
    if (!serviceDir.isEmpty())
        text += "  <servicedir>" + serviceDir.toUtf8() + "</servicedir>\n";
    text += "  <policy context=\"default\">\n"
            "    <allow send_destination=\"*\" eavesdrop=\"true\"/>\n"
            "    <allow eavesdrop=\"true\"/>\n"
            "    <allow own=\"*\"/>\n"
            "  </policy>\n</busconfig>\n";
    return text;
}
} // namespace

PrivateBus::PrivateBus(const QString &serviceDir, const QProcessEnvironment &environment)
{
    const QString configuration = m_folder.path() + "/session.conf";
    QFile file(configuration);
    if (!file.open(QIODevice::WriteOnly) || file.write(Configuration(m_folder.path(), serviceDir)) < 0) {
        ADD_FAILURE() << "cannot write the bus configuration";
        return;
    }
    // Closing flushes the text, which the daemon reads as soon as it starts.
    file.close();
    m_daemon.setProcessEnvironment(environment);
    // Without forking, the daemon stays the process that m_daemon can stop. Descriptor 1 is
    // standard output, where the address is read below.
    m_daemon.start("dbus-daemon", {"--config-file=" + configuration, "--nofork", "--print-address=1"});
    if (!m_daemon.waitForStarted(30000)) {
        ADD_FAILURE() << "dbus-daemon did not start";
        return;
    }
    // The address may arrive in pieces, so this waits for a whole line; the loop also ends when
    // the daemon exits or stays silent for 30 seconds.
    while (!m_daemon.canReadLine() && m_daemon.waitForReadyRead(30000)) {
    }
    m_address = QString::fromUtf8(m_daemon.readLine()).trimmed();
    if (m_address.isEmpty())
        ADD_FAILURE() << "dbus-daemon printed no address: " << m_daemon.readAllStandardError().toStdString();
}

PrivateBus::~PrivateBus()
{
    for (const QString &name : m_connections)
        QDBusConnection::disconnectFromBus(name);
    m_daemon.terminate();
    if (!m_daemon.waitForFinished(10000))
        m_daemon.kill();
    m_daemon.waitForFinished();
}

QDBusConnection PrivateBus::Connect(const QString &name)
{
    // Qt keeps connections by name for the whole process, so the name must not be in use
    // elsewhere.
    m_connections << name;
    return QDBusConnection::connectToBus(m_address, name);
}

void PrivateBus::Disconnect(const QString &name)
{
    m_connections.removeAll(name);
    QDBusConnection::disconnectFromBus(name);
}
