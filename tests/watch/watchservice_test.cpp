#include "tests/common/programsandbox.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTest>
#include <csignal>
#include <gtest/gtest.h>

namespace {
const QByteArray kRtf = "{\\rtf1\\ansi{\\fonttbl{\\f0 Liberation Serif;}}\\f0\\fs24 Watched rhubarb report\\par}";

// Error lines come on standard error, so that the journal marks them.
QByteArray ReadUntil(QProcess &process, const QByteArray &text, int timeoutMs,
                     QProcess::ProcessChannel channel = QProcess::StandardOutput)
{
    QByteArray output;
    QElapsedTimer timer;
    timer.start();
    process.setReadChannel(channel);
    while (!output.contains(text) && process.state() == QProcess::Running && timer.elapsed() < timeoutMs) {
        process.waitForReadyRead(500);
        output += process.readAll();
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
    EXPECT_EQ(output.count("successfully convert"), 1);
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
    const QByteArray errors = ReadUntil(service, "Can't convert", 240000, QProcess::StandardError);
    ASSERT_TRUE(errors.contains("Can't convert " + in.toUtf8() + "/broken.ps")) << errors.toStdString();
    sandbox.Folder().Write("work/in/good.ps", "%!PS\nshowpage\n");
    output += ReadUntil(service, "successfully convert", 240000);
    ASSERT_TRUE(QFile::exists(out + "/good.pdf")) << output.toStdString();

    ::kill(pid_t(service.processId()), SIGTERM);
    ASSERT_TRUE(service.waitForFinished(120000));
    const QString errorLog = QString::fromUtf8(sandbox.Folder().Read("bin/error.log"));
    EXPECT_TRUE(errorLog.startsWith("Error, Can't convert " + in + "/broken.ps!")) << errorLog.toStdString();
    EXPECT_EQ(errorLog.count("\r\n"), 1) << errorLog.toStdString();
}
