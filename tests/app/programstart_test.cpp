#include "tests/common/programsandbox.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <gtest/gtest.h>

TEST(ProgramStart, CommandLineStartNeedsNoDisplayAndWritesTheSettings)
{
    const ProgramSandbox sandbox;
    const ProgramSandbox::Result result = sandbox.Run({"/?"});
    EXPECT_EQ(result.exitCode, 0) << result.standardError.toStdString();
    EXPECT_TRUE(result.standardOutput.contains("/f:NUMBER"));
    EXPECT_FALSE(result.standardError.contains("display"));
    EXPECT_TRUE(QFile::exists(sandbox.ProgramDir() + "set.ini"));
}

TEST(ProgramStart, OnlyAWindowStartLoadsTheDisplayLibraries)
{
    const ProgramSandbox sandbox;
    QProcessEnvironment environment = sandbox.Environment();
    // The dynamic loader names every library it maps.
    environment.insert("LD_DEBUG", "files");
    const ProgramSandbox::Result commandLine = sandbox.Run({"/?"}, environment, 60);
    EXPECT_EQ(commandLine.exitCode, 0);
    EXPECT_TRUE(commandLine.standardError.contains("file=libQt6Core.so")) << "the loader printed nothing";
    EXPECT_FALSE(commandLine.standardError.contains("file=libQt6Gui.so"));
    EXPECT_FALSE(commandLine.standardError.contains("qarvo-window.so"));

    // Without its module a window start says so; the display is never reached.
    ASSERT_TRUE(QFile::remove(sandbox.ProgramDir() + "qarvo-window.so"));
    environment = sandbox.Environment();
    environment.insert("DISPLAY", ":99");
    const ProgramSandbox::Result window = sandbox.Run({}, environment, 60);
    EXPECT_EQ(window.exitCode, 1);
    EXPECT_TRUE(window.standardError.startsWith("Can't load the window of this program: "))
        << window.standardError.toStdString();
}

TEST(ProgramStart, LogonEntryFollowsTheProgramWhereverItMovesAndGoesWhenTurnedOff)
{
    const ProgramSandbox sandbox;
    const QString settings = "[Tarnwick\\Qarvo Document Converter COM]\nAuto Run At Startup=%1\n";
    const QString entryInHome = "home/.config/autostart/qarvo-document-converter.desktop";
    const auto runFrom = [&sandbox](const QString &programDir) {
        QProcess process;
        process.setProcessEnvironment(sandbox.Environment());
        process.start(programDir + "qarvo-converter", {"/?"});
        EXPECT_TRUE(process.waitForFinished(60000));
        EXPECT_EQ(process.exitCode(), 0);
    };

    sandbox.Folder().Write("bin/set.ini", settings.arg(1).toUtf8());
    runFrom(sandbox.ProgramDir());
    EXPECT_TRUE(sandbox.Folder().Read(entryInHome).contains("\nExec=" + (sandbox.ProgramDir() + "qarvo-converter\n").toUtf8()))
        << "no logon entry for the program";

    const QString moved = sandbox.Folder().Path() + "moved/";
    ASSERT_TRUE(QDir().rename(sandbox.ProgramDir(), moved));
    runFrom(moved);
    EXPECT_TRUE(sandbox.Folder().Read(entryInHome).contains("\nExec=" + (moved + "qarvo-converter\n").toUtf8()));

    sandbox.Folder().Write("moved/set.ini", settings.arg(0).toUtf8());
    runFrom(moved);
    EXPECT_FALSE(sandbox.Folder().Exists(entryInHome));
}
