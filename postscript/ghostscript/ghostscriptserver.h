#pragma once

#include "support/processes/childprocess.h"
#include "support/processes/processrunner.h"

#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <functional>

// One Ghostscript that stays up and converts job after job: most of a short
// job is Ghostscript's own start, which this pays once. Every job writes
// through a fresh copy of the device set up at the start, inside save and
// restore, so nothing of one document reaches the next. Meant for the
// office's own print files only: a PostScript program from outside could
// reach into later jobs through the interpreter they share.
class GhostscriptServer
{
public:
    GhostscriptServer(const QString &program, const QStringList &deviceArguments);
    ~GhostscriptServer();
    GhostscriptServer(const GhostscriptServer &) = delete;
    GhostscriptServer &operator=(const GhostscriptServer &) = delete;

    bool IsRunning() const { return m_running; }
    // Whether a job has ended here as a job should: with its end line.
    bool HasServed() const { return m_hasServed; }
    bool Serves(const QString &program, const QStringList &deviceArguments) const
    {
        return program == m_program && deviceArguments == m_deviceArguments;
    }
    // What a job writes: one file, or a file per page.
    enum class Output { OneFile, PageFiles };

    // Runs the inputs in order into one output file, as one Ghostscript run
    // of them would; with PageFiles, output is the page pattern Ghostscript
    // would be given ("%d" for the page number, "%%" for a "%"), and the
    // pages are numbered from 1 as such a run numbers them. A job that
    // outlives timeoutSeconds, or is stopped, takes the server down with it.
    Result<CapturedRun> Run(const QStringList &inputs, const QString &output, int timeoutSeconds,
                    const std::function<bool()> &stopRequested, Output kind = Output::OneFile);

private:
    void Start();
    void Kill();
    // Moves what a job wrote in the server's folder into place; an error text.
    QString MoveOneFile(const QString &output);
    QString MovePageFiles(const QString &pattern);
    QStringList PageFilesWritten() const;
    // Where the job's end line begins in the output; -1 before it has come whole.
    qsizetype JobEndAt(const QByteArray &output) const;

    QString m_program;
    QStringList m_deviceArguments;
    QTemporaryDir m_folder;
    QByteArray m_jobEnd;
    ChildProcess m_child;
    bool m_running = false;
    bool m_hasServed = false;
};
