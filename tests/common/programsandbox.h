#pragma once

#include "scratchfolder.h"

#include <QString>
#include <QStringList>

class QProcess;
class QProcessEnvironment;

// A private copy of the built program folder, so that a test's settings,
// logs and lock never meet another test's. Runs the program there with no
// display and no session bus, as a server or CI would.
class ProgramSandbox
{
public:
    struct Result
    {
        int exitCode = -1;
        QString standardOutput;
        QString standardError;
    };

    ProgramSandbox();
    QString ProgramDir() const { return m_folder.Path() + "bin/"; }
    QString Work() const { return m_folder.Path() + "work/"; }
    const ScratchFolder &Folder() const { return m_folder; }

    // Runs the program with the work folder as the current folder.
    Result Run(const QStringList &arguments, int timeoutSeconds = 600) const;
    // Starts it the same way and returns at once, for tests that act on a running program.
    void Start(QProcess &process, const QStringList &arguments) const;
    // The environment of its runs: no display, no session bus, a runtime folder of its own.
    QProcessEnvironment Environment() const;
    // The folder of the run lock the program takes.
    QString RuntimeDir() const { return m_folder.Path() + "runtime/"; }

private:
    ScratchFolder m_folder;
};
