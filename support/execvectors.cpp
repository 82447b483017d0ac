/*
 * Prepares the argument and environment arrays of an exec and resets signal handling in the child.
 * The pointer arrays point into the byte arrays stored beside them, so those must not change while
 * the pointers are in use.
 */
#include "support/execvectors.h"

#include "support/childenvironment.h"

#include <QFile>

#include <csignal>

namespace {
std::vector<char *> Pointers(std::vector<QByteArray> &items)
{
    std::vector<char *> pointers;
    for (QByteArray &item : items)
        pointers.push_back(item.data());
    // execve finds the end of each array by this null.
    pointers.push_back(nullptr);
    return pointers;
}
} // namespace

ExecVectors::ExecVectors(const QString &program, const QStringList &arguments, const QString &tempFolder)
{
    m_words.push_back(QFile::encodeName(program));
    for (const QString &argument : arguments)
        m_words.push_back(argument.toLocal8Bit());
    for (const QByteArray &entry : ChildEnvironment()->entries) {
        // Any inherited TMPDIR is dropped, so the one added below is the only one.
        if (!entry.startsWith("TMPDIR="))
            m_environment.push_back(entry);
    }
    m_environment.push_back("TMPDIR=" + QFile::encodeName(tempFolder));
    m_argv = Pointers(m_words);
    m_envp = Pointers(m_environment);
}

void ResetSignalsForExec()
{
    for (int signalNumber = 1; signalNumber < NSIG; ++signalNumber)
        signal(signalNumber, SIG_DFL);
    sigset_t none;
    sigemptyset(&none);
    sigprocmask(SIG_SETMASK, &none, nullptr);
}
