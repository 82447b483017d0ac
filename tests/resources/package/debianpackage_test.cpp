/*
 * Checks the Debian package in two ways. The content tests unpack it into a scratch folder and
 * read its control field, its ELF files and its service units there, without installing anything.
 * The last test installs it as root, converts one file from the command line and another over
 * D-Bus, removes the package and looks for leftovers. TestInstallation remembers what has to be
 * undone, so an assertion that leaves the test early still ends in a removal. dpkg and the
 * inspecting tools run through RunTool, whose exit code stays -1 when a tool did not end normally.
 */
#include "tests/common/privatebus.h"
#include "tests/common/programsandbox.h"
#include "tests/common/scratchfolder.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QThread>
#include <gtest/gtest.h>
#include <unistd.h>

namespace {
const QString kPackageFile = QStringLiteral(QARVO_PACKAGE_FILE);
const QString kPackageName = QStringLiteral(QARVO_PACKAGE_NAME);
const QString kMarker = QStringLiteral(QARVO_PACKAGE_MARKER);
const QString kService = QStringLiteral("qarvodocumentconverter.ConvertApplication");

struct ToolRun
{
    // Stays -1 when the program could not start, crashed or ran out of time, so a comparison with
    // 0 fails in those cases too.
    int exitCode = -1;
    QString output;
};

ToolRun RunTool(const QString &program, const QStringList &arguments)
{
    QProcess process;
    // Error text has to be in the output as well: Dpkg looks there for the word "lock", and the
    // tests print it when they fail.
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, arguments);
    ToolRun run;
    // The wait is up to ten minutes, and it also gives false when the program never started.
    if (process.waitForFinished(600000) && process.exitStatus() == QProcess::NormalExit)
        run.exitCode = process.exitCode();
    run.output = QString::fromLocal8Bit(process.readAll());
    return run;
}

// dpkg refuses at once while another installation holds its lock; the
// machine's other users install packages too, so a locked dpkg is asked again.
ToolRun Dpkg(const QStringList &arguments)
{
    ToolRun run;
    // 240 attempts with pauses of 5 seconds make about 20 minutes of patience, besides the time
    // the runs themselves take.
    for (int attempt = 0; attempt < 240; ++attempt) {
        run = RunTool("dpkg", arguments);
        // A failure that does not mention a lock is returned at once, as waiting would not cure
        // it. When the attempts run out, the caller gets the last run with its error.
        if (run.exitCode == 0 || !run.output.contains("lock"))
            break;
        QThread::sleep(5);
    }
    return run;
}

bool PackageInstalled()
{
    // The full phrase matters: a package that was removed but left its configuration has the
    // status "deinstall ok config-files" and does not count as installed. For an unknown package
    // dpkg-query prints an error, which does not match either.
    return RunTool("dpkg-query", {"-W", "-f=${Status}", kPackageName}).output.contains("install ok installed");
}

// The files (not folders) the package holds, as installed paths.
QStringList PackageFiles()
{
    QStringList files;
    const ToolRun listing = RunTool("dpkg-deb", {"--contents", kPackageFile});
    for (const QString &line : listing.output.split('\n', Qt::SkipEmptyParts)) {
        // The listing begins each line with the mode, as ls -l does: "-" is a regular file, while
        // "d" for folders and "l" for links are passed over.
        if (!line.startsWith('-'))
            continue;
        // The path is taken as the last field between spaces, which relies on packaged paths that
        // hold no space themselves.
        files << line.section(' ', -1, -1, QString::SectionSkipEmpty).mid(1); // "./usr/..." -> "/usr/..."
    }
    return files;
}

QString PdfText(const QString &pdf)
{
    return RunTool("pdftotext", {pdf, "-"}).output;
}

// A ConvertFolder call to the automation service; its answer, or the bus's error.
QString ConvertFolderCall(QDBusConnection bus, const QString &source)
{
    QDBusMessage call = QDBusMessage::createMethodCall(kService,
                                                       QStringLiteral("/ConvertApplication"),
                                                       QStringLiteral("qarvodocumentconverter.IConvertApplication"),
                                                       QStringLiteral("ConvertFolder"));
    // The C++ types decide the D-Bus signature, here three strings, an int32 and a string. Passing
    // the 0 as another type would change the signature of the call.
    call << source << QString() << QStringLiteral("-1") << 0 << QString();
    // The ten minutes have to cover starting the program by activation as well as the conversion.
    const QDBusMessage reply = bus.call(call, QDBus::Block, 600000);
    // The prefix keeps a failed call apart from an empty answer, which the test below takes as
    // success.
    if (reply.type() != QDBusMessage::ReplyMessage)
        return "error: " + reply.errorMessage();
    return reply.arguments().value(0).toString();
}

// The package as this test installed it: removed when the test ends, also
// when it fails half-way.
class TestInstallation
{
public:
    ToolRun Install()
    {
        QFile marker(kMarker);
        if (marker.open(QIODevice::WriteOnly))
            marker.close();
        // Set before dpkg runs, not after it succeeds: an installation that fails half-way has to
        // be removed as well. The marker is created earlier still, for the same span.
        m_installed = true;
        return Dpkg({"-i", kPackageFile});
    }
    ToolRun Remove()
    {
        const ToolRun run = Dpkg({"-r", kPackageName});
        // After a failed removal both the flag and the marker stay, so the destructor tries once
        // more. After a successful one the destructor has nothing left to do.
        if (run.exitCode == 0) {
            m_installed = false;
            QFile::remove(kMarker);
        }
        return run;
    }
    ~TestInstallation()
    {
        if (m_installed)
            Remove();
    }

private:
    bool m_installed = false;
};
} // namespace

// What the package holds, read without installing it.
class DebianPackageContent : public testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        s_folder = new ScratchFolder;
        // Extracting with -x unpacks the files alone and runs none of the package's installation
        // scripts.
        s_extracted = RunTool("dpkg-deb", {"-x", kPackageFile, s_folder->Path()});
    }
    static void TearDownTestSuite()
    {
        delete s_folder;
        s_folder = nullptr;
    }
    void SetUp() override { ASSERT_EQ(s_extracted.exitCode, 0) << s_extracted.output.toStdString(); }

    static QString Root() { return s_folder->Path(); }

    static ScratchFolder *s_folder;
    static ToolRun s_extracted;
};
ScratchFolder *DebianPackageContent::s_folder = nullptr;
ToolRun DebianPackageContent::s_extracted;

TEST_F(DebianPackageContent, DependsOnEveryProgramItRuns)
{
    // The list is searched for whole entries, so "ghostscript" matches a bare name but not an
    // entry that carries a version bound.
    const QStringList depends = RunTool("dpkg-deb", {"-f", kPackageFile, "Depends"}).output.split(", ");
    // dBase and Lotus sheets are read through the office's database drivers;
    // PDF/A files carry the sRGB profile of icc-profiles-free.
    for (const char *package :
         {"libreoffice-writer", "libreoffice-calc", "libreoffice-base-drivers", "ghostscript", "icc-profiles-free"})
        EXPECT_TRUE(depends.contains(package)) << package << " in " << depends.join(", ").toStdString();
}

TEST_F(DebianPackageContent, ProgramsAreBuiltHardened)
{
    for (const char *program : {"usr/bin/qarvo-converter", "usr/libexec/qarvo-converter/wordcnv",
                                "usr/libexec/qarvo-converter/qarvo-window.so"}) {
        SCOPED_TRACE(program);
        // Linkers record immediate binding either as a BIND_NOW entry or as the NOW flag of
        // FLAGS_1, so both are accepted. The word boundary keeps the second pattern from matching
        // the end of BIND_NOW, because an underscore counts as a letter of the word.
        const QString dynamic = RunTool("readelf", {"--dynamic", "--wide", Root() + program}).output;
        EXPECT_TRUE(dynamic.contains("(BIND_NOW)") || QRegularExpression("FLAGS_1.*\\bNOW\\b").match(dynamic).hasMatch())
            << "relocations are not bound at start-up";
        // This belongs with the check above: only when symbols are bound at start-up can the
        // loader make the whole table of function addresses read-only afterwards.
        EXPECT_TRUE(RunTool("readelf", {"--segments", "--wide", Root() + program}).output.contains("GNU_RELRO"));
    }
    // The stack protector guards every program; the fortified C library
    // calls are Debian's own check, in the lintian test.
    for (const char *program : {"usr/bin/qarvo-converter", "usr/libexec/qarvo-converter/wordcnv"}) {
        SCOPED_TRACE(program);
        // The @ begins the symbol's version, which readelf shows for a function taken from a
        // versioned library. The wide format keeps long names from being cut.
        EXPECT_TRUE(RunTool("readelf", {"--dyn-syms", "--wide", Root() + program}).output.contains("__stack_chk_fail@"));
    }
}

TEST_F(DebianPackageContent, ShipsTheServiceUnitsStoppedByTheProgramItself)
{
    // The paths have no leading slash because they are looked up below the folder the package was
    // extracted to.
    const struct
    {
        const char *unit;
        const char *arguments;
    } units[] = {
        {"usr/lib/systemd/user/qarvo-converter-watch.service", "--no-window"},
        {"usr/lib/systemd/system/qarvo-converter-worker@.service", "/worker:${QARVO_FARM}"},
        {"usr/lib/systemd/system/qarvo-converter-serve.service", "--serve ${QARVO_SERVE}"},
    };
    for (const auto &unit : units) {
        SCOPED_TRACE(unit.unit);
        const QString text = QString::fromUtf8(s_folder->Read(unit.unit));
        EXPECT_TRUE(text.contains(QStringLiteral("\nExecStart=/usr/bin/qarvo-converter ") + unit.arguments + "\n"));
        // With mixed, systemd sends the stop signal to the main process alone and kills what
        // remains in the group later, so the program can first end its own helpers.
        EXPECT_TRUE(text.contains("\nKillMode=mixed\n"));
        // With notify, systemd regards the unit as started when the program reports that it is
        // ready, not when its process exists.
        EXPECT_TRUE(text.contains("\nType=notify\n"));
    }
    for (const char *unit : {"usr/lib/systemd/system/qarvo-converter-worker@.service",
                             "usr/lib/systemd/system/qarvo-converter-serve.service"}) {
        SCOPED_TRACE(unit);
        // The offline mode rates the unit file itself, so the unit need not be installed or known
        // to a running service manager.
        const QString security = RunTool("systemd-analyze", {"security", "--offline=yes", Root() + unit}).output;
        const QRegularExpressionMatch exposure =
            QRegularExpression("Overall exposure level for \\S+: (\\d+\\.\\d)").match(security);
        // This has to stop the test: without a match the captured text is empty, converts to 0.0
        // and would pass as below 5.0.
        ASSERT_TRUE(exposure.hasMatch()) << security.toStdString();
        // The scale runs from 0 to 10 and lower means more confined. A line ending in "4.2 OK"
        // gives 4.2 and passes.
        EXPECT_LT(exposure.captured(1).toDouble(), 5.0) << security.toStdString();
    }
}

TEST(DebianPackage, InstallsConvertsFromThePathAndRemovesEveryFile)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "installing a package needs root";
    // Asked before a TestInstallation exists, so that its destructor cannot remove a package
    // somebody else installed.
    if (PackageInstalled())
        GTEST_SKIP() << kPackageName.toStdString() << " is installed on this machine already; left alone";
    ASSERT_TRUE(QFileInfo::exists(kPackageFile)) << kPackageFile.toStdString();
    // Read from the package while it is at hand and compared with the disk after the removal. The
    // assertion below also rules out an empty list, with which the last check would pass without
    // looking at anything.
    const QStringList files = PackageFiles();
    ASSERT_TRUE(files.contains("/usr/bin/qarvo-converter")) << files.join('\n').toStdString();

    // Declared before the sandbox, so it is destroyed after it: on an early exit the sandbox goes
    // first and the package last.
    TestInstallation installation;
    const ToolRun installed = installation.Install();
    ASSERT_EQ(installed.exitCode, 0) << installed.output.toStdString();

    const ProgramSandbox sandbox(ProgramSandbox::Layout::OnPath);
    const QString source = sandbox.Folder().Write("work/in/memo.rtf", "{\\rtf1\\ansi\\f0 Packaged chestnut memo\\par}");
    const ProgramSandbox::Result converted = sandbox.Run({"/f:-1", source});
    EXPECT_EQ(converted.exitCode, 0) << converted.standardOutput.toStdString() << converted.standardError.toStdString();
    EXPECT_TRUE(PdfText(sandbox.Work() + "in/memo.pdf").contains("Packaged chestnut memo"));
    EXPECT_TRUE(QFileInfo::exists(sandbox.Home() + ".local/share/Qarvo Document Converter COM/set.ini"));

    // The installed units load as the service manager would load them.
    const ToolRun verified = RunTool("systemd-analyze", {"verify", "/usr/lib/systemd/user/qarvo-converter-watch.service",
                                                         "/usr/lib/systemd/system/qarvo-converter-worker@.service",
                                                         "/usr/lib/systemd/system/qarvo-converter-serve.service"});
    EXPECT_EQ(verified.exitCode, 0) << verified.output.toStdString();

    // A client on a desktop where nothing runs: the bus starts the installed
    // program from the installed activation file.
    {
        // The enclosing block ends this bus before the package is removed.
        PrivateBus bus(QStringLiteral("/usr/share/dbus-1/services"), sandbox.Environment());
        const QString note = sandbox.Folder().Write("work/called/note.rtf", "{\\rtf1\\ansi\\f0 Called walnut note\\par}");
        // absolutePath() gives the folder without a closing slash, so one is added. An empty
        // answer means that the conversion succeeded.
        EXPECT_EQ(ConvertFolderCall(bus.Connect("client"), QFileInfo(note).absolutePath() + '/'), QString());
        EXPECT_TRUE(PdfText(sandbox.Work() + "called/note.pdf").contains("Called walnut note"));
        // Started for a client, it ends on its own once its grace time has passed.
        const uint pid = bus.Connect("client").interface()->servicePid(kService).value();
        // The link shows which binary answered, so a copy from a build folder could not pass for
        // the installed one.
        EXPECT_EQ(QFileInfo(QString("/proc/%1/exe").arg(pid)).symLinkTarget(), "/usr/bin/qarvo-converter");
        QDeadlineTimer deadline(60000);
        while (QFileInfo::exists(QString("/proc/%1").arg(pid)) && !deadline.hasExpired())
            QThread::msleep(200);
        EXPECT_FALSE(QFileInfo::exists(QString("/proc/%1").arg(pid))) << "the activated program is still running";
    }

    // Called here and not left to the destructor, because the exit code and the leftovers have to
    // be checked.
    const ToolRun removed = installation.Remove();
    ASSERT_EQ(removed.exitCode, 0) << removed.output.toStdString();
    // dpkg -r keeps configuration files, so a file the package marks as one would be reported
    // here.
    for (const QString &file : files)
        EXPECT_FALSE(QFileInfo::exists(file)) << file.toStdString() << " is left behind";
    for (const char *folder : {"/usr/share/qarvo-converter", "/usr/libexec/qarvo-converter"})
        EXPECT_FALSE(QFileInfo::exists(folder)) << folder;
}
