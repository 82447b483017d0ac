/*
 * Starts the real program in a sandbox and checks what a start does to its surroundings: the
 * settings file, the libraries it loads, the logon entry and the other starts already running. The
 * command line tests need one process after another and look at output and files. The window tests
 * run several processes on a session bus of their own, wait until one of them owns the program's
 * bus name, and then check that the others leave the work to it. Those tests are skipped without a
 * display.
 */
#include "tests/common/programsandbox.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QThread>
#include <gtest/gtest.h>

// Even a run that only prints the help leaves a set.ini beside the program.
TEST(ProgramStart, CommandLineStartNeedsNoDisplayAndWritesTheSettings)
{
    const ProgramSandbox sandbox;
    const ProgramSandbox::Result result = sandbox.Run({"/?"});
    EXPECT_EQ(result.exitCode, 0) << result.standardError.toStdString();
    EXPECT_TRUE(result.standardOutput.contains("/f:NUMBER"));
    EXPECT_FALSE(result.standardError.contains("display"));
    EXPECT_TRUE(QFile::exists(sandbox.ProgramDir() + "set.ini"));
}

TEST(ProgramStart, OnlyAWindowStartLoadsTheDisplayLibraries)
{
    const ProgramSandbox sandbox;
    // A copy of the sandbox's environment, so the extra variable reaches only the run that is
    // given it.
    QProcessEnvironment environment = sandbox.Environment();
    // The dynamic loader names every library it maps.
    environment.insert("LD_DEBUG", "files");
    const ProgramSandbox::Result commandLine = sandbox.Run({"/?"}, environment, 60);
    EXPECT_EQ(commandLine.exitCode, 0);
    // Guards the two checks after it: without output from the loader they would pass although
    // nothing had been looked at.
    EXPECT_TRUE(commandLine.standardError.contains("file=libQt6Core.so")) << "the loader printed nothing";
    EXPECT_FALSE(commandLine.standardError.contains("file=libQt6Gui.so"));
    EXPECT_FALSE(commandLine.standardError.contains("qarvo-window.so"));

    // Without its module a window start says so; the display is never reached.
    ASSERT_TRUE(QFile::remove(sandbox.ProgramDir() + "qarvo-window.so"));
    // Taken afresh to drop LD_DEBUG, whose lines go to standard error and would come before the
    // message that is expected at its very start.
    environment = sandbox.Environment();
    // Nothing has to answer at this display, because the start fails at the missing module before
    // it gets that far.
    environment.insert("DISPLAY", ":99");
    const ProgramSandbox::Result window = sandbox.Run({}, environment, 60);
    EXPECT_EQ(window.exitCode, 1);
    EXPECT_TRUE(window.standardError.startsWith("Can't load the window of this program: "))
        << window.standardError.toStdString();
}

// Three steps build on each other: the entry is made, follows the renamed folder, and is removed
// once the setting is 0. Each step needs a run of the program, since that is what brings the entry
// up to date.
TEST(ProgramStart, LogonEntryFollowsTheProgramWhereverItMovesAndGoesWhenTurnedOff)
{
    const ProgramSandbox sandbox;
    const QString settings = "[Tarnwick\\Qarvo Document Converter COM]\nAuto Run At Startup=%1\n";
    const QString entryInHome = "home/.config/autostart/qarvo-document-converter.desktop";
    // Starts the program by its full path, so the same steps work before and after the move. The
    // environment stays the sandbox's, which keeps the logon entry in the sandbox's home folder.
    const auto runFrom = [&sandbox](const QString &programDir) {
        QProcess process;
        process.setProcessEnvironment(sandbox.Environment());
        process.start(programDir + "qarvo-converter", {"/?"});
        EXPECT_TRUE(process.waitForFinished(60000));
        EXPECT_EQ(process.exitCode(), 0);
    };

    sandbox.Folder().Write("bin/set.ini", settings.arg(1).toUtf8());
    runFrom(sandbox.ProgramDir());
    // The line breaks on both sides make the whole Exec line count, so a longer or different path
    // does not pass.
    EXPECT_TRUE(sandbox.Folder().Read(entryInHome).contains("\nExec=" + (sandbox.ProgramDir() + "qarvo-converter\n").toUtf8()))
        << "no logon entry for the program";

    const QString moved = sandbox.Folder().Path() + "moved/";
    // The rename takes set.ini along, so the setting is still 1 in the next run and only the path
    // has changed.
    ASSERT_TRUE(QDir().rename(sandbox.ProgramDir(), moved));
    runFrom(moved);
    EXPECT_TRUE(sandbox.Folder().Read(entryInHome).contains("\nExec=" + (moved + "qarvo-converter\n").toUtf8()));

    sandbox.Folder().Write("moved/set.ini", settings.arg(0).toUtf8());
    runFrom(moved);
    EXPECT_FALSE(sandbox.Folder().Exists(entryInHome));
}

namespace {
// Puts the question to the bus itself, which answers without starting the program. A missing gdbus
// or no answer within ten seconds also counts as no owner, so callers can ask again.
bool NameHasOwner(const QProcessEnvironment &environment)
{
    QProcess ask;
    ask.setProcessEnvironment(environment);
    ask.start("gdbus", {"call", "--session", "--dest", "org.freedesktop.DBus", "--object-path", "/org/freedesktop/DBus",
                        "--method", "org.freedesktop.DBus.NameHasOwner", "qarvodocumentconverter.ConvertApplication"});
    return ask.waitForFinished(10000) && ask.readAllStandardOutput().contains("true");
}

// A session bus of a test's own: other tests' programs claim the same name.
class PrivateSessionBus
{
public:
    // The daemon prints its address on standard output, and --nofork keeps it a child that the
    // destructor can end. If it does not start or stays silent, the address remains empty, which
    // the tests check before going on.
    PrivateSessionBus()
    {
        m_daemon.start("dbus-daemon", {"--session", "--nofork", "--print-address=1"});
        if (m_daemon.waitForStarted() && m_daemon.waitForReadyRead(10000))
            m_address = m_daemon.readLine().trimmed();
    }
    // Both tests declare the bus before their processes, so it is destroyed after them and
    // outlives its users.
    ~PrivateSessionBus()
    {
        m_daemon.terminate();
        m_daemon.waitForFinished(10000);
    }
    QByteArray Address() const { return m_address; }

private:
    QProcess m_daemon;
    QByteArray m_address;
};

// A window start's environment: the test's display, offscreen, on that bus.
QProcessEnvironment WindowEnvironment(const ProgramSandbox &sandbox, const PrivateSessionBus &bus)
{
    QProcessEnvironment environment = sandbox.Environment();
    environment.insert("DISPLAY", qEnvironmentVariable("DISPLAY"));
    environment.insert("DBUS_SESSION_BUS_ADDRESS", QString::fromLocal8Bit(bus.Address()));
    environment.insert("QT_QPA_PLATFORM", "offscreen");
    return environment;
}

// Counts occurrences of the text in the first log with a two-character name. No log yet counts as
// 0, which lets the tests poll before anything has been converted.
int LinesNaming(const ProgramSandbox &sandbox, const QString &text)
{
    const QStringList dayLogs = QDir(sandbox.ProgramDir()).entryList({"??.log"});
    return dayLogs.isEmpty() ? 0 : int(sandbox.Folder().Read("bin/" + dayLogs.first()).count(text.toUtf8()));
}
} // namespace

// One window per user: a second window start hands its file to the running
// window and ends, a watch service started beside it leaves the watches to
// it, and every arriving file is converted once.
TEST(ProgramStart, ASecondStartLeavesTheWindowItsWatches)
{
    if (qEnvironmentVariableIsEmpty("DISPLAY"))
        GTEST_SKIP() << "needs a display";
    const PrivateSessionBus bus;
    ASSERT_FALSE(bus.Address().isEmpty());
    const ProgramSandbox sandbox;
    const QString in = sandbox.Work() + "in";
    const QString out = sandbox.Work() + "out";
    sandbox.WriteWatchList(in, out, "*.ps");
    const QProcessEnvironment environment = WindowEnvironment(sandbox, bus);
    QProcess first;
    sandbox.Start(first, {}, environment);
    ASSERT_TRUE(first.waitForStarted());
    // The name is claimed once the watches run.
    for (int pass = 0; pass < 600 && !NameHasOwner(environment); ++pass)
        QThread::msleep(200);
    ASSERT_TRUE(NameHasOwner(environment)) << first.readAllStandardError().toStdString();
    // The watch has listed its folder by now; what comes next arrives.
    QThread::msleep(2000);
    sandbox.Folder().Write("work/in/one.ps", "%!PS\nshowpage\n");
    // Looks up to 1500 times, 200 ms apart, so a conversion has about five minutes to reach the
    // log.
    for (int pass = 0; pass < 1500 && LinesNaming(sandbox, "one.ps to ") == 0; ++pass)
        QThread::msleep(200);
    ASSERT_TRUE(QFile::exists(out + "/one.pdf")) << first.readAllStandardError().toStdString();

    QProcess second;
    // Hands over a file that the watch has already converted. Its count in the log must still be 1
    // at the end.
    sandbox.Start(second, {"--add", in + "/one.ps"}, environment);
    ASSERT_TRUE(second.waitForFinished(60000)) << "a second window start kept running";
    EXPECT_EQ(second.exitCode(), 0) << second.readAllStandardError().toStdString();

    QProcess service;
    sandbox.Start(service, {"--no-window"}, environment);
    QByteArray serviceOutput;
    for (int pass = 0; pass < 600 && !serviceOutput.contains("are not started here"); ++pass) {
        // The service keeps running, so its end can't be awaited. This wait paces the loop, and
        // the output is collected because a message may arrive in pieces.
        service.waitForReadyRead(200);
        serviceOutput += service.readAllStandardOutput();
    }
    EXPECT_TRUE(serviceOutput.contains("The folder watches run in another start of Qarvo Document Converter COM"))
        << serviceOutput.toStdString();

    // Arrives while the window and the service are both alive, the moment at which two watches
    // would convert it twice.
    sandbox.Folder().Write("work/in/two.ps", "%!PS\nshowpage\n");
    for (int pass = 0; pass < 1500 && LinesNaming(sandbox, "two.ps to ") == 0; ++pass)
        QThread::msleep(200);
    // Both processes are ended before the final counts are read, so no later log line can change
    // them.
    service.terminate();
    ASSERT_TRUE(service.waitForFinished(60000));
    first.terminate();
    ASSERT_TRUE(first.waitForFinished(60000));
    EXPECT_TRUE(QFile::exists(out + "/two.pdf"));
    EXPECT_EQ(LinesNaming(sandbox, "two.ps to "), 1);
    EXPECT_EQ(LinesNaming(sandbox, "one.ps to "), 1);
}

// Two window starts at the same moment: the one that claims the name is the
// window, the other hands its file to it and ends.
TEST(ProgramStart, TwoWindowStartsAtOnceOpenOneWindow)
{
    if (qEnvironmentVariableIsEmpty("DISPLAY"))
        GTEST_SKIP() << "needs a display";
    const PrivateSessionBus bus;
    ASSERT_FALSE(bus.Address().isEmpty());
    const ProgramSandbox sandbox;
    sandbox.Folder().Write("work/one.ps", "%!PS\nshowpage\n");
    sandbox.Folder().Write("work/two.ps", "%!PS\nshowpage\n");
    const QProcessEnvironment environment = WindowEnvironment(sandbox, bus);
    QProcess starts[2];
    sandbox.Start(starts[0], {"--add", sandbox.Work() + "one.ps"}, environment);
    sandbox.Start(starts[1], {"--add", sandbox.Work() + "two.ps"}, environment);
    ASSERT_TRUE(starts[0].waitForStarted());
    ASSERT_TRUE(starts[1].waitForStarted());
    // Counts the starts still alive: 2 while neither has given way, 1 once the window is settled.
    const auto running = [&starts] {
        return int(starts[0].state() != QProcess::NotRunning) + int(starts[1].state() != QProcess::NotRunning);
    };
    // QProcess notices an end only while it is being waited for, as no event loop runs here, so
    // the passes take turns between the two. With 200 ms each they allow about three minutes.
    for (int pass = 0; pass < 900 && running() == 2; ++pass)
        starts[pass % 2].waitForFinished(200);
    // Exactly one has to remain: 2 means that neither gave way, 0 that both ended.
    ASSERT_EQ(running(), 1) << "both starts kept running";
    // Either start may win, so the roles are given by state and not by the order of starting.
    QProcess &ended = starts[0].state() == QProcess::NotRunning ? starts[0] : starts[1];
    QProcess &window = &ended == &starts[0] ? starts[1] : starts[0];
    EXPECT_EQ(ended.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(ended.exitCode(), 0) << ended.readAllStandardError().toStdString();
    // Asked after the other start has ended, so the owner is the window that is left.
    EXPECT_TRUE(NameHasOwner(environment));
    EXPECT_EQ(window.state(), QProcess::Running) << window.readAllStandardError().toStdString();
    window.terminate();
    EXPECT_TRUE(window.waitForFinished(60000));
}
