#include "programsandbox.h"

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
        const QString relative = QDir(from).relativeFilePath(source);
        // Settings and logs of other runs stay behind.
        if (relative == "set.ini" || relative == "watcher.ini" || relative.endsWith(".log"))
            continue;
        const QString target = to + relative;
        QDir().mkpath(QFileInfo(target).absolutePath());
        QFile::copy(source, target);
        QFile::setPermissions(target, QFile::permissions(source));
    }
}
} // namespace

ProgramSandbox::ProgramSandbox()
{
    CopyTree(QStringLiteral(QARVO_PROGRAM_DIR "/"), ProgramDir());
    QDir().mkpath(Work());
}

QProcessEnvironment ProgramSandbox::Environment() const
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char *name : {"DISPLAY", "WAYLAND_DISPLAY", "DBUS_SESSION_BUS_ADDRESS", "QT_QPA_PLATFORM"})
        environment.remove(name);
    // Each sandbox gets its own runtime folder, hence its own run lock.
    environment.insert("XDG_RUNTIME_DIR", RuntimeDir());
    QDir().mkpath(RuntimeDir());
    QFile::setPermissions(RuntimeDir(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return environment;
}

void ProgramSandbox::Start(QProcess &process, const QStringList &arguments) const
{
    process.setProcessEnvironment(Environment());
    process.setWorkingDirectory(Work());
    process.start(ProgramDir() + "qarvo-converter", arguments);
}

ProgramSandbox::Result ProgramSandbox::Run(const QStringList &arguments, int timeoutSeconds) const
{
    QProcess process;
    Start(process, arguments);
    Result result;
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
