#include "tests/common/privatebus.h"
#include "tests/common/programsandbox.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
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
    int exitCode = -1;
    QString output;
};

ToolRun RunTool(const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, arguments);
    ToolRun run;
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
    for (int attempt = 0; attempt < 240; ++attempt) {
        run = RunTool("dpkg", arguments);
        if (run.exitCode == 0 || !run.output.contains("lock"))
            break;
        QThread::sleep(5);
    }
    return run;
}

bool PackageInstalled()
{
    return RunTool("dpkg-query", {"-W", "-f=${Status}", kPackageName}).output.contains("install ok installed");
}

// The files (not folders) the package holds, as installed paths.
QStringList PackageFiles()
{
    QStringList files;
    const ToolRun listing = RunTool("dpkg-deb", {"--contents", kPackageFile});
    for (const QString &line : listing.output.split('\n', Qt::SkipEmptyParts)) {
        if (!line.startsWith('-'))
            continue;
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
    call << source << QString() << QStringLiteral("-1") << 0 << QString();
    const QDBusMessage reply = bus.call(call, QDBus::Block, 600000);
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
        m_installed = true;
        return Dpkg({"-i", kPackageFile});
    }
    ToolRun Remove()
    {
        const ToolRun run = Dpkg({"-r", kPackageName});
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

TEST(DebianPackage, InstallsConvertsFromThePathAndRemovesEveryFile)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "installing a package needs root";
    if (PackageInstalled())
        GTEST_SKIP() << kPackageName.toStdString() << " is installed on this machine already; left alone";
    ASSERT_TRUE(QFileInfo::exists(kPackageFile)) << kPackageFile.toStdString();
    const QStringList files = PackageFiles();
    ASSERT_TRUE(files.contains("/usr/bin/qarvo-converter")) << files.join('\n').toStdString();

    TestInstallation installation;
    const ToolRun installed = installation.Install();
    ASSERT_EQ(installed.exitCode, 0) << installed.output.toStdString();

    const ProgramSandbox sandbox(ProgramSandbox::Layout::OnPath);
    const QString source = sandbox.Folder().Write("work/in/memo.rtf", "{\\rtf1\\ansi\\f0 Packaged chestnut memo\\par}");
    const ProgramSandbox::Result converted = sandbox.Run({"/f:-1", source});
    EXPECT_EQ(converted.exitCode, 0) << converted.standardOutput.toStdString() << converted.standardError.toStdString();
    EXPECT_TRUE(PdfText(sandbox.Work() + "in/memo.pdf").contains("Packaged chestnut memo"));
    EXPECT_TRUE(QFileInfo::exists(sandbox.Home() + ".local/share/Qarvo Document Converter COM/set.ini"));

    // A client on a desktop where nothing runs: the bus starts the installed
    // program from the installed activation file.
    {
        PrivateBus bus(QStringLiteral("/usr/share/dbus-1/services"), sandbox.Environment());
        const QString note = sandbox.Folder().Write("work/called/note.rtf", "{\\rtf1\\ansi\\f0 Called walnut note\\par}");
        EXPECT_EQ(ConvertFolderCall(bus.Connect("client"), QFileInfo(note).absolutePath() + '/'), QString());
        EXPECT_TRUE(PdfText(sandbox.Work() + "called/note.pdf").contains("Called walnut note"));
        // Started for a client, it ends on its own once its grace time has passed.
        const uint pid = bus.Connect("client").interface()->servicePid(kService).value();
        EXPECT_EQ(QFileInfo(QString("/proc/%1/exe").arg(pid)).symLinkTarget(), "/usr/bin/qarvo-converter");
        QDeadlineTimer deadline(60000);
        while (QFileInfo::exists(QString("/proc/%1").arg(pid)) && !deadline.hasExpired())
            QThread::msleep(200);
        EXPECT_FALSE(QFileInfo::exists(QString("/proc/%1").arg(pid))) << "the activated program is still running";
    }

    const ToolRun removed = installation.Remove();
    ASSERT_EQ(removed.exitCode, 0) << removed.output.toStdString();
    for (const QString &file : files)
        EXPECT_FALSE(QFileInfo::exists(file)) << file.toStdString() << " is left behind";
    for (const char *folder : {"/usr/share/qarvo-converter", "/usr/libexec/qarvo-converter"})
        EXPECT_FALSE(QFileInfo::exists(folder)) << folder;
}
