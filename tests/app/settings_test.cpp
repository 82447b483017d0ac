/*
 * Checks how the settings object and set.ini keep each other up to date. Most tests write a
 * set.ini into a scratch folder, load it, compare the values the getters give and then read the
 * file again to see what was written back. Two things are looked at throughout: which value wins
 * when an entry is missing or unusable, and which defaults may appear in the file at all. Defaults
 * that depend on the machine, such as the number of offices, must stay out of it.
 */
#include "app/settings.h"
#include "support/text/inifile.h"
#include "tests/common/scratchfolder.h"

#include <gtest/gtest.h>

// Three objects follow one another on the same file, so a value can pass between them only through
// set.ini. LoadSettings answers false when it found no settings and true once the first object has
// written them.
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
    // These two have no default worth a line: they are missing here and are stored only after
    // their setters were called, as the third object shows.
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
    // Built after the second object is gone, so the three changed values can only come from the
    // file.
    Settings third(path);
    EXPECT_TRUE(third.LoadSettings());
    EXPECT_TRUE(third.DeleteSourceAfterConversion());
    EXPECT_EQ(third.ManualDestinationFileFormat(), "-1");
    EXPECT_EQ(third.Language(), "de");
}

TEST(Settings, BooleansAreTrueWhenNotZeroAndBadValuesAreIgnored)
{
    ScratchFolder folder;
    // Mixes good and bad entries: 7 counts as true, "yes" is no number, and the two zeros for the
    // office timeout and the grace period lie outside what is accepted.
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
    // A timeout of 0 is not taken as "no limit" but falls back to the default of 120.
    EXPECT_EQ(settings.OfficeTimeoutSeconds(), 120);
    EXPECT_EQ(settings.WatchSettleMilliseconds(), 250);
    EXPECT_EQ(settings.AutomationGraceSeconds(), 10);
}

// A file without the program's section counts as new even though it exists. The entry of the same
// name under [Other] must not be picked up.
TEST(Settings, MissingSectionIsAFirstStart)
{
    ScratchFolder folder;
    const QString path = folder.Write("set.ini", "[Other]\r\nCreate Log File=0\r\n");
    Settings settings(path);
    EXPECT_FALSE(settings.LoadSettings());
    EXPECT_TRUE(settings.CreateLogFile());
    IniFile file(path);
    EXPECT_EQ(file.ReadString("Other", "Create Log File", ""), "0"); // other sections are kept
    // The fallback is false, so true can only come from a line that the first start has added to
    // the file.
    EXPECT_TRUE(file.ReadBool(Settings::kSection, "Create Log File", false));
}

// The folder does not exist, so nothing can be stored. The setter still changes the value in
// memory, and the program can go on with it.
TEST(Settings, UnwritableFileIsIgnored)
{
    ScratchFolder folder;
    Settings settings(folder.Path() + "missing-folder/set.ini");
    EXPECT_FALSE(settings.LoadSettings());
    settings.SetCreateLogFile(false);
    EXPECT_FALSE(settings.CreateLogFile());
}

// The default follows the cores the process may use, bounded by memory; a
// number in set.ini wins, and one that converts nothing keeps the default.
TEST(Settings, OfficeProcessesComeFromCoresAndMemoryUnlessSetIniNamesThem)
{
    // The factors are 64 bits wide because 24 GiB, like most sizes in the table, does not fit into
    // an int.
    constexpr qint64 kGiB = 1024LL * 1024 * 1024;
    ScratchFolder folder;
    struct Case
    {
        int cores;
        qint64 availableBytes;
        const char *lines;
        int expected;
    };
    // The computed rows fit one office for each 400 MiB beyond the first GiB, limited by the
    // cores, by 32 and by a minimum of 1. With 3 GiB, (3072 - 1024) / 400 gives 5; with 1 GiB and
    // 399 MiB the division gives 0, which is raised to 1. A memory of -1 means unknown and leaves
    // the 8 cores to decide. The row with 6 offices on 2 cores shows that a number in set.ini
    // passes these limits.
    for (const Case &c : {Case{15, 24 * kGiB, "", 15}, Case{2, 24 * kGiB, "", 2}, Case{1, 24 * kGiB, "", 1},
                          Case{64, 64 * kGiB, "", 32}, Case{15, 3 * kGiB, "", 5},
                          Case{15, kGiB + 399 * 1024 * 1024, "", 1}, Case{15, 512LL * 1024 * 1024, "", 1},
                          Case{8, -1, "", 8}, Case{15, 24 * kGiB, "Office Processes=4\r\n", 4},
                          Case{2, kGiB, "Office Processes=6\r\n", 6},
                          Case{15, 24 * kGiB, "Office Processes=0\r\n", 15},
                          Case{15, 24 * kGiB, "Office Processes=-2\r\n", 15},
                          Case{6, 24 * kGiB, "Office Processes=many\r\n", 6}}) {
        SCOPED_TRACE(testing::Message() << c.cores << " cores, " << c.availableBytes << " bytes, " << c.lines);
        const QString path =
            folder.Write("set.ini", QByteArray("[Tarnwick\\Qarvo Document Converter COM]\r\n") + c.lines);
        // The default is computed from the row and handed in, so the result does not depend on the
        // machine that runs the test.
        Settings settings(path, DefaultOfficeProcesses({c.cores, c.availableBytes}));
        EXPECT_TRUE(settings.LoadSettings());
        EXPECT_EQ(settings.OfficeProcesses(), c.expected);
        // What the user wrote stays as it is; the computed number is never written.
        settings.Flush();
        const QByteArray written = folder.Read("set.ini");
        // The key may be in the file exactly when the row put it there. Even unusable entries such
        // as "many" are kept as the user wrote them.
        EXPECT_EQ(written.contains("Office Processes="), *c.lines != '\0') << written.toStdString();
        if (*c.lines != '\0')
            EXPECT_TRUE(written.contains(QByteArray(c.lines).trimmed())) << written.toStdString();
    }
}

// A first start writes every value but the number of offices, so the file
// copied to a bigger machine lets that machine count its own.
TEST(Settings, AFirstStartLeavesTheNumberOfOfficesToTheMachine)
{
    ScratchFolder folder;
    const QString path = folder.Path() + "set.ini";
    {
        // The second argument is the default number of offices. It is 4 here and 15 for the later
        // object, so a 4 found at the end would have come through the file.
        Settings first(path, 4);
        EXPECT_FALSE(first.LoadSettings());
        EXPECT_EQ(first.OfficeProcesses(), 4);
    }
    EXPECT_FALSE(folder.Read("set.ini").contains("Office Processes"));
    Settings bigger(path, 15);
    EXPECT_TRUE(bigger.LoadSettings());
    EXPECT_EQ(bigger.OfficeProcesses(), 15);
}

// Unlike the number of offices, 0 is a valid value here and is kept. Only negative numbers fall
// back to 200 documents and 1500 megabytes.
TEST(Settings, OfficeRecyclingTakesZeroAsOffAndKeepsTheDefaultBelowIt)
{
    ScratchFolder folder;
    struct Case
    {
        const char *lines;
        int documents;
        int megabytes;
    };
    for (const Case &c : {Case{"", 200, 1500},
                          Case{"Office Recycle Documents=50\r\nOffice Recycle Megabytes=700\r\n", 50, 700},
                          Case{"Office Recycle Documents=0\r\nOffice Recycle Megabytes=0\r\n", 0, 0},
                          Case{"Office Recycle Documents=-1\r\nOffice Recycle Megabytes=-5\r\n", 200, 1500}}) {
        SCOPED_TRACE(c.lines);
        const QString path =
            folder.Write("set.ini", QByteArray("[Tarnwick\\Qarvo Document Converter COM]\r\n") + c.lines);
        Settings settings(path);
        EXPECT_TRUE(settings.LoadSettings());
        EXPECT_EQ(settings.OfficeRecycleDocuments(), c.documents);
        EXPECT_EQ(settings.OfficeRecycleMegabytes(), c.megabytes);
    }
}

// An existing section with gaps is no first start, so LoadSettings answers true, yet it still adds
// the missing lines. The two entries already there must survive with their values.
TEST(Settings, APartialSectionIsFilledInWithTheMissingValues)
{
    ScratchFolder folder;
    const QString path = folder.Write("set.ini", "[Tarnwick\\Qarvo Document Converter COM]\r\n"
                                                 "Delete Source File After Conversion=1\r\nLanguage=fr\r\n");
    Settings settings(path);
    EXPECT_TRUE(settings.LoadSettings());
    // Read while the object is alive and without a Flush, so the lines have to be in the file as
    // soon as loading is done.
    const QByteArray written = folder.Read("set.ini");
    for (const char *line : {"Delete Source File After Conversion=1", "Language=fr", "Auto Run At Startup=0",
                             "Auto Start Watch When Run=1", "Minimized TrayIcon=0", "Create Log File=1",
                             "Text File Delimited Format=-1", "Add to Right Popup Menu=1",
                             "Auto Check Update Information=0", "Program Timeout Seconds=600",
                             "Office Timeout Seconds=120", "Office Recycle Documents=200",
                             "Office Recycle Megabytes=1500"})
        EXPECT_TRUE(written.contains(line)) << line;
}

TEST(Settings, TheFarmsClaimBoundIsWrittenAndItsPasswordOnlyRead)
{
    ScratchFolder folder;
    struct Case
    {
        const char *lines;
        int claimSeconds;
        const char *password;
    };
    // Both 0 and "soon" are unusable as a bound and give the default of 600.
    for (const Case &c : {Case{"", 600, ""}, Case{"Farm Claim Seconds=2\r\nFarm Password=s3cret\r\n", 2, "s3cret"},
                          Case{"Farm Claim Seconds=0\r\n", 600, ""}, Case{"Farm Claim Seconds=soon\r\n", 600, ""}}) {
        SCOPED_TRACE(c.lines);
        const QString path =
            folder.Write("set.ini", QByteArray("[Tarnwick\\Qarvo Document Converter COM]\r\n") + c.lines);
        Settings settings(path);
        EXPECT_TRUE(settings.LoadSettings());
        EXPECT_EQ(settings.FarmClaimSeconds(), c.claimSeconds);
        EXPECT_EQ(settings.FarmPassword(), QLatin1String(c.password));
        settings.Flush();
        const QByteArray written = folder.Read("set.ini");
        // The value in use is what the file must hold after the flush: for "soon" that is 600. The
        // number of offices is treated differently, as its unusable entries stay.
        EXPECT_TRUE(written.contains("Farm Claim Seconds=" + QByteArray::number(c.claimSeconds)));
        // The password stays where its keeper put it, and is written nowhere else.
        EXPECT_EQ(written.contains("Farm Password="), *c.password != '\0');
    }
}

// Without a number in set.ini the offices share the available memory; a
// number there wins and is kept as written, the default is never written.
TEST(Settings, OfficeLimitMegabytesShareTheAvailableMemoryUnlessSetIniNamesThem)
{
    constexpr qint64 kGiB = 1024LL * 1024 * 1024;
    // The available memory is divided by the offices: 24 GiB are 24576 megabytes, and a quarter of
    // that is 6144. With 0 offices the whole amount goes to one, which also avoids a division by
    // zero.
    EXPECT_EQ(DefaultOfficeLimitMegabytes({15, 24 * kGiB}, 4), 6144);
    EXPECT_EQ(DefaultOfficeLimitMegabytes({15, 24 * kGiB}, 0), 24576);
    EXPECT_EQ(DefaultOfficeLimitMegabytes({15, -1}, 4), 0) << "no bound when the memory is not known";
    ScratchFolder folder;
    // A missing entry, 0 and a negative number all lead to the computed share, so a 0 in the file
    // does not switch the bound off.
    for (const char *lines : {"", "Office Limit Megabytes=0\r\n", "Office Limit Megabytes=-3\r\n"}) {
        SCOPED_TRACE(lines);
        const QString path =
            folder.Write("set.ini", QByteArray("[Tarnwick\\Qarvo Document Converter COM]\r\nOffice Processes=3\r\n") +
                                        lines);
        Settings settings(path);
        EXPECT_TRUE(settings.LoadSettings());
        // The available memory moves a little between two looks.
        const int expected = DefaultOfficeLimitMegabytes(ThisMachine(), 3);
        // Settings looks at the real machine here, so the expected value is computed the same way
        // for the three offices named in the file. The tolerance is a tenth, plus 1 for small
        // values.
        EXPECT_NEAR(settings.OfficeLimitMegabytes(), expected, expected / 10 + 1);
        EXPECT_GT(settings.OfficeLimitMegabytes(), 0);
        settings.Flush();
        // The key is present only if the row wrote it: the computed share never enters the file,
        // and an unusable entry is not removed.
        EXPECT_EQ(folder.Read("set.ini").contains("Office Limit Megabytes="), *lines != '\0');
    }
    const QString path = folder.Write(
        "set.ini", "[Tarnwick\\Qarvo Document Converter COM]\r\nOffice Limit Megabytes=2500\r\n");
    Settings settings(path);
    EXPECT_TRUE(settings.LoadSettings());
    // A usable number is returned as it stands, whatever memory the machine has.
    EXPECT_EQ(settings.OfficeLimitMegabytes(), 2500);
}
