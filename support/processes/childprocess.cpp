#include "support/processes/childprocess.h"

#include "support/processes/childenvironment.h"

#include <QFile>
#include <QStandardPaths>

#include <algorithm>
#include <cerrno>
#include <condition_variable>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <limits>
#include <poll.h>
#include <pthread.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {
// A stop request is a question, not an event: a wait asks it this often.
constexpr int kStopPassMilliseconds = 10;
// A killed program is gone at once unless the machine is stuck.
constexpr int kReapMilliseconds = 5000;

// Runs start() on a thread that lives as long as the process and returns
// what it returned, with its errno; the caller waits meanwhile. A child's
// parent-death signal fires when the thread that started it ends, not the
// process: started from here, a child set to die with its parent dies
// exactly when this process does. Starts are made one at a time.
class ChildStarter
{
public:
    ChildStarter()
    {
        std::thread([this] { Serve(); }).detach();
    }

    pid_t Run(const std::function<pid_t()> &start)
    {
        const std::lock_guard oneAtATime(m_callers);
        std::unique_lock lock(m_mutex);
        m_start = &start;
        m_done = false;
        m_changed.notify_all();
        m_changed.wait(lock, [this] { return m_done; });
        errno = m_error;
        return m_result;
    }

private:
    [[noreturn]] void Serve()
    {
        // No signal handler of this process ever runs here.
        sigset_t all;
        sigfillset(&all);
        pthread_sigmask(SIG_SETMASK, &all, nullptr);
        std::unique_lock lock(m_mutex);
        for (;;) {
            m_changed.wait(lock, [this] { return m_start != nullptr; });
            m_result = (*m_start)();
            m_error = errno;
            m_start = nullptr;
            m_done = true;
            m_changed.notify_all();
        }
    }

    std::mutex m_callers;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    const std::function<pid_t()> *m_start = nullptr;
    pid_t m_result = -1;
    int m_error = 0;
    bool m_done = false;
};

pid_t OnChildStarterThread(const std::function<pid_t()> &start)
{
    // Never destroyed: its thread serves until the process ends.
    static ChildStarter *const starter = new ChildStarter;
    return starter->Run(start);
}

std::vector<char *> Pointers(std::vector<QByteArray> &items)
{
    std::vector<char *> pointers;
    for (QByteArray &item : items)
        pointers.push_back(item.data());
    pointers.push_back(nullptr);
    return pointers;
}

// The argument and environment vectors of the execve, made before the child
// starts: after it the child may only make system calls.
class ExecVectors
{
public:
    ExecVectors(const QString &program, const QStringList &arguments, const QString &tempFolder)
    {
        m_words.push_back(QFile::encodeName(program));
        for (const QString &argument : arguments)
            m_words.push_back(argument.toLocal8Bit());
        for (const QByteArray &entry : ChildEnvironment()->entries) {
            if (tempFolder.isEmpty() || !entry.startsWith("TMPDIR="))
                m_environment.push_back(entry);
        }
        if (!tempFolder.isEmpty())
            m_environment.push_back("TMPDIR=" + QFile::encodeName(tempFolder));
        m_argv = Pointers(m_words);
        m_envp = Pointers(m_environment);
    }
    ExecVectors(const ExecVectors &) = delete;
    ExecVectors &operator=(const ExecVectors &) = delete;

    char *const *Argv() const { return m_argv.data(); }
    char *const *Envp() const { return m_envp.data(); }

private:
    std::vector<QByteArray> m_words;
    std::vector<QByteArray> m_environment;
    std::vector<char *> m_argv;
    std::vector<char *> m_envp;
};

// A name without a folder is looked for on the PATH the child gets.
QString ProgramPath(const QString &program)
{
    if (program.contains('/'))
        return program;
    const QStringList folders =
        ChildEnvironment()->process.value(QStringLiteral("PATH")).split(':', Qt::SkipEmptyParts);
    const QString found = QStandardPaths::findExecutable(program, folders);
    return found.isEmpty() ? program : found;
}

// What the child does before its exec, prepared by the parent.
struct ChildPlan
{
    const ExecVectors *exec;
    ChildProcess::Streams streams;
    int streamEnd;         // the child's end of the pipe or socket
    const char *logFile;   // with Streams::LogFile
    const char *folder;    // nullptr: unchanged
    bool diesWithParent;
    pid_t parent;
    int *startError;       // the parent's, shared until the exec
};

// target becomes a copy of descriptor that the exec keeps.
bool PlaceStream(int descriptor, int target)
{
    if (descriptor == target)
        return fcntl(descriptor, F_SETFD, 0) == 0;
    return dup2(descriptor, target) == target;
}

bool PlaceStreams(const ChildPlan &plan)
{
    if (plan.streams == ChildProcess::Streams::Inherited)
        return true;
    if (plan.streams == ChildProcess::Streams::Socket)
        return PlaceStream(plan.streamEnd, STDIN_FILENO) && PlaceStream(plan.streamEnd, STDOUT_FILENO) &&
               PlaceStream(plan.streamEnd, STDERR_FILENO);
    const int input = open("/dev/null", O_RDONLY | O_CLOEXEC);
    const int output = plan.streams == ChildProcess::Streams::LogFile
                           ? open(plan.logFile, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600)
                           : plan.streamEnd;
    return input >= 0 && output >= 0 && PlaceStream(input, STDIN_FILENO) && PlaceStream(output, STDOUT_FILENO) &&
           PlaceStream(output, STDERR_FILENO);
}

// In the child, sharing this process's memory until its exec: system calls
// only. Every signal at its default and none blocked, so nothing this
// process ignores or blocks reaches the program; why the exec failed goes
// into the parent's startError.
[[noreturn]] void ExecChild(const ChildPlan &plan)
{
    setsid();
    if (plan.diesWithParent) {
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        if (getppid() != plan.parent)
            _exit(127);
    }
    for (int signalNumber = 1; signalNumber < NSIG; ++signalNumber)
        signal(signalNumber, SIG_DFL);
    sigset_t none;
    sigemptyset(&none);
    sigprocmask(SIG_SETMASK, &none, nullptr);
    if (PlaceStreams(plan) && (!plan.folder || chdir(plan.folder) == 0))
        execve(plan.exec->Argv()[0], plan.exec->Argv(), plan.exec->Envp());
    *plan.startError = errno;
    _exit(127);
}

// vfork, not fork: a fork copies the page tables of all the office's
// libraries, milliseconds each time. All signals are blocked until the
// child resets them, so no handler of this process runs in the child.
pid_t VforkChild(const ChildPlan &plan)
{
    return OnChildStarterThread([&plan] {
        sigset_t all;
        sigset_t previous;
        sigfillset(&all);
        pthread_sigmask(SIG_SETMASK, &all, &previous);
        const pid_t pid = vfork();
        if (pid == 0)
            ExecChild(plan);
        pthread_sigmask(SIG_SETMASK, &previous, nullptr);
        return pid;
    });
}

void ReapNow(pid_t pid)
{
    while (waitpid(pid, nullptr, 0) < 0 && errno == EINTR) {
    }
}

QString SystemError(int error)
{
    return QString::fromLocal8Bit(strerror(error));
}
} // namespace

int ProgramTimeoutSeconds(int seconds)
{
    return seconds > 0 ? seconds : kDefaultProgramTimeoutSeconds;
}

ChildProcess::~ChildProcess()
{
    if (m_diesWithParent) {
        Kill();
    } else if (!HasEnded()) {
        const pid_t pid = m_pid;
        std::thread([pid] { ReapNow(pid); }).detach();
    }
    CloseDescriptors();
}

Result<pid_t> ChildProcess::Start(const Options &options)
{
    CloseDescriptors();
    m_output.clear();
    m_streams = options.streams;
    m_diesWithParent = options.diesWithParent;

    const ExecVectors exec(ProgramPath(options.program), options.arguments, options.tempFolder);
    const QByteArray log = QFile::encodeName(options.logFile);
    const QByteArray folder = QFile::encodeName(options.workingFolder);
    // [0] this side, [1] the child's.
    int ends[2] = {-1, -1};
    if ((options.streams == Streams::Captured && pipe2(ends, O_CLOEXEC) != 0) ||
        (options.streams == Streams::Socket && socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends) != 0))
        return Result<pid_t>::Failure(SystemError(errno));
    int startError = 0;
    const ChildPlan plan{&exec,
                         options.streams,
                         ends[1],
                         log.constData(),
                         folder.isEmpty() ? nullptr : folder.constData(),
                         options.diesWithParent,
                         getpid(),
                         &startError};
    const pid_t pid = VforkChild(plan);
    const int vforkError = errno;
    if (ends[1] >= 0)
        close(ends[1]);
    if (pid < 0 || startError != 0) {
        if (pid > 0)
            ReapNow(pid);
        if (ends[0] >= 0)
            close(ends[0]);
        return Result<pid_t>::Failure(SystemError(pid < 0 ? vforkError : startError));
    }
    const std::lock_guard lock(m_mutex);
    m_pid = pid;
    m_ended = false;
    m_status = 0;
    // Without one (an old kernel) a wait looks every few milliseconds.
    // (Debian 12's C library declares pidfd_open without C linkage.)
    m_pidfd = int(syscall(SYS_pidfd_open, pid, 0));
    m_channel = ends[0];
    m_channelOpen = m_channel >= 0;
    return {pid, {}};
}

ChildProcess::WaitEnd ChildProcess::Wait(QDeadlineTimer deadline, const std::function<bool()> &stopRequested,
                                         const std::function<bool()> &answered)
{
    for (;;) {
        if (answered && answered())
            return WaitEnd::Answered;
        if (HasEnded()) {
            // What it wrote before it ended is still waiting in the pipe.
            ReadAvailable();
            return answered && answered() ? WaitEnd::Answered : WaitEnd::Ended;
        }
        if (deadline.hasExpired())
            return WaitEnd::TimedOut;
        if (stopRequested && stopRequested())
            return WaitEnd::Stopped;
        pollfd ready[2];
        nfds_t count = 0;
        if (m_pidfd >= 0)
            ready[count++] = {m_pidfd, POLLIN, 0};
        if (m_channelOpen)
            ready[count++] = {m_channel, POLLIN, 0};
        const qint64 remaining = deadline.remainingTime();
        qint64 timeout = remaining < 0 ? std::numeric_limits<int>::max() : remaining;
        if (stopRequested || m_pidfd < 0)
            timeout = std::min<qint64>(timeout, kStopPassMilliseconds);
        if (poll(ready, count, int(timeout)) > 0)
            ReadAvailable();
    }
}

void ChildProcess::ReadAvailable()
{
    while (m_channelOpen) {
        pollfd ready{m_channel, POLLIN, 0};
        if (poll(&ready, 1, 0) <= 0)
            return;
        char buffer[16384];
        const ssize_t n = read(m_channel, buffer, sizeof buffer);
        if (n > 0)
            m_output.append(buffer, n);
        else if (n == 0 || (errno != EINTR && errno != EAGAIN))
            m_channelOpen = false;
    }
}

bool ChildProcess::ReapLocked()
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

bool ChildProcess::HasEnded()
{
    const std::lock_guard lock(m_mutex);
    return ReapLocked();
}

int ChildProcess::ExitCode()
{
    const std::lock_guard lock(m_mutex);
    return m_pid > 0 && ReapLocked() && WIFEXITED(m_status) ? WEXITSTATUS(m_status) : -1;
}

bool ChildProcess::Crashed()
{
    const std::lock_guard lock(m_mutex);
    return m_pid > 0 && ReapLocked() && WIFSIGNALED(m_status);
}

void ChildProcess::KillGroup()
{
    const std::lock_guard lock(m_mutex);
    // Until it is reaped the group id cannot have been reused.
    if (m_pid > 0 && !ReapLocked())
        killpg(m_pid, SIGKILL);
}

void ChildProcess::Kill()
{
    KillGroup();
    Wait(QDeadlineTimer(kReapMilliseconds));
}

qint64 ChildProcess::ResidentBytes()
{
    const std::lock_guard lock(m_mutex);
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

void ChildProcess::CloseDescriptors()
{
    for (int *descriptor : {&m_pidfd, &m_channel}) {
        if (*descriptor >= 0)
            close(*descriptor);
        *descriptor = -1;
    }
    m_channelOpen = false;
}
