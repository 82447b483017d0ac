/*
 * One table of switches drives both directions of the command line here: arguments into a
 * CommandLineRequest, and a request back into switch values. A parser first finds the row for an
 * argument, then passes that row back with the argument, and the value is checked, handed to the
 * row's own function if it has one, or stored through the row's member pointer. The way back asks
 * the row's own reader first and otherwise compares the field with a fresh request or looks for a
 * held value. The table is constant, so the only state changed is the request passed in.
 */
#include "app/commandline/commandlineswitches.h"

#include "app/start/openedfiles.h"
#include "app/start/startkind.h"
#include "support/files/filelib.h"
#include "support/translation/translation.h"

#include <cstring>

namespace {
// "Fix Width", the last entry of the text delimiter list.
constexpr int kLastTextDelimitedIndex = 6;

// Decimal only, and the whole text must be the number: "12" gives 12, while "", "2x" and a value
// too large for an int give nothing. A minus sign is accepted, so a switch with a range checks it
// itself.
std::optional<int> WholeNumberOf(const QString &text)
{
    bool ok = false;
    const int value = text.toInt(&ok);
    return ok ? std::optional<int>(value) : std::nullopt;
}

// Runs after the whole-number check in TakeCommandLineSwitch, so the conversion cannot fail here
// and only the range is left to test.
QString TakeTextDelimited(CommandLineRequest &request, const QString &value)
{
    request.textDelimitedIndex = value.toInt();
    // Both ends are allowed: "/t:0" and "/t:6" pass, "/t:7" and "/t:-1" answer the error line. The
    // field already holds the refused number by then, so a caller has to heed the error line and
    // not the field.
    if (*request.textDelimitedIndex < 0 || *request.textDelimitedIndex > kLastTextDelimitedIndex)
        return Tr("Error, Source Text File Delimited Format must be between 0 and %1!").arg(kLastTextDelimitedIndex);
    return {};
}

// The password is the file's first line, without its line end; the file is
// only read.
QString TakePasswordFile(CommandLineRequest &request, const QString &path)
{
    // The path comes straight from the argument. The row has no refusal text, so an empty "/pf:"
    // also gets this far and is left to the file reader.
    const Result<TextFileContent> content = ReadTextFile(path);
    if (!content.Ok())
        return Tr("Error, Can't read password file %1! Error Reason is %2").arg(path, content.error);
    const QByteArray &bytes = content.value.bytes;
    // Without a line feed the index is -1 and the whole file is the first line.
    const qsizetype lineEnd = bytes.indexOf('\n');
    const QByteArray firstLine = lineEnd < 0 ? bytes : bytes.first(lineEnd);
    // A file with Windows line ends leaves a carriage return behind: "abc\r\n" is cut to "abc\r"
    // and then to "abc". Just one is dropped, and spaces stay, as they may belong to the password.
    // The bytes are read as UTF-8.
    request.openPassword = QString::fromUtf8(firstLine.endsWith('\r') ? firstLine.chopped(1) : firstLine);
    return {};
}

// Needs its own function because a row's member pointer can set one field only, and this switch
// sets two. The value is unused, as the switch takes none.
QString TakePluginSave(CommandLineRequest &request, const QString &)
{
    request.runPlugin = true;
    request.pluginSave = true;
    return {};
}

// "/pluginsave" says "/plugin" too.
QStringList GivenPluginOnly(const CommandLineRequest &request)
{
    // With both flags set the "/pluginsave" row already gives both back, so "/plugin" is left out
    // to avoid writing two switches for one wish. The single empty string means the switch is
    // given with nothing after its name; an empty list means it is not given.
    return request.runPlugin && !request.pluginSave ? QStringList{QString()} : QStringList{};
}

// The order of the carried switches is the order of a farm job's switches.
const CommandLineSwitch kSwitches[] = {
    {"/f:", SwitchArgument::Text, &CommandLineRequest::formatNumbers, FarmJobUse::Carried, "/f:NUMBER", false,
     TR_NOOP("Error, /f: needs a destination format number!")},
    {"/t:", SwitchArgument::WholeNumber, &CommandLineRequest::textDelimitedIndex, FarmJobUse::Carried, "/t:N", false,
     TR_NOOP("Error, Source Text File Delimited Format must be integer!"), TakeTextDelimited},
    {"/ef:", SwitchArgument::Text, &CommandLineRequest::excludeWordsFile, FarmJobUse::Refused, "/ef:FILE"},
    {"/ofs:", SwitchArgument::Text, &CommandLineRequest::outputSettingsFile, FarmJobUse::Refused, "/ofs:FILE"},
    {"/e:", SwitchArgument::Text, &CommandLineRequest::excludeWords, FarmJobUse::Refused, "/e:WORDS"},
    {"/d:", SwitchArgument::Text, &CommandLineRequest::destination, FarmJobUse::Refused, "/d:DEST"},
    {"/dfn:", SwitchArgument::Text, &CommandLineRequest::destinationFileName, FarmJobUse::Refused, "/dfn:FILE"},
    {"/s", SwitchArgument::None, &CommandLineRequest::includeSubFolders, FarmJobUse::Refused, "/s"},
    // The window stays hidden in every command-line run: these two set nothing.
    {"/h", SwitchArgument::None, {}, FarmJobUse::Refused, "/h"},
    {kMinimizedSwitch, SwitchArgument::None, {}, FarmJobUse::Refused, "/min"},
    {"/plugin", SwitchArgument::None, &CommandLineRequest::runPlugin, FarmJobUse::Carried, "/plugin", false, nullptr,
     nullptr, GivenPluginOnly},
    {"/pluginsave", SwitchArgument::None, &CommandLineRequest::pluginSave, FarmJobUse::Carried, "/pluginsave", false,
     nullptr, TakePluginSave},
    {"/p:", SwitchArgument::Text, &CommandLineRequest::openPassword, FarmJobUse::Sealed, "/p:PASSWORD"},
    {"/pf:", SwitchArgument::Text, &CommandLineRequest::openPassword, FarmJobUse::Sealed, "/pf:FILE", false, nullptr,
     TakePasswordFile},
    {"/sr:", SwitchArgument::WholeNumber, &CommandLineRequest::appointedSheet, FarmJobUse::Carried, "/sr:N", false,
     TR_NOOP("Error, Appointed Sheet must be integer!")},
    {"/prf:", SwitchArgument::WholeNumber, &CommandLineRequest::pageFrom, FarmJobUse::Carried, "/prf:N", false,
     TR_NOOP("Error, Page Range From must be integer!")},
    {"/prt:", SwitchArgument::WholeNumber, &CommandLineRequest::pageTo, FarmJobUse::Carried, "/prt:N", false,
     TR_NOOP("Error, Page Range To must be integer!")},
    {"/queue:", SwitchArgument::Text, &CommandLineRequest::queueAddress, FarmJobUse::Refused,
     "/queue:redis://HOST:PORT/STREAM"},
    {"/nowait", SwitchArgument::None, &CommandLineRequest::noWait, FarmJobUse::Refused, "/nowait"},
    {"/worker:", SwitchArgument::Text, &CommandLineRequest::workerAddress, FarmJobUse::Refused,
     "/worker:redis://HOST:PORT/STREAM"},
    {"--serve", SwitchArgument::Following, &CommandLineRequest::serveAddress, FarmJobUse::Refused,
     "--serve [ADDRESS:]PORT"},
    {kMetricsSwitch, SwitchArgument::Following, &CommandLineRequest::metricsAddress, FarmJobUse::Refused,
     "--metrics [ADDRESS:]PORT"},
    {"/?", SwitchArgument::None, &CommandLineRequest::helpWanted, FarmJobUse::Refused, "/?, --help"},
    {"--help", SwitchArgument::None, &CommandLineRequest::helpWanted, FarmJobUse::Refused, "/?, --help"},
    {"--version", SwitchArgument::None, &CommandLineRequest::versionWanted, FarmJobUse::Refused, "--version"},
    {"--formats", SwitchArgument::None, &CommandLineRequest::formatsWanted, FarmJobUse::Refused, "--formats"},
    {"--json", SwitchArgument::None, &CommandLineRequest::json, FarmJobUse::Refused, "--json"},
    {kAddFilesSwitch, SwitchArgument::None, {}, FarmJobUse::Refused, "--add FILE...", true},
    {kNoWindowSwitch, SwitchArgument::None, {}, FarmJobUse::Refused, "qarvo-converter --no-window", true},
};

// Joins several lambdas into one callable, so std::visit picks the lambda by the type of member
// pointer a row holds. A new alternative in SwitchTarget needs a lambda in both visits below, or
// they no longer compile.
template <typename... Visitors>
struct SwitchFieldVisitor : Visitors...
{
    using Visitors::operator()...;
};
// Lets the base classes be deduced from the lambdas in the braces, whose types cannot be written
// out.
template <typename... Visitors>
SwitchFieldVisitor(Visitors...) -> SwitchFieldVisitor<Visitors...>;
} // namespace

// The span looks into the static table, so it and pointers to its rows stay valid while the
// program runs.
std::span<const CommandLineSwitch> CommandLineSwitches()
{
    return kSwitches;
}

const CommandLineSwitch *FindCommandLineSwitch(const QString &argument)
{
    // Only the argument is lowered, so a table name with a capital letter would never match.
    const QString lower = argument.toLower();
    for (const CommandLineSwitch &entry : kSwitches) {
        // Skipping the row, not stopping, makes such an argument end as a null result, the same as
        // a source.
        if (entry.startOnly)
            continue;
        const QLatin1String name(entry.name);
        // Names with a value end in a colon and match as a prefix: "/D:/Out/" finds "/d:". The
        // others must equal the argument, so "/pluginsave" is not taken for "/plugin", nor a path
        // such as "/srv/data" for "/s". The first match wins, so a new name must not be a prefix
        // of a later one that takes a value.
        const bool wholeArgument = entry.argument == SwitchArgument::None || entry.argument == SwitchArgument::Following;
        if (wholeArgument ? lower == name : lower.startsWith(name))
            return &entry;
    }
    return nullptr;
}

// The entry must be the one found for this argument, since its name's length decides where the
// value begins. An empty answer means the switch was taken.
QString TakeCommandLineSwitch(const CommandLineSwitch &entry, const QString &argument, CommandLineRequest &request,
                              const QString &following)
{
    // Cut from the argument as typed, not from a lowered copy, so paths and passwords keep their
    // case. For "/sr:2" the name is four characters long and the value is "2"; for a switch
    // without a value it is empty.
    const QString value =
        entry.argument == SwitchArgument::Following ? following : argument.mid(qsizetype(std::strlen(entry.name)));
    const std::optional<int> number = WholeNumberOf(value);
    // An empty Text value is refused only where the row has a refusal: "/f:" alone is an error,
    // "/d:" alone stores an empty destination. Each WholeNumber row needs a refusal text, as it is
    // what gets translated here.
    if ((entry.argument == SwitchArgument::WholeNumber && !number) ||
        (entry.argument == SwitchArgument::Text && entry.refusal && value.isEmpty()))
        return Tr(entry.refusal);
    // The row's function replaces the assignment below entirely, so it has to set the field
    // itself.
    if (entry.take)
        return entry.take(request, value);
    // Repeating a switch adds to a list field but overwrites a text or number, and a flag can only
    // be turned on. The optional number is the one parsed above, so rows with such a field must be
    // WholeNumber, or a value that is no number would clear it.
    std::visit(SwitchFieldVisitor{
                   [](std::monostate) {},
                   [&](bool CommandLineRequest::*field) { request.*field = true; },
                   [&](QString CommandLineRequest::*field) { request.*field = value; },
                   [&](QStringList CommandLineRequest::*field) { (request.*field) << value; },
                   [&](std::optional<int> CommandLineRequest::*field) { request.*field = number; },
                   [&](std::optional<QString> CommandLineRequest::*field) { request.*field = value; },
               },
               entry.sets);
    return {};
}

QStringList GivenSwitchValues(const CommandLineSwitch &entry, const CommandLineRequest &request)
{
    // Asked first, because such a row's answer depends on more than the one field it points to.
    if (entry.given)
        return entry.given(request);
    // A field as a request starts with was given by no switch.
    static const CommandLineRequest none;
    return std::visit(SwitchFieldVisitor{
                          [](std::monostate) { return QStringList(); },
                          [&](bool CommandLineRequest::*field) {
                              // A flag has no value to write, so one empty string stands for the
                              // bare name.
                              return request.*field != none.*field ? QStringList{QString()} : QStringList();
                          },
                          [&](QString CommandLineRequest::*field) {
                              // Text equal to the starting value counts as not given, so an empty
                              // text yields no argument.
                              return request.*field != none.*field ? QStringList{request.*field} : QStringList();
                          },
                          [&](QStringList CommandLineRequest::*field) { return request.*field; },
                          [&](std::optional<int> CommandLineRequest::*field) {
                              const std::optional<int> &value = request.*field;
                              // Being set decides, not the number: 0 after "/t:0" is given back as
                              // "0".
                              return value ? QStringList{QString::number(*value)} : QStringList();
                          },
                          [&](std::optional<QString> CommandLineRequest::*field) {
                              const std::optional<QString> &value = request.*field;
                              // A text that is set but empty still gives one empty value, unlike
                              // the plain text field above.
                              return value ? QStringList{*value} : QStringList();
                          },
                      },
                      entry.sets);
}
