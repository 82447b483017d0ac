/*
 * Runs a small helper program through ChildProcess and checks how a run starts, is waited for and
 * ends. The helper's first argument picks its behaviour, and the options pick where its streams
 * go: a log file, a socket or the default. A wait reports why it returned (ended, answered,
 * stopped or timed out), and in the last two cases the program goes on until Kill is called. The
 * tests therefore look at HasEnded both before and after the kill.
 */
#include "support/processes/childprocess.h"
#include "tests/common/scratchfolder.h"

#include <QDeadlineTimer>

#include <gtest/gtest.h>

#include <sys/socket.h>

namespace {
const QString kChildProgram = QStringLiteral(QARVO_CHILD_PROGRAM);
// Only an upper limit: a wait returns as soon as its program ends or answers, so a passing test
// does not take this long.
constexpr int kBoundMilliseconds = 20000;
} // namespace

TEST(ChildProcess, ABoundThatIsNotPositiveMeansTheDefault)
{
    // Both -5 and 0 give the default, while 1 is the smallest bound taken as given.
    const std::pair<int, int> cases[] = {{-5, kDefaultProgramTimeoutSeconds},
                                         {0, kDefaultProgramTimeoutSeconds},
                                         {1, 1},
                                         {90, 90}};
    for (const auto &[given, taken] : cases) {
        SCOPED_TRACE(given);
        EXPECT_EQ(ProgramTimeoutSeconds(given), taken);
    }
}

// Every program's output and errors, run after run, land in its log in the order written.
TEST(ChildProcess, ALogFileTakesOutputAndErrorsOfEveryRun)
{
    ScratchFolder folder;
    ChildProcess child;
    ChildProcess::Options options{kChildProgram, {"lines"}, ChildProcess::Streams::LogFile};
    options.logFile = folder.Path() + "child.log";
    // The same object and options serve both runs. The second start must add to the log: one that
    // emptied it would leave three lines instead of six.
    for (int run = 0; run < 2; ++run) {
        SCOPED_TRACE(run);
        ASSERT_TRUE(child.Start(options).Ok());
        EXPECT_EQ(child.Wait(QDeadlineTimer(kBoundMilliseconds)), ChildProcess::WaitEnd::Ended);
        EXPECT_EQ(child.ExitCode(), 0);
    }
    EXPECT_EQ(folder.Read("child.log"), "out1\nerr1\nout2\nout1\nerr1\nout2\n");
}

// A program on a socket answers what it is sent; the wait ends with the
// answer, while it still runs, and a kill ends it as crashed.
TEST(ChildProcess, ASocketCarriesTheConversationAndTheWaitEndsWithTheAnswer)
{
    ChildProcess child;
    ASSERT_TRUE(child.Start({kChildProgram, {"echo"}, ChildProcess::Streams::Socket}).Ok());
    ASSERT_GE(child.Channel(), 0);
    // MSG_NOSIGNAL turns a closed peer into a failed assertion; otherwise SIGPIPE would end the
    // whole test program. The 11 bytes are ten characters and the line feed.
    ASSERT_EQ(::send(child.Channel(), "first line\n", 11, MSG_NOSIGNAL), 11);
    // The empty second argument is the stop question, left out here; the third says when the
    // answer is complete. In echo mode the helper keeps reading after its reply, so only this
    // condition can end the wait early.
    EXPECT_EQ(child.Wait(QDeadlineTimer(kBoundMilliseconds), {},
                         [&child] { return child.Output().endsWith('\n'); }),
              ChildProcess::WaitEnd::Answered);
    EXPECT_EQ(child.Output(), "first line\n");
    EXPECT_FALSE(child.HasEnded());
    child.Kill();
    EXPECT_TRUE(child.HasEnded());
    EXPECT_TRUE(child.Crashed());
    EXPECT_EQ(child.ExitCode(), -1);
}

// A program that cannot start says so in the system's words, and nothing runs.
TEST(ChildProcess, AProgramThatCannotStartGivesTheSystemsReason)
{
    ScratchFolder folder;
    const QString notExecutable = folder.Write("plain.txt", "not a program");
    const std::pair<QString, ChildProcess::Options> cases[] = {
        {"No such file or directory", {folder.Path() + "missing", {}}},
        {"Permission denied", {notExecutable, {}}},
        {"No such file or directory", [&] {
             // The program itself exists here, so the reason can only come from the missing
             // working folder.
             ChildProcess::Options options{kChildProgram, {"exit", "0"}};
             options.workingFolder = folder.Path() + "no folder";
             return options;
         }()},
    };
    for (const auto &[reason, options] : cases) {
        SCOPED_TRACE(options.program.toStdString());
        ChildProcess child;
        const Result<pid_t> started = child.Start(options);
        EXPECT_EQ(started.error, reason);
        EXPECT_TRUE(child.HasEnded());
        // The deadline has already passed, yet the result is Ended and not TimedOut, because there
        // is no program to wait for.
        EXPECT_EQ(child.Wait(QDeadlineTimer(0)), ChildProcess::WaitEnd::Ended);
    }
}

TEST(ChildProcess, AWaitEndsAtItsDeadlineOrItsStopAndKillsNothing)
{
    for (const bool stop : {false, true}) {
        SCOPED_TRACE(stop);
        ChildProcess child;
        ASSERT_TRUE(child.Start({kChildProgram, {"hang"}}).Ok());
        int asked = 0;
        // The stop question says yes the third time, so the wait has to ask it repeatedly. Without
        // a stop, the 200 ms run out against a program that never ends by itself.
        const ChildProcess::WaitEnd end =
            stop ? child.Wait(QDeadlineTimer(kBoundMilliseconds), [&asked] { return ++asked >= 3; })
                 : child.Wait(QDeadlineTimer(200));
        EXPECT_EQ(end, stop ? ChildProcess::WaitEnd::Stopped : ChildProcess::WaitEnd::TimedOut);
        EXPECT_FALSE(child.HasEnded());
        child.Kill();
        EXPECT_TRUE(child.HasEnded());
    }
}
