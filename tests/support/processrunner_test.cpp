/*
 * Runs the helper program and a shell through RunAndCapture and RunProgram. RunAndCapture waits
 * and returns an outcome, an exit code and the merged text with CR LF line ends, plus an error
 * text when the run did not start or was cut short. RunProgram only starts a program and returns
 * its pid, so its test polls for a file the program writes. Tests that expect a kill read a pid
 * from the captured text and watch that process disappear.
 */
#include "support/files/programtempfolder.h"
#include "support/processes/processrunner.h"
#include "tests/common/scratchfolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QThread>
#include <QTimer>

#include <gtest/gtest.h>

#include <csignal>
#include <thread>

namespace {
const QString kChild = QStringLiteral(QARVO_CHILD_PROGRAM);

Result<CapturedRun> RunChild(const QStringList &arguments, int timeoutSeconds = 20,
                             const std::function<bool()> &stop = {})
{
    return RunAndCapture(kChild, arguments, timeoutSeconds, stop);
}

// Gone, or a zombie waiting for a parent that will never reap it.
bool ProcessGone(qint64 pid)
{
    // Signal 0 delivers nothing and only asks whether the process can be signalled.
    if (::kill(pid_t(pid), 0) != 0)
        return true;
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return true;
    const QByteArray fields = stat.readAll();
    // The program name stands in parentheses and may itself hold blanks or a parenthesis, so the
    // search starts from the last one. The state letter is two characters further: "42 (a b) Z 1"
    // gives Z.
    return fields.mid(fields.lastIndexOf(')') + 2, 1) == "Z";
}

bool BecomesGone(qint64 pid)
{
    // Looks up to 100 times, 20 ms apart, so about two seconds, because a killed process may take
    // a moment to vanish.
    for (int i = 0; i < 100 && !ProcessGone(pid); ++i)
        QThread::msleep(20);
    return ProcessGone(pid);
}
} // namespace

TEST(ProcessRunner, ExitCodesAreReported)
{
    for (const int code : {0, 3, 42}) {
        SCOPED_TRACE(code);
        const Result<CapturedRun> run = RunChild({"exit", QString::number(code)});
        EXPECT_EQ(run.value.outcome, CapturedRun::Outcome::Finished);
        EXPECT_EQ(run.value.exitCode, code);
        EXPECT_TRUE(run.error.isEmpty());
    }
}

TEST(ProcessRunner, BoundThatIsNotPositiveMeansTheDefault)
{
    // Taken literally, a bound of 0 would cut off this 200 ms sleep.
    const Result<CapturedRun> run = RunChild({"sleep", "200"}, 0);
    EXPECT_EQ(run.value.outcome, CapturedRun::Outcome::Finished);
}

TEST(ProcessRunner, ReturnsEveryByteWithCrLfLineEnds)
{
    const Result<CapturedRun> run = RunChild({"bytes", "10000"});
    QString expected;
    for (int i = 0; i < 100; ++i)
        expected += QString(99, 'x') + "\r\n";
    // The helper writes 100 lines of 100 bytes, and each LF becomes CR LF: 10000 + 100 = 10100.
    EXPECT_EQ(run.value.text.size(), 10100);
    EXPECT_EQ(run.value.text, expected);
}

TEST(ProcessRunner, MergesErrorAndOutputInWrittenOrder)
{
    EXPECT_EQ(RunChild({"lines"}).value.text, "out1\r\nerr1\r\nout2\r\n");
}

TEST(ProcessRunner, NormalisesMixedLineEnds)
{
    EXPECT_EQ(RunChild({"crlf"}).value.text, "a\r\nb\r\nc");
}

TEST(ProcessRunner, ProgramThatCannotStartGivesCanNotRunText)
{
    ScratchFolder folder;
    const QString notExecutable = folder.Write("plain.txt", "not a program");
    const QString missing = folder.Path() + "missing program";
    for (const QString &program : {missing, notExecutable}) {
        SCOPED_TRACE(program.toStdString());
        const Result<CapturedRun> run = RunAndCapture(program, {"an argument"});
        EXPECT_EQ(run.value.outcome, CapturedRun::Outcome::NotStarted);
        EXPECT_TRUE(run.error.startsWith("can not run \"")) << run.error.toStdString();
        EXPECT_TRUE(run.error.contains(program));
        EXPECT_TRUE(run.error.contains("\"an argument\""));
        // The system's reason follows the command line.
        EXPECT_GT(run.error.size(), run.error.lastIndexOf("\", ") + 3);
        EXPECT_TRUE(run.value.text.isEmpty());
    }
}

TEST(ProcessRunner, TimeoutKillsTheProgramAndItsChildren)
{
    const Result<CapturedRun> run = RunChild({"hangchild"}, 1);
    EXPECT_EQ(run.value.outcome, CapturedRun::Outcome::TimedOut);
    EXPECT_TRUE(run.error.contains("did not end within 1 seconds")) << run.error.toStdString();
    bool ok = false;
    // The text is the pid of the helper's own child, which shows that output written before the
    // timeout is kept. That process is not the one the runner started, so the kill has to reach
    // further than the direct child.
    const qint64 child = run.value.text.trimmed().toLongLong(&ok);
    ASSERT_TRUE(ok) << run.value.text.toStdString();
    EXPECT_TRUE(BecomesGone(child));
}

TEST(ProcessRunner, StopRequestEndsTheWaitAndKillsTheProgram)
{
    int asked = 0;
    // The fifth question says yes, long before the 30 seconds are over.
    const Result<CapturedRun> run = RunChild({"hang"}, 30, [&asked] { return ++asked >= 5; });
    EXPECT_EQ(run.value.outcome, CapturedRun::Outcome::Stopped);
    EXPECT_FALSE(run.error.isEmpty());
    bool ok = false;
    const qint64 pid = run.value.text.trimmed().toLongLong(&ok);
    ASSERT_TRUE(ok) << run.value.text.toStdString();
    EXPECT_TRUE(BecomesGone(pid));
}

// The wait runs none of the caller's events (nothing re-enters the caller
// meanwhile) and needs no event loop, so it runs on a worker thread.
TEST(ProcessRunner, WaitsWithoutRunningTheCallersEvents)
{
    bool timerFired = false;
    QTimer::singleShot(20, [&timerFired] { timerFired = true; });
    // The timer is due after 20 ms and this wait lasts about 500, so a wait that ran events would
    // have fired it.
    const Result<CapturedRun> run = RunChild({"sleep", "500"});
    EXPECT_EQ(run.value.outcome, CapturedRun::Outcome::Finished);
    EXPECT_FALSE(timerFired);

    Result<CapturedRun> onWorker;
    std::thread worker([&onWorker] { onWorker = RunChild({"sleep", "50"}); });
    // Joining first makes the result complete before this thread reads it.
    worker.join();
    EXPECT_EQ(onWorker.value.outcome, CapturedRun::Outcome::Finished);
}

TEST(ProcessRunner, RunProgramStartsInTheProgramFolderWithoutWaiting)
{
    ScratchFolder folder;
    const QString report = folder.Path() + "cwd.txt";
    const qint64 pid = RunProgram(kChild, {"cwd", report});
    EXPECT_GT(pid, 0);
    // RunProgram returns before the helper has written its report, so the test looks for up to
    // about five seconds.
    for (int i = 0; i < 250 && folder.Read("cwd.txt").isEmpty(); ++i)
        QThread::msleep(20);
    EXPECT_EQ(QString::fromUtf8(folder.Read("cwd.txt")), QFileInfo(kChild).absolutePath());
}

TEST(ProcessRunner, RunProgramGivesZeroWhenItCannotStart)
{
    EXPECT_EQ(RunProgram("/nonexistent/folder/program", {}), 0);
}

TEST(ProcessRunner, CommandLineTextQuotesWordsThatNeedIt)
{
    // Plain words stay bare; a blank, an empty word or a quote brings quotes, and inner quotes get
    // a backslash.
    EXPECT_EQ(CommandLineText("/usr/bin/gs", {"-q", "a b", "", "say \"hi\""}),
              R"(/usr/bin/gs -q "a b" "" "say \"hi\"")");
}

TEST(ProcessRunner, EachRunHasAPrivateTemporaryFolderThatGoesWithIt)
{
    // The shell reports its TMPDIR and leaves a file in it, so the folder has to be removed
    // although it is not empty. "written" appears only if the touch succeeded.
    const Result<CapturedRun> run =
        RunAndCapture("/bin/sh", {"-c", "echo \"$TMPDIR\"; touch \"$TMPDIR/left-behind\" && echo written"});
    const QStringList lines = run.value.text.split("\r\n", Qt::SkipEmptyParts);
    // Must hold before the two lines are indexed below.
    ASSERT_EQ(lines.size(), 2) << run.value.text.toStdString();
    EXPECT_TRUE(lines[0].startsWith(TempFolder() + "run-")) << lines[0].toStdString();
    EXPECT_EQ(lines[1], "written");
    EXPECT_FALSE(QFileInfo::exists(lines[0]));
}
