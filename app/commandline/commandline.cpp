/*
 * Reads the arguments of a run with the help of a table of switches and answers questions about
 * the result. ParseCommandLine looks each argument up in the table, lets the entry store its value
 * in the request, and takes an argument that is no switch as a source. OptionSwitches and
 * HoldsOnlyOptions walk the same table and decide by the farm field of its entries, so a switch is
 * described in one place for parsing and for farm jobs.
 */
#include "app/commandline/commandline.h"

#include "app/commandline/commandlineswitches.h"
#include "files/pathparts.h"
#include "support/translation/translation.h"

#include <QDir>
#include <QFileInfo>
#include <algorithm>
#include <cstring>
#include <strings.h>

namespace {
// cleanPath drops a slash at the end, so it is put back: "/a/./b/" becomes "/a/b/".
QString AsFolder(const QString &path)
{
    return WithTrailingSlash(QDir::cleanPath(path));
}

// An existing file is that file, whatever its name holds; an existing folder
// ("." and ".." too) is that folder. Otherwise the part up to and including
// the last "/" is the folder, made absolute, and the rest its mask.
CommandLineSource SourceOf(const QString &argument, const QString &currentDir)
{
    const QFileInfo info(AbsolutePath(argument, currentDir));
    if (info.isFile())
        return {AsFolder(info.absolutePath()), info.fileName(), QDir::cleanPath(info.absoluteFilePath())};
    QString folder;
    QString name;
    if (info.isDir()) {
        folder = AsFolder(info.absoluteFilePath());
    } else {
        folder = PathFolder(argument);
        name = PathName(argument);
        if (!folder.startsWith('/'))
            folder = WithTrailingSlash(currentDir) + folder;
    }
    return {folder, name.contains('.') ? name : QStringLiteral("*.doc"), QString()};
}

// "/" begins both switches and paths: an argument that begins with "/" or "-"
// is a path only when its first folder or file exists, so that a mistyped
// switch never becomes a search of the whole file system.
bool IsUnknownSwitch(const QString &argument, const QString &currentDir)
{
    // "/data/x.doc" looks up "/data" alone, so a wrong name further down is still taken as a path.
    if (argument.startsWith('/'))
        return !QFileInfo::exists('/' + argument.mid(1).section('/', 0, 0));
    if (argument.startsWith('-'))
        return !QFileInfo::exists(QDir(currentDir).filePath(argument.section('/', 0, 0)));
    return false;
}
} // namespace

bool SwitchValueFollows(const QStringList &arguments, qsizetype at)
{
    // The size is tested first, as at() must not be called past the end. A following absolute path
    // begins with "/" and is therefore left as an argument of its own.
    return at + 1 < arguments.size() && !arguments.at(at + 1).startsWith('/') && !arguments.at(at + 1).startsWith('-');
}

CommandLineRequest ParseCommandLine(const QStringList &arguments, const QString &currentDir)
{
    CommandLineRequest request;
    // An iterator rather than a range loop, because a switch may also use up the argument after
    // it.
    for (auto next = arguments.cbegin(); next != arguments.cend(); ++next) {
        const QString &argument = *next;
        if (const CommandLineSwitch *entry = FindCommandLineSwitch(argument)) {
            const bool valueFollows =
                entry->argument == SwitchArgument::Following && SwitchValueFollows(arguments, next - arguments.cbegin());
            // Stepping next here makes the loop go on behind the value: with the switch at 0 and
            // its value at 1, the next argument read is 2. argument still refers to the switch,
            // and a switch without a following value gets an empty text.
            request.errorLine = TakeCommandLineSwitch(*entry, argument, request, valueFollows ? *++next : QString());
            if (!request.errorLine.isEmpty())
                return request;
        } else if (IsUnknownSwitch(argument, currentDir)) {
            request.errorLine = Tr("Error, \"%1\" is neither a switch nor an existing file or folder!").arg(argument);
            return request;
        } else {
            request.sources << SourceOf(argument, currentDir);
        }
    }
    // The farm's workers convert with their own output format settings.
    if (!request.queueAddress.isEmpty() && !request.outputSettingsFile.isEmpty())
        request.errorLine = Tr("Error, /ofs: can't be used with /queue:; the workers use their own output format "
                               "settings!");
    // Tested after the loop, since the two switches may stand in either order.
    return request;
}

void HidePasswordArguments(int argc, char **argv)
{
    constexpr size_t kSwitchLength = 3;
    for (int i = 1; i < argc; ++i) {
        // "/P:abc" becomes "/P:xxx"; writing over the value in place keeps its length and its
        // closing zero.
        if (strncasecmp(argv[i], "/p:", kSwitchLength) == 0)
            std::memset(argv[i] + kSwitchLength, 'x', std::strlen(argv[i] + kSwitchLength));
    }
}

void ApplyCommandLineOptions(const CommandLineRequest &request, ConversionOptionsState &options)
{
    if (request.textDelimitedIndex)
        options.textDelimitedIndex = *request.textDelimitedIndex;
    // The switches can only turn these flags on; without them the state keeps its own.
    options.runPluginMacro = options.runPluginMacro || request.runPlugin;
    options.pluginSave = options.pluginSave || request.pluginSave;
    if (request.openPassword)
        options.openPassword = *request.openPassword;
    if (request.appointedSheet) {
        options.appointedSheet = true;
        options.appointedSheetNumber = *request.appointedSheet;
    }
    // One bound is enough to turn the range on; the other keeps the number already in the options.
    if (request.pageFrom) {
        options.pagesFromTo = true;
        options.pageFrom = *request.pageFrom;
    }
    if (request.pageTo) {
        options.pagesFromTo = true;
        options.pageTo = *request.pageTo;
    }
}

QStringList OptionSwitches(const CommandLineRequest &request, const QString &formatNumber)
{
    // Works on a copy whose format numbers are replaced by the one wanted: a request with 3 and 5
    // then offers only the 5 for a job in that format.
    CommandLineRequest carried = request;
    carried.formatNumbers = QStringList{formatNumber};
    QStringList switches;
    for (const CommandLineSwitch &entry : CommandLineSwitches()) {
        if (entry.farm != FarmJobUse::Carried)
            continue;
        // A switch that was not given has no values and adds nothing; one with several values is
        // written once for each.
        for (const QString &value : GivenSwitchValues(entry, carried))
            switches << QLatin1String(entry.name) + value;
    }
    return switches;
}

bool HoldsOnlyOptions(const CommandLineRequest &request)
{
    const auto refusedGiven = [&request](const CommandLineSwitch &entry) {
        // Refused entries count only when the request holds a value for them, so an unused switch
        // does no harm.
        return entry.farm == FarmJobUse::Refused && !GivenSwitchValues(entry, request).isEmpty();
    };
    // Sources and the error line belong to no switch, so the table can't cover them and they are
    // tested directly.
    return request.sources.isEmpty() && request.errorLine.isEmpty() &&
           std::none_of(CommandLineSwitches().begin(), CommandLineSwitches().end(), refusedGiven);
}
