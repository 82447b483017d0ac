#include "support/execvectors.h"

#include <QFile>

#include <csignal>
#include <cstring>

extern char **environ;

namespace {
std::vector<char *> Pointers(std::vector<QByteArray> &items)
{
    std::vector<char *> pointers;
    for (QByteArray &item : items)
        pointers.push_back(item.data());
    pointers.push_back(nullptr);
    return pointers;
}
} // namespace

ExecVectors::ExecVectors(const QString &program, const QStringList &arguments, const QString &tempFolder)
{
    m_words.push_back(QFile::encodeName(program));
    for (const QString &argument : arguments)
        m_words.push_back(argument.toLocal8Bit());
    for (char **entry = environ; *entry; ++entry) {
        if (std::strncmp(*entry, "TMPDIR=", 7) != 0)
            m_environment.emplace_back(*entry);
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
