#pragma once

#include "support/childstarter.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <csignal>
#include <pthread.h>
#include <unistd.h>
#include <vector>

// The argument and environment vectors of an execve, made before the child starts:
// after it the child may only make async-signal-safe calls. The environment
// is the one of every child (support/childenvironment.h), with TMPDIR set to the program's own temporary folder.
class ExecVectors
{
public:
    ExecVectors(const QString &program, const QStringList &arguments, const QString &tempFolder);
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

// In a child before exec (async-signal-safe): every signal at its default,
// then none blocked, so nothing this process ignores or blocks reaches the
// program.
void ResetSignalsForExec();

// Starts a child that runs child() and must end it with execve or _exit, as
// fork() would, but without copying this process's memory (vfork): a fork
// copies the page tables of all the office's libraries, milliseconds each
// time. The child shares this process's memory until its exec, so child()
// may make system calls only, and calls ResetSignalsForExec before it lets
// any signal in: all are blocked meanwhile, so no handler of this process
// runs in the child. The calling thread waits until the child has exec'd.
// The child is started by the thread that lives as long as the process, so a
// parent-death signal it sets fires when this process ends, not before.
template <typename Child>
pid_t StartChildForExec(const Child &child)
{
    return OnChildStarterThread([&child] {
        sigset_t all;
        sigset_t previous;
        sigfillset(&all);
        pthread_sigmask(SIG_SETMASK, &all, &previous);
        const pid_t pid = vfork();
        if (pid == 0) {
            child();
            _exit(127);
        }
        pthread_sigmask(SIG_SETMASK, &previous, nullptr);
        return pid;
    });
}
