#pragma once

#include "tests/common/scratchfolder.h"

#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

class QProcess;
class QProcessEnvironment;

// A private place to run the program, so that a test's settings, logs, lock
// and per-user files never meet another test's. Runs the program with a
// private home, no display and no session bus, as a server or CI would.
class ProgramSandbox
{
public:
    struct Result
    {
        int exitCode = -1;
        QString standardOutput;
        QString standardError;
    };
    enum class Layout {
        BuildTree, // a copy of the built program folder
        Installed, // the build installed into a private prefix
        OnPath,    // whatever "qarvo-converter" the PATH finds (an installed package)
    };

    explicit ProgramSandbox(Layout layout = Layout::BuildTree);
    // Empty for a program found through the PATH.
    QString ProgramDir() const { return m_programDir; }
    // The install prefix of an installed sandbox.
    QString Prefix() const { return m_folder.Path() + "prefix/"; }
    QString Home() const { return m_folder.Path() + "home/"; }
    QString Work() const { return m_folder.Path() + "work/"; }
    const ScratchFolder &Folder() const { return m_folder; }
    // Set when the installation failed.
    QString InstallError() const { return m_installError; }

    // The environment of every run: no display, no session bus, a private
    // home and runtime folder (hence a private run lock).
    QProcessEnvironment Environment() const;
    // A watcher.ini of one enabled watch of source (no sub-folders) into
    // destination as PDF files; the source folder is made.
    void WriteWatchList(const QString &source, const QString &destination, const QString &masks) const;
    // Runs the program with the work folder as the current folder.
    Result Run(const QStringList &arguments, int timeoutSeconds = 600) const;
    Result Run(const QStringList &arguments, const QProcessEnvironment &environment, int timeoutSeconds = 600) const;
    // Starts it the same way and returns at once, for tests that act on a running program.
    void Start(QProcess &process, const QStringList &arguments) const;
    void Start(QProcess &process, const QStringList &arguments, const QProcessEnvironment &environment) const;
    // The folder of the run lock the program takes.
    QString RuntimeDir() const { return m_folder.Path() + "runtime/"; }

private:
    void Launch(QProcess &process, const QStringList &arguments, const QProcessEnvironment &environment) const;

    ScratchFolder m_folder;
    QString m_programDir;
    QString m_installError;
};
