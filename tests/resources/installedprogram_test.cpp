/*
 * Drives the installed converter from outside and judges it by exit codes, printed text, the files
 * under its prefix and the words pdftotext finds in the PDFs. The tests share one ProgramSandbox,
 * built once before the first of them, so what one test writes to its folder, such as the German
 * settings file, can still be there for the next. SetUp compares the installation error with an
 * empty text first, so a failed installation is reported as such and not as a row of puzzling
 * failures.
 */
#include "tests/common/programsandbox.h"
#include "tests/common/samplefiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QUrl>
#include <gtest/gtest.h>

namespace {
const QByteArray kRtf = "{\\rtf1\\ansi{\\fonttbl{\\f0 Liberation Serif;}}\\f0\\fs24 Installed walnut memo\\par}";
const QString kDataFolder = QStringLiteral(".local/share/Qarvo Document Converter COM/");

// The "-" sends the text to standard output. If pdftotext cannot start or the PDF is missing, the
// result is empty, so a conversion that wrote nothing shows up as a failed contains check.
QString PdfText(const QString &pdf)
{
    QProcess process;
    process.start("pdftotext", {pdf, "-"});
    process.waitForFinished(60000);
    return QString::fromUtf8(process.readAllStandardOutput());
}

// One installation for the suite: installing and starting the office are the
// slow parts, so each run checks several things.
class InstalledProgram : public testing::Test
{
protected:
    static void SetUpTestSuite() { s_sandbox = new ProgramSandbox(ProgramSandbox::Layout::Installed); }
    static void TearDownTestSuite()
    {
        delete s_sandbox;
        s_sandbox = nullptr;
    }
    // A failed ASSERT in SetUp keeps the test body from running, so the bodies can rely on a
    // complete installation.
    void SetUp() override { ASSERT_EQ(s_sandbox->InstallError(), ""); }

    static ProgramSandbox *s_sandbox;
};
ProgramSandbox *InstalledProgram::s_sandbox = nullptr;
} // namespace

TEST_F(InstalledProgram, EveryFileIsInItsPlace)
{
    // The names below are appended as they stand, so Prefix() has to end with a slash.
    const QString prefix = s_sandbox->Prefix();
    for (const char *file : {"bin/qarvo-converter", "libexec/qarvo-converter/wordcnv"})
        EXPECT_TRUE(QFileInfo(prefix + file).isExecutable()) << file;
    for (const char *file :
         {"share/locale/de/LC_MESSAGES/qarvo-converter.mo", "share/locale/fr/LC_MESSAGES/qarvo-converter.mo",
          "share/qarvo-converter/help.htm", "share/qarvo-converter/plugin.bas",
          "share/applications/com.tarnwick.QarvoDocumentConverter.desktop",
          "share/metainfo/com.tarnwick.QarvoDocumentConverter.metainfo.xml",
          "share/icons/hicolor/scalable/apps/qarvo-converter.svg",
          "share/icons/hicolor/16x16/apps/qarvo-converter.png",
          "share/icons/hicolor/256x256/apps/qarvo-converter.png", "share/man/man1/qarvo-converter.1.gz",
          "share/dbus-1/interfaces/qarvodocumentconverter.IConvertApplication.xml"})
        EXPECT_TRUE(QFileInfo(prefix + file).isFile()) << file;
    // The bus starts the installed program, wherever the prefix is.
    QFile activation(prefix + "share/dbus-1/services/qarvodocumentconverter.ConvertApplication.service");
    ASSERT_TRUE(activation.open(QIODevice::ReadOnly));
    // The newlines on both sides pin the whole Exec line: another prefix or an extra argument
    // makes the check fail.
    EXPECT_TRUE(activation.readAll().contains("\nExec=" + (prefix + "bin/qarvo-converter").toUtf8() + " -Embedding\n"));
    // Nothing of the build tree's run-time folder is installed beside the program.
    EXPECT_EQ(QDir(prefix + "bin").entryList(QDir::Files), QStringList{"qarvo-converter"});
}

TEST_F(InstalledProgram, ManualPageShowsTheTextOfHelp)
{
    const ProgramSandbox::Result help = s_sandbox->Run({"--help"}, 60);
    ASSERT_EQ(help.exitCode, 0);
    QProcess man;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // A help line is looked up as one piece, so the page has to be wide enough that man does not
    // wrap it.
    environment.insert("MANWIDTH", "200");
    man.setProcessEnvironment(environment);
    man.start("man", {"-E", "UTF-8", "-l", s_sandbox->Prefix() + "share/man/man1/qarvo-converter.1.gz"});
    ASSERT_TRUE(man.waitForFinished(60000));
    const QString page = QString::fromUtf8(man.readAllStandardOutput());
    // Lines are trimmed because man sets its own indentation; only the wording is compared.
    for (const QString &line : help.standardOutput.split('\n', Qt::SkipEmptyParts))
        EXPECT_TRUE(page.contains(line.trimmed())) << line.toStdString();
    // Without this an empty help text would pass, since the loop above would have nothing to look
    // up.
    EXPECT_GT(help.standardOutput.count('\n'), 30);
}

TEST_F(InstalledProgram, ConvertsHeadlessWithItsHelperAndKeepsItsFilesInTheUsersDataFolder)
{
    const ScratchFolder &folder = s_sandbox->Folder();
    folder.Write("work/in/memo.rtf", kRtf);
    folder.Write("work/in/stock.dbf", DBaseTable());
    // The pattern takes in both files, so a single exit code covers the RTF and the dBase table.
    // The PDFs land beside their sources.
    const ProgramSandbox::Result result = s_sandbox->Run({"/f:-1", s_sandbox->Work() + "in/*.*"});
    EXPECT_EQ(result.exitCode, 0) << result.standardError.toStdString();
    EXPECT_TRUE(PdfText(s_sandbox->Work() + "in/memo.pdf").contains("Installed walnut memo"));
    // Only the converter helper in libexec reads dBase tables.
    const QString sheet = PdfText(s_sandbox->Work() + "in/stock.pdf");
    EXPECT_TRUE(sheet.contains("Pineapple") && sheet.contains("Quince")) << sheet.toStdString();

    // The program folder stays as installed, even for a user who could write there.
    EXPECT_TRUE(QFileInfo::exists(s_sandbox->Home() + kDataFolder + "set.ini"));
    // Each question mark stands for exactly one character, so a name such as "07.log" counts and
    // "today.log" does not.
    EXPECT_FALSE(QDir(s_sandbox->Home() + kDataFolder).entryList({"??.log"}).isEmpty()) << "no day log";
    // The list has to match exactly: a settings file or log written beside the program would be a
    // second entry and fail here.
    EXPECT_EQ(QDir(s_sandbox->ProgramDir()).entryList(QDir::Files), QStringList{"qarvo-converter"});
}

TEST_F(InstalledProgram, SpeaksGermanFromItsInstalledCatalogue)
{
    // Written before the run because the program takes its language from this file. The doubled
    // backslash is a single one in the section name.
    s_sandbox->Folder().Write("home/" + kDataFolder + "set.ini",
                              "[Tarnwick\\Qarvo Document Converter COM]\nLanguage=de\n");
    // The folder does not exist, so the run fails with a message and needs no conversion to show
    // its language.
    const ProgramSandbox::Result result = s_sandbox->Run({"/f:-1", s_sandbox->Work() + "nowhere/"});
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_TRUE(result.standardError.contains("existiert nicht")) << result.standardError.toStdString();
}

TEST_F(InstalledProgram, OpensItsInstalledHelpPageFromADesktop)
{
    // A stand-in for the desktop's opener records what it was asked to open.
    const ScratchFolder &folder = s_sandbox->Folder();
    // The script stores its first argument in a file named after itself, here
    // opener/xdg-open.asked. It adds no newline, so the content can be compared exactly.
    const QString opener = folder.Write("opener/xdg-open", "#!/bin/sh\nprintf '%s' \"$1\" > \"$0.asked\"\n");
    // Without the owner's execute right a search of PATH would pass the script over.
    QFile::setPermissions(opener, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QProcessEnvironment environment = s_sandbox->Environment();
    environment.insert("DISPLAY", ":4711");
    environment.insert("PATH", folder.Path() + "opener:" + environment.value("PATH"));

    // Started from a launcher: what it prints goes nowhere.
    QProcess program;
    program.setStandardOutputFile(QProcess::nullDevice());
    s_sandbox->Start(program, {"/?"}, environment);
    ASSERT_TRUE(program.waitForFinished(60000));
    EXPECT_EQ(program.exitCode(), 0) << program.readAllStandardError().toStdString();
    const QString page = QString::fromUtf8(folder.Read("opener/xdg-open.asked"));
    const QString installedPage = s_sandbox->Prefix() + "share/qarvo-converter/help.htm";
    EXPECT_EQ(page, QUrl::fromLocalFile(installedPage).toString() + "#Faq");
    EXPECT_TRUE(QFileInfo::exists(installedPage));
}
