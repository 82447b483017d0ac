#include "officeprocess.h"

#include "translation.h"

#include <QElapsedTimer>
#include <QThread>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <vector>

extern char **environ;

namespace {

constexpr int kReapPollMilliseconds = 20;

// posix_spawn attributes: own process group, default signal handling and an
// empty signal mask, whatever the calling thread has set up.
struct SpawnAttributes
{
    posix_spawnattr_t attributes;
    SpawnAttributes()
    {
        posix_spawnattr_init(&attributes);
        sigset_t none;
        sigemptyset(&none);
        sigset_t all;
        sigfillset(&all);
        posix_spawnattr_setpgroup(&attributes, 0);
        posix_spawnattr_setsigmask(&attributes, &none);
        posix_spawnattr_setsigdefault(&attributes, &all);
        posix_spawnattr_setflags(&attributes,
                                 POSIX_SPAWN_SETPGROUP | POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
    }
    ~SpawnAttributes() { posix_spawnattr_destroy(&attributes); }
};

struct SpawnFileActions
{
    posix_spawn_file_actions_t actions;
    explicit SpawnFileActions(const QByteArray &logFile)
    {
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, logFile.constData(),
                                         O_WRONLY | O_CREAT | O_APPEND, 0600);
        posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
    }
    ~SpawnFileActions() { posix_spawn_file_actions_destroy(&actions); }
};

} // namespace

OfficeProcess::~OfficeProcess()
{
    KillGroup();
    WaitForEnd(5000);
}

QString OfficeProcess::Start(const QString &program, const QStringList &arguments, const QString &logFile)
{
    std::lock_guard lock(m_mutex);
    std::vector<QByteArray> storage;
    storage.push_back(program.toLocal8Bit());
    for (const QString &argument : arguments)
        storage.push_back(argument.toLocal8Bit());
    std::vector<char *> argv;
    for (QByteArray &item : storage)
        argv.push_back(item.data());
    argv.push_back(nullptr);

    SpawnAttributes attributes;
    SpawnFileActions actions(logFile.toLocal8Bit());
    pid_t pid = -1;
    const int result =
        posix_spawn(&pid, argv[0], &actions.actions, &attributes.attributes, argv.data(), environ);
    if (result != 0)
        return Tr("Can't start %1: %2").arg(program, QString::fromLocal8Bit(strerror(result)));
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
