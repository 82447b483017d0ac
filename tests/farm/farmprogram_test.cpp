#include "farm/farmjob.h"
#include "tests/common/eventwait.h"
#include "tests/common/httpprobe.h"
#include "tests/common/metricstext.h"
#include "tests/common/programsandbox.h"
#include "tests/farm/redisserver.h"
#include "tests/farm/workeruser.h"

#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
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
const QString kSecretText = QStringLiteral("farm s3cret of the tests");
const FarmSecret kSecret(kSecretText);

class FarmProgram : public testing::Test
{
protected:
    static void SetUpTestSuite() { s_sandbox = new ProgramSandbox; }
    static void TearDownTestSuite()
    {
        delete s_sandbox;
        s_sandbox = nullptr;
    }

    void SetUp() override
    {
        WriteSettings();
        ASSERT_EQ(m_server.Start(), QString());
    }

    // A low bound for taking over the jobs of stopped workers, one office
    // each, the farm's secret, and the work folder as the only root.
    static void WriteSettings(const QByteArray &more = QByteArray())
    {
        s_sandbox->Folder().Write("bin/set.ini", "[Tarnwick\\Qarvo Document Converter COM]\r\n"
                                                 "Farm Claim Seconds=2\r\nOffice Processes=1\r\nFarm Secret=" +
                                                     kSecretText.toUtf8() + "\r\nFarm Roots=" +
                                                     s_sandbox->Work().toUtf8() + "\r\n" + more);
    }

    void TearDown() override
    {
        for (QProcess *worker : m_workers) {
            worker->kill();
            worker->waitForFinished();
            delete worker;
        }
    }

    QProcess &StartWorker(const QString &stream, const QStringList &more = {})
    {
        auto *worker = new QProcess;
        m_workers << worker;
        WorkerUser::Prepare(*worker, s_sandbox->Folder().Path());
        s_sandbox->Start(*worker, QStringList{"/worker:" + m_server.Address(stream)} + more);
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
            results << ReadFarmResult(entry, kSecret).value;
        return results;
    }

    // The worker that holds the job of this source; empty when none does.
    QString HolderOf(const QString &stream, const QString &source)
    {
        for (const RedisReply &entry : m_server.Command({"XRANGE", stream.toUtf8(), "-", "+"}).elements) {
            if (ReadFarmJob(entry, kSecret).value.source != source)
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
    const FarmResult deadJob = ReadFarmResult(dead.elements.first(), kSecret).value;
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
    const QString in = s_sandbox->Work() + "checked/";
    const QString present = s_sandbox->Folder().Write("work/checked/present.ps", PageDocument("x"));
    const QByteArray megabyte(1024 * 1024, 'M');
    auto job = [&](const QString &source, const QStringList &switches) {
        return FarmJobFields(FarmJob{QString(), "run/1", source, in + "out.pdf", switches, std::nullopt}, kSecret);
    };
    const QList<QByteArray> unsignedJob{"key",      "run/1",       "source",     present.toUtf8(), "destination",
                                        (in + "out.pdf").toUtf8(), "switches", "[\"/f:-1\"]"};
    struct Case
    {
        const char *name;
        QList<QByteArray> fields;
        QString error;
    } cases[] = {
        {"missing source", job(in + "missing.ps", {"/f:-1"}), "can't be read on " + QSysInfo::machineHostName()},
        {"relative source", job("relative.ps", {"/f:-1"}), "absolute paths"},
        {"more than options", job(present, {"/f:-1", "/ofs:/etc/passwd"}), "more than conversion options"},
        {"password in the clear", job(present, {"/f:-1", "/p:Cl34rText"}), "carries sealed only"},
        {"password file of the worker's", job(present, {"/f:-1", "/PF:/etc/shadow"}), "carries sealed only"},
        {"unsigned", unsignedJob, "not signed with the farm's secret"},
        {"three 1 MB fields", unsignedJob + QList<QByteArray>{"a", megabyte, "b", megabyte, "c", megabyte}, "64 KiB"},
    };
    QHash<QString, QString> expected; // by job id
    for (const Case &c : cases)
        expected.insert(m_server.Command(QList<QByteArray>{"XADD", "checked", "*"} + c.fields).Text(), c.error);
    QProcess &worker = StartWorker("checked");
    ASSERT_TRUE(WaitForResults("checked", int(std::size(cases))));
    const QString log = StopWorker(worker);

    for (const FarmResult &result : Results("checked")) {
        SCOPED_TRACE(result.jobId.toStdString());
        EXPECT_TRUE(result.error.contains(expected.value(result.jobId))) << result.error.toStdString();
        EXPECT_FALSE(result.error.contains("Cl34rText")) << result.error.toStdString();
    }
    EXPECT_FALSE(log.contains("Cl34rText")) << log.toStdString();
    EXPECT_LT(log.size(), 16 * 1024); // no field was written out
    EXPECT_FALSE(QFile::exists(in + "out.pdf"));
}

// Paths a job names itself: only those whose real place lies inside the
// worker's roots are used. Nothing appears outside, and what converts gets
// no wider mode than its source.
TEST_F(FarmProgram, JobsOutsideTheRootsAreRefusedAndNothingIsWritten)
{
    const QString in = s_sandbox->Work() + "roots/";
    const QString outside = s_sandbox->Folder().Path() + "outside/";
    const QString secretFile = s_sandbox->Folder().Write("outside/private.ps", PageDocument("private words"));
    QFile::setPermissions(secretFile, QFile::ReadOwner | QFile::WriteOwner);
    const QString source = s_sandbox->Folder().Write("work/roots/shared.ps", PageDocument("shared words"));
    QFile::setPermissions(source, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup);
    ASSERT_TRUE(QFile::link(outside, in + "escape"));
    ASSERT_TRUE(QFile::link(secretFile, in + "linked.ps"));
    struct Case
    {
        const char *name;
        QString source;
        QString destination;
        const char *error; // nullptr: converted
    } cases[] = {
        {"source outside", secretFile, in + "private.pdf", "outside the folders of \"Farm Roots\""},
        {"destination outside", source, outside + "shared.pdf", "outside the folders of \"Farm Roots\""},
        {"destination in /etc", source, "/etc/qarvo-farm-test.pdf", "outside the folders of \"Farm Roots\""},
        {"destination through ..", source, in + "../../outside/up.pdf", "goes through \"..\""},
        {"destination through a link", source, in + "escape/linked.pdf", "outside the folders of \"Farm Roots\""},
        {"source through a link", in + "linked.ps", in + "linked.pdf", "outside the folders of \"Farm Roots\""},
        {"inside", source, in + "shared.pdf", nullptr},
    };
    for (const Case &c : cases)
        m_server.Command(QList<QByteArray>{"XADD", "roots", "*"} +
                         FarmJobFields(FarmJob{QString(), c.name, c.source, c.destination, {"/f:-1"}, std::nullopt},
                                       kSecret));
    QProcess &worker = StartWorker("roots");
    ASSERT_TRUE(WaitForResults("roots", int(std::size(cases))));
    StopWorker(worker);

    QHash<QString, QString> errors;
    for (const FarmResult &result : Results("roots"))
        errors.insert(result.key, result.error);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        if (c.error)
            EXPECT_TRUE(errors.value(c.name).contains(QLatin1String(c.error))) << errors.value(c.name).toStdString();
        else
            EXPECT_EQ(errors.value(c.name), QString());
    }
    QStringList outsideFiles;
    for (QDirIterator it(outside, QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
         it.hasNext();)
        outsideFiles << it.next();
    EXPECT_EQ(outsideFiles.join('\n'), secretFile);
    EXPECT_FALSE(QFile::exists("/etc/qarvo-farm-test.pdf"));
    EXPECT_FALSE(QFile::exists(in + "private.pdf"));
    EXPECT_FALSE(QFile::exists(in + "linked.pdf"));
    ASSERT_TRUE(QFile::exists(in + "shared.pdf"));
    // No wider than the source: the group may read it, others may not.
    const QFile::Permissions mode = QFile::permissions(in + "shared.pdf");
    EXPECT_FALSE(mode & (QFile::ReadOther | QFile::WriteOther | QFile::WriteGroup)) << int(mode);
    EXPECT_TRUE(mode & QFile::ReadOwner);
    EXPECT_EQ(QFileInfo(in + "shared.pdf").ownerId(), WorkerUser::Id());
}

// A farm job replaces only what a farm job wrote from the same source.
TEST_F(FarmProgram, AnOutputReplacesOnlyAnEarlierOutputOfItsOwnSource)
{
    const QString in = s_sandbox->Work() + "replace/";
    const QString first = s_sandbox->Folder().Write("work/replace/first.ps", PageDocument("first"));
    const QString second = s_sandbox->Folder().Write("work/replace/second.ps", PageDocument("second"));
    s_sandbox->Folder().Write("work/replace/notes.pdf", "the user's own notes");
    auto add = [&](const QString &key, const QString &source, const QString &destination) {
        m_server.Command(QList<QByteArray>{"XADD", "replace", "*"} +
                         FarmJobFields(FarmJob{QString(), key, source, destination, {"/f:-1"}, std::nullopt}, kSecret));
    };
    add("notes", first, in + "notes.pdf");
    add("first", first, in + "first.pdf");
    QProcess &worker = StartWorker("replace");
    ASSERT_TRUE(WaitForResults("replace", 2));
    add("first again", first, in + "first.pdf");
    add("second over first", second, in + "first.pdf");
    ASSERT_TRUE(WaitForResults("replace", 4));
    StopWorker(worker);

    QHash<QString, QString> errors;
    for (const FarmResult &result : Results("replace"))
        errors.insert(result.key, result.error);
    EXPECT_TRUE(errors.value("notes").contains("exists already and was not written by a farm job from this source"))
        << errors.value("notes").toStdString();
    EXPECT_EQ(s_sandbox->Folder().Read("work/replace/notes.pdf"), "the user's own notes");
    EXPECT_EQ(errors.value("first"), QString());
    EXPECT_EQ(errors.value("first again"), QString());
    EXPECT_TRUE(errors.value("second over first").contains("exists already"))
        << errors.value("second over first").toStdString();
    QProcess text;
    text.start("pdftotext", {in + "first.pdf", "-"});
    ASSERT_TRUE(text.waitForFinished(60000));
    EXPECT_TRUE(text.readAllStandardOutput().contains("first"));
}

TEST_F(FarmProgram, AForgedResultIsIgnoredAndTheRealOneCounted)
{
    const QString source = s_sandbox->Folder().Write("work/forged/broken.ps", kBrokenDocument);
    QProcess submitter;
    s_sandbox->Start(submitter, {"/f:-1", "/queue:" + m_server.Address("forged"), source});
    RedisReply job;
    ASSERT_TRUE(RunEventsUntil(
        [&] {
            job = m_server.Command({"XRANGE", "forged", "-", "+"});
            return !job.elements.isEmpty();
        },
        60s));
    const RedisReply &entry = job.elements.first();
    const QByteArray id = entry.elements.first().text;
    const QByteArray key = ReadFarmJob(entry, kSecret).value.key.toUtf8();
    const FarmResult success{QString::fromUtf8(id), QString::fromUtf8(key), source, s_sandbox->Work() + "forged/broken.pdf",
                             QString(), 1, "forger"};
    // Unsigned, and signed under a secret the farm does not have.
    m_server.Command({"XADD", "forged:results", "*", "job", id, "key", key, "source", source.toUtf8(), "destination",
                      success.destination.toUtf8(), "error", "", "seconds", "1", "host", "forger"});
    m_server.Command(QList<QByteArray>{"XADD", "forged:results", "*"} + FarmResultFields(success, FarmSecret("guess")));
    RunEventsUntil([] { return false; }, 2s);
    EXPECT_EQ(submitter.state(), QProcess::Running); // still waiting for the real result

    QProcess &worker = StartWorker("forged");
    ASSERT_TRUE(submitter.waitForFinished(120000));
    StopWorker(worker);
    const QString output = QString::fromLocal8Bit(submitter.readAllStandardOutput());
    const QString errors = QString::fromLocal8Bit(submitter.readAllStandardError());
    EXPECT_EQ(submitter.exitCode(), 1) << errors.toStdString();
    EXPECT_FALSE(output.contains("successfully convert")) << output.toStdString();
    EXPECT_TRUE(errors.contains("Error, Can't convert " + source + "! Error Reason is")) << errors.toStdString();
}

TEST_F(FarmProgram, ThePasswordTravelsSealedAndIsLoggedNowhere)
{
    const QString source = s_sandbox->Folder().Write("work/password/a.ps", PageDocument("a"));
    const ProgramSandbox::Result submitted =
        s_sandbox->Run({"/f:-1", "/p:Pr1vate-W0rd", "/nowait", "/queue:" + m_server.Address("password"), source});
    ASSERT_EQ(submitted.exitCode, 0) << submitted.standardError.toStdString();
    const RedisReply jobs = m_server.Command({"XRANGE", "password", "-", "+"});
    ASSERT_EQ(jobs.elements.size(), 1);
    const QList<RedisReply> &fields = jobs.elements.first().elements.at(1).elements;
    for (const RedisReply &field : fields)
        EXPECT_FALSE(field.text.contains("Pr1vate")) << field.text.toStdString();
    EXPECT_EQ(ReadFarmJob(jobs.elements.first(), kSecret).value.openPassword, "Pr1vate-W0rd");

    QProcess &worker = StartWorker("password");
    ASSERT_TRUE(WaitForResults("password", 1));
    const QString log = StopWorker(worker);
    EXPECT_EQ(Results("password").first().error, QString());
    EXPECT_FALSE(log.contains("Pr1vate")) << log.toStdString();
    for (const RedisReply &entry : m_server.Command({"XRANGE", "password:results", "-", "+"}).elements)
        for (const RedisReply &field : entry.elements.at(1).elements)
            EXPECT_FALSE(field.text.contains("Pr1vate"));
    // Nor in any file the runs wrote: logs, day logs, settings.
    for (QDirIterator it(s_sandbox->Folder().Path(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
         it.hasNext();) {
        const QString path = it.next();
        if (path.startsWith(s_sandbox->ProgramDir()) && !path.endsWith(".log") && !path.endsWith(".ini"))
            continue;
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
        EXPECT_FALSE(file.readAll().contains("Pr1vate")) << path.toStdString();
    }
}

// A server restarted without its data loses the jobs: the submission ends
// with an error line for each, and no source whose result never came back
// is deleted, although the worker deletes converted sources.
TEST_F(FarmProgram, AServerThatLostItsJobsEndsTheSubmissionWithAnErrorLinePerJob)
{
    WriteSettings("Delete Source File After Conversion=1\r\n");
    QStringList sources;
    for (int number = 1; number <= 4; ++number)
        sources << s_sandbox->Folder().Write(QStringLiteral("work/lost/page%1.ps").arg(number),
                                             PageDocument("page", kSlowWork / 2));
    QProcess submitter;
    s_sandbox->Start(submitter, {"/f:-1", "/queue:" + m_server.Address("lost"), s_sandbox->Work() + "lost/*.ps"});
    ASSERT_TRUE(RunEventsUntil([&] { return m_server.Command({"XLEN", "lost"}).integer == 4; }, 60s));
    QProcess &worker = StartWorker("lost");
    ASSERT_TRUE(WaitForResults("lost", 1));
    m_server.StopWithoutSaving();
    ASSERT_EQ(m_server.Start(), QString());
    ASSERT_TRUE(submitter.waitForFinished(180000));
    StopWorker(worker);

    const QString output = QString::fromLocal8Bit(submitter.readAllStandardOutput());
    const QString errors = QString::fromLocal8Bit(submitter.readAllStandardError());
    const int converted = int(output.count("successfully convert"));
    EXPECT_GE(converted, 1) << output.toStdString();
    EXPECT_EQ(int(errors.count("lost its job, and no result came back")), 4 - converted) << errors.toStdString();
    EXPECT_EQ(submitter.exitCode(), 4 - converted);
    int kept = 0;
    for (const QString &source : sources) {
        SCOPED_TRACE(source.toStdString());
        if (errors.contains("Error, Can't convert " + source + "! Error Reason is the queue")) {
            EXPECT_TRUE(QFile::exists(source));
            ++kept;
        } else {
            EXPECT_FALSE(QFile::exists(source)); // converted and reported: deleted
        }
    }
    EXPECT_EQ(kept, 4 - converted);
}

// The refusal is the program's own: started as root, a worker converts nothing.
TEST_F(FarmProgram, AWorkerStartedAsRootRefusesToRun)
{
    if (!WorkerUser::TestsRunAsRoot())
        GTEST_SKIP() << "only root can start a worker as root";
    const QString source = s_sandbox->Folder().Write("work/asroot/a.ps", PageDocument("a"));
    ASSERT_EQ(s_sandbox->Run({"/f:-1", "/nowait", "/queue:" + m_server.Address("asroot"), source}).exitCode, 0);
    const ProgramSandbox::Result run = s_sandbox->Run({"/worker:" + m_server.Address("asroot")}, 120);
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(run.standardError.contains("a farm worker does not run as root")) << run.standardError.toStdString();
    EXPECT_TRUE(Results("asroot").isEmpty());
    EXPECT_FALSE(QFile::exists(s_sandbox->Work() + "asroot/a.pdf"));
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

// A worker's /health and /metrics, as its load balancer and Prometheus ask them.
TEST_F(FarmProgram, AWorkerWithMetricsAnswersHealthAndCountsItsJobs)
{
    const QString in = s_sandbox->Work() + "observed/";
    s_sandbox->Folder().Write("work/observed/page.ps", PageDocument("page"));
    s_sandbox->Folder().Write("work/observed/broken.ps", kBrokenDocument);
    const int port = FreeLoopbackPort();
    const QString base = QStringLiteral("http://127.0.0.1:%1").arg(port);
    QProcess &worker = StartWorker("observed", {"--metrics", QStringLiteral("127.0.0.1:%1").arg(port)});
    QString output;
    ASSERT_TRUE(RunEventsUntil(
        [&] {
            output += QString::fromLocal8Bit(worker.readAllStandardOutput() + worker.readAllStandardError());
            return output.contains("Answering /health and /metrics");
        },
        120s))
        << output.toStdString();
    const HttpAnswer health = HttpGet(base + "/health");
    EXPECT_EQ(health.status, 200) << health.body.toStdString();

    const ProgramSandbox::Result run = s_sandbox->Run({"/f:-1", "/queue:" + m_server.Address("observed"), in + "*.ps"});
    EXPECT_EQ(run.exitCode, 1) << run.standardError.toStdString();
    const HttpAnswer metrics = HttpGet(base + "/metrics");
    ASSERT_EQ(metrics.status, 200);
    const MetricsText text = MetricsText::Parse(metrics.body);
    EXPECT_EQ(text.unreadable, 0);
    EXPECT_EQ(text.Value("qarvo_conversions_total", {{"format", "-1"}, {"result", "ok"}}), 1) << metrics.body.toStdString();
    EXPECT_EQ(text.Value("qarvo_conversions_total", {{"format", "-1"}, {"result", "error"}}), 1);
    EXPECT_EQ(text.Value("qarvo_conversion_seconds_count", {{"format", "-1"}}), 2);
    EXPECT_EQ(text.Value("qarvo_queue_depth"), 0);
    StopWorker(worker);
    EXPECT_EQ(HttpGet(base + "/health").status, 0);
}
