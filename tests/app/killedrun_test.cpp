#include "tests/common/documentfixtures.h"
#include "tests/common/programsandbox.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QThread>
#include <csignal>
#include <gtest/gtest.h>
#include <unistd.h>

namespace {
// The accept sockets that the offices of a program make in /tmp.
QStringList OfficeSocketsOf(qint64 program)
{
    return QDir("/tmp").entryList({QString("OSL_PIPE_%1_qarvo-%2-*").arg(getuid()).arg(program)}, QDir::System);
}

QByteArray CommandLineOf(qint64 pid)
{
    QFile file(QString("/proc/%1/cmdline").arg(pid));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}
} // namespace

// A run killed with its office up: its password was never on the process
// list once the run had started, and what the office left in /tmp goes with
// the next start.
TEST(KilledRun, LeavesNoPasswordOnTheProcessListAndTheNextStartRemovesItsSockets)
{
    const ProgramSandbox sandbox;
    for (int i = 0; i < 40; ++i)
        sandbox.Folder().Write(QString("work/in/letter%1.rtf").arg(i), kRhubarbRtf);
    QProcess run;
    sandbox.Start(run, {"/f:-1", "/p:Hidden Secret 42", sandbox.Work() + "in/*.rtf"});
    ASSERT_TRUE(run.waitForStarted());
    QStringList sockets;
    for (int pass = 0; pass < 600 && sockets.isEmpty() && run.state() == QProcess::Running; ++pass) {
        QThread::msleep(200);
        sockets = OfficeSocketsOf(run.processId());
    }
    ASSERT_FALSE(sockets.isEmpty()) << "the office never listened";
    const QByteArray arguments = CommandLineOf(run.processId());
    EXPECT_TRUE(arguments.contains("/f:-1")) << arguments.toStdString();
    EXPECT_FALSE(arguments.contains("Secret")) << arguments.toStdString();
    EXPECT_TRUE(arguments.contains(QByteArray("/p:") + QByteArray(16, 'x'))) << arguments.toStdString();

    ::kill(pid_t(run.processId()), SIGKILL);
    ASSERT_TRUE(run.waitForFinished(60000));
    // The office dies with the program; its socket stays until the next start.
    const QString socket = "/tmp/" + sockets.first();
    ASSERT_TRUE(QFile::exists(socket));
    const ProgramSandbox::Result next = sandbox.Run({"/f:-1", sandbox.Folder().Write("work/page.ps", "%!PS\nshowpage\n")});
    EXPECT_EQ(next.exitCode, 0) << next.standardError.toStdString();
    EXPECT_FALSE(QFile::exists(socket));
}
