#include "engines/officeprocess.h"

#include "support/execvectors.h"
#include "support/translation.h"

#include <QElapsedTimer>
#include <QFile>
#include <QThread>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>
#include <sys/prctl.h>
#include <sys/wait.h>

namespace {

constexpr int kReapPollMilliseconds = 20;

// In the child before its exec: system calls only. The
// office gets a process group of its own (one kill reaches all it starts),
// default signals, its output in the log, and dies with this process even
// when this one is killed, so no office outlives the converter.
[[noreturn]] void ExecOffice(char *const argv[], char *const envp[], const char *logFile, pid_t parent)
{
    setpgid(0, 0);
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (getppid() != parent)
        _exit(127);
    ResetSignalsForExec();
    const int input = open("/dev/null", O_RDONLY);
    const int output = open(logFile, O_WRONLY | O_CREAT | O_APPEND, 0600);
    if (input < 0 || output < 0)
        _exit(127);
    dup2(input, STDIN_FILENO);
    dup2(output, STDOUT_FILENO);
    dup2(output, STDERR_FILENO);
    execve(argv[0], argv, envp);
    _exit(127);
}

} // namespace

OfficeProcess::~OfficeProcess()
{
    KillGroup();
    WaitForEnd(5000);
}

QString OfficeProcess::Start(const QString &program, const QStringList &arguments, const QString &logFile,
                            const QString &tempFolder)
{
    std::lock_guard lock(m_mutex);
    const ExecVectors exec(program, arguments, tempFolder);

    const QByteArray log = logFile.toLocal8Bit();
    const pid_t parent = getpid();
    const pid_t pid = StartChildForExec([&] { ExecOffice(exec.Argv(), exec.Envp(), log.constData(), parent); });
    if (pid < 0)
        return Tr("Can't start %1: %2").arg(program, QString::fromLocal8Bit(strerror(errno)));
    // Set from both sides, so that a kill right after the start reaches the group.
    setpgid(pid, pid);
    m_pid = pid;
    m_ended = false;
    m_status = 0;
    return {};
}

bool OfficeProcess::ReapLocked()
{
    if (m_pid <= 0 || m_ended)
        return true;
    int status = 0;
    const pid_t result = waitpid(m_pid, &status, WNOHANG);
    if (result == m_pid || (result < 0 && errno == ECHILD)) {
        m_ended = true;
        m_status = status;
    }
    return m_ended;
}

bool OfficeProcess::HasEnded()
{
    std::lock_guard lock(m_mutex);
    return ReapLocked();
}

int OfficeProcess::ExitCode()
{
    std::lock_guard lock(m_mutex);
    ReapLocked();
    return m_ended && WIFEXITED(m_status) ? WEXITSTATUS(m_status) : -1;
}

bool OfficeProcess::WaitForEnd(int milliseconds)
{
    QElapsedTimer timer;
    timer.start();
    while (!HasEnded()) {
        if (timer.elapsed() >= milliseconds)
            return false;
        QThread::msleep(kReapPollMilliseconds);
    }
    return true;
}

void OfficeProcess::KillGroup()
{
    std::lock_guard lock(m_mutex);
    // Until it is reaped the group id cannot have been reused.
    if (m_pid > 0 && !ReapLocked())
        killpg(m_pid, SIGKILL);
}

qint64 OfficeProcess::ResidentBytes()
{
    std::lock_guard lock(m_mutex);
    // Until it is reaped the process id cannot name another process.
    if (m_pid <= 0 || ReapLocked())
        return -1;
    // statm: total and resident size, in pages.
    QFile statm(QStringLiteral("/proc/%1/statm").arg(m_pid));
    if (!statm.open(QIODevice::ReadOnly))
        return -1;
    const QList<QByteArray> fields = statm.readLine().split(' ');
    bool ok = false;
    const qint64 pages = fields.value(1).toLongLong(&ok);
    return ok ? pages * sysconf(_SC_PAGESIZE) : -1;
}
