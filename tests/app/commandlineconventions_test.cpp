/*
 * Runs the whole program inside a ProgramSandbox and judges it from outside, by exit code,
 * standard output, standard error and the files it leaves. A test writes its sources into the
 * sandbox, adjusts the environment where that matters, calls Run and reads the result. The exit
 * codes expected are 0 for success, 1 when a file fails or a mode cannot start, and 2 for an
 * unknown format number.
 */
#include "tests/common/documentfixtures.h"
#include "tests/common/programsandbox.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <algorithm>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <unistd.h>

// The command line as a Linux user meets it: any locale, masks the shell
// expands, answers that need neither the run lock nor an office, results a
// script can read.
namespace {
// The words go in unescaped, so they must not contain braces or backslashes, which RTF reads as
// markup.
QByteArray Rtf(const char *words)
{
    return QByteArray("{\\rtf1\\ansi ") + words + "\\par}";
}

// No locale at all: cron, a container, a user without /etc/default/locale.
QProcessEnvironment WithoutLocale(const ProgramSandbox &sandbox)
{
    // All five variables have to go: LC_ALL overrides the others, and any LC_ variable left over
    // would override a missing LANG.
    QProcessEnvironment environment = sandbox.Environment();
    for (const char *name : {"LANG", "LANGUAGE", "LC_ALL", "LC_CTYPE", "LC_MESSAGES"})
        environment.remove(name);
    return environment;
}

// Stands in for a running batch: holds the run lock the program takes.
class HeldRunLock
{
public:
    // The path must be the lock file the program itself opens, or the two would lock different
    // files and never meet. O_CLOEXEC keeps the descriptor out of programs started meanwhile,
    // whose copy would keep the lock alive after the close below.
    explicit HeldRunLock(const ProgramSandbox &sandbox)
        : m_fd(::open(QFile::encodeName(sandbox.RuntimeDir() + "Qarvo Document Converter COM").constData(),
                      O_RDWR | O_CREAT | O_CLOEXEC, 0600))
    {
        // Without LOCK_NB this call waits until the lock is free. If the file could not be opened,
        // m_held stays false.
        if (m_fd >= 0)
            m_held = ::flock(m_fd, LOCK_EX) == 0;
    }
    // Closing the only descriptor releases the lock, so it lasts as long as the object.
    ~HeldRunLock()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    // The constructor reports a failure only here, so a test has to ask before it relies on the
    // lock.
    bool Held() const { return m_held; }

private:
    int m_fd = -1;
    bool m_held = false;
};
} // namespace

TEST(CommandLineConventions, ShellExpandedNonAsciiSourcesConvertInOneRunWithoutALocale)
{
    const ProgramSandbox sandbox;
    struct Source
    {
        QString name;
        const char *words;
    };
    // In the order a shell might hand them over, which is the order converted in.
    const Source sources[] = {
        {QString::fromUtf8("Привет.rtf"), "cyrillic rhubarb"},
        {QString::fromUtf8("日本語.rtf"), "japanese lighthouse"},
        {QString::fromUtf8("café.rtf"), "accented meadow"},
    };
    QStringList arguments{"/f:-1"};
    for (const Source &source : sources)
        arguments << sandbox.Folder().Write("work/" + source.name, Rtf(source.words));

    const ProgramSandbox::Result result = sandbox.Run(arguments, WithoutLocale(sandbox));
    EXPECT_EQ(result.exitCode, 0) << result.standardError.toStdString();
    // indexOf gives -1 for a missing line, which is not greater than this start value, so even a
    // missing first line fails the order check.
    qsizetype previous = -1;
    for (const Source &source : sources) {
        SCOPED_TRACE(source.name.toStdString());
        // Only the last extension is replaced: café.rtf becomes café.pdf in the same folder.
        const QString pdf = sandbox.Work() + QFileInfo(source.name).completeBaseName() + ".pdf";
        EXPECT_TRUE(PdfText(pdf).contains(source.words));
        const qsizetype line = result.standardOutput.indexOf("successfully convert " + sandbox.Work() + source.name);
        EXPECT_GT(line, previous) << result.standardOutput.toStdString();
        previous = line;
    }
}

TEST(CommandLineConventions, HelpAndVersionAnswerWhileAnotherRunHoldsTheLock)
{
    const ProgramSandbox sandbox;
    QProcessEnvironment environment = sandbox.Environment();
    const HeldRunLock lock(sandbox);
    ASSERT_TRUE(lock.Held());
    // A desktop is there, and an opener that records being asked: the help
    // goes into the pipe all the same.
    const QString opener = sandbox.Folder().Write("opener/xdg-open", "#!/bin/sh\ntouch \"$0.asked\"\n");
    // The script needs the execute permission to be started through PATH.
    QFile::setPermissions(opener, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    environment.insert("DISPLAY", ":4711");
    // Placed in front, so that this xdg-open is found before one installed on the system.
    environment.insert("PATH", sandbox.Folder().Path() + "opener:" + environment.value("PATH"));

    // Behind the lock either would wait until the test's bound ends it.
    const ProgramSandbox::Result version = sandbox.Run({"--version"}, environment, 60);
    EXPECT_EQ(version.exitCode, 0);
    EXPECT_TRUE(version.standardOutput.startsWith("Qarvo Document Converter COM ")) << version.standardOutput.toStdString();
    EXPECT_FALSE(version.standardError.contains("Waiting"));
    const ProgramSandbox::Result help = sandbox.Run({"--help"}, environment, 60);
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_TRUE(help.standardOutput.contains("/f:NUMBER"));
    EXPECT_TRUE(help.standardOutput.contains("--formats"));
    // The script touches its own path with ".asked" added, so this file would exist had the opener
    // been started.
    EXPECT_FALSE(QFile::exists(opener + ".asked"));
}

TEST(CommandLineConventions, FormatsListsEveryDestinationFormatAndAWrongNumberPointsThere)
{
    const ProgramSandbox sandbox;
    const ProgramSandbox::Result formats = sandbox.Run({"--formats"});
    EXPECT_EQ(formats.exitCode, 0) << formats.standardError.toStdString();
    const QStringList lines = formats.standardOutput.split('\n', Qt::SkipEmptyParts);
    EXPECT_GT(lines.size(), 20);
    // The window's order: the picture documents come first.
    EXPECT_EQ(lines.indexOf("-1=PDF Files(*.pdf)"), 2) << formats.standardOutput.toStdString();
    // Every line is a number, perhaps negative, an equals sign and a name, as in -1=PDF
    // Files(*.pdf), so a heading or a notice among them would fail.
    for (const QString &line : lines)
        EXPECT_TRUE(QRegularExpression("^-?\\d+=.+").match(line).hasMatch()) << line.toStdString();
    EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [](const QString &line) { return line.startsWith("103="); }));

    // The source folder exists, which leaves the format number as the only thing wrong.
    const ProgramSandbox::Result wrong = sandbox.Run({"/f:4711", sandbox.Work()});
    EXPECT_EQ(wrong.exitCode, 2);
    EXPECT_TRUE(wrong.standardError.contains("Error, File Format 4711 do not exist!"));
    EXPECT_TRUE(wrong.standardError.contains("Run --formats for the list")) << wrong.standardError.toStdString();
}

TEST(CommandLineConventions, JsonGivesOneObjectForEachSourceFile)
{
    const ProgramSandbox sandbox;
    const QString good = sandbox.Folder().Write("work/good.rtf", kRhubarbRtf);
    // The file begins like a ZIP archive, as a real docx does, but nothing usable follows, so the
    // conversion itself has to fail.
    const QString bad = sandbox.Folder().Write("work/bad.docx", "PK\x03\x04 truncated");
    const ProgramSandbox::Result result = sandbox.Run({"--json", "/f:-1", good, bad});
    // One failed file is enough for exit code 1, although the other one is converted.
    EXPECT_EQ(result.exitCode, 1) << result.standardError.toStdString();
    const QStringList lines = result.standardOutput.split('\n', Qt::SkipEmptyParts);
    // Exactly two lines also means that no progress or log text is mixed into the output a script
    // parses.
    ASSERT_EQ(lines.size(), 2) << result.standardOutput.toStdString();

    const QJsonObject converted = QJsonDocument::fromJson(lines[0].toUtf8()).object();
    EXPECT_EQ(converted["source"].toString(), good);
    EXPECT_EQ(converted["result"].toString(), "ok");
    EXPECT_EQ(converted["written"].toArray().size(), 1);
    EXPECT_TRUE(PdfText(converted["written"].toArray().at(0).toString()).contains("rhubarb"));
    // The fallback of -1 makes a missing or non-numeric field fail.
    EXPECT_GE(converted["seconds"].toDouble(-1), 0.0);

    const QJsonObject failed = QJsonDocument::fromJson(lines[1].toUtf8()).object();
    EXPECT_EQ(failed["source"].toString(), bad);
    // A failure puts its error text into the same field that holds "ok" after a success.
    EXPECT_TRUE(failed["result"].toString().startsWith("Error, Can't convert " + bad))
        << failed["result"].toString().toStdString();
    EXPECT_TRUE(failed["written"].toArray().isEmpty());
}

TEST(CommandLineConventions, AWindowStartWithoutADisplaySaysSoAndEnds)
{
    const ProgramSandbox sandbox;
    const QString file = sandbox.Folder().Write("work/letter.rtf", kRhubarbRtf);
    // Both ways into the window are tried: no arguments at all, and --add with a file that exists.
    for (const QStringList &arguments : {QStringList{}, QStringList{"--add", file}}) {
        SCOPED_TRACE(arguments.join(' ').toStdString());
        // The bound of 60 ends a run that would hang instead of giving up.
        const ProgramSandbox::Result result = sandbox.Run(arguments, 60);
        EXPECT_EQ(result.exitCode, 1);
        EXPECT_TRUE(result.standardError.contains("the window needs a display")) << result.standardError.toStdString();
    }
}

TEST(CommandLineConventions, AServiceWithoutAnEnabledWatchSaysSoAndEnds)
{
    const ProgramSandbox sandbox;
    // The new sandbox has no watch enabled, so the program must end with an error instead of
    // idling until the bound.
    const ProgramSandbox::Result result = sandbox.Run({"--no-window"}, 120);
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_TRUE(result.standardError.contains("no folder watch is enabled")) << result.standardError.toStdString();
}
