/*
 * Checks how an argument list becomes a CommandLineRequest: sources, switch values, error lines
 * and the options a job may carry. ParseCommandLine takes the arguments and the current folder,
 * against which relative sources are resolved, and the tests read the request it returns without
 * converting anything. Where the result depends on what exists on disk, a ScratchFolder supplies
 * real files. The job tests turn a request back into switches, parse those again and compare the
 * option states that both requests produce.
 */
#include "app/commandline/commandline.h"
#include "tests/common/scratchfolder.h"

#include <QDir>
#include <QFileInfo>
#include <gtest/gtest.h>

// Of the paths below the scratch folder only docs exists, so the cases tell an existing folder
// from a path that has to be judged by its spelling.
TEST(CommandLine, SourceArgumentGivesFolderAndMask)
{
    ScratchFolder folder;
    folder.Write("docs/a.doc", "x");
    const QString root = folder.Path();
    struct Case
    {
        QString argument;
        QString folder;
        QString mask;
    };
    // A missing last part without a dot is dropped: in/report gives the folder in/ and the default
    // mask *.doc. With a dot it becomes the mask: docs/x.txt gives docs/ and x.txt. An existing
    // folder such as docs needs no closing slash.
    const Case cases[] = {
        {root + "in/", root + "in/", "*.doc"},
        {root + "in/report", root + "in/", "*.doc"},
        {root + "in/a.rtf", root + "in/", "a.rtf"},
        {root + "in/*.RTF", root + "in/", "*.RTF"},
        {"docs/x.txt", root + "docs/", "x.txt"},
        {"b", root, "*.doc"},
        {root + "docs", root + "docs/", "*.doc"},
        {".", root, "*.doc"},
        {"..", QFileInfo(root + "..").absoluteFilePath() + '/', "*.doc"},
        {"docs/..", root, "*.doc"},
        {"/", "/", "*.doc"},
        // A name beginning with ":" is a file name, not one of the program's built-in resources.
        {":/", root + ":/", "*.doc"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.argument.toStdString());
        const CommandLineRequest request = ParseCommandLine({c.argument}, root);
        EXPECT_TRUE(request.errorLine.isEmpty()) << request.errorLine.toStdString();
        // An assertion that ends the test, because the checks below index the first source.
        ASSERT_EQ(request.sources.size(), 1);
        // Cleaning both sides makes "docs/.." equal to the root. The root folder turns into "//"
        // on both sides, which still compares equal.
        EXPECT_EQ(QDir::cleanPath(request.sources[0].folder) + '/', QDir::cleanPath(c.folder) + '/');
        EXPECT_EQ(request.sources[0].mask, c.mask);
        // An empty file member marks a source given by folder and mask instead of one exact file.
        EXPECT_TRUE(request.sources[0].file.isEmpty());
    }
}

// Each name is written to disk before it is parsed, so existence has to win over the special
// characters: a;b*c?.txt is one file here, not a mask.
TEST(CommandLine, AnExistingFileIsThatFileWhateverItsNameHolds)
{
    ScratchFolder folder;
    for (const QString name : {"[v2].rtf", "Document (1).docx", "a;b*c?.txt", "line\nbreak.doc", "plain"}) {
        SCOPED_TRACE(name.toStdString());
        const QString path = folder.Write("in/" + name, "x");
        const CommandLineRequest request = ParseCommandLine({path}, "/");
        ASSERT_EQ(request.sources.size(), 1);
        EXPECT_EQ(request.sources[0].file, path);
        EXPECT_EQ(request.sources[0].folder, folder.Path() + "in/");
        EXPECT_TRUE(request.errorLine.isEmpty());
        // value(0) yields a default source for an empty list, so a parse without sources fails the
        // comparison instead of indexing out of range.
        EXPECT_EQ(ParseCommandLine({"in/" + name}, folder.Path()).sources.value(0).file, path)
            << "relative to the current folder";
    }
}

// What the shell makes of an unquoted mask: every name is a source of its own, in the order given.
TEST(CommandLine, EverySourceArgumentIsKeptInItsOrder)
{
    ScratchFolder folder;
    const QString b = folder.Write("b.docx", "x");
    const QString a = folder.Write("a.docx", "x");
    // Switches stand between the sources and must not disturb their order; b before a shows that
    // nothing is sorted. The last argument names no existing file and so stays a folder with a
    // mask.
    const CommandLineRequest request = ParseCommandLine({"/f:-1", b, "/s", a, "sub/*.rtf"}, folder.Path());
    ASSERT_TRUE(request.errorLine.isEmpty());
    ASSERT_EQ(request.sources.size(), 3);
    EXPECT_EQ(request.sources[0].file, b);
    EXPECT_EQ(request.sources[1].file, a);
    EXPECT_TRUE(request.sources[2].file.isEmpty());
    EXPECT_EQ(request.sources[2].folder, folder.Path() + "sub/");
    EXPECT_EQ(request.sources[2].mask, "*.rtf");
}

TEST(CommandLine, AnUnknownSwitchEndsTheRunInsteadOfBecomingTheSource)
{
    ScratchFolder folder;
    // This file makes -notes.txt acceptable as a source further down, while -missing/a.doc, which
    // does not exist, is refused.
    folder.Write("-notes.txt", "a file whose name begins with a dash");
    for (const QString argument : {"/zzz", "/d /out", "/d", "-h", "--hlep", "/x/y.doc", "-missing/a.doc"}) {
        SCOPED_TRACE(argument.toStdString());
        // The bad argument sits between valid ones, so its error has to be reported although a
        // usable folder follows.
        const CommandLineRequest request = ParseCommandLine({"/f:-1", argument, "/s", folder.Path()}, folder.Path());
        EXPECT_EQ(request.errorLine,
                  "Error, \"" + argument + "\" is neither a switch nor an existing file or folder!");
    }
    EXPECT_TRUE(ParseCommandLine({"-notes.txt"}, folder.Path()).errorLine.isEmpty());
    EXPECT_TRUE(ParseCommandLine({"/min", folder.Path()}, "/").errorLine.isEmpty());
}

TEST(CommandLine, SwitchesAreMatchedWithoutCaseAndKeepTheirValues)
{
    // Only the switch name ignores case: /P:SeCret sets the password SeCret with its capitals.
    const CommandLineRequest request =
        ParseCommandLine({"/F:-1", "/P:SeCret", "/e:old;copy", "/D:/out/", "/S", "/PluginSave", "/t:6", "/sr:2",
                          "/prf:3", "/prt:5", "/f:6", "/OFS:/etc/My Settings.ini", "/tmp/"},
                         "/");
    // A repeated /f: adds to the list, so /F:-1 and the later /f:6 are both kept, in order and as
    // text.
    EXPECT_EQ(request.formatNumbers, (QStringList{"-1", "6"}));
    EXPECT_EQ(request.openPassword.value_or(""), "SeCret");
    EXPECT_EQ(request.excludeWords, "old;copy");
    EXPECT_EQ(request.destination, "/out/");
    EXPECT_EQ(request.outputSettingsFile, "/etc/My Settings.ini");
    EXPECT_TRUE(request.includeSubFolders);
    // /PluginSave alone sets this flag as well as pluginSave.
    EXPECT_TRUE(request.runPlugin);
    EXPECT_TRUE(request.pluginSave);
    // The fallbacks here and below differ from the expected values, so an option left unset fails
    // the check.
    EXPECT_EQ(request.textDelimitedIndex.value_or(99), 6);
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
    // An empty value counts as no integer, as in /sr:, and so does a fraction such as 1.5. The two
    // range cases lie on either side of 0 to 6: 99 above it and -1 below.
    const Case cases[] = {
        {"/t:x", "Error, Source Text File Delimited Format must be integer!"},
        {"/sr:", "Error, Appointed Sheet must be integer!"},
        {"/prf:1.5", "Error, Page Range From must be integer!"},
        {"/prt:two", "Error, Page Range To must be integer!"},
        {"/t:99", "Error, Source Text File Delimited Format must be between 0 and 6!"},
        {"/t:-1", "Error, Source Text File Delimited Format must be between 0 and 6!"},
        {"/f:", "Error, /f: needs a destination format number!"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.argument);
        EXPECT_EQ(ParseCommandLine({c.argument, "/tmp/"}, "/").errorLine, c.error);
    }
}

TEST(CommandLine, HelpAndDestinationFileName)
{
    EXPECT_TRUE(ParseCommandLine({"/tmp/", "/?"}, "/").helpWanted);
    EXPECT_TRUE(ParseCommandLine({"--help"}, "/").helpWanted);
    EXPECT_TRUE(ParseCommandLine({"--version"}, "/").versionWanted);
    EXPECT_TRUE(ParseCommandLine({"--formats"}, "/").formatsWanted);
    EXPECT_TRUE(ParseCommandLine({"--json", "/tmp/"}, "/").json);
    const CommandLineRequest request = ParseCommandLine({"/dfn:/final/x.pdf", "/d:/out"}, "/");
    EXPECT_EQ(request.destinationFileName, "/final/x.pdf");
    // The marker goes between folder and name, and only the name is quoted. Without a folder, as
    // in y.pdf, the text begins with the marker.
    EXPECT_EQ(SpecifiedFileChoice(request.destinationFileName), "/final/[Specified File]\"x.pdf\"");
    EXPECT_EQ(SpecifiedFileChoice("y.pdf"), "[Specified File]\"y.pdf\"");
}

TEST(CommandLine, FarmSwitchesNameTheQueueAndTheWorker)
{
    // The switch names match in any case, but the address keeps its capital in Jobs.
    const CommandLineRequest submit =
        ParseCommandLine({"/QUEUE:redis://h:1/Jobs", "/NoWait", "/f:-1", "/"}, QDir::rootPath());
    EXPECT_EQ(submit.queueAddress, "redis://h:1/Jobs");
    EXPECT_TRUE(submit.noWait);
    EXPECT_TRUE(submit.errorLine.isEmpty()) << submit.errorLine.toStdString();
    EXPECT_EQ(ParseCommandLine({"/worker:redis://h:1/jobs"}, QDir::rootPath()).workerAddress, "redis://h:1/jobs");
    const CommandLineRequest observed =
        ParseCommandLine({"/worker:redis://h:1/jobs", "--metrics", "[::1]:9100"}, QDir::rootPath());
    EXPECT_EQ(observed.metricsAddress, "[::1]:9100");
    EXPECT_TRUE(observed.errorLine.isEmpty()) << observed.errorLine.toStdString();
    // Without an address, or with a switch after it, the listener takes its default address.
    EXPECT_EQ(ParseCommandLine({"/worker:redis://h/j", "--metrics"}, QDir::rootPath()).metricsAddress, "");
    // The switch after --metrics is not swallowed as its address: the worker address is still
    // read.
    EXPECT_EQ(ParseCommandLine({"--metrics", "/worker:redis://h/j"}, QDir::rootPath()).workerAddress, "redis://h/j");
    // No value means that --metrics was not given, which differs from the empty address of a bare
    // --metrics.
    EXPECT_FALSE(ParseCommandLine({"/worker:redis://h/j"}, QDir::rootPath()).metricsAddress);
    // Workers convert with their own output format settings.
    EXPECT_FALSE(ParseCommandLine({"/queue:redis://h/j", "/ofs:/tmp/x.ini", "/"}, QDir::rootPath()).errorLine.isEmpty());
}

TEST(CommandLine, ServeTakesTheNextArgumentAsItsAddressUnlessItIsASwitch)
{
    const struct
    {
        QStringList arguments;
        const char *address;
        // The number of /f: switches expected; a 1 shows that /f:-1 was read as a format and not
        // taken for the address.
        int formats;
    } cases[] = {
        {{"--serve", "0.0.0.0:8080"}, "0.0.0.0:8080", 0},
        {{"--SERVE", "[::1]:3000", "/f:-1"}, "[::1]:3000", 1},
        {{"--serve"}, "", 0},
        {{"--serve", "/f:-1"}, "", 1},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.arguments.join(' ').toStdString());
        const CommandLineRequest request = ParseCommandLine(c.arguments, QDir::rootPath());
        // Checked first because the address is dereferenced below.
        ASSERT_TRUE(request.serveAddress.has_value());
        EXPECT_EQ(*request.serveAddress, QLatin1String(c.address));
        EXPECT_EQ(request.formatNumbers.size(), c.formats);
        // The address must not be counted as a source too.
        EXPECT_TRUE(request.sources.isEmpty());
        EXPECT_TRUE(request.errorLine.isEmpty()) << request.errorLine.toStdString();
        EXPECT_FALSE(HoldsOnlyOptions(request));
    }
    EXPECT_FALSE(ParseCommandLine({"/f:-1"}, QDir::rootPath()).serveAddress.has_value());
}

// What a farm job carries gives the worker the options the submitter had;
// the password goes beside the switches, never in them.
TEST(CommandLine, OptionSwitchesGiveAnotherRunTheSameOptions)
{
    const QStringList given[] = {
        {},
        {"/t:2", "/pluginsave", "/p:Se cret;x", "/sr:3", "/prf:2", "/prt:5"},
        {"/plugin", "/prt:1"},
    };
    for (const QStringList &arguments : given) {
        SCOPED_TRACE(arguments.join(' ').toStdString());
        // The "/" gives the original a source. OptionSwitches must leave it out, or the carried
        // request would no longer hold only options.
        const CommandLineRequest original = ParseCommandLine(arguments + QStringList{"/"}, QDir::rootPath());
        const QStringList switches = OptionSwitches(original, "-6");
        EXPECT_EQ(switches.first(), "/f:-6");
        EXPECT_FALSE(switches.join(' ').contains("Se cret")) << switches.join(' ').toStdString();
        const CommandLineRequest carried = ParseCommandLine(switches, QDir::rootPath());
        EXPECT_TRUE(HoldsOnlyOptions(carried));
        EXPECT_EQ(carried.formatNumbers, QStringList{"-6"});
        ConversionOptionsState expected;
        ConversionOptionsState received;
        ApplyCommandLineOptions(original, expected);
        ApplyCommandLineOptions(carried, received);
        // The switches leave the password out, so it is copied over here; otherwise the second set
        // would differ in that member alone.
        received.openPassword = original.openPassword.value_or(QString());
        EXPECT_TRUE(received == expected);
    }
}

TEST(CommandLine, AJobMayAskForOptionsOnly)
{
    ScratchFolder folder;
    const QString file = folder.Write("a.ps", "%!PS\n");
    // Each entry is added to a valid /f:-1, so the refusal must come from the entry: a source, a
    // destination, a file to read, another mode of running, or a value in error such as /t:x.
    const QStringList refused[] = {
        {file}, {"/d:/tmp/"}, {"/dfn:/tmp/x.pdf"}, {"/e:x"}, {"/ef:/etc/passwd"}, {"/ofs:/etc/passwd"},
        {"/s"}, {"/?"}, {"--version"}, {"/queue:redis://h/j"}, {"/nowait"}, {"/worker:redis://h/j"}, {"/t:x"},
        {"--metrics", "9100"},
    };
    for (const QStringList &switches : refused) {
        SCOPED_TRACE(switches.join(' ').toStdString());
        EXPECT_FALSE(HoldsOnlyOptions(ParseCommandLine(QStringList{"/f:-1"} + switches, QDir::rootPath())));
    }
    EXPECT_TRUE(HoldsOnlyOptions(ParseCommandLine({"/f:-1", "/p:x", "/t:1"}, QDir::rootPath())));
}

TEST(CommandLine, APasswordFileGivesItsFirstLineAndIsLeftAsItIs)
{
    ScratchFolder folder;
    struct Case
    {
        const char *content;
        const char *password;
    };
    // Only the first line counts, without its line end, be it LF or CR LF, and without a UTF-8
    // byte order mark. Spaces and semicolons belong to the password: "Se cret;x" stays whole.
    const Case cases[] = {
        {"Se cret;x\n", "Se cret;x"},
        {"\xEF\xBB\xBFgeheim\r\nsecond line\n", "geheim"},
        {"no line end", "no line end"},
        {"", ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.content);
        const QString file = folder.Write("password.txt", c.content);
        const QFileInfo before(file);
        const CommandLineRequest request = ParseCommandLine({"/PF:" + file, "/tmp/"}, "/");
        EXPECT_TRUE(request.errorLine.isEmpty()) << request.errorLine.toStdString();
        // The fallback tells an empty password, which the empty file gives, from none at all.
        EXPECT_EQ(request.openPassword.value_or("<none>"), c.password);
        EXPECT_EQ(folder.Read("password.txt"), c.content);
        EXPECT_EQ(QFileInfo(file).lastModified(), before.lastModified());
    }
    // The last of /p: and /pf: counts, as for any switch given twice.
    EXPECT_EQ(ParseCommandLine({"/pf:" + folder.Path() + "password.txt", "/p:given"}, "/").openPassword, "given");
    const QString missing = folder.Path() + "missing.txt";
    const CommandLineRequest request = ParseCommandLine({"/pf:" + missing, "/tmp/"}, "/");
    // Only the beginning is compared, which leaves the wording of the reason open.
    EXPECT_TRUE(request.errorLine.startsWith("Error, Can't read password file " + missing + "! Error Reason is "))
        << request.errorLine.toStdString();
}

TEST(CommandLine, PasswordValuesAreBlankedInTheArgumentMemory)
{
    // Arrays rather than string literals, because the arguments are overwritten in place.
    char program[] = "qarvo-converter";
    char lower[] = "/p:secret";
    char upper[] = "/P:Two Words";
    char file[] = "/pf:/home/me/password.txt";
    char *argv[] = {program, lower, upper, file, nullptr};
    HidePasswordArguments(4, argv);
    EXPECT_STREQ(argv[0], "qarvo-converter");
    // Each character of the value becomes an x, so the length stays: six for secret, nine for "Two
    // Words" with its space. The /pf: argument is unchanged, as it holds a path and not the
    // password.
    EXPECT_STREQ(argv[1], "/p:xxxxxx");
    EXPECT_STREQ(argv[2], "/P:xxxxxxxxx");
    EXPECT_STREQ(argv[3], "/pf:/home/me/password.txt");
}
