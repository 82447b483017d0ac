/*
 * Runs the built program as a separate process in a sandbox and judges it from outside: by its
 * output, its exit code, its logs and the files it leaves. A test writes watcher.ini, and where
 * needed the settings, before the start, waits for the "Watching" line, drops files into the input
 * folder and ends the process with a signal. The first two tests hold their own process; the later
 * ones share the WatchServiceRun fixture, which gathers the output in m_output. Two tests start
 * the service again on the same sandbox to see what watchpending.txt carries over.
 */
#include "tests/common/documentfixtures.h"
#include "tests/common/programsandbox.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTest>
#include <csignal>
#include <gtest/gtest.h>

namespace {
const QByteArray kRtf = "{\\rtf1\\ansi{\\fonttbl{\\f0 Liberation Serif;}}\\f0\\fs24 Watched rhubarb report\\par}";

// Hands back whatever was read, whether or not the text came, so the caller checks the result.
// Each call starts from an empty buffer and sees only output not read before.
QByteArray ReadUntil(QProcess &process, const QByteArray &text, int timeoutMs)
{
    QByteArray output;
    QElapsedTimer timer;
    timer.start();
    // The search covers all bytes read so far, so a text split over two reads is still found. The
    // loop also ends when the process exits, which saves waiting out the whole timeout after a
    // failed start.
    while (!output.contains(text) && process.state() == QProcess::Running && timer.elapsed() < timeoutMs) {
        process.waitForReadyRead(500);
        output += process.readAllStandardOutput();
    }
    return output;
}
} // namespace

// The watches of watcher.ini, run by the real program with no display and
// no session bus, as a systemd service runs them.
TEST(WatchService, ConvertsADroppedFileAndEndsCleanlyOnSigterm)
{
    const ProgramSandbox sandbox;
    const QString in = sandbox.Work() + "in";
    const QString out = sandbox.Work() + "out";
    sandbox.WriteWatchList(in, out, "*.rtf");
    QProcess service;
    sandbox.Start(service, {"--no-window"});
    ASSERT_TRUE(service.waitForStarted());
    QByteArray output = ReadUntil(service, "Watching " + in.toUtf8(), 120000);
    ASSERT_TRUE(output.contains("Watching")) << output.toStdString() << service.readAllStandardError().toStdString();

    // Written in two pieces, as a copy would; converted once, when complete.
    QFile dropped(in + "/report.rtf");
    ASSERT_TRUE(dropped.open(QIODevice::WriteOnly));
    dropped.write(kRtf.left(20));
    // The first 20 bytes reach the file while it is still open, and the pause gives the watch time
    // to notice the unfinished file.
    dropped.flush();
    QTest::qWait(500);
    dropped.write(kRtf.mid(20));
    dropped.close();
    output += ReadUntil(service, "successfully convert", 240000);
    ASSERT_TRUE(QFile::exists(out + "/report.pdf")) << output.toStdString();

    ::kill(pid_t(service.processId()), SIGTERM);
    ASSERT_TRUE(service.waitForFinished(120000));
    output += service.readAllStandardOutput();
    EXPECT_EQ(service.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(service.exitCode(), 0) << service.readAllStandardError().toStdString();
    // The output read after the exit is included, so a second conversion, such as one of the first
    // piece alone, would raise the count to 2.
    EXPECT_EQ(output.count("successfully convert"), 1);
    // The pattern takes names of exactly two characters before .log, so error.log is not among
    // them.
    const QStringList dayLogs = QDir(sandbox.ProgramDir()).entryList({"??.log"});
    ASSERT_EQ(dayLogs.size(), 1);
    EXPECT_TRUE(sandbox.Folder().Read("bin/" + dayLogs.first()).contains("successfully convert"));
}

// The watch route adds its error lines and clears nobody's: a good file
// after a failed one leaves the failure in "error.log".
TEST(WatchService, AWatchedErrorStaysInTheErrorLogAfterAGoodFile)
{
    const ProgramSandbox sandbox;
    const QString in = sandbox.Work() + "in";
    const QString out = sandbox.Work() + "out";
    sandbox.WriteWatchList(in, out, "*.ps");
    QProcess service;
    // Error lines go to standard error: one stream to read.
    service.setProcessChannelMode(QProcess::MergedChannels);
    sandbox.Start(service, {"--no-window"});
    ASSERT_TRUE(service.waitForStarted());
    QByteArray output = ReadUntil(service, "Watching " + in.toUtf8(), 120000);
    ASSERT_TRUE(output.contains("Watching")) << output.toStdString();

    sandbox.Folder().Write("work/in/broken.ps", "%!PS\nnosuchoperator\n");
    // The error line comes on standard error, merged into the one stream.
    const QByteArray errors = ReadUntil(service, "Can't convert", 240000);
    ASSERT_TRUE(errors.contains("Can't convert " + in.toUtf8() + "/broken.ps")) << errors.toStdString();
    sandbox.Folder().Write("work/in/good.ps", "%!PS\nshowpage\n");
    output += ReadUntil(service, "successfully convert", 240000);
    ASSERT_TRUE(QFile::exists(out + "/good.pdf")) << output.toStdString();

    ::kill(pid_t(service.processId()), SIGTERM);
    ASSERT_TRUE(service.waitForFinished(120000));
    const QString errorLog = QString::fromUtf8(sandbox.Folder().Read("bin/error.log"));
    // The failed file's line has to be still the first and, by the count of line ends, the only
    // one: the good file neither removed it nor added its own.
    EXPECT_TRUE(errorLog.startsWith("Error, Can't convert " + in + "/broken.ps!")) << errorLog.toStdString();
    EXPECT_EQ(errorLog.count("\r\n"), 1) << errorLog.toStdString();
}

namespace {
// A document the office needs a while for, so a test can act while it is in
// flight: about a second for 250 pages.
QByteArray LongRtf(const QByteArray &word, int pages = 250)
{
    QByteArray rtf = "{\\rtf1\\ansi{\\fonttbl{\\f0 Liberation Serif;}}\\f0\\fs24 ";
    for (int page = 0; page < pages; ++page)
        rtf += word + " page " + QByteArray::number(page) + " " + QByteArray(40, 'x') + "\\par\\page ";
    return rtf + "}";
}

QByteArray SmallRtf(const QByteArray &word)
{
    return "{\\rtf1\\ansi{\\fonttbl{\\f0 Liberation Serif;}}\\f0\\fs24 " + word + " report\\par}";
}

// The watch service of one sandbox, run and stopped as systemd runs a
// KillMode=mixed unit: the stop signal reaches the program alone.
class WatchServiceRun : public testing::Test
{
protected:
    WatchServiceRun()
    {
        QDir().mkpath(In());
        QDir().mkpath(Out());
    }
    QString In() const { return m_sandbox.Work() + "in"; }
    QString Out() const { return m_sandbox.Work() + "out"; }
    // After the count line comes one record of six lines, each ended by CR LF; the destination,
    // masks and sub-folder choice vary per test.
    void WriteWatch(const QString &destination, const QString &masks, const QString &subFolders = "No") const
    {
        m_sandbox.Folder().Write("bin/watcher.ini", ("record count2=1\r\n1\r\n" + In() + "\r\n" + destination + "\r\n"
                                                     + masks + "\r\n" + subFolders + "\r\n-1=PDF Files(*.pdf)\r\n")
                                                        .toUtf8());
    }
    void WriteSettings(const QByteArray &lines) const
    {
        m_sandbox.Folder().Write("bin/set.ini", "[Tarnwick\\Qarvo Document Converter COM]\r\n" + lines);
    }
    // Starts the service and waits until its watch runs.
    ::testing::AssertionResult Start()
    {
        m_sandbox.Start(m_service, {"--no-window"});
        if (!m_service.waitForStarted())
            return ::testing::AssertionFailure() << "not started";
        if (!ReadUntil("Watching " + In().toUtf8(), 120000))
            return ::testing::AssertionFailure() << m_output.toStdString();
        return ::testing::AssertionSuccess();
    }
    // Unlike the free function, this searches everything gathered in m_output since it was last
    // cleared. A text from an earlier run would match at once, so tests that start the service
    // again clear m_output first.
    bool ReadUntil(const QByteArray &text, int timeoutMs)
    {
        QElapsedTimer timer;
        timer.start();
        while (!m_output.contains(text) && m_service.state() == QProcess::Running && timer.elapsed() < timeoutMs) {
            m_service.waitForReadyRead(200);
            m_output += m_service.readAllStandardOutput();
        }
        // Picks up what came in after the last pass, including the final output of a process that
        // has just ended.
        m_output += m_service.readAllStandardOutput();
        return m_output.contains(text);
    }
    // Ends the service with a signal; true when it ended.
    bool Stop(int signal)
    {
        ::kill(pid_t(m_service.processId()), signal);
        const bool ended = m_service.waitForFinished(180000);
        m_output += m_service.readAllStandardOutput();
        return ended;
    }
    QByteArray DayLogs() const
    {
        QByteArray text;
        for (const QString &log : QDir(m_sandbox.ProgramDir()).entryList({"??.log"}))
            text += m_sandbox.Folder().Read("bin/" + log);
        return text;
    }
    bool InFlight() const
    {
        // A conversion at work is recognised by its hidden folder in the output folder; without
        // QDir::Hidden a name starting with a dot would not be listed.
        return !QDir(Out()).entryList({".qarvo-*"}, QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot).isEmpty();
    }
    QString Journal() const { return m_sandbox.ProgramDir() + "watchpending.txt"; }
    QString Drop(const QString &name, const QByteArray &content) const
    {
        return m_sandbox.Folder().Write("work/in/" + name, content);
    }

    // Declared before m_service so that it is destroyed after it: when a test leaves early, the
    // QProcess destructor first kills the running service, then the sandbox goes.
    ProgramSandbox m_sandbox;
    QProcess m_service;
    QByteArray m_output;
};
} // namespace

TEST_F(WatchServiceRun, AStopMidFileFinishesItAndWritesItsLine)
{
    WriteSettings("Delete Source File After Conversion=1\r\n");
    WriteWatch(Out(), "*.rtf");
    ASSERT_TRUE(Start());
    const QString source = Drop("long.rtf", LongRtf("lantern"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return InFlight(); }, 120000)) << m_output.toStdString();
    ASSERT_TRUE(Stop(SIGTERM));
    EXPECT_EQ(m_service.exitCode(), 0) << m_service.readAllStandardError().toStdString();
    EXPECT_TRUE(PdfText(Out() + "/long.pdf").contains("lantern"));
    EXPECT_FALSE(QFile::exists(source));
    const QByteArray line = "successfully convert " + source.toUtf8();
    EXPECT_TRUE(m_output.contains(line)) << m_output.toStdString();
    EXPECT_TRUE(DayLogs().contains(line));
    EXPECT_FALSE(QFile::exists(Journal()));
}

// The files queued behind the one in flight are neither converted nor lost
// by a stop: the next start takes them up.
TEST_F(WatchServiceRun, AStopMidFileKeepsTheFilesQueuedBehindItForTheNextStart)
{
    // With one office the small files wait behind the long one, and a settle time of 300 ms lets
    // them leave the settling stage well within the two seconds waited below.
    WriteSettings("Office Processes=1\r\nWatch Settle Milliseconds=300\r\n");
    WriteWatch(Out(), "*.rtf");
    ASSERT_TRUE(Start());
    Drop("long.rtf", LongRtf("lantern"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return InFlight(); }, 120000)) << m_output.toStdString();
    const QStringList small = {"small0.rtf", "small1.rtf", "small2.rtf"};
    for (const QString &name : small)
        Drop(name, SmallRtf("meadow"));
    // Settled and handed to the queue behind the long file.
    QTest::qWait(2000);
    ASSERT_TRUE(Stop(SIGTERM));
    EXPECT_EQ(m_service.exitCode(), 0);
    EXPECT_TRUE(m_output.contains("successfully convert " + (In() + "/long.rtf").toUtf8())) << m_output.toStdString();
    const QByteArray journal = m_sandbox.Folder().Read("bin/watchpending.txt");
    for (const QString &name : small) {
        const QByteArray line = "successfully convert " + (In() + "/" + name).toUtf8();
        // The long file may finish early enough for a small one to be converted before the stop,
        // so either trace will do; only a file with neither is lost.
        EXPECT_TRUE(m_output.contains(line) || journal.contains(name.toUtf8()))
            << name.toStdString() << " is neither converted nor kept\n" << m_output.toStdString();
    }
    // Start looks for the Watching line in m_output, so the line of the first run has to go.
    m_output.clear();
    ASSERT_TRUE(Start());
    for (const QString &name : small)
        EXPECT_TRUE(QTest::qWaitFor([&] { return QFile::exists(Out() + "/" + QFileInfo(name).completeBaseName() + ".pdf"); },
                                    120000))
            << name.toStdString() << "\n" << m_output.toStdString();
    ASSERT_TRUE(Stop(SIGTERM));
    EXPECT_FALSE(QFile::exists(Journal()));
}

TEST_F(WatchServiceRun, FilesSeenBeforeAKillAreConvertedAtTheNextStart)
{
    struct Case
    {
        const char *what;
        bool killMidFile; // else while every file still settles
    };
    for (const Case c : {Case{"files waiting", false}, Case{"a file in flight", true}}) {
        SCOPED_TRACE(c.what);
        // Three seconds of settling leave room to kill the service while the six small files still
        // wait.
        WriteSettings("Watch Settle Milliseconds=3000\r\n");
        // Clears the PDFs and any leftover working folder of the case before, so InFlight and the
        // file checks see only this case.
        QDir(Out()).removeRecursively();
        WriteWatch(Out(), "*.rtf");
        ASSERT_TRUE(Start());
        QStringList names;
        if (c.killMidFile) {
            names << "long.rtf";
            Drop("long.rtf", LongRtf("lantern"));
            ASSERT_TRUE(QTest::qWaitFor([&] { return InFlight(); }, 120000)) << m_output.toStdString();
        } else {
            for (int index = 0; index < 6; ++index) {
                names << QString("small%1.rtf").arg(index);
                Drop(names.back(), SmallRtf("meadow"));
            }
            // The journal holds one line per waiting file, so six line ends mean that all six are
            // recorded before the kill.
            ASSERT_TRUE(QTest::qWaitFor([&] { return m_sandbox.Folder().Read("bin/watchpending.txt").count('\n') == 6; },
                                        20000));
        }
        // SIGKILL cannot be caught, so the service gets no chance to save anything: the next start
        // has only what was written before.
        ASSERT_TRUE(Stop(SIGKILL));
        EXPECT_EQ(m_output.count("successfully convert"), 0);

        m_output.clear();
        ASSERT_TRUE(Start());
        for (const QString &name : names) {
            const QByteArray line = "successfully convert " + (In() + "/" + name).toUtf8();
            EXPECT_TRUE(ReadUntil(line, 240000)) << m_output.toStdString();
            EXPECT_TRUE(QFile::exists(Out() + "/" + QFileInfo(name).completeBaseName() + ".pdf"));
        }
        ASSERT_TRUE(Stop(SIGTERM));
        EXPECT_FALSE(QFile::exists(Journal()));
        m_output.clear();
    }
}

TEST_F(WatchServiceRun, AWriterThatClosesBetweenPiecesLosesNoWordWithDeleteSource)
{
    WriteSettings("Delete Source File After Conversion=1\r\n");
    WriteWatch(Out(), "*.txt");
    ASSERT_TRUE(Start());
    const QStringList words = {"alder", "birch", "cedar", "daphne", "elm"};
    const QString source = In() + "/notes.txt";
    for (const QString &word : words) {
        // Opened for appending, as the writer did: a new file each time, since the last one was deleted.
        QFile piece(source);
        ASSERT_TRUE(piece.open(QIODevice::Append));
        piece.write((word + " grows here\n").toUtf8());
        piece.close();
        // The deleted source marks the piece as taken, so the next append creates a new notes.txt
        // instead of adding to the old one.
        ASSERT_TRUE(QTest::qWaitFor([&] { return !QFile::exists(source); }, 120000)) << m_output.toStdString();
    }
    // Five pieces give five outputs: alder goes to notes.pdf, birch to notes (2).pdf, and so on up
    // to elm in notes (5).pdf. That makes five success lines and four that mention an existing
    // file.
    ASSERT_TRUE(ReadUntil("notes (5).pdf", 60000)) << m_output.toStdString();
    ASSERT_TRUE(Stop(SIGTERM));
    QString text;
    for (const QString &pdf : QDir(Out()).entryList({"*.pdf"}))
        text += PdfText(Out() + "/" + pdf);
    for (const QString &word : words)
        EXPECT_TRUE(text.contains(word)) << word.toStdString();
    EXPECT_EQ(m_output.count("successfully convert"), 5);
    EXPECT_EQ(m_output.count("exists already"), 4);
    EXPECT_TRUE(m_output.contains("notes (2).pdf, as " + Out().toUtf8() + "/notes.pdf exists already"))
        << m_output.toStdString();
}

TEST_F(WatchServiceRun, ALongFileDoesNotHoldUpSmallOnesWhileAnOfficeIsFree)
{
    // Two offices: one is held by the long file, at 2000 pages about eight seconds by the rate
    // given for LongRtf, and the other is free for the small ones.
    WriteSettings("Office Processes=2\r\n");
    WriteWatch(Out(), "*.rtf");
    ASSERT_TRUE(Start());
    // Long enough for a second office to start and convert the small files.
    Drop("long.rtf", LongRtf("lantern", 2000));
    ASSERT_TRUE(QTest::qWaitFor([&] { return InFlight(); }, 120000)) << m_output.toStdString();
    const QStringList small = {"s1", "s2", "s3"};
    for (const QString &name : small)
        Drop(name + ".rtf", SmallRtf(name.toUtf8()));
    // Each small output is there before the long one.
    QStringList seen;
    const QStringList all = QStringList(small) << "long";
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            for (const QString &name : all) {
                if (!seen.contains(name) && QFile::exists(Out() + "/" + name + ".pdf"))
                    seen << name;
            }
            return seen.size() == all.size();
        },
        240000))
        << m_output.toStdString();
    EXPECT_EQ(seen.constLast(), "long") << seen.join(' ').toStdString();
    // s3 came in last, so its line should be the last of the four; waiting for it brings the
    // others into m_output.
    ASSERT_TRUE(ReadUntil("successfully convert " + (In() + "/s3.rtf").toUtf8(), 60000));
    ASSERT_TRUE(Stop(SIGTERM));
    // The lines keep the order the files came in.
    const qsizetype longLine = m_output.indexOf("successfully convert " + (In() + "/long.rtf").toUtf8());
    // indexOf gives -1 for a missing line, which could pass the comparison below, so presence is
    // checked first.
    EXPECT_GE(longLine, 0);
    EXPECT_LT(longLine, m_output.indexOf("successfully convert " + (In() + "/s1.rtf").toUtf8()));
}

TEST_F(WatchServiceRun, ADestinationInsideTheWatchedTreeIsRefused)
{
    // With sub-folders watched and *.* as the mask, each PDF written to in/out would itself count
    // as a newly arrived file.
    WriteWatch(In() + "/out", "*.*", "Yes");
    Drop("report.rtf", SmallRtf("meadow"));
    // The one watch is refused, so the service has nothing to watch.
    const ProgramSandbox::Result result = m_sandbox.Run({"--no-window"}, 300);
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_TRUE(result.standardError.contains("The watch of " + In() + " would write its converted files into " + In()
                                              + "/out, inside the folder it watches"))
        << result.standardError.toStdString();
    EXPECT_FALSE(result.standardOutput.contains("Watching")) << result.standardOutput.toStdString();
    // The refusal has to come before the destination folder is created.
    EXPECT_FALSE(QDir(In() + "/out").exists());
}
