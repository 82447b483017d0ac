#include "support/processrunner.h"

#include "support/childenvironment.h"
#include "support/commandwords.h"
#include "support/programtempfolder.h"
#include "support/translation.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <chrono>
#include <csignal>
#include <sys/prctl.h>
#include <unistd.h>

namespace {
// One pass waits this long for the end, then checks the bound and the stop request.
constexpr int kPassMilliseconds = 10;
// Starting is a fork and an exec; far below this unless the machine is stuck.
constexpr int kStartMilliseconds = 30000;
constexpr int kReapMilliseconds = 5000;

// The child leads a process group of its own (setsid), so the whole group,
// helpers the program started included, goes down with one signal.
void KillProcessGroup(QProcess &process)
{
    const qint64 pid = process.processId();
    if (pid > 0)
        ::kill(-pid_t(pid), SIGKILL);
    process.waitForFinished(kReapMilliseconds);
}

QString ProgramFolder(const QString &program)
{
    return program.contains('/') ? QFileInfo(program).absolutePath() : QString();
}
} // namespace

QString CapturedOutputText(const QByteArray &output)
{
    QString text = QString::fromUtf8(output);
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace('\n', QStringLiteral("\r\n"));
    return text;
}

QString CapturedRunFailure(CapturedRun::Outcome outcome, const QString &program, int timeoutSeconds)
{
    switch (outcome) {
    case CapturedRun::Outcome::Crashed: return Tr("\"%1\" ended abnormally").arg(program);
    case CapturedRun::Outcome::TimedOut:
        return Tr("\"%1\" did not end within %2 seconds and was stopped").arg(program).arg(timeoutSeconds);
    case CapturedRun::Outcome::Stopped: return Tr("\"%1\" was stopped").arg(program);
    case CapturedRun::Outcome::Finished:
    case CapturedRun::Outcome::NotStarted: break;
    }
    return QString();
}

QString CommandLineText(const QString &program, const QStringList &arguments)
{
    return JoinCommandWords(QStringList{program} + arguments);
}

qint64 RunProgram(const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.setProgram(program);
    process.setArguments(arguments);
    process.setWorkingDirectory(ProgramFolder(program));
    process.setProcessEnvironment(ChildEnvironment()->process);
    qint64 pid = 0;
    if (!process.startDetached(&pid))
        return 0;
    return pid;
}

CapturedRun RunAndCapture(const QString &program, const QStringList &arguments, int timeoutSeconds,
                          const std::function<bool()> &stopRequested)
{
    CapturedRun run;
    QProcess process;
    process.setProgram(program);
    process.setArguments(arguments);
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.setStandardInputFile(QProcess::nullDevice());
    // A temporary folder of its own: what the program leaves there, killed
    // or not, goes with the folder when the run ends.
    const QTemporaryDir privateTemp(TempFolder() + QStringLiteral("run-XXXXXX"));
    QProcessEnvironment environment = ChildEnvironment()->process;
    if (privateTemp.isValid())
        environment.insert(QStringLiteral("TMPDIR"), privateTemp.path());
    process.setProcessEnvironment(environment);
    // In the child before exec: a process group of its own, and death with
    // this process even when it is killed, so no program outlives it.
    const pid_t parent = ::getpid();
    process.setChildProcessModifier([parent] {
        ::setsid();
        ::prctl(PR_SET_PDEATHSIG, SIGKILL);
        if (::getppid() != parent)
            ::_exit(127);
    });
    process.start();
    if (!process.waitForStarted(kStartMilliseconds)) {
        run.text = "can not run \"" + CommandLineText(program, arguments) + "\", " + process.errorString();
        run.failure = run.text;
        KillProcessGroup(process);
        return run;
    }

    // A bound that is not positive would stop every program at once: take the default.
    const int seconds = timeoutSeconds > 0 ? timeoutSeconds : kDefaultProgramTimeoutSeconds;
    const QDeadlineTimer deadline{std::chrono::seconds(seconds)};
    QByteArray output;
    for (;;) {
        process.waitForFinished(kPassMilliseconds);
        output += process.readAllStandardOutput();
        if (process.state() == QProcess::NotRunning) {
            run.outcome = process.exitStatus() == QProcess::NormalExit ? CapturedRun::Outcome::Finished
                                                                         : CapturedRun::Outcome::Crashed;
            break;
        }
        if (deadline.hasExpired()) {
            run.outcome = CapturedRun::Outcome::TimedOut;
            break;
        }
        if (stopRequested && stopRequested()) {
            run.outcome = CapturedRun::Outcome::Stopped;
            break;
        }
    }
    if (run.outcome == CapturedRun::Outcome::TimedOut || run.outcome == CapturedRun::Outcome::Stopped)
        KillProcessGroup(process);
    // Whatever the program wrote before it ended is still waiting in the pipe.
    output += process.readAllStandardOutput();
    run.text = CapturedOutputText(output);

    if (run.outcome == CapturedRun::Outcome::Finished)
        run.exitCode = process.exitCode();
    run.failure = CapturedRunFailure(run.outcome, program, seconds);
    return run;
}
