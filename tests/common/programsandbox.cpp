/*
 * Sets up a scratch folder with the program in it and runs the program there. The constructor
 * copies the build tree, installs it, or leaves the program to be found through the PATH;
 * Environment builds the private surroundings of a run. Run and Start both go through Launch,
 * which sets environment and working folder alike; Run waits and collects the output, while Start
 * leaves the process to the caller. The folder goes with the sandbox, so a started program should
 * end before it.
 */
#include "tests/common/programsandbox.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <gtest/gtest.h>

namespace {
void CopyTree(const QString &from, const QString &to)
{
    QDirIterator it(from, QDir::Files | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString source = it.next();
        // The path is relative to the top folder, so the two ini files are left out only there,
        // but logs at any depth.
        const QString relative = QDir(from).relativeFilePath(source);
        // Settings and logs of other runs stay behind.
        if (relative == "set.ini" || relative == "watcher.ini" || relative.endsWith(".log"))
            continue;
        const QString target = to + relative;
        QDir().mkpath(QFileInfo(target).absolutePath());
        QFile::copy(source, target);
        // The copy needs the execute bit of its source, or the program could not be started.
        QFile::setPermissions(target, QFile::permissions(source));
    }
}
// "cmake --install" of the build tree, as a user or a package would run it.
QString Install(const QString &prefix)
{
    // An empty result means success; otherwise it is the message that InstallError hands out.
    QProcess install;
    install.start(QStringLiteral(QARVO_CMAKE_COMMAND),
                  {"--install", QStringLiteral(QARVO_BUILD_DIR), "--prefix", prefix});
    if (!install.waitForFinished(300000) || install.exitStatus() != QProcess::NormalExit || install.exitCode() != 0)
        return "cmake --install failed: " + QString::fromLocal8Bit(install.readAllStandardError());
    return QString();
}
} // namespace

ProgramSandbox::ProgramSandbox(Layout layout)
{
    if (layout == Layout::Installed) {
        m_programDir = Prefix() + "bin/";
        // The error is only stored, so a test of an installed sandbox has to look at InstallError
        // itself.
        m_installError = Install(Prefix());
    } else if (layout == Layout::BuildTree) {
        m_programDir = m_folder.Path() + "bin/";
        CopyTree(QStringLiteral(QARVO_PROGRAM_DIR "/"), ProgramDir());
    }
    // Launch uses this as the working folder, and a process cannot start in one that does not
    // exist.
    QDir().mkpath(Work());
}

void ProgramSandbox::WriteWatchList(const QString &source, const QString &destination, const QString &masks) const
{
    QDir().mkpath(source);
    // This is the program folder of the BuildTree layout, whose own watcher.ini CopyTree left out.
    m_folder.Write("bin/watcher.ini", ("record count2=1\r\n1\r\n" + source + "\r\n" + destination + "\r\n" + masks
                                       + "\r\nNo\r\n-1=PDF Files(*.pdf)\r\n")
                                          .toUtf8());
}

QProcessEnvironment ProgramSandbox::Environment() const
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Without XDG_CONFIG_HOME, programs following the XDG rules fall back to .config in the home
    // folder, which is set to the private one below.
    for (const char *name :
         {"DISPLAY", "WAYLAND_DISPLAY", "DBUS_SESSION_BUS_ADDRESS", "QT_QPA_PLATFORM", "XDG_CONFIG_HOME"})
        environment.remove(name);
    environment.insert("XDG_RUNTIME_DIR", RuntimeDir());
    // A private home: the program's per-user files (data folder, logon entry)
    // are the sandbox's own.
    environment.insert("HOME", Home());
    QDir().mkpath(Home());
    QDir().mkpath(RuntimeDir());
    // The XDG rules ask that only the owner can access the runtime folder.
    QFile::setPermissions(RuntimeDir(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return environment;
}

void ProgramSandbox::Start(QProcess &process, const QStringList &arguments) const
{
    Launch(process, arguments, Environment());
}

void ProgramSandbox::Start(QProcess &process, const QStringList &arguments,
                           const QProcessEnvironment &environment) const
{
    Launch(process, arguments, environment);
}

void ProgramSandbox::Launch(QProcess &process, const QStringList &arguments,
                            const QProcessEnvironment &environment) const
{
    process.setProcessEnvironment(environment);
    process.setWorkingDirectory(Work());
    // With OnPath the program folder is empty, which leaves a bare name for QProcess to look up in
    // the PATH. Environment and working folder must be set before this call to take effect.
    process.start(ProgramDir() + "qarvo-converter", arguments);
}

ProgramSandbox::Result ProgramSandbox::Run(const QStringList &arguments, int timeoutSeconds) const
{
    return Run(arguments, Environment(), timeoutSeconds);
}

ProgramSandbox::Result ProgramSandbox::Run(const QStringList &arguments, const QProcessEnvironment &environment,
                                           int timeoutSeconds) const
{
    QProcess process;
    Launch(process, arguments, environment);
    Result result;
    // After a timeout the test is marked as failed but goes on: the killed program gives exit code
    // -1, and what it had written so far is still returned.
    if (!process.waitForFinished(timeoutSeconds * 1000)) {
        process.kill();
        process.waitForFinished();
        ADD_FAILURE() << "the program did not finish within " << timeoutSeconds << " s";
    }
    result.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    result.standardOutput = QString::fromLocal8Bit(process.readAllStandardOutput());
    result.standardError = QString::fromLocal8Bit(process.readAllStandardError());
    return result;
}
