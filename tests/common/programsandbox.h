#pragma once

#include "scratchfolder.h"

#include <QString>
#include <QStringList>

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

private:
    ScratchFolder m_folder;
};
