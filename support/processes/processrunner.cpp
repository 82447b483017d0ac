/*
 * Runs programs through ChildProcess, either detached from the caller or captured and waited for.
 * RunAndCapture starts the child, waits, settles the outcome, kills what is left and only then
 * collects the text; CapturedRunResult pairs that run with its message. A failed start returns
 * early with a message of its own, which holds the whole command line and the start error.
 */
#include "support/processes/processrunner.h"

#include "support/files/programtempfolder.h"
#include "support/processes/commandwords.h"
#include "support/translation/translation.h"

#include <QFileInfo>
#include <QTemporaryDir>

#include <chrono>

namespace {
QString ProgramFolder(const QString &program)
{
    // Only a program named with a slash has a folder: /opt/x/run gives /opt/x, a bare name gives
    // an empty text.
    return program.contains('/') ? QFileInfo(program).absolutePath() : QString();
}
} // namespace

QString CapturedOutputText(const QByteArray &output)
{
    QString text = QString::fromUtf8(output);
    // Folding CR LF to LF first keeps the next step from turning it into CR CR LF.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace('\n', QStringLiteral("\r\n"));
    return text;
}

Result<CapturedRun> CapturedRunResult(const CapturedRun &run, const QString &program, int timeoutSeconds)
{
    switch (run.outcome) {
    case CapturedRun::Outcome::Finished: break;
    case CapturedRun::Outcome::NotStarted: return {run, "can not run \"" + program + '"'};
    case CapturedRun::Outcome::Crashed: return {run, Tr("\"%1\" ended abnormally").arg(program)};
    case CapturedRun::Outcome::TimedOut:
        return {run, Tr("\"%1\" did not end within %2 seconds and was stopped").arg(program).arg(timeoutSeconds)};
    case CapturedRun::Outcome::Stopped: return {run, Tr("\"%1\" was stopped").arg(program)};
    }
    return {run, {}};
}

QString CommandLineText(const QString &program, const QStringList &arguments)
{
    return JoinCommandWords(QStringList{program} + arguments);
}

qint64 RunProgram(const QString &program, const QStringList &arguments)
{
    ChildProcess child;
    ChildProcess::Options options{program, arguments, ChildProcess::Streams::Inherited};
    options.workingFolder = ProgramFolder(program);
    // Nothing waits for this program, so its life is not tied to the caller's.
    options.diesWithParent = false;
    const Result<pid_t> started = child.Start(options);
    return started.Ok() ? started.value : 0;
}

Result<CapturedRun> RunAndCapture(const QString &program, const QStringList &arguments, int timeoutSeconds,
                                  const std::function<bool()> &stopRequested)
{
    CapturedRun run;
    // A temporary folder of its own: what the program leaves there, killed
    // or not, goes with the folder when the run ends.
    const QTemporaryDir privateTemp(TempFolder() + QStringLiteral("run-XXXXXX"));
    // Declared after privateTemp and so destroyed before it: the folder is removed only once the
    // child object is gone.
    ChildProcess child;
    ChildProcess::Options options{program, arguments, ChildProcess::Streams::Captured};
    // Without a private folder the run still goes ahead, with the option left at its default.
    if (privateTemp.isValid())
        options.tempFolder = privateTemp.path();
    const Result<pid_t> started = child.Start(options);
    if (!started.Ok())
        return {run, "can not run \"" + CommandLineText(program, arguments) + "\", " + started.error};

    const int seconds = ProgramTimeoutSeconds(timeoutSeconds);
    const ChildProcess::WaitEnd end = child.Wait(QDeadlineTimer(std::chrono::seconds(seconds)), stopRequested);
    // Settled before the Kill below, so that ending the child here is not mistaken for a crash.
    if (end == ChildProcess::WaitEnd::Ended)
        run.outcome = child.Crashed() ? CapturedRun::Outcome::Crashed : CapturedRun::Outcome::Finished;
    else
        run.outcome = end == ChildProcess::WaitEnd::TimedOut ? CapturedRun::Outcome::TimedOut
                                                             : CapturedRun::Outcome::Stopped;
    // One still running goes down with every process it started.
    child.Kill();
    run.text = CapturedOutputText(child.Output());
    // For every other outcome the exit code stays -1.
    if (run.outcome == CapturedRun::Outcome::Finished)
        run.exitCode = child.ExitCode();
    // Passes the bound really used, so the time-out message is right even when the caller gave 0.
    return CapturedRunResult(run, program, seconds);
}
