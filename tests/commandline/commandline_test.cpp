/*
 * Checks how an argument list becomes a CommandLineRequest. Arguments are passed directly together
 * with the working folder that relative paths start from, so no program is started; only one case
 * looks at a real folder on disk.
 */
#include "commandline.h"
#include "scratchfolder.h"

#include <gtest/gtest.h>

TEST(CommandLine, SourceArgumentGivesFolderAndMask)
{
    ScratchFolder folder;
    folder.Write("docs/a.doc", "x");
    struct Case
    {
        QString argument;
        QString folder;
        QString mask;
    };
    // A last part without a dot is dropped and the default mask *.doc used, as for /in/report,
    // unless it names an existing folder, as in the last case. A last part with a dot or a
    // wildcard becomes the mask.
    const Case cases[] = {
        {"/in/", "/in/", "*.doc"},
        {"/in/report", "/in/", "*.doc"},
        {"/in/a.rtf", "/in/", "a.rtf"},
        {"/in/*.RTF", "/in/", "*.RTF"},
        {"docs/x.txt", "/work/docs/", "x.txt"},
        {"/x", "/", "*.doc"},
        {folder.Path() + "docs", folder.Path() + "docs/", "*.doc"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.argument.toStdString());
        const CommandLineRequest request = ParseCommandLine({c.argument}, "/work");
        EXPECT_EQ(request.sourceFolder, c.folder);
        EXPECT_EQ(request.mask, c.mask);
    }
    // An unknown switch is read as a path, so /x means the root folder.
    const CommandLineRequest unknownSwitch = ParseCommandLine({"/x"}, "/work/");
    EXPECT_EQ(unknownSwitch.sourceFolder, "/");
    // The working folder ends in a slash here, which must not be doubled.
    const CommandLineRequest relative = ParseCommandLine({"b"}, "/work/");
    EXPECT_EQ(relative.sourceFolder, "/work/");
    EXPECT_EQ(relative.mask, "*.doc");
}

TEST(CommandLine, SwitchesAreMatchedWithoutCaseAndKeepTheirValues)
{
    // Switch names match in either case while values keep theirs, as SeCret shows. A repeated /f
    // adds a format, and /PluginSave turns on both plugin flags.
    const CommandLineRequest request =
        ParseCommandLine({"/F:-1", "/P:SeCret", "/e:old;copy", "/D:/out/", "/S", "/PluginSave", "/t:9", "/sr:2",
                          "/prf:3", "/prt:5", "/f:6", "/OFS:/etc/My Settings.ini", "/in/"},
                         "/");
    EXPECT_EQ(request.formatNumbers, (QStringList{"-1", "6"}));
    EXPECT_EQ(request.openPassword.value_or(""), "SeCret");
    EXPECT_EQ(request.excludeWords, "old;copy");
    EXPECT_EQ(request.destination, "/out/");
    EXPECT_EQ(request.outputSettingsFile, "/etc/My Settings.ini");
    EXPECT_TRUE(request.includeSubFolders);
    EXPECT_TRUE(request.runPlugin);
    EXPECT_TRUE(request.pluginSave);
    // The index 9 given by /t:9 has to come out as -1; the fallback 99 tells that apart from a
    // value never set.
    EXPECT_EQ(request.textDelimitedIndex.value_or(99), -1);
    EXPECT_EQ(request.appointedSheet.value_or(0), 2);
    EXPECT_EQ(request.pageFrom.value_or(0), 3);
    EXPECT_EQ(request.pageTo.value_or(0), 5);
    EXPECT_TRUE(request.errorLine.isEmpty());
    EXPECT_FALSE(request.helpWanted);
}

TEST(CommandLine, NonNumbersEndTheRunWithAnErrorLine)
{
    struct Case
    {
        const char *argument;
        const char *error;
    };
    // An empty value and a fraction count as non-numbers too.
    const Case cases[] = {
        {"/t:x", "Error, Source Text File Delimited Format must be integer!"},
        {"/sr:", "Error, Appointed Sheet must be integer!"},
        {"/prf:1.5", "Error, Page Range From must be integer!"},
        {"/prt:two", "Error, Page Range To must be integer!"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.argument);
        EXPECT_EQ(ParseCommandLine({c.argument, "/in/"}, "/").errorLine, c.error);
    }
}

TEST(CommandLine, HelpAndDestinationFileName)
{
    EXPECT_TRUE(ParseCommandLine({"/in/", "/?"}, "/").helpWanted);
    EXPECT_TRUE(ParseCommandLine({"--help"}, "/").helpWanted);
    EXPECT_TRUE(ParseCommandLine({"--version"}, "/").versionWanted);
    const CommandLineRequest request = ParseCommandLine({"/dfn:/final/x.pdf", "/d:/out"}, "/");
    EXPECT_EQ(request.destinationFileName, "/final/x.pdf");
    // The marker goes between the folder and the quoted file name; without a folder it comes
    // first.
    EXPECT_EQ(SpecifiedFileChoice(request.destinationFileName), "/final/[Specified File]\"x.pdf\"");
    EXPECT_EQ(SpecifiedFileChoice("y.pdf"), "[Specified File]\"y.pdf\"");
}
