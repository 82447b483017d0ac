/*
 * Runs the built converter as a separate process and drives it over D-Bus as outside clients
 * would. The fixture shares one sandbox and one private bus among its tests, so a call either
 * reaches the program already running there or makes the bus start it. The tests at the end launch
 * the program themselves, each with its own sandbox and bus, to cover a command-line run and a
 * stop by signal. Results are judged by the answer text, the exit code, the files written and the
 * text inside the PDFs.
 */
#include "tests/automation/interfacedescription.h"
#include "tests/common/eventwait.h"
#include "tests/common/privatebus.h"
#include "tests/common/programsandbox.h"

#include <QDBusConnectionInterface>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <csignal>
#include <gtest/gtest.h>

using namespace std::chrono_literals;

namespace {
const QString kService = QStringLiteral("qarvodocumentconverter.ConvertApplication");
const QString kPath = QStringLiteral("/ConvertApplication");
const QString kInterface = QStringLiteral("qarvodocumentconverter.IConvertApplication");
const QString kActivationFile = QStringLiteral("qarvodocumentconverter.ConvertApplication.service");
const QByteArray kRtf = "{\\rtf1\\ansi{\\fonttbl{\\f0 Liberation Serif;}}\\f0\\fs24 Quarterly rhubarb report\\par}";
const QByteArray kHtml = "<html><body><p>Harbour lighthouse notes</p></body></html>";
// Ten minutes in milliseconds. The usual D-Bus reply timeout of 25 seconds could end a call while
// a conversion is still running.
constexpr int kCallTimeoutMs = 600000;

// The "-" makes pdftotext write to standard output, which is read back here. If the tool can't
// start or the PDF doesn't exist, the result is empty, so a caller's search for a phrase fails
// instead of crashing.
QString PdfText(const QString &pdf)
{
    QProcess process;
    process.start("pdftotext", {pdf, "-"});
    process.waitForFinished(60000);
    return QString::fromUtf8(process.readAllStandardOutput());
}

// The arguments must match the method's D-Bus signature in order and type: three strings, an int
// and a string. The int is the switch for sub folders, off here.
QDBusMessage ConvertFolderCall(const QString &source, const QString &destination, const QString &format)
{
    QDBusMessage call = QDBusMessage::createMethodCall(kService, kPath, kInterface, "ConvertFolder");
    call << source << destination << format << 0 << QString();
    return call;
}

// Puts "error: " before a D-Bus error, so that a failed call can't be mistaken for the empty text
// that means success, nor for the converter's own texts, which start with "Error, ".
QString Answer(const QDBusMessage &reply)
{
    if (reply.type() != QDBusMessage::ReplyMessage)
        return "error: " + reply.errorMessage();
    return reply.arguments().value(0).toString();
}

// The program's command line, as the system sees it.
QStringList CommandLineOf(uint pid)
{
    QFile file(QString("/proc/%1/cmdline").arg(pid));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    // The kernel ends each argument with a zero byte, so a program and one switch split into three
    // pieces, the last one empty. Removing empty pieces leaves the two real words.
    QStringList words = QString::fromLocal8Bit(file.readAll()).split(QChar(0));
    words.removeAll(QString());
    return words;
}

// One sandbox and one private bus for the suite; its service folder holds
// the activation file the build generated, naming the sandbox's program.
class AutomationProgram : public testing::Test
{
protected:
    // The order matters: the sandbox supplies the folder and environment that the bus is given,
    // and the activation file is in place before the bus starts.
    static void SetUpTestSuite()
    {
        s_sandbox = new ProgramSandbox;
        const ScratchFolder &folder = s_sandbox->Folder();
        // A grace time of 3 seconds keeps the wait in the last test short. It also means the
        // program may end between two tests, in which case the next call starts it again.
        folder.Write("bin/set.ini", "[Tarnwick\\Qarvo Document Converter COM]\r\nAutomation Grace Seconds=3\r\n");
        QFile generated(QStringLiteral(QARVO_BUILD_DIR "/dbus-1/services/") + kActivationFile);
        ASSERT_TRUE(generated.open(QIODevice::ReadOnly));
        const QByteArray activation = generated.readAll();
        const QByteArray buildProgram = QARVO_PROGRAM_DIR "/qarvo-converter";
        // The whole line is compared, switch and line end included. This also guarantees that the
        // replacement below finds the path; otherwise the bus would start the build's program
        // outside the sandbox.
        ASSERT_TRUE(activation.contains("Exec=" + buildProgram + " -Embedding\n")) << activation.toStdString();
        ASSERT_TRUE(activation.contains("Name=" + kService.toUtf8() + "\n"));
        QByteArray sandboxed = activation;
        sandboxed.replace(buildProgram, (s_sandbox->ProgramDir() + "qarvo-converter").toUtf8());
        folder.Write("services/" + kActivationFile, sandboxed);
        s_bus = new PrivateBus(folder.Path() + "services", s_sandbox->Environment());
    }
    static void TearDownTestSuite()
    {
        // The bus goes first, since it was set up with a folder and an environment that belong to
        // the sandbox.
        delete s_bus;
        s_bus = nullptr;
        delete s_sandbox;
        s_sandbox = nullptr;
    }

    static QString Work() { return s_sandbox->Work(); }
    // Blocks until the reply is there, so a test can look at the output files as soon as this
    // returns.
    static QString Call(const QString &client, const QString &source, const QString &destination,
                        const QString &format)
    {
        return Answer(s_bus->Connect(client).call(ConvertFolderCall(source, destination, format), QDBus::Block,
                                                  kCallTimeoutMs));
    }
    // Yields 0 when the bus reports no owner for the name, because the value of a failed reply is
    // default-constructed.
    static uint ServicePid(const QString &client)
    {
        return s_bus->Connect(client).interface()->servicePid(kService).value();
    }

    // Static because GoogleTest creates a new fixture object for each test, while the sandbox and
    // the bus have to last for the whole suite.
    static ProgramSandbox *s_sandbox;
    static PrivateBus *s_bus;
};
ProgramSandbox *AutomationProgram::s_sandbox = nullptr;
PrivateBus *AutomationProgram::s_bus = nullptr;
} // namespace

TEST_F(AutomationProgram, ACallStartsTheProgramForAutomationWhichConvertsTheFolderAndAnswersEmpty)
{
    s_sandbox->Folder().Write("work/activation/letter.rtf", kRtf);
    s_sandbox->Folder().Write("work/activation/page.html", kHtml);
    const QString out = Work() + "activation-out/";
    EXPECT_EQ(Call("activation", Work() + "activation/", out, "-1"), QString());
    EXPECT_TRUE(PdfText(out + "letter.pdf").contains("Quarterly rhubarb report"));
    EXPECT_TRUE(PdfText(out + "page.pdf").contains("Harbour lighthouse notes"));
    // The exact command line shows that the bus started the sandbox's copy, with the automation
    // switch and nothing else.
    EXPECT_EQ(CommandLineOf(ServicePid("activation")),
              (QStringList{s_sandbox->ProgramDir() + "qarvo-converter", "-Embedding"}));
}

TEST_F(AutomationProgram, AnUnknownFormatAnswersTheFormatErrorAndConvertsNothing)
{
    s_sandbox->Folder().Write("work/badformat/letter.rtf", kRtf);
    EXPECT_EQ(Call("badformat", Work() + "badformat/", QString(), "9999"),
              "Error, File Format 9999 do not exist!\r\n");
    // With an empty destination the output would land beside the source, so a listing of the
    // source folder would reveal a stray file.
    EXPECT_EQ(QDir(Work() + "badformat").entryList(QDir::Files), QStringList{"letter.rtf"});
}

TEST_F(AutomationProgram, TwoClientsCallingAtOnceGetTheirOwnAnswersInArrivalOrder)
{
    s_sandbox->Folder().Write("work/first/letter.rtf", kRtf);
    s_sandbox->Folder().Write("work/second/page.html", kHtml);
    QStringList answeredOrder;
    QMap<QString, QString> answers;
    const auto send = [&](const QString &client, const QString &source) {
        // The watcher has no parent and deletes itself once its answer is recorded.
        auto *watcher = new QDBusPendingCallWatcher(
            s_bus->Connect(client).asyncCall(ConvertFolderCall(source, QString(), "-1"), kCallTimeoutMs));
        // The client name is captured by copy, because the parameter refers to a temporary that is
        // gone when the answer arrives. The containers are captured by reference and filled from
        // the event loop.
        QObject::connect(watcher, &QDBusPendingCallWatcher::finished, [&, client](QDBusPendingCallWatcher *call) {
            answeredOrder << client;
            answers[client] = Answer(call->reply());
            call->deleteLater();
        });
    };
    send("first", Work() + "first/");
    // Only so that the first call surely arrives first; the second comes
    // while the first is converting.
    RunEventsUntil([] { return false; }, 300ms);
    // This folder holds just page.html, so the pattern matches nothing and the call fails without
    // converting. If calls were not queued, its answer would overtake the first one.
    send("second", Work() + "second/*.doc");
    ASSERT_TRUE(RunEventsUntil([&] { return answeredOrder.size() == 2; }, 600s));
    EXPECT_EQ(answeredOrder, (QStringList{"first", "second"}));
    EXPECT_EQ(answers["first"], QString());
    EXPECT_EQ(answers["second"], "Error, Can't convert " + Work() +
                                     "second/*.doc! Error Reason is \"Can't find files\"\r\n");
    EXPECT_TRUE(QFileInfo::exists(Work() + "first/letter.pdf"));
}

TEST_F(AutomationProgram, IntrospectionOfTheRunningProgramEqualsTheShippedTypeLibrary)
{
    const QString shipped = InterfaceDescription(ShippedTypeLibrary(), kInterface);
    // Guards the comparison below, which would also pass if both descriptions were empty.
    ASSERT_TRUE(shipped.contains("property access=readwrite name=Visible type=b")) << shipped.toStdString();
    EXPECT_EQ(InterfaceDescription(IntrospectService(s_bus->Connect("introspection"), kService, kPath), kInterface),
              shipped);
}

TEST_F(AutomationProgram, TheExampleClientsConvertThroughTheService)
{
    s_sandbox->Folder().Write("work/examples/letter.rtf", kRtf);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // The scripts look for the session bus, and this variable leads them to the private one, where
    // the call can start the sandbox's program.
    environment.insert("DBUS_SESSION_BUS_ADDRESS", s_bus->Address());
    const QString examples = QStringLiteral(QARVO_SOURCE_DIR "/examples/automation/");
    struct Client
    {
        QString program;
        QString script;
        QString destination;
        QString expectedOutput;
    };
    // An empty answer looks different in each client: the shell script prints the reply as a
    // tuple, the Python script prints nothing.
    for (const Client &client : {Client{"bash", "convert-folder.sh", "sh-out", "('',)\n"},
                                 Client{"/usr/bin/python3", "convert-folder.py", "py-out", ""}}) {
        SCOPED_TRACE(client.script.toStdString());
        QProcess process;
        process.setProcessEnvironment(environment);
        process.start(client.program,
                      {examples + client.script, Work() + "examples/", Work() + client.destination + "/", "-1"});
        ASSERT_TRUE(process.waitForFinished(kCallTimeoutMs));
        EXPECT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
        EXPECT_EQ(QString::fromUtf8(process.readAllStandardOutput()), client.expectedOutput);
        EXPECT_TRUE(PdfText(Work() + client.destination + "/letter.pdf").contains("Quarterly rhubarb report"));
    }
}

// Last in the suite: the program started by the bus ends once it has been
// idle for the grace time.
TEST_F(AutomationProgram, AnAutomationStartEndsAfterTheGraceTime)
{
    s_sandbox->Folder().Write("work/grace/letter.rtf", kRtf);
    // An unknown format is answered without a conversion, so the idle time begins almost at once.
    EXPECT_EQ(Call("grace", Work() + "grace/", QString(), "9999"), "Error, File Format 9999 do not exist!\r\n");
    const uint pid = ServicePid("grace");
    // With a pid of 0 the wait below would succeed immediately, since /proc/0 doesn't exist.
    ASSERT_NE(pid, 0u);
    EXPECT_TRUE(RunEventsUntil([pid] { return !QFileInfo::exists(QString("/proc/%1").arg(pid)); }, 120s));
    // This question goes to the bus itself and not to the service, so asking it doesn't start the
    // program again.
    EXPECT_FALSE(s_bus->Connect("grace").interface()->isServiceRegistered(kService).value());
}

TEST(CommandLineRun, OwnsTheServiceNameAndAnswersCallsWithoutCountingTheirErrors)
{
    ProgramSandbox sandbox;
    PrivateBus bus(QString(), sandbox.Environment());
    // Three files keep the run busy, so that the call below can arrive while it is still
    // converting.
    for (const QString &name : {"a.rtf", "b.rtf", "c.rtf"})
        sandbox.Folder().Write("work/in/" + name, kRtf);
    QProcess run;
    QProcessEnvironment environment = sandbox.Environment();
    environment.insert("DBUS_SESSION_BUS_ADDRESS", bus.Address());
    run.setProcessEnvironment(environment);
    run.setWorkingDirectory(sandbox.Work());
    run.start(sandbox.ProgramDir() + "qarvo-converter", {"/f:-1", sandbox.Work() + "in/*.rtf"});
    ASSERT_TRUE(run.waitForStarted());
    QDBusConnection client = bus.Connect("client");
    // The call has to wait for the name, which the program takes some time after its process has
    // started.
    ASSERT_TRUE(RunEventsUntil([&] { return client.interface()->isServiceRegistered(kService).value(); }, 120s));
    // Ties the name to the process launched above, so the answer below surely comes from the
    // command-line run.
    EXPECT_EQ(client.interface()->servicePid(kService).value(), uint(run.processId()));
    const QDBusMessage reply = client.call(ConvertFolderCall(sandbox.Work() + "in/", QString(), "9999"),
                                           QDBus::Block, kCallTimeoutMs);
    EXPECT_EQ(Answer(reply), "Error, File Format 9999 do not exist!\r\n");
    ASSERT_TRUE(run.waitForFinished(kCallTimeoutMs));
    // The bad format was the caller's error and was reported to the caller; the run's own exit
    // code stays 0.
    EXPECT_EQ(run.exitCode(), 0) << run.readAllStandardError().toStdString();
    for (const QString &name : {"a.pdf", "b.pdf", "c.pdf"})
        EXPECT_TRUE(QFileInfo::exists(sandbox.Work() + "in/" + name)) << name.toStdString();
}

// SIGTERM ends an automation start as it ends a command-line run: the call in
// hand is answered and the program exits by itself, not by the signal.
TEST(AutomationStart, EndsOnSigtermAfterAnsweringTheCallInHand)
{
    ProgramSandbox sandbox;
    PrivateBus bus(QString(), sandbox.Environment());
    for (const QString name : {"a.rtf", "b.rtf", "c.rtf"})
        sandbox.Folder().Write("work/in/" + name, kRtf);
    // A temporary folder of its own makes leftovers visible at the end. It has to exist before the
    // program is started with it.
    const QString temp = sandbox.Folder().Path() + "tmp/";
    QDir().mkpath(temp);
    QProcess run;
    QProcessEnvironment environment = sandbox.Environment();
    environment.insert("DBUS_SESSION_BUS_ADDRESS", bus.Address());
    environment.insert("TMPDIR", temp);
    run.setProcessEnvironment(environment);
    run.setWorkingDirectory(sandbox.Work());
    run.start(sandbox.ProgramDir() + "qarvo-converter", {"-Embedding"});
    ASSERT_TRUE(run.waitForStarted());
    QDBusConnection client = bus.Connect("client");
    ASSERT_TRUE(RunEventsUntil([&] { return client.interface()->isServiceRegistered(kService).value(); }, 120s));
    // Sent without blocking, so that the signal can be raised while the call is still unanswered.
    QDBusPendingCallWatcher call(client.asyncCall(ConvertFolderCall(sandbox.Work() + "in/", QString(), "-1"),
                                                  kCallTimeoutMs));
    // The office is up and converting once the first output is there.
    ASSERT_TRUE(RunEventsUntil([&] { return QFileInfo::exists(sandbox.Work() + "in/a.pdf"); }, 300s));
    ::kill(pid_t(run.processId()), SIGTERM);
    ASSERT_TRUE(RunEventsUntil([&] { return call.isFinished(); }, 300s));
    // Just the kind of reply is checked, because how many of the three files are done when the
    // signal lands depends on timing.
    EXPECT_EQ(call.reply().type(), QDBusMessage::ReplyMessage) << call.reply().errorMessage().toStdString();
    ASSERT_TRUE(run.waitForFinished(60000));
    EXPECT_EQ(run.exitStatus(), QProcess::NormalExit);
    // A print file whose finish the stop cut short is kept for the next start,
    // which removes it with the folder.
    const QString page = sandbox.Folder().Write("work/page.ps", "%!PS\nshowpage\n");
    // The same environment is passed again, so this second start sees the temporary folder that
    // the first one used.
    EXPECT_EQ(sandbox.Run({"/f:-1", page}, environment).exitCode, 0);
    // Hidden entries are listed too, so a leftover whose name starts with a dot also fails the
    // test.
    EXPECT_EQ(QDir(temp).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList());
}
