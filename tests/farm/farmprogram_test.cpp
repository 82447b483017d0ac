#include "farm/farmjob.h"
#include "tests/common/eventwait.h"
#include "tests/common/programsandbox.h"
#include "tests/farm/redisserver.h"

#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QSysInfo>
#include <QThread>
#include <csignal>
#include <cstdio>
#include <gtest/gtest.h>

using namespace std::chrono_literals;

namespace {
// PostScript pages: Ghostscript makes PDF of them without the office, so the
// queue's own work is what these tests measure. "work" loops keep a page busy
// long enough for a test to act while it is being converted.
QByteArray PageDocument(const QString &word, int work = 0)
{
    QByteArray text = "%!PS\n";
    if (work > 0)
        text += "0 1 " + QByteArray::number(work) + " { pop } for\n";
    return text + "/Helvetica findfont 12 scalefont setfont 72 720 moveto (" + word.toLatin1() + ") show showpage\n";
}
const QByteArray kBrokenDocument = "%!PS\nno_such_operator_here\n";
constexpr int kSlowWork = 40000000;

class FarmProgram : public testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        s_sandbox = new ProgramSandbox;
        // A low bound for taking over the jobs of stopped workers; one office each.
        s_sandbox->Folder().Write("bin/set.ini", "[Tarnwick\\Qarvo Document Converter COM]\r\n"
                                                 "Farm Claim Seconds=2\r\nOffice Processes=1\r\n");
    }
    static void TearDownTestSuite()
    {
        delete s_sandbox;
        s_sandbox = nullptr;
    }

    void SetUp() override { ASSERT_EQ(m_server.Start(), QString()); }

    void TearDown() override
    {
        for (QProcess *worker : m_workers) {
            worker->kill();
            worker->waitForFinished();
            delete worker;
        }
    }

    QProcess &StartWorker(const QString &stream)
    {
        auto *worker = new QProcess;
        m_workers << worker;
        s_sandbox->Start(*worker, {"/worker:" + m_server.Address(stream)});
        EXPECT_TRUE(worker->waitForStarted());
        return *worker;
    }

    // Ends a worker as its service manager would; its log lines.
    static QString StopWorker(QProcess &worker)
    {
        worker.terminate();
        EXPECT_TRUE(worker.waitForFinished(120000));
        return QString::fromLocal8Bit(worker.readAllStandardOutput() + worker.readAllStandardError());
    }

    static QString ConsumerOf(const QProcess &worker)
    {
        return QSysInfo::machineHostName() + ':' + QString::number(worker.processId());
    }

    QList<FarmResult> Results(const QString &stream)
    {
        QList<FarmResult> results;
        for (const RedisReply &entry : m_server.Command({"XRANGE", (stream + ":results").toUtf8(), "-", "+"}).elements)
            results << ReadFarmResult(entry);
        return results;
    }

    // The worker that holds the job of this source; empty when none does.
    QString HolderOf(const QString &stream, const QString &source)
    {
        for (const RedisReply &entry : m_server.Command({"XRANGE", stream.toUtf8(), "-", "+"}).elements) {
            if (ReadFarmJob(entry).value.source != source)
                continue;
            const QByteArray id = entry.elements.first().text;
            const RedisReply pending =
                m_server.Command({"XPENDING", stream.toUtf8(), "qarvo-converter", id, id, "1"});
            return pending.elements.isEmpty() ? QString() : pending.elements.first().elements.value(1).Text();
        }
        return QString();
    }

    bool WaitForResults(const QString &stream, int count)
    {
        return RunEventsUntil([&] { return Results(stream).size() >= count; }, 120s);
    }

    static ProgramSandbox *s_sandbox;
    RedisServer m_server;
    QList<QProcess *> m_workers;
};
ProgramSandbox *FarmProgram::s_sandbox = nullptr;

QStringList SourcesOf(const QList<FarmResult> &results)
{
    QStringList sources;
    for (const FarmResult &result : results)
        sources << result.source;
    sources.sort();
    return sources;
}
} // namespace

TEST_F(FarmProgram, TwoWorkersConvertEveryDocumentOnceForOneSubmitter)
{
    const QString in = s_sandbox->Work() + "batch/";
    QStringList expected;
    for (int number = 1; number <= 28; ++number) {
        const QString name = QStringLiteral("page%1.ps").arg(number, 2, 10, QLatin1Char('0'));
        s_sandbox->Folder().Write("work/batch/" + name, PageDocument(name));
        expected << in + name;
    }
    for (const char *broken : {"broken1.ps", "broken2.ps"}) {
        s_sandbox->Folder().Write(QStringLiteral("work/batch/") + broken, kBrokenDocument);
        expected << in + broken;
    }
    expected.sort();
    QProcess &first = StartWorker("batch");
    QProcess &second = StartWorker("batch");

    const ProgramSandbox::Result run = s_sandbox->Run({"/f:-1", "/queue:" + m_server.Address("batch"), in + "*.ps"});
    const QString workerLogs = StopWorker(first) + StopWorker(second);

    EXPECT_EQ(run.exitCode, 2) << run.standardError.toStdString();
    EXPECT_EQ(run.standardOutput.count("successfully convert"), 28) << run.standardOutput.toStdString();
    for (const char *broken : {"broken1.ps", "broken2.ps"})
        EXPECT_TRUE(run.standardError.contains("Error, Can't convert " + in + broken + "! Error Reason is"))
            << run.standardError.toStdString();
    EXPECT_TRUE(run.standardOutput.contains("successfully convert " + in + "page07.ps to " + in + "page07.pdf"));
    EXPECT_EQ(SourcesOf(Results("batch")), expected);
    // Converted once each: no worker converted a document another one did.
    EXPECT_EQ(workerLogs.count("successfully convert"), 28) << workerLogs.toStdString();
    for (int number = 1; number <= 28; ++number)
        EXPECT_TRUE(QFile::exists(in + QStringLiteral("page%1.pdf").arg(number, 2, 10, QLatin1Char('0'))));
}

TEST_F(FarmProgram, TheJobOfAKilledWorkerIsTakenOverAndConvertedOnce)
{
    const QString source = s_sandbox->Folder().Write("work/killed/slow.ps", PageDocument("slow", kSlowWork));
    const ProgramSandbox::Result submitted =
        s_sandbox->Run({"/f:-1", "/nowait", "/queue:" + m_server.Address("killed"), source});
    ASSERT_EQ(submitted.exitCode, 0) << submitted.standardError.toStdString();
    EXPECT_TRUE(submitted.standardOutput.contains("1 files were queued"));

    QProcess &doomed = StartWorker("killed");
    ASSERT_TRUE(RunEventsUntil([&] { return HolderOf("killed", source) == ConsumerOf(doomed); }, 120s));
    doomed.kill();
    doomed.waitForFinished();
    QProcess &survivor = StartWorker("killed");
    ASSERT_TRUE(WaitForResults("killed", 1));
    const QString log = StopWorker(survivor);

    const QList<FarmResult> results = Results("killed");
    ASSERT_EQ(results.size(), 1);
    EXPECT_EQ(results.first().error, QString());
    EXPECT_EQ(results.first().host, QSysInfo::machineHostName());
    EXPECT_TRUE(QFile::exists(s_sandbox->Work() + "killed/slow.pdf"));
    EXPECT_EQ(log.count("successfully convert"), 1) << log.toStdString();
    EXPECT_EQ(HolderOf("killed", source), QString()); // acknowledged
}

TEST_F(FarmProgram, AJobThatTakesItsWorkerDownThreeTimesGoesToTheDeadLetters)
{
    const QString poison = s_sandbox->Folder().Write("work/poison/poison.ps", PageDocument("poison", kSlowWork));
    for (const char *name : {"a.ps", "b.ps", "c.ps"})
        s_sandbox->Folder().Write(QStringLiteral("work/poison/") + name, PageDocument(name));
    const ProgramSandbox::Result submitted =
        s_sandbox->Run({"/f:-1", "/nowait", "/queue:" + m_server.Address("poison"), s_sandbox->Work() + "poison/*.ps"});
    ASSERT_EQ(submitted.exitCode, 0) << submitted.standardError.toStdString();

    // Each worker that takes the document goes down with it.
    for (int crash = 1; crash <= 3; ++crash) {
        SCOPED_TRACE(crash);
        QProcess &worker = StartWorker("poison");
        ASSERT_TRUE(RunEventsUntil([&] { return HolderOf("poison", poison) == ConsumerOf(worker); }, 120s));
        worker.kill();
        worker.waitForFinished();
    }
    QProcess &last = StartWorker("poison");
    ASSERT_TRUE(WaitForResults("poison", 4));
    StopWorker(last);

    int converted = 0;
    for (const FarmResult &result : Results("poison")) {
        if (result.source == poison)
            EXPECT_TRUE(result.error.contains("the converter ended while converting it, 3 times"))
                << result.error.toStdString();
        else
            converted += result.error.isEmpty() ? 1 : 0;
    }
    EXPECT_EQ(converted, 3);
    const RedisReply dead = m_server.Command({"XRANGE", "poison:dead", "-", "+"});
    ASSERT_EQ(dead.elements.size(), 1);
    const FarmResult deadJob = ReadFarmResult(dead.elements.first());
    EXPECT_EQ(deadJob.source, poison);
    EXPECT_TRUE(deadJob.error.contains("3 times"));
    EXPECT_FALSE(QFile::exists(s_sandbox->Work() + "poison/poison.pdf"));
}

TEST_F(FarmProgram, ARedisRestartDuringARunLosesAndDoublesNothing)
{
    const QString in = s_sandbox->Work() + "restart/";
    QStringList expected;
    for (int number = 1; number <= 10; ++number) {
        expected << s_sandbox->Folder().Write(QStringLiteral("work/restart/page%1.ps").arg(number),
                                              PageDocument("page", kSlowWork / 4));
    }
    expected.sort();
    QProcess &worker = StartWorker("restart");
    QProcess submitter;
    s_sandbox->Start(submitter, {"/f:-1", "/queue:" + m_server.Address("restart"), in + "*.ps"});

    ASSERT_TRUE(WaitForResults("restart", 2));
    m_server.Stop();
    RunEventsUntil([] { return false; }, 1500ms);
    ASSERT_EQ(m_server.Start(), QString());
    ASSERT_TRUE(submitter.waitForFinished(180000));
    const QString log = StopWorker(worker);

    const QString output = QString::fromLocal8Bit(submitter.readAllStandardOutput());
    EXPECT_EQ(submitter.exitCode(), 0) << submitter.readAllStandardError().toStdString();
    EXPECT_EQ(output.count("successfully convert"), 10) << output.toStdString();
    EXPECT_EQ(SourcesOf(Results("restart")), expected);
    EXPECT_EQ(log.count("successfully convert"), 10) << log.toStdString();
    EXPECT_TRUE(log.contains("Lost the queue")) << log.toStdString();
}

TEST_F(FarmProgram, JobsFromOutsideAreCheckedBeforeAnythingIsRun)
{
    const QString missing = s_sandbox->Work() + "outside/missing.ps";
    const QByteArray present = s_sandbox->Folder().Write("work/outside/present.ps", PageDocument("x")).toUtf8();
    const QList<QList<QByteArray>> jobs = {
        {"key", "1", "source", missing.toUtf8(), "destination", "/tmp/missing.pdf", "switches", "[\"/f:-1\"]"},
        {"key", "2", "source", "relative.ps", "destination", "/tmp/x.pdf", "switches", "[\"/f:-1\"]"},
        {"key", "3", "source", present, "destination", "/tmp/x.pdf", "switches",
         "[\"/f:-1\", \"/ofs:/etc/passwd\"]"},
    };
    for (const QList<QByteArray> &fields : jobs)
        m_server.Command(QList<QByteArray>{"XADD", "outside", "*"} + fields);
    QProcess &worker = StartWorker("outside");
    ASSERT_TRUE(WaitForResults("outside", 3));
    StopWorker(worker);

    QHash<QString, QString> errors;
    for (const FarmResult &result : Results("outside"))
        errors.insert(result.key, result.error);
    EXPECT_TRUE(errors.value("1").contains("can't be read on " + QSysInfo::machineHostName())) << errors.value("1").toStdString();
    EXPECT_TRUE(errors.value("2").contains("absolute paths")) << errors.value("2").toStdString();
    EXPECT_TRUE(errors.value("3").contains("more than conversion options")) << errors.value("3").toStdString();
}

TEST_F(FarmProgram, AnUnreachableServerIsOneClearError)
{
    const int port = RedisServer::FreePort();
    const QString source = s_sandbox->Folder().Write("work/unreachable/a.ps", PageDocument("a"));
    const ProgramSandbox::Result run =
        s_sandbox->Run({"/f:-1", QStringLiteral("/queue:redis://127.0.0.1:%1/jobs").arg(port), source});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(run.standardError.contains(QStringLiteral("Error, Can't reach the queue 127.0.0.1:%1/jobs!").arg(port)))
        << run.standardError.toStdString();
    EXPECT_FALSE(QFile::exists(s_sandbox->Work() + "unreachable/a.pdf"));
}

// A server that takes connections and refuses every job: the submitter
// tries again with growing pauses, says so once, and Ctrl+C ends it with its
// line, also in the middle of a pause.
TEST_F(FarmProgram, ASubmissionThatTheServerRefusesEndsAtCtrlC)
{
    ASSERT_EQ(m_server.Command({"ACL", "SETUSER", "default", "-xadd"}).Text(), "OK");
    const QString source = s_sandbox->Folder().Write("work/refused/a.ps", PageDocument("a"));
    QProcess submitter;
    s_sandbox->Start(submitter, {"/f:-1", "/queue:" + m_server.Address("refused"), source});
    ASSERT_TRUE(submitter.waitForStarted());
    QByteArray output;
    // Several refusals: the pauses between them have grown past the first ones.
    ASSERT_TRUE(RunEventsUntil([&] {
        output += submitter.readAllStandardOutput();
        return output.contains("Lost the queue");
    }, 60s)) << output.toStdString();
    QThread::msleep(4000);
    QElapsedTimer sinceStop;
    sinceStop.start();
    ::kill(pid_t(submitter.processId()), SIGINT);
    ASSERT_TRUE(submitter.waitForFinished(10000));
    std::printf("the submission ended %lld ms after Ctrl+C\n", static_cast<long long>(sinceStop.elapsed()));
    output += submitter.readAllStandardOutput();
    const QString errors = QString::fromLocal8Bit(submitter.readAllStandardError());
    EXPECT_EQ(submitter.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(submitter.exitCode(), 1) << errors.toStdString();
    EXPECT_TRUE(errors.contains("Error, the submission to the queue 127.0.0.1:" + QString::number(m_server.Port())
                                + "/refused was stopped: 1 files were not queued"))
        << errors.toStdString();
    EXPECT_EQ(output.count("Lost the queue"), 1) << output.toStdString();
}

TEST(RedisConnection, APasswordOpensTheServerAndIsNeverRepeated)
{
    RedisServer server;
    ASSERT_EQ(server.Start("c0rrect-h0rse"), QString());
    const auto timeout = std::chrono::milliseconds(2000);
    RedisConnection connection;
    ASSERT_EQ(connection.Connect("127.0.0.1", server.Port(), QString(), timeout), QString());
    EXPECT_TRUE(connection.Command({"PING"}).value.IsError()); // no password, no service

    const QString refused = connection.Connect("127.0.0.1", server.Port(), "wr0ng-b4ttery", timeout);
    EXPECT_FALSE(refused.isEmpty());
    EXPECT_FALSE(refused.contains("wr0ng-b4ttery")) << refused.toStdString();
    EXPECT_FALSE(connection.IsConnected());

    ASSERT_EQ(connection.Connect("127.0.0.1", server.Port(), "c0rrect-h0rse", timeout), QString());
    EXPECT_EQ(connection.Command({"PING"}).value.text, "PONG");
}
