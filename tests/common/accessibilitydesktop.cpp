#include "tests/common/accessibilitydesktop.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDeadlineTimer>
#include <QFile>
#include <QThread>
#include <csignal>
#include <unistd.h>

namespace {

// Starting a program on a loaded machine may take long; the bound only keeps a broken run from hanging.
constexpr int kBoundMs = 30000;

void EndGroup(QProcess &process)
{
    if (process.state() == QProcess::NotRunning)
        return;
    ::kill(-pid_t(process.processId()), SIGTERM);
    if (!process.waitForFinished(5000)) {
        ::kill(-pid_t(process.processId()), SIGKILL);
        process.waitForFinished();
    }
}

bool AccessibilityBusRegistered(const QString &sessionAddress)
{
    const QString name = QStringLiteral("qarvo-test-desktop");
    bool registered = false;
    {
        QDBusConnection session = QDBusConnection::connectToBus(sessionAddress, name);
        registered = session.isConnected() && session.interface()->isServiceRegistered("org.a11y.Bus");
    }
    QDBusConnection::disconnectFromBus(name);
    return registered;
}

} // namespace

QString AccessibilityDesktop::StartAndReadLine(QProcess &process, const QString &program, const QStringList &arguments)
{
    process.setChildProcessModifier([] { ::setpgid(0, 0); });
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process.start(program, arguments);
    QDeadlineTimer deadline(kBoundMs);
    while (!process.canReadLine() && process.waitForReadyRead(int(deadline.remainingTime()))) {
    }
    const QString line = QString::fromLocal8Bit(process.readLine()).trimmed();
    EXPECT_FALSE(line.isEmpty()) << qPrintable(program) << " did not start";
    return line;
}

void AccessibilityDesktop::SetUp()
{
    // A display of its own: programs take the accessibility bus that the
    // display's root window names, and on a shared display that is the bus
    // of whichever desktop started there last. Without -noreset the server
    // resets when its last client leaves and refuses those connecting meanwhile.
    const QString display = StartAndReadLine(
        m_display, "Xvfb", {"-displayfd", "1", "-nolisten", "tcp", "-noreset", "-screen", "0", "1280x1024x24"});
    qputenv("DISPLAY", (':' + display).toLocal8Bit());
    const QString sessionAddress =
        StartAndReadLine(m_sessionBus, "dbus-daemon", {"--session", "--nofork", "--print-address"});
    qputenv("DBUS_SESSION_BUS_ADDRESS", sessionAddress.toLocal8Bit());
    qunsetenv("AT_SPI_BUS_ADDRESS");
    // The launcher puts the accessibility bus's socket, named after the
    // display, into the runtime folder: one of its own keeps it apart from the
    // sockets of the user's session and of other test runs.
    ASSERT_TRUE(m_runtimeFolder.isValid());
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(m_runtimeFolder.path()));

    m_accessibilityBus.setChildProcessModifier([] { ::setpgid(0, 0); });
    m_accessibilityBus.start("/usr/libexec/at-spi-bus-launcher", {"--launch-immediately"});
    QDeadlineTimer deadline(kBoundMs);
    while (!AccessibilityBusRegistered(sessionAddress) && !deadline.hasExpired())
        QThread::msleep(50);
    ASSERT_TRUE(AccessibilityBusRegistered(sessionAddress)) << "the accessibility bus did not start";
}

void AccessibilityDesktop::TearDown()
{
    EndGroup(m_accessibilityBus);
    EndGroup(m_sessionBus);
    EndGroup(m_display);
}

TestDialog::TestDialog(const QStringList &arguments, const QString &program)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("QT_QPA_PLATFORM", "xcb");
    environment.insert("QT_LINUX_ACCESSIBILITY_ALWAYS_ON", "1");
    m_process.setProcessEnvironment(environment);
    m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_process.start(program, arguments);
    EXPECT_TRUE(m_process.waitForStarted(kBoundMs)) << qPrintable(program);
}

TestDialog::~TestDialog()
{
    m_process.kill();
    m_process.waitForFinished();
}

QString TestDialog::ProgramPath()
{
    return QStringLiteral(QARVO_TEST_DIALOG);
}

QStringList TestDialog::Reports()
{
    while (m_process.waitForReadyRead(0)) {
    }
    while (m_process.canReadLine())
        m_reports << QString::fromLocal8Bit(m_process.readLine()).trimmed();
    return m_reports;
}

bool TestDialog::WaitForReport(const QString &report)
{
    QDeadlineTimer deadline(kBoundMs);
    for (;;) {
        const qsizetype found = Reports().indexOf(report, m_next);
        if (found >= 0) {
            m_next = found + 1;
            return true;
        }
        if (deadline.hasExpired() || m_process.state() == QProcess::NotRunning)
            return false;
        m_process.waitForReadyRead(int(deadline.remainingTime()));
    }
}

WindowHandle WaitForWindow(const WindowCriteria &criteria)
{
    QDeadlineTimer deadline(kBoundMs);
    WindowHandle window = FindTopLevelWindow(criteria);
    while (window.IsNull() && !deadline.hasExpired()) {
        QThread::msleep(50);
        window = FindTopLevelWindow(criteria);
    }
    return window;
}
