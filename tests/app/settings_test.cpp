#include "app/settings.h"
#include "support/inifile.h"
#include "tests/common/scratchfolder.h"

#include <QThread>
#include <algorithm>
#include <gtest/gtest.h>

TEST(Settings, FirstStartWritesDefaultsAndASecondStartReadsThemBack)
{
    ScratchFolder folder;
    const QString path = folder.Path() + "set.ini";
    {
        Settings first(path);
        EXPECT_FALSE(first.LoadSettings());
    }
    const QByteArray written = folder.Read("set.ini");
    EXPECT_TRUE(written.startsWith("[Tarnwick\\Qarvo Document Converter COM]"));
    for (const char *line : {"Auto Run At Startup=0", "Auto Start Watch When Run=1", "Minimized TrayIcon=0",
                             "Delete Source File After Conversion=0", "Create Log File=1",
                             "Text File Delimited Format=-1", "Add to Right Popup Menu=1",
                             "Auto Check Update Information=0", "Watch Settle Milliseconds=1000",
                             "Automation Grace Seconds=10"})
        EXPECT_TRUE(written.contains(line)) << line;
    EXPECT_FALSE(written.contains("Language="));
    EXPECT_FALSE(written.contains("Manual Destination File Format="));

    {
        Settings second(path);
        EXPECT_TRUE(second.LoadSettings());
        EXPECT_TRUE(second.AutoStartWatchWhenRun());
        EXPECT_TRUE(second.CreateLogFile());
        EXPECT_EQ(second.TextFileDelimitedFormat(), -1);
        second.SetDeleteSourceAfterConversion(true); // written at once
        second.SetManualDestinationFileFormat("-1");
        second.SetLanguage("de");
    }
    Settings third(path);
    EXPECT_TRUE(third.LoadSettings());
    EXPECT_TRUE(third.DeleteSourceAfterConversion());
    EXPECT_EQ(third.ManualDestinationFileFormat(), "-1");
    EXPECT_EQ(third.Language(), "de");
}

TEST(Settings, BooleansAreTrueWhenNotZeroAndBadValuesAreIgnored)
{
    ScratchFolder folder;
    const QString path = folder.Write("set.ini", "[Tarnwick\\Qarvo Document Converter COM]\r\n"
                                                 "Create Log File=0\r\nMinimized TrayIcon=7\r\n"
                                                 "Delete Source File After Conversion=yes\r\n"
                                                 "Office Timeout Seconds=0\r\n"
                                                 "Watch Settle Milliseconds=250\r\n"
                                                 "Automation Grace Seconds=0\r\n");
    Settings settings(path);
    EXPECT_TRUE(settings.LoadSettings());
    EXPECT_FALSE(settings.CreateLogFile());
    EXPECT_TRUE(settings.MinimizedTrayIcon());
    EXPECT_FALSE(settings.DeleteSourceAfterConversion()); // not a number: keeps its default
    EXPECT_TRUE(settings.AutoStartWatchWhenRun());         // missing: keeps its default
    EXPECT_EQ(settings.OfficeTimeoutSeconds(), 120);
    EXPECT_EQ(settings.WatchSettleMilliseconds(), 250);
    EXPECT_EQ(settings.AutomationGraceSeconds(), 10);
}

TEST(Settings, MissingSectionIsAFirstStart)
{
    ScratchFolder folder;
    const QString path = folder.Write("set.ini", "[Other]\r\nCreate Log File=0\r\n");
    Settings settings(path);
    EXPECT_FALSE(settings.LoadSettings());
    EXPECT_TRUE(settings.CreateLogFile());
    IniFile file(path);
    EXPECT_EQ(file.ReadString("Other", "Create Log File", ""), "0"); // other sections are kept
    EXPECT_TRUE(file.ReadBool(Settings::kSection, "Create Log File", false));
}

TEST(Settings, UnwritableFileIsIgnored)
{
    ScratchFolder folder;
    Settings settings(folder.Path() + "missing-folder/set.ini");
    EXPECT_FALSE(settings.LoadSettings());
    settings.SetCreateLogFile(false);
    EXPECT_FALSE(settings.CreateLogFile());
}

TEST(Settings, OfficeProcessesDefaultToTheCoresAtMostFourAndNeverBelowOne)
{
    EXPECT_EQ(Settings::DefaultOfficeProcesses(), std::clamp(QThread::idealThreadCount(), 1, 4));
    ScratchFolder folder;
    struct Case
    {
        const char *value;
        int expected;
    };
    for (const Case &c : {Case{"1", 1}, Case{"6", 6}, Case{"0", Settings::DefaultOfficeProcesses()},
                          Case{"-2", Settings::DefaultOfficeProcesses()},
                          Case{"many", Settings::DefaultOfficeProcesses()}}) {
        SCOPED_TRACE(c.value);
        const QString path = folder.Write("set.ini", QByteArray("[Tarnwick\\Qarvo Document Converter COM]\r\n"
                                                                "Office Processes=") + c.value + "\r\n");
        Settings settings(path);
        EXPECT_TRUE(settings.LoadSettings());
        EXPECT_EQ(settings.OfficeProcesses(), c.expected);
    }
}

TEST(Settings, APartialSectionIsFilledInWithTheMissingValues)
{
    ScratchFolder folder;
    const QString path = folder.Write("set.ini", "[Tarnwick\\Qarvo Document Converter COM]\r\n"
                                                 "Delete Source File After Conversion=1\r\nLanguage=fr\r\n");
    Settings settings(path);
    EXPECT_TRUE(settings.LoadSettings());
    const QByteArray written = folder.Read("set.ini");
    for (const char *line : {"Delete Source File After Conversion=1", "Language=fr", "Auto Run At Startup=0",
                             "Auto Start Watch When Run=1", "Minimized TrayIcon=0", "Create Log File=1",
                             "Text File Delimited Format=-1", "Add to Right Popup Menu=1",
                             "Auto Check Update Information=0", "Program Timeout Seconds=600",
                             "Office Timeout Seconds=120"})
        EXPECT_TRUE(written.contains(line)) << line;
}
