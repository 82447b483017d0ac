#include "tests/common/programsandbox.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QThread>
#include <csignal>
#include <gtest/gtest.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

// The watch service stopped as systemd stops a KillMode=mixed unit: SIGTERM
// to the main process only; once it has ended, SIGKILL to whatever is left
// of the unit. This process stands in for the unit's control group: as a
// subreaper it inherits what the program leaves behind.
namespace {
const QStringList kNames{"first", "second", "third"};

pid_t ParentOf(pid_t pid)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return 0;
    // "pid (name) state ppid ...": the name may hold blanks, its end is the last ")".
    const QByteArray line = stat.readAll();
    const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
    return fields.size() > 1 && fields[0] != "Z" ? pid_t(fields[1].toInt()) : 0;
}

// The living processes below root.
QList<pid_t> Descendants(pid_t root)
{
    QList<pid_t> found{root};
    for (qsizetype i = 0; i < found.size(); ++i) {
        for (const QString &entry : QDir("/proc").entryList(QDir::Dirs)) {
            const pid_t pid = pid_t(entry.toInt());
            if (pid > 0 && !found.contains(pid) && ParentOf(pid) == found[i])
                found << pid;
        }
    }
    found.removeFirst();
    return found;
}

bool RunsAnOffice(pid_t root)
{
    const QList<pid_t> below = Descendants(root);
    return std::any_of(below.begin(), below.end(), [](pid_t pid) {
        return QFileInfo(QStringLiteral("/proc/%1/exe").arg(pid)).symLinkTarget().endsWith("/soffice.bin");
    });
}

class WatchServiceStop : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_EQ(::prctl(PR_SET_CHILD_SUBREAPER, 1), 0);
        QDir().mkpath(In());
        m_sandbox.Folder().Write("bin/watcher.ini", ("record count2=1\r\n1\r\n" + In() + "\r\n" + Out()
                                                     + "\r\n*.rtf\r\nNo\r\n-1=PDF Files(*.pdf)\r\n")
                                                        .toUtf8());
    }
    void TearDown() override { ::prctl(PR_SET_CHILD_SUBREAPER, 0); }

    QString In() const { return m_sandbox.Work() + "in"; }
    QString Out() const { return m_sandbox.Work() + "out"; }

    // What the service printed until its watches ran.
    QByteArray StartService(QProcess &service)
    {
        m_sandbox.Start(service, {"--no-window"});
        QByteArray output;
        if (!service.waitForStarted())
            return output;
        while (!output.contains("Watching") && service.waitForReadyRead(120000))
            output += service.readAllStandardOutput();
        return output + service.readAllStandardError();
    }

    ProgramSandbox m_sandbox;
};
} // namespace

TEST_F(WatchServiceStop, AStopLikeSystemdsEndsTheServiceWithItsChildrenAndNoError)
{
    QProcess service;
    ASSERT_TRUE(StartService(service).contains("Watching"));
    const pid_t pid = pid_t(service.processId());
    for (const QString &name : kNames)
        m_sandbox.Folder().Write("work/in/" + name + ".rtf", "{\\rtf1\\ansi Watched " + name.toUtf8() + " walnut\\par}");
    // A file is in hand once an office runs for it.
    QDeadlineTimer busy(240000);
    while (!RunsAnOffice(pid) && !busy.hasExpired())
        QThread::msleep(20);
    ASSERT_TRUE(RunsAnOffice(pid)) << "no file was taken";

    ASSERT_EQ(::kill(pid, SIGTERM), 0);
    ASSERT_TRUE(service.waitForFinished(300000));
    EXPECT_EQ(service.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(service.exitCode(), 0);
    const QByteArray errors = service.readAllStandardError();
    EXPECT_FALSE(errors.contains("Error")) << errors.toStdString();
    // The program ended its offices and Ghostscript itself: nothing is left
    // for the manager's SIGKILL.
    const QList<pid_t> left = Descendants(::getpid());
    EXPECT_TRUE(left.isEmpty()) << left.size() << " processes outlived the service";
    for (const pid_t child : left)
        ::kill(child, SIGKILL);
    while (::waitpid(-1, nullptr, WNOHANG) > 0) {
    }
}
