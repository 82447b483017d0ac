/*
 * Holds the table returned by CommandLineSwitches() against the help text in both directions, then
 * against the parser. The later tests walk the table, build a sample argument for an entry, parse
 * it and look at the options, the farm rules or the error that follow. A new entry is thus tested
 * without new code here, but it needs a help line and a fitting farm value. Counters at the end of
 * several loops keep a test from passing because it met no entry.
 */
#include "app/commandline/commandlineswitches.h"
#include "tests/common/scratchfolder.h"

#include <QDir>
#include <QFile>
#include <algorithm>
#include <gtest/gtest.h>

namespace {
// The text "/?" prints, as the program carries it, from its list of
// switches on (SOURCE examples come before).
QStringList HelpLines()
{
    // Read from the source tree, so the test sees the text as it stands there. If the "Switches"
    // heading is missing, the expectation below fails and the returned list is empty.
    QFile file(QStringLiteral(QARVO_SOURCE_DIR "/resources/commandline-help.txt"));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    const QStringList lines = QString::fromUtf8(file.readAll()).split('\n');
    const auto switches = std::find_if(lines.begin(), lines.end(),
                                       [](const QString &line) { return line.startsWith(QLatin1String("Switches")); });
    EXPECT_NE(switches, lines.end());
    return QStringList(switches, lines.end());
}

// A line of the help's switch lists: two spaces, then the switch.
bool IsSwitchLine(const QString &line)
{
    return line.startsWith(QLatin1String("  /")) || line.startsWith(QLatin1String("  --"));
}

// The key must be followed by a blank or the line end. Otherwise the key "/d" would also accept a
// line that begins with "  /dfn:".
bool BeginsWithKey(const QString &line, const QString &key)
{
    const QString begin = "  " + key;
    return line.startsWith(begin) && (line.size() == begin.size() || line.at(begin.size()) == ' ');
}

// An argument that every switch of this kind takes.
QString SampleArgument(const CommandLineSwitch &entry, const QString &text)
{
    // Text leaves the switch and gets the caller's text below, because what is a valid text
    // differs from test to test.
    switch (entry.argument) {
    case SwitchArgument::None:
    // Its value is an argument of its own, and may be left out.
    case SwitchArgument::Following: return QString::fromLatin1(entry.name);
    case SwitchArgument::WholeNumber: return entry.name + QStringLiteral("3");
    case SwitchArgument::Text: break;
    }
    return entry.name + text;
}
} // namespace

TEST(CommandLineSwitches, EverySwitchLineOfTheHelpIsInTheTable)
{
    int switchLines = 0;
    for (const QString &line : HelpLines()) {
        if (!IsSwitchLine(line))
            continue;
        SCOPED_TRACE(line.toStdString());
        ++switchLines;
        const auto listed = [&line](const CommandLineSwitch &entry) { return BeginsWithKey(line, entry.helpKey); };
        EXPECT_TRUE(std::any_of(CommandLineSwitches().begin(), CommandLineSwitches().end(), listed));
    }
    // Shows that the help was really read and its lines recognised; with no switch line the loop
    // would check nothing.
    EXPECT_GT(switchLines, 20);
}

TEST(CommandLineSwitches, EverySwitchOfTheTableHasItsLineInTheHelp)
{
    const QStringList lines = HelpLines();
    for (const CommandLineSwitch &entry : CommandLineSwitches()) {
        SCOPED_TRACE(entry.name);
        // Only the key is lowered, so the help may write a switch with capitals while the table's
        // name has to be in small letters.
        EXPECT_TRUE(QString::fromLatin1(entry.helpKey).toLower().contains(QLatin1String(entry.name)));
        EXPECT_TRUE(std::any_of(lines.begin(), lines.end(),
                                [&entry](const QString &line) { return BeginsWithKey(line, entry.helpKey); }));
    }
}

// What a submitter's switch asks for reaches the worker through the job's switches.
TEST(CommandLineSwitches, ACarriedSwitchGivesTheWorkerTheSameOptions)
{
    int carriedSwitches = 0;
    for (const CommandLineSwitch &entry : CommandLineSwitches()) {
        if (entry.farm != FarmJobUse::Carried)
            continue;
        ++carriedSwitches;
        const QString argument = SampleArgument(entry, QStringLiteral("-1"));
        SCOPED_TRACE(argument.toStdString());
        // The root folder serves as a source that exists everywhere, so the parser has no missing
        // file to complain about.
        const CommandLineRequest original = ParseCommandLine({argument, "/"}, QDir::rootPath());
        ASSERT_TRUE(original.errorLine.isEmpty()) << original.errorLine.toStdString();
        // The round trip: the options are written out as switches with the worker's format and
        // parsed again, with no source among them.
        const CommandLineRequest carried = ParseCommandLine(OptionSwitches(original, "-6"), QDir::rootPath());
        EXPECT_TRUE(carried.errorLine.isEmpty()) << carried.errorLine.toStdString();
        EXPECT_TRUE(HoldsOnlyOptions(carried));
        // The worker's format replaces the submitted one. Were the entry a format switch with -1,
        // the list would still hold -6 alone.
        EXPECT_EQ(carried.formatNumbers, QStringList{"-6"});
        ConversionOptionsState submitted;
        ConversionOptionsState received;
        ApplyCommandLineOptions(original, submitted);
        ApplyCommandLineOptions(carried, received);
        EXPECT_EQ(received, submitted);
        // Two untouched states are equal as well, so the comparison above proves something only if
        // the switch changed an option. A format switch is exempt because its effect is in
        // formatNumbers.
        if (original.formatNumbers.isEmpty())
            EXPECT_NE(submitted, ConversionOptionsState()) << "the switch sets no option";
    }
    EXPECT_GE(carriedSwitches, 7);
}

// A job may ask for conversion options only; the password travels beside its switches.
TEST(CommandLineSwitches, OnlyOptionSwitchesPassTheFarmFilter)
{
    ScratchFolder folder;
    // The path is the sample text for all text switches, so one that reads a file finds a real
    // one.
    const QString passwordFile = folder.Write("password.txt", "Se cret\n");
    for (const CommandLineSwitch &entry : CommandLineSwitches()) {
        if (entry.startOnly)
            continue;
        const QString argument = SampleArgument(entry, passwordFile);
        SCOPED_TRACE(argument.toStdString());
        // Compares addresses: the lookup must return this very entry, not another whose name is a
        // beginning of the argument.
        EXPECT_EQ(FindCommandLineSwitch(argument), &entry) << "another switch takes its arguments";
        const CommandLineRequest request = ParseCommandLine({"/f:-1", argument}, QDir::rootPath());
        ASSERT_TRUE(request.errorLine.isEmpty()) << request.errorLine.toStdString();
        // An entry that sets nothing leaves no trace in the request, so the filter lets it pass
        // even if its farm value is Refused.
        const bool setsNothing = std::holds_alternative<std::monostate>(entry.sets);
        EXPECT_EQ(HoldsOnlyOptions(request), entry.farm != FarmJobUse::Refused || setsNothing);
        const QString switches = OptionSwitches(request, "-1").join(' ');
        if (entry.farm == FarmJobUse::Sealed) {
            EXPECT_TRUE(request.openPassword.has_value());
            // The password has been read from the file by now, so its text would show up here if
            // it were written among the switches.
            EXPECT_FALSE(switches.contains(*request.openPassword)) << switches.toStdString();
        }
    }
}

// The start decides on these before any run; a run takes them for mistakes.
TEST(CommandLineSwitches, AStartSwitchIsNoSwitchOfACommandLineRun)
{
    int startSwitches = 0;
    for (const CommandLineSwitch &entry : CommandLineSwitches()) {
        if (!entry.startOnly)
            continue;
        ++startSwitches;
        SCOPED_TRACE(entry.name);
        EXPECT_EQ(FindCommandLineSwitch(entry.name), nullptr);
        // The start switch gets the same message as an unknown word, though a format and a folder
        // are given.
        EXPECT_EQ(ParseCommandLine({"/f:-1", entry.name, "/tmp/"}, "/").errorLine,
                  QStringLiteral("Error, \"%1\" is neither a switch nor an existing file or folder!").arg(entry.name));
    }
    // An exact count, so a further start switch has to be entered here too.
    EXPECT_EQ(startSwitches, 2);
}
