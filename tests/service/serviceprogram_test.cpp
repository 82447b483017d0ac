/*
 * Starts the real program with --serve and speaks to it through curl, checking answers, refusals
 * and what is left behind. StartService writes the settings, picks a port and waits for the line
 * that announces the service. Post sends one request and waits for it; StartCurl and Collect split
 * that in two, so that requests can overlap or a test can act in between. The sandbox is shared by
 * the suite, but each test has its own numbered work folder and service process, which TearDown
 * ends. Long RTFs and slow PostScript keep work going long enough to be observed.
 */
#include "tests/common/documentfixtures.h"
#include "tests/common/httpprobe.h"
#include "tests/common/processlist.h"
#include "tests/common/programsandbox.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QThread>
#include <archive.h>
#include <archive_entry.h>
#include <csignal>
#include <gtest/gtest.h>
#include <memory>

namespace {
// The settings a test passes are appended below this header, so each of them has to end its own
// line.
const QByteArray kSection = "[Tarnwick\\Qarvo Document Converter COM]\r\n";
const QString kLetter = QStringLiteral(QARVO_SOURCE_DIR "/examples/letter.docx");
constexpr int kStartSeconds = 120;

// An RTF of many paragraphs: the office takes seconds over it, long enough
// for a test to act while it is converted.
QByteArray LongRtf(int paragraphs)
{
    QByteArray text = "{\\rtf1\\ansi{\\fonttbl{\\f0 Liberation Serif;}}\\f0\\fs24 ";
    for (int i = 0; i < paragraphs; ++i)
        text += "Paragraph " + QByteArray::number(i) + " of the long harbour report.\\par\n";
    return text + "}";
}

// Pages of RTF, one word each.
QByteArray PagesRtf(int pages)
{
    QByteArray text = "{\\rtf1\\ansi{\\fonttbl{\\f0 Liberation Serif;}}\\f0\\fs24 ";
    // The page break stands between pages and not after the last, so PagesRtf(3) has two breaks
    // and gives no empty fourth page.
    for (int i = 1; i <= pages; ++i)
        text += "Page number " + QByteArray::number(i) + (i < pages ? "\\page\n" : "\\par\n");
    return text + "}";
}

// PostScript whose loop keeps Ghostscript busy for seconds without the office.
// A page that keeps Ghostscript busy for about a second per 15 million loops.
QByteArray SlowPostScript(int loops)
{
    return "%!PS\n0 1 " + QByteArray::number(loops)
           + " { pop } for\n/Helvetica findfont 12 scalefont setfont 72 720 moveto (slowpage) show showpage\n";
}
// At about 15 million loops a second this takes some four seconds, longer than the one second a
// client waits in the test that uses it.
const QByteArray kSlowPostScript = SlowPostScript(60000000);

struct Answer
{
    // Stays 0 for a request without an answer too, since curl then reports the code as 000.
    int status = 0;
    QString headers;
    QString bodyPath;
    QString Header(const QString &name) const
    {
        // The multiline option lets the pattern match any line of the header text, and the
        // trailing \s* takes the carriage return off the value. The name goes into the pattern
        // unescaped, which suits the letters and hyphens of header names. A missing header gives
        // an empty text.
        const QRegularExpression line("^" + name + ":\\s*(.*?)\\s*$",
                                      QRegularExpression::MultilineOption | QRegularExpression::CaseInsensitiveOption);
        return line.match(headers).captured(1);
    }
    QString Error() const
    {
        QFile body(bodyPath);
        // A body that is not JSON, such as a PDF, gives an empty text, so this can be called on a
        // successful answer as well.
        return body.open(QIODevice::ReadOnly) ? QJsonDocument::fromJson(body.readAll()).object().value("error").toString()
                                               : QString();
    }
};

// Entries of a zip file, read with libarchive.
QStringList ZipEntries(const QString &path)
{
    QStringList names;
    // The deleter frees the reader on the early return too.
    std::unique_ptr<archive, int (*)(archive *)> reader(archive_read_new(), archive_read_free);
    // Only zip is enabled, so a file of another kind gives no entries.
    archive_read_support_format_zip(reader.get());
    if (archive_read_open_filename(reader.get(), QFile::encodeName(path).constData(), 65536) != ARCHIVE_OK)
        return names;
    archive_entry *entry = nullptr;
    // Stops at the end of the archive and likewise at a damaged entry; the names read up to then
    // are returned.
    while (archive_read_next_header(reader.get(), &entry) == ARCHIVE_OK)
        names << QString::fromUtf8(archive_entry_pathname(entry));
    return names;
}

class ServiceProgram : public testing::Test
{
protected:
    static void SetUpTestSuite() { s_sandbox = new ProgramSandbox; }
    static void TearDownTestSuite()
    {
        delete s_sandbox;
        s_sandbox = nullptr;
    }

    // The counter is static because googletest builds a new fixture object for each test. It gives
    // the folders 1/, 2/ and so on, so the tests do not meet each other's files.
    void SetUp() override { m_scratch = s_sandbox->Work() + QString::number(++s_testNumber) + '/'; }

    void TearDown() override
    {
        // Asks the service to end and kills it only after a minute, so that it can normally clear
        // up after itself. The last wait makes sure that the process is gone before the next test
        // writes new settings and starts its own.
        if (m_service.state() != QProcess::NotRunning) {
            m_service.terminate();
            if (!m_service.waitForFinished(60000))
                m_service.kill();
            m_service.waitForFinished();
        }
    }

    QString Write(const QString &name, const QByteArray &content) const
    {
        // The folder's Write takes a path relative to itself, while m_scratch is absolute, so the
        // common beginning is cut off. With a folder /x/ and m_scratch /x/work/3/, the name a.rtf
        // becomes work/3/a.rtf.
        return s_sandbox->Folder().Write(m_scratch.mid(s_sandbox->Folder().Path().size()) + name, content);
    }

    // Every run keeps its temporary folder in the sandbox, so a test can look into it.
    QProcessEnvironment Environment() const
    {
        QProcessEnvironment environment = s_sandbox->Environment();
        // Created beforehand, because programs expect the folder that TMPDIR names to exist.
        QDir().mkpath(TempRoot());
        environment.insert("TMPDIR", TempRoot());
        return environment;
    }
    QString TempRoot() const { return m_scratch + "tmp/"; }

    // The files the running service keeps for its requests.
    QStringList RequestFolders() const
    {
        QStringList found;
        // Searched at any depth, since the request folders need not lie directly in the temporary
        // root.
        QDirIterator folders(TempRoot(), {"request-*"}, QDir::Dirs, QDirIterator::Subdirectories);
        while (folders.hasNext())
            found << folders.next();
        return found;
    }

    // Starts the service with these settings; true once it listens.
    bool StartService(const QByteArray &settings = QByteArray(), const QString &address = QString(),
                      const QProcessEnvironment &environment = QProcessEnvironment())
    {
        // Replaced at each start, so settings from an earlier test do not carry over into this
        // one.
        s_sandbox->Folder().Write("bin/set.ini", kSection + settings);
        m_port = FreeLoopbackPort();
        // With both streams in one, the announcing line is found whichever of them it is written
        // to.
        m_service.setProcessChannelMode(QProcess::MergedChannels);
        s_sandbox->Start(m_service,
                         {"--serve", address.isEmpty() ? QString("127.0.0.1:%1").arg(m_port) : address},
                         environment.isEmpty() ? Environment() : environment);
        // 1200 passes of at most 100 ms make no more than 120 seconds. The loop also ends when the
        // process does, so a refused start fails quickly.
        for (int pass = 0; pass < kStartSeconds * 10 && m_service.state() != QProcess::NotRunning; ++pass) {
            m_service.waitForReadyRead(100);
            m_output += QString::fromUtf8(m_service.readAll());
            // Looked for in the collected output and not in the latest piece, because a line may
            // arrive in parts.
            if (m_output.contains("Serving conversions on http://"))
                return true;
        }
        // Takes in what was written last, so that the message of a failed start shows the reason.
        m_output += QString::fromUtf8(m_service.readAll());
        return false;
    }

    QStringList CurlArguments(const QStringList &fields, const QString &name, const QStringList &more = {}) const
    {
        // The body and the headers go to files named after the request, which leaves the status
        // code alone on standard output. Requests that overlap need different names, or they would
        // overwrite each other's files.
        QStringList arguments{"-s", "-o", m_scratch + name + ".body", "-D", m_scratch + name + ".headers",
                              "-w", "%{http_code}"};
        for (const QString &field : fields)
            arguments << "-F" << field;
        return arguments + more + QStringList{QString("http://127.0.0.1:%1/convert").arg(m_port)};
    }

    Answer Collect(QProcess &curl, const QString &name) const
    {
        // Up to ten minutes, enough for requests that have to wait behind others.
        curl.waitForFinished(600000);
        QFile headers(m_scratch + name + ".headers");
        headers.open(QIODevice::ReadOnly);
        return {QString::fromUtf8(curl.readAllStandardOutput()).toInt(), QString::fromUtf8(headers.readAll()),
                m_scratch + name + ".body"};
    }

    void StartCurl(QProcess &curl, const QStringList &arguments) const
    {
        // Returns when curl is running, not when it has an answer. The caller has to keep the
        // QProcess until Collect has read it, since destroying it would kill curl.
        curl.start("curl", arguments);
        curl.waitForStarted();
    }

    Answer Post(const QStringList &fields, const QString &name = "answer", const QStringList &more = {}) const
    {
        QProcess curl;
        StartCurl(curl, CurlArguments(fields, name, more));
        return Collect(curl, name);
    }

    // Waits up to the seconds until one of the service's Ghostscript runs
    // names the text.
    bool GhostscriptRunsOn(const QByteArray &text, int seconds = 60) const
    {
        // The bound is inclusive, so 0 seconds still means one look. A test uses that to ask
        // whether a run is going on at this moment.
        for (int pass = 0; pass <= seconds * 10; ++pass) {
            // Only children of this service are examined, so Ghostscript runs of other programs on
            // the machine do not count.
            for (const qint64 gs : ChildProcesses(m_service.processId(), "gs")) {
                QFile commandLine(QString("/proc/%1/cmdline").arg(gs));
                // A process may end between the listing and this line; its file then cannot be
                // opened and it is passed over.
                if (commandLine.open(QIODevice::ReadOnly) && commandLine.readAll().contains(text))
                    return true;
            }
            QThread::msleep(100);
        }
        return false;
    }

    // Every file below the folders, for a message.
    static QString FolderContents(const QStringList &folders)
    {
        QStringList files;
        for (const QString &folder : folders) {
            QDirIterator found(folder, QDir::Files, QDirIterator::Subdirectories);
            while (found.hasNext())
                files << found.next();
            // The folder itself is listed as well, so that an empty one still shows in the
            // message.
            files << folder;
        }
        return files.join('\n');
    }

    // Waits until the service has written a line holding the text.
    bool OutputShows(const QString &text, int seconds = 120)
    {
        // Output collected earlier is looked at first, so a line that has already been written is
        // found without waiting.
        for (int pass = 0; pass < seconds * 10 && !m_output.contains(text); ++pass) {
            m_service.waitForReadyRead(100);
            m_output += QString::fromUtf8(m_service.readAll());
        }
        return m_output.contains(text);
    }

    static ProgramSandbox *s_sandbox;
    static int s_testNumber;
    QString m_scratch;
    QProcess m_service;
    QString m_output;
    int m_port = 0;
};
ProgramSandbox *ServiceProgram::s_sandbox = nullptr;
int ServiceProgram::s_testNumber = 0;
} // namespace

TEST_F(ServiceProgram, ADocxBecomesAPdfByEitherRouteNamedAfterItsSource)
{
    ASSERT_TRUE(StartService()) << m_output.toStdString();
    for (const char *format : {"103", "-1"}) {
        SCOPED_TRACE(format);
        const Answer answer = Post({"file=@" + kLetter, QString("format=") + format});
        ASSERT_EQ(answer.status, 200) << answer.Error().toStdString();
        EXPECT_EQ(answer.Header("Content-Type"), "application/pdf");
        EXPECT_TRUE(answer.Header("Content-Disposition").contains("filename=\"letter.pdf\""));
        EXPECT_TRUE(PdfText(answer.bodyPath).contains("Meeting notes"));
    }
    // Looked at straight after the last answer, so a request's folder has to be gone by the time
    // its client has the file.
    EXPECT_TRUE(RequestFolders().isEmpty()) << RequestFolders().join(' ').toStdString();
}

TEST_F(ServiceProgram, PageImagesOfSeveralPagesComeAsAZip)
{
    ASSERT_TRUE(StartService()) << m_output.toStdString();
    // Three pages give three images, which is why the answer is a zip. The space in the name has
    // to survive both in the header and in the entries.
    const Answer answer = Post({"file=@" + Write("three pages.rtf", PagesRtf(3)), "format=-6"});
    ASSERT_EQ(answer.status, 200) << answer.Error().toStdString();
    EXPECT_EQ(answer.Header("Content-Type"), "application/zip");
    EXPECT_TRUE(answer.Header("Content-Disposition").contains("filename=\"three pages.zip\""));
    const QStringList entries = ZipEntries(answer.bodyPath);
    ASSERT_EQ(entries.size(), 3) << entries.join(' ').toStdString();
    for (const QString &entry : entries)
        EXPECT_TRUE(entry.startsWith("three pages") && entry.endsWith(".png")) << entry.toStdString();
}

TEST_F(ServiceProgram, ARefusedRequestSaysWhyAndWhetherToTryAgain)
{
    ASSERT_TRUE(StartService("Service Max Upload Megabytes=1\r\n")) << m_output.toStdString();
    const QString letter = "file=@" + kLetter;
    // Two megabytes, twice the limit set above.
    QByteArray large(2 * 1024 * 1024, 'x');
    struct Case
    {
        const char *what;
        QStringList fields;
        int status;
        const char *errorWords;
    };
    // Seven of the rows are refused for the request itself; the damaged document is accepted and
    // fails in the conversion, hence 422. Each message has to name what the client can change: the
    // field, the format or the setting. A bad firstPage is reported under the name of its setting,
    // "Page Range From".
    const Case cases[] = {
        {"unknown format", {letter, "format=999"}, 400, "999"},
        {"no format", {letter}, 400, "/f:"},
        {"no file", {"format=103"}, 400, "\"file\""},
        {"unknown field", {letter, "format=103", "destination=/etc"}, 400, "destination"},
        {"bad settings", {letter, "format=-1", "settings=[PDF]\nNoSuchSetting=1\n"}, 400, "NoSuchSetting"},
        {"bad page", {letter, "format=-1", "firstPage=one"}, 400, "Page Range From"},
        {"too large", {"file=@" + Write("large.docx", large), "format=103"}, 413, "Service Max Upload Megabytes"},
        {"damaged", {"file=@" + Write("damaged.docx", "not a word document"), "format=103"}, 422, "damaged.docx"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const Answer answer = Post(c.fields);
        EXPECT_EQ(answer.status, c.status);
        EXPECT_TRUE(answer.Error().contains(c.errorWords)) << answer.Error().toStdString();
        // The client hears of its file by its own name, never of the service's folders.
        EXPECT_FALSE(answer.Error().contains(TempRoot())) << answer.Error().toStdString();
    }
    EXPECT_TRUE(RequestFolders().isEmpty()) << RequestFolders().join(' ').toStdString();
}

TEST_F(ServiceProgram, AFullQueueTellsClientsWhenToComeBack)
{
    ASSERT_TRUE(StartService("Office Processes=1\r\nService Queue Limit=1\r\n")) << m_output.toStdString();
    // One office and one waiting place against twelve clients at once, so that some have to be
    // turned away.
    constexpr int kClients = 12;
    QProcess curls[kClients];
    // All are started before the first is collected. Posting them one after another would leave
    // the queue empty each time.
    for (int i = 0; i < kClients; ++i)
        StartCurl(curls[i], CurlArguments({"file=@" + kLetter, "format=-1"}, QString("client%1").arg(i)));
    int converted = 0;
    int refused = 0;
    for (int i = 0; i < kClients; ++i) {
        const Answer answer = Collect(curls[i], QString("client%1").arg(i));
        SCOPED_TRACE(i);
        if (answer.status == 200) {
            ++converted;
            EXPECT_TRUE(PdfText(answer.bodyPath).contains("Meeting notes"));
        } else {
            ++refused;
            EXPECT_EQ(answer.status, 429);
            // A missing header reads as 0 and fails here too.
            EXPECT_GE(answer.Header("Retry-After").toInt(), 1) << answer.headers.toStdString();
        }
    }
    // How many get through depends on the speed of the machine, so only one of each kind is
    // required.
    EXPECT_GE(converted, 1);
    EXPECT_GE(refused, 1);
}

TEST_F(ServiceProgram, NoOfficeThatCanStartGives503)
{
    // An office library that cannot be loaded: the office ends as it starts,
    // while this program, which does not use that library, runs on.
    const QString broken = m_scratch + "broken-office/";
    Write("broken-office/libmergedlo.so", "not a library");
    QProcessEnvironment environment = Environment();
    // The dynamic loader searches this path before its default folders, so the text file written
    // above is met in place of the real library.
    environment.insert("LD_LIBRARY_PATH", broken);
    // A first start keeps the office's format list, so the next needs no office for it.
    ASSERT_TRUE(StartService()) << m_output.toStdString();
    m_service.terminate();
    // The same QProcess is used for the second start, which it accepts only when its first process
    // has ended.
    ASSERT_TRUE(m_service.waitForFinished(60000));
    ASSERT_TRUE(StartService("Office Processes=1\r\n", QString(), environment)) << m_output.toStdString();
    const Answer answer = Post({"file=@" + kLetter, "format=103"});
    // 503 marks a fault of the service that may pass, whereas 422 would blame the client's file.
    EXPECT_EQ(answer.status, 503);
    EXPECT_TRUE(answer.Error().contains("LibreOffice")) << answer.Error().toStdString();
}

TEST_F(ServiceProgram, AConversionWhoseBoundRanOutGives504)
{
    // One second is far too short for the 40000 paragraphs below, so the bound runs out while the
    // office is at work.
    ASSERT_TRUE(StartService("Office Processes=1\r\nOffice Timeout Seconds=1\r\n")) << m_output.toStdString();
    const Answer answer = Post({"file=@" + Write("long.rtf", LongRtf(40000)), "format=103"});
    EXPECT_EQ(answer.status, 504);
    EXPECT_TRUE(answer.Error().contains("did not answer within 1 seconds")) << answer.Error().toStdString();
}

TEST_F(ServiceProgram, ARequestWhoseOfficeIsKilledIsConvertedInANewOne)
{
    ASSERT_TRUE(StartService("Office Processes=1\r\n")) << m_output.toStdString();
    // The office is started and warm, so the kill meets the conversion.
    ASSERT_EQ(Post({"file=@" + kLetter, "format=103"}).status, 200);
    // Read before the long request is sent. With one office allowed, the list has a single entry
    // and the kill cannot hit the wrong process.
    const QList<qint64> offices = ChildProcesses(m_service.processId(), "soffice.bin");
    ASSERT_EQ(offices.size(), 1);
    QProcess curl;
    StartCurl(curl, CurlArguments({"file=@" + Write("long.rtf", LongRtf(20000)), "format=103"}, "killed"));
    // Its folder is there once the upload is in; then the office is at it for seconds.
    for (int pass = 0; pass < 600 && RequestFolders().isEmpty(); ++pass)
        QThread::msleep(100);
    // The folder only shows that the upload has arrived; the extra second gives the service time
    // to hand the file to the office.
    QThread::msleep(1000);
    // SIGKILL cannot be caught, so the office gets no chance to finish or to report anything.
    ASSERT_EQ(::kill(pid_t(offices.first()), SIGKILL), 0);
    const Answer answer = Collect(curl, "killed");
    ASSERT_EQ(answer.status, 200) << answer.Error().toStdString();
    // Counting starts at 0, so 19999 is the last of the 20000 paragraphs and shows that the
    // document was converted to its end.
    EXPECT_TRUE(PdfText(answer.bodyPath).contains("Paragraph 19999 of the long harbour report"));
    EXPECT_FALSE(ProcessRunning(offices.first()));
}

TEST_F(ServiceProgram, ANonLoopbackAddressNeedsATokenThatEveryRequestThenBears)
{
    const int port = FreeLoopbackPort();
    s_sandbox->Folder().Write("bin/set.ini", kSection);
    // The program is expected to end by itself, which is why it is run to its end here and not
    // started as a service.
    const ProgramSandbox::Result refused =
        s_sandbox->Run({"--serve", QString("0.0.0.0:%1").arg(port)}, Environment(), kStartSeconds);
    EXPECT_NE(refused.exitCode, 0);
    EXPECT_TRUE(refused.standardError.contains(QString("Error, 0.0.0.0:%1 is not a loopback address").arg(port)))
        << refused.standardError.toStdString();
    EXPECT_TRUE(refused.standardError.contains("\"Service Token\"")) << refused.standardError.toStdString();

    const QString token = QStringLiteral("t0ken-of-the-tests");
    ASSERT_TRUE(StartService("Service Token=" + token.toUtf8() + "\r\n")) << m_output.toStdString();
    const QStringList fields{"file=@" + kLetter, "format=103"};
    // No header, a wrong token, and the right token under the wrong scheme: each has to be
    // refused.
    for (const QStringList &wrong : {QStringList{}, QStringList{"-H", "Authorization: Bearer wrong"},
                                     QStringList{"-H", "Authorization: Basic " + token}}) {
        SCOPED_TRACE(wrong.join(' ').toStdString());
        const Answer answer = Post(fields, "refused", wrong);
        EXPECT_EQ(answer.status, 401);
        // A 401 answer has to name the scheme the client should use.
        EXPECT_TRUE(answer.Header("WWW-Authenticate").startsWith("Bearer"));
    }
    const Answer answer = Post(fields, "admitted", {"-H", "Authorization: Bearer " + token});
    EXPECT_EQ(answer.status, 200) << answer.Error().toStdString();
    // The service is ended first, so that its output and logs are complete when they are searched
    // for the token.
    m_service.terminate();
    ASSERT_TRUE(m_service.waitForFinished(60000));
    m_output += QString::fromUtf8(m_service.readAll());
    EXPECT_FALSE(m_output.contains(token));
    QDirIterator logs(s_sandbox->ProgramDir(), QDir::Files, QDirIterator::Subdirectories);
    while (logs.hasNext()) {
        const QString path = logs.next();
        QFile log(path);
        // The settings file has to contain the token, so only files with the endings of logs and
        // texts are searched.
        if (path.endsWith(".log") || path.endsWith(".txt")) {
            ASSERT_TRUE(log.open(QIODevice::ReadOnly));
            EXPECT_FALSE(log.readAll().contains(token.toUtf8())) << path.toStdString();
        }
    }
}

// A short request posted behind a long one is answered when its own file
// is done, not when the long one ends.
TEST_F(ServiceProgram, AShortRequestIsNotAnsweredBehindALongOne)
{
    ASSERT_TRUE(StartService("Office Processes=2\r\n")) << m_output.toStdString();
    QProcess slow;
    // 300 million loops last about 20 seconds, well beyond the time the short letter should need.
    StartCurl(slow, CurlArguments({"file=@" + Write("slow.ps", SlowPostScript(300000000)), "format=-1"}, "slow"));
    // The letter is posted only after Ghostscript has begun, so that it really comes behind the
    // long request.
    ASSERT_TRUE(GhostscriptRunsOn("slow")) << m_output.toStdString();
    const Answer quick = Post({"file=@" + kLetter, "format=-1"});
    EXPECT_EQ(quick.status, 200);
    EXPECT_TRUE(PdfText(quick.bodyPath).contains("Meeting notes"));
    // A single look: if the long run had already ended, the quick answer would prove nothing about
    // the order.
    EXPECT_TRUE(GhostscriptRunsOn("slow", 0)) << "the long request ended first";
    // Being overtaken must not harm the long request, which still has to succeed.
    EXPECT_EQ(Collect(slow, "slow").status, 200);
}

TEST_F(ServiceProgram, AClientThatLeavesLeavesNoFileOrProcessBehind)
{
    ASSERT_TRUE(StartService("Office Processes=1\r\n")) << m_output.toStdString();
    // Mid-upload: a slow upload given up after a second.
    QByteArray large(4 * 1024 * 1024, 'x');
    // At 200 kilobytes a second the four megabytes would take about 20 seconds, so curl gives up
    // with most of the file unsent.
    const Answer upload = Post({"file=@" + Write("slow upload.docx", large), "format=103"}, "upload",
                               {"--limit-rate", "200k", "--max-time", "1"});
    EXPECT_LT(upload.status, 200); // no answer but "100 Continue"
    // Mid-conversion: the client gives up while Ghostscript works on the file.
    const Answer conversion = Post({"file=@" + Write("slow.ps", kSlowPostScript), "format=-1"}, "conversion",
                                   {"--max-time", "1"});
    EXPECT_LT(conversion.status, 200);
    // Waits until the service has reported on this file. Looking for folders before that could
    // find none simply because the work had not begun.
    EXPECT_TRUE(OutputShows("slow.pdf")) << m_output.toStdString();
    // A loaded machine may take a while to see the connection go.
    for (int pass = 0; pass < 300 && !RequestFolders().isEmpty(); ++pass)
        QThread::msleep(100);
    EXPECT_TRUE(RequestFolders().isEmpty()) << FolderContents(RequestFolders()).toStdString();
    // No program is left working on it: Ghostscript serves the next file at once.
    const Answer next = Post({"file=@" + kLetter, "format=-1"});
    EXPECT_EQ(next.status, 200);
    // A Ghostscript process may well be running after the letter; what matters is that none still
    // has the abandoned file on its command line.
    for (const qint64 gs : ChildProcesses(m_service.processId(), "gs")) {
        QFile commandLine(QString("/proc/%1/cmdline").arg(gs));
        ASSERT_TRUE(commandLine.open(QIODevice::ReadOnly));
        EXPECT_FALSE(commandLine.readAll().contains("slow")) << gs;
    }
}
