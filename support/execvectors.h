#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <vector>

// The argument and environment vectors of an execve, made before the fork:
// after it the child may only make async-signal-safe calls. The environment
// is this process's, with TMPDIR set to the program's own temporary folder.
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

// In a child before exec (async-signal-safe): no blocked signals and every
// signal at its default, so nothing this process ignores or blocks reaches
// the program.
void ResetSignalsForExec();
