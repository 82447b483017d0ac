/*
 * Runs the real program as a child process and asks it over HTTP on a loopback port, checking the
 * status codes and the counters it answers with. A test starts the service, waits for a line in
 * its output, drops files into the watched folder or signals the office process, and then reads
 * /health and /metrics. The fixture holds the sandbox, the process, its collected output and the
 * port; the port is chosen in SetUp, before any start, because the command line and the request
 * addresses both need it. Waiting is done on output text, so a test must wait for a file's name
 * before it reads the counters.
 */
#include "tests/common/documentfixtures.h"
#include "tests/common/eventwait.h"
#include "tests/common/httpprobe.h"
#include "tests/common/metricstext.h"
#include "tests/common/processlist.h"
#include "tests/common/programsandbox.h"

#include <QFile>
#include <QProcess>
#include <csignal>
#include <gtest/gtest.h>

using namespace std::chrono_literals;

// The watch service with --metrics: /health and /metrics of the program
// itself, as a load balancer and Prometheus ask them.
namespace {
class WatchServiceMetrics : public testing::Test
{
protected:
    void SetUp() override
    {
        // One office, so the one stopped is the one that converts; a short
        // call bound, so a stopped office is replaced within the test.
        m_sandbox.Folder().Write("bin/set.ini", "[Tarnwick\\Qarvo Document Converter COM]\r\n"
                                                "Office Processes=1\r\nOffice Timeout Seconds=15\r\n");
        m_sandbox.WriteWatchList(In(), Out(), "*.rtf;*.docx");
        m_port = FreeLoopbackPort();
    }
    // Runs after a failed ASSERT too, so an office may still be stopped here. The offices are
    // looked up as children of the service, which works only while the service lives, so they are
    // continued before it is told to end.
    void TearDown() override
    {
        if (m_service.state() == QProcess::NotRunning)
            return;
        // A stopped process acts on no signal but SIGKILL until it is continued, so a plain
        // request to end would stay pending in it.
        for (const qint64 office : Offices())
            ::kill(pid_t(office), SIGCONT);
        m_service.terminate();
        m_service.waitForFinished(120000);
    }

    QString In() const { return m_sandbox.Work() + "in"; }
    QString Out() const { return m_sandbox.Work() + "out"; }
    QString Url(const char *path) const { return QStringLiteral("http://127.0.0.1:%1%2").arg(m_port).arg(path); }

    // Starts the service and waits until it watches; false when it did not.
    bool StartService(const QStringList &more = {})
    {
        m_sandbox.Start(m_service, QStringList{"--no-window", "--metrics", QStringLiteral("127.0.0.1:%1").arg(m_port)} + more);
        return RunEventsUntil([this] { return ReadOutput().contains("Watching"); }, 120s);
    }
    // Reading a QProcess channel empties it, so the text is added to m_output and the whole of it
    // is returned. Standard output goes before standard error within one read, so the order of
    // lines across the two channels is not kept.
    QString ReadOutput()
    {
        m_output += QString::fromLocal8Bit(m_service.readAllStandardOutput() + m_service.readAllStandardError());
        return m_output;
    }
    // Uses EXPECT because an ASSERT can't return from a function that has a value. The request
    // carries no token, so this fits only a service that was started without one.
    MetricsText Metrics()
    {
        const HttpAnswer answer = HttpGet(Url("/metrics"));
        EXPECT_EQ(answer.status, 200);
        const MetricsText text = MetricsText::Parse(answer.body);
        EXPECT_EQ(text.unreadable, 0) << answer.body.toStdString();
        return text;
    }
    // The office processes of the program under test.
    QList<qint64> Offices() const { return ChildProcesses(m_service.processId(), "soffice.bin"); }
    // Searches the output from the start of the service, so a word that came earlier returns true
    // at once. A test that waits twice needs a new name, as first.pdf and then second.pdf.
    bool WaitForOutput(const QString &word) { return RunEventsUntil([&] { return ReadOutput().contains(word); }, 180s); }

    // Declared before m_service and so destroyed after it: the process object is gone before the
    // folder it ran in.
    ProgramSandbox m_sandbox;
    QProcess m_service;
    QString m_output;
    int m_port = 0;
};
} // namespace

TEST_F(WatchServiceMetrics, MetricsCountTheFilesItConvertedAndTheOneThatFailed)
{
    ASSERT_TRUE(StartService()) << m_output.toStdString();
    EXPECT_TRUE(ReadOutput().contains(QStringLiteral("Answering /health and /metrics on 127.0.0.1:%1").arg(m_port)));
    // Matches the *.docx mask but can't be opened as one, which gives the single "error" count
    // below.
    m_sandbox.Folder().Write("work/in/broken.docx", "not a zip at all");
    m_sandbox.Folder().Write("work/in/letter.rtf", kRhubarbRtf);
    ASSERT_TRUE(WaitForOutput("letter.pdf") && WaitForOutput("broken.docx")) << m_output.toStdString();
    ASSERT_TRUE(PdfText(Out() + "/letter.pdf").contains("rhubarb"));

    const MetricsText text = Metrics();
    EXPECT_EQ(text.Value("qarvo_conversions_total", {{"format", "-1"}, {"result", "ok"}}), 1);
    EXPECT_EQ(text.Value("qarvo_conversions_total", {{"format", "-1"}, {"result", "error"}}), 1);
    const std::optional<double> timed = text.Value("qarvo_conversion_seconds_count", {{"format", "-1"}});
    ASSERT_TRUE(timed);
    // At least one, not exactly one: whether the failed file is timed as well is left open.
    EXPECT_GE(*timed, 1);
    // Histogram buckets are cumulative: one counts the conversions up to its "le" bound. Values 0,
    // 1, 1 pass and 1, 0 fails, and the last bucket must equal the count.
    double previous = 0;
    const QList<MetricSample> buckets = text.Matching("qarvo_conversion_seconds_bucket", {{"format", "-1"}});
    ASSERT_FALSE(buckets.isEmpty());
    for (const MetricSample &bucket : buckets) {
        EXPECT_GE(bucket.value, previous) << bucket.labels.value("le").toStdString();
        previous = bucket.value;
    }
    EXPECT_EQ(previous, *timed);
    EXPECT_GT(*text.Value("qarvo_conversion_seconds_sum", {{"format", "-1"}}), 0);
    EXPECT_EQ(text.Value("qarvo_queue_depth"), 0);
    EXPECT_EQ(text.Value("qarvo_offices"), 1);
    // A missing sample would not equal 0, so the counter must be listed before its first restart.
    EXPECT_EQ(text.Value("qarvo_office_restarts_total", {{"cause", "died"}}), 0);
}

// A stopped office is named by /health at once, though nothing converts;
// once the office that was stopped under a file has been replaced, the
// service is healthy again and the restart is counted as a hung office.
TEST_F(WatchServiceMetrics, HealthTurnsUnhealthyWhileTheOfficeIsStoppedAndHealthyAfterItsRestart)
{
    ASSERT_TRUE(StartService()) << m_output.toStdString();
    m_sandbox.Folder().Write("work/in/first.rtf", kRhubarbRtf);
    ASSERT_TRUE(WaitForOutput("first.pdf")) << m_output.toStdString();
    const HttpAnswer healthy = HttpGet(Url("/health"));
    EXPECT_EQ(healthy.status, 200) << healthy.body.toStdString();

    const QList<qint64> offices = Offices();
    ASSERT_EQ(offices.size(), 1);
    // SIGSTOP can't be caught and leaves the process alive, so the service sees an office that is
    // silent, not one that died.
    ASSERT_EQ(::kill(pid_t(offices.first()), SIGSTOP), 0);
    const HttpAnswer stopped = HttpGet(Url("/health"));
    EXPECT_EQ(stopped.status, 503);
    EXPECT_TRUE(stopped.body.contains(QString::number(offices.first()))) << stopped.body.toStdString();
    EXPECT_TRUE(stopped.body.contains("has not answered")) << stopped.body.toStdString();
    // Still stopped: the call of the first check has not come back, and the next check says so too.
    EXPECT_EQ(HttpGet(Url("/health")).status, 503);

    // The only office is stopped, so this file can be converted only after the 15-second bound has
    // passed and a new office has taken over.
    m_sandbox.Folder().Write("work/in/second.rtf", kRhubarbRtf);
    ASSERT_TRUE(WaitForOutput("second.pdf")) << m_output.toStdString();
    EXPECT_TRUE(PdfText(Out() + "/second.pdf").contains("rhubarb"));
    const HttpAnswer restarted = HttpGet(Url("/health"));
    EXPECT_EQ(restarted.status, 200) << restarted.body.toStdString();
    const MetricsText text = Metrics();
    EXPECT_EQ(text.Value("qarvo_office_restarts_total", {{"cause", "hung"}}), 1)
        << ReadOutput().toStdString() << HttpGet(Url("/metrics")).body.toStdString();
    EXPECT_EQ(text.Value("qarvo_offices"), 1);
    // The file that hit the stopped office is counted once, as converted, beside first.rtf.
    EXPECT_EQ(text.Value("qarvo_conversions_total", {{"format", "-1"}, {"result", "ok"}}), 2);
}

// Unlike the test before, no file is written while the office is stopped, so health has to return
// by the office's own answer.
TEST_F(WatchServiceMetrics, HealthOfAStoppedOfficeTurnsBackWhenItContinues)
{
    ASSERT_TRUE(StartService()) << m_output.toStdString();
    m_sandbox.Folder().Write("work/in/first.rtf", kRhubarbRtf);
    ASSERT_TRUE(WaitForOutput("first.pdf")) << m_output.toStdString();
    const QList<qint64> offices = Offices();
    ASSERT_EQ(offices.size(), 1);
    ASSERT_EQ(::kill(pid_t(offices.first()), SIGSTOP), 0);
    const HttpAnswer stopped = HttpGet(Url("/health"));
    EXPECT_EQ(stopped.status, 503) << stopped.body.toStdString();
    ASSERT_EQ(::kill(pid_t(offices.first()), SIGCONT), 0);
    // Asked repeatedly, because the continued office may need a moment before it answers.
    EXPECT_TRUE(RunEventsUntil([this] { return HttpGet(Url("/health")).status == 200; }, 10s));
}

// A port another program listens on is refused, never shared with it.
TEST_F(WatchServiceMetrics, APortInUseIsRefused)
{
    ASSERT_TRUE(StartService()) << m_output.toStdString();
    QProcess second;
    m_sandbox.Start(second, {"--no-window", "--metrics", QStringLiteral("127.0.0.1:%1").arg(m_port)});
    ASSERT_TRUE(second.waitForFinished(120000));
    EXPECT_EQ(second.exitCode(), 1);
    const QString output = QString::fromLocal8Bit(second.readAllStandardOutput() + second.readAllStandardError());
    EXPECT_TRUE(output.contains(QStringLiteral("can't listen on 127.0.0.1:%1").arg(m_port))) << output.toStdString();
    // The conversion service's listener is refused the same way.
    QProcess serve;
    m_sandbox.Start(serve, {"--serve", QStringLiteral("127.0.0.1:%1").arg(m_port)});
    ASSERT_TRUE(serve.waitForFinished(120000));
    EXPECT_NE(serve.exitCode(), 0);
    // The first service still holds the port and was not disturbed by the two refused starts.
    EXPECT_EQ(HttpGet(Url("/health")).status, 200);
}

TEST_F(WatchServiceMetrics, AnAddressOffLoopbackWithoutATokenIsRefused)
{
    QProcess service;
    m_sandbox.Start(service, {"--no-window", "--metrics", QStringLiteral("0.0.0.0:%1").arg(m_port)});
    ASSERT_TRUE(service.waitForFinished(120000));
    EXPECT_EQ(service.exitCode(), 1);
    const QString output = QString::fromLocal8Bit(service.readAllStandardOutput() + service.readAllStandardError());
    EXPECT_TRUE(output.contains("Service Token")) << output.toStdString();
    // Status 0 stands for no HTTP answer: the refused program left nothing listening.
    EXPECT_EQ(HttpGet(Url("/health")).status, 0);
}

TEST_F(WatchServiceMetrics, WithATokenEveryRequestNeedsIt)
{
    // Written before StartService, so that the service starts with the token set.
    m_sandbox.Folder().Write("bin/set.ini", "[Tarnwick\\Qarvo Document Converter COM]\r\nService Token=t0ken of the tests\r\n");
    ASSERT_TRUE(StartService()) << m_output.toStdString();
    EXPECT_EQ(HttpGet(Url("/health")).status, 401);
    EXPECT_EQ(HttpGet(Url("/metrics"), "wrong").status, 401);
    EXPECT_EQ(HttpGet(Url("/health"), "t0ken of the tests").status, 200);
    const HttpAnswer metrics = HttpGet(Url("/metrics"), "t0ken of the tests");
    EXPECT_EQ(metrics.status, 200);
    // Looks in the raw body, since Metrics() sends no token and would get 401.
    EXPECT_TRUE(metrics.body.contains("qarvo_office_restarts_total{cause=\"hung\"} 0")) << metrics.body.toStdString();
    // Searches for the first word only, so a shortened token in the output would be found too.
    EXPECT_FALSE(ReadOutput().contains("t0ken")) << m_output.toStdString();
}

// The conversion service answers the same two routes, and counts its answers by code.
TEST_F(WatchServiceMetrics, TheConversionServiceAnswersHealthAndCountsItsAnswers)
{
    // Started in m_service, so ReadOutput, Metrics and TearDown work for it too; StartService
    // would pass --metrics and wait for another line.
    m_sandbox.Start(m_service, {"--serve", QStringLiteral("127.0.0.1:%1").arg(m_port)});
    ASSERT_TRUE(RunEventsUntil([this] { return ReadOutput().contains("Serving conversions"); }, 120s)) << m_output.toStdString();
    EXPECT_EQ(HttpGet(Url("/health")).status, 200);
    const QString letter = m_sandbox.Folder().Write("work/letter.rtf", kRhubarbRtf);
    // Returns the HTTP status: curl writes the body to the file "answer" and prints only the code.
    // A timeout or output that is no number gives 0, which matches no expected status.
    const auto post = [this, &letter](const QString &format) {
        QProcess curl;
        curl.start("curl", {"--silent", "--output", m_sandbox.Work() + "answer", "--write-out", "%{http_code}", "--form",
                            "file=@" + letter, "--form", "format=" + format, Url("/convert")});
        return curl.waitForFinished(180000) ? QString::fromLatin1(curl.readAllStandardOutput()).toInt() : 0;
    };
    EXPECT_EQ(post("-1"), 200);
    EXPECT_TRUE(PdfText(m_sandbox.Work() + "answer").contains("rhubarb"));
    EXPECT_EQ(post("no format"), 400);
    const MetricsText text = Metrics();
    EXPECT_EQ(text.Value("qarvo_conversions_total", {{"format", "-1"}, {"result", "ok"}}), 1);
    // The two are the /health request and the first post; the /metrics request that reads the
    // counter is not yet in it.
    EXPECT_EQ(text.Value("qarvo_requests_total", {{"code", "200"}}), 2);
    EXPECT_EQ(text.Value("qarvo_requests_total", {{"code", "400"}}), 1);
    EXPECT_EQ(text.Value("qarvo_offices"), 1);
}
