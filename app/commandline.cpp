/*
 * Turns the arguments of a run into a CommandLineRequest and carries that request further.
 * ParseCommandLine tests each argument against the known switches and takes what is left as a
 * source, stopping at the first argument it can't accept, with the reason in errorLine.
 * ApplyCommandLineOptions then copies the options given into the option state, while
 * OptionSwitches goes the other way and writes them as switches again. HoldsOnlyOptions tells
 * whether a request asks for anything beyond such options. HidePasswordArguments works on the raw
 * argument memory and not on the request.
 */
#include "app/commandline.h"

#include "files/pathparts.h"
#include "support/filelib.h"
#include "support/translation.h"

#include <QDir>
#include <QFileInfo>
#include <cstring>
#include <strings.h>

namespace {
// "Fix Width", the last entry of the text delimiter list.
constexpr int kLastTextDelimitedIndex = 6;

// The ok flag is what tells a real 0 from a failure: "0" gives 0, while "", "abc", "1.5" and a
// number too large for an int give no value.
std::optional<int> WholeNumber(const QString &text)
{
    bool ok = false;
    const int value = text.toInt(&ok);
    return ok ? std::optional<int>(value) : std::nullopt;
}

// cleanPath drops a slash at the end, so it is put back: "/a/b/../c/" becomes "/a/c/".
QString AsFolder(const QString &path)
{
    return WithTrailingSlash(QDir::cleanPath(path));
}

// An existing file is that file, whatever its name holds; an existing folder
// ("." and ".." too) is that folder. Otherwise the part up to and including
// the last "/" is the folder, made absolute, and the rest its mask.
CommandLineSource SourceOf(const QString &argument, const QString &currentDir)
{
    // Resolved against currentDir, not the folder of the process, so the result depends on the
    // parameters and the file system only.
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
    // A name without a dot counts as no mask, which covers an existing folder, whose name stays
    // empty. The third field is filled only for an existing file, which is how a caller tells the
    // two kinds of source apart.
    return {folder, name.contains('.') ? name : QStringLiteral("*.doc"), QString()};
}

// "/" begins both switches and paths: an argument that begins with "/" or "-"
// is a path only when its first folder or file exists, so that a mistyped
// switch never becomes a search of the whole file system.
bool IsUnknownSwitch(const QString &argument, const QString &currentDir)
{
    // For "/home/u/a.doc" only "/home" is looked up, so a missing file deeper down still counts as
    // a path. A lone "/" looks up the root itself and is a path too.
    if (argument.startsWith('/'))
        return !QFileInfo::exists('/' + argument.mid(1).section('/', 0, 0));
    // Such a name is relative: "-old/a.doc" is a path when "-old" exists in currentDir.
    if (argument.startsWith('-'))
        return !QFileInfo::exists(QDir(currentDir).filePath(argument.section('/', 0, 0)));
    return false;
}

// The password is the file's first line, without its line end; the file is
// only read.
void TakePasswordFile(CommandLineRequest &request, const QString &path)
{
    const TextFileContent content = ReadTextFile(path);
    if (!content.ok) {
        request.errorLine = Tr("Error, Can't read password file %1! Error Reason is %2").arg(path, content.error);
        return;
    }
    // A file without a line feed is one line as a whole. For "abc" ended by CR and LF, the cut at
    // the line feed leaves the CR, which is chopped below. An empty file gives an empty password,
    // which still counts as given.
    const qsizetype lineEnd = content.bytes.indexOf('\n');
    const QByteArray firstLine = lineEnd < 0 ? content.bytes : content.bytes.first(lineEnd);
    request.openPassword = QString::fromUtf8(firstLine.endsWith('\r') ? firstLine.chopped(1) : firstLine);
}

bool TakeInteger(const QString &value, std::optional<int> &target, const char *errorText, QString &errorLine)
{
    // A failure also clears a value that an earlier switch has set. The error text arrives
    // untranslated, marked by TR_NOOP at the call, and is translated only when it is needed.
    target = WholeNumber(value);
    if (!target)
        errorLine = Tr(errorText);
    return target.has_value();
}
} // namespace

CommandLineRequest ParseCommandLine(const QStringList &arguments, const QString &currentDir)
{
    CommandLineRequest request;
    // A repeated switch with a value replaces the earlier one, while format numbers and sources
    // add up in the order given.
    for (const QString &argument : arguments) {
        // Switches are matched in lower case, but valueOf cuts the value from the argument as
        // typed: "/D:/Data" matches "/d:" and gives "/Data", which matters where paths and
        // passwords are case-sensitive.
        const QString lower = argument.toLower();
        auto valueOf = [&argument](const char *switchText) { return argument.mid(qsizetype(strlen(switchText))); };
        if (lower.startsWith("/f:")) {
            if (valueOf("/f:").isEmpty()) {
                request.errorLine = Tr("Error, /f: needs a destination format number!");
                return request;
            }
            request.formatNumbers << valueOf("/f:");
        } else if (lower.startsWith("/t:")) {
            if (!TakeInteger(valueOf("/t:"), request.textDelimitedIndex,
                             TR_NOOP("Error, Source Text File Delimited Format must be integer!"), request.errorLine))
                return request;
            // TakeInteger has succeeded here, so the value can be read. 0 and 6 are accepted, -1
            // and 7 are refused.
            if (*request.textDelimitedIndex < 0 || *request.textDelimitedIndex > kLastTextDelimitedIndex) {
                request.errorLine = Tr("Error, Source Text File Delimited Format must be between 0 and %1!")
                                        .arg(kLastTextDelimitedIndex);
                return request;
            }
        } else if (lower.startsWith("/ef:")) {
            // The colon belongs to the text compared, so "/ef:" never matches "/e:" and the order
            // of these two tests is free.
            request.excludeWordsFile = valueOf("/ef:");
        } else if (lower.startsWith("/ofs:")) {
            request.outputSettingsFile = valueOf("/ofs:");
        } else if (lower.startsWith("/e:")) {
            request.excludeWords = valueOf("/e:");
        } else if (lower.startsWith("/d:")) {
            request.destination = valueOf("/d:");
        } else if (lower.startsWith("/dfn:")) {
            request.destinationFileName = valueOf("/dfn:");
        } else if (lower == "/s") {
            request.includeSubFolders = true;
        } else if (lower == "/h" || lower == "/min") {
            // The window stays hidden in every command-line run.
        } else if (lower == "/plugin") {
            request.runPlugin = true;
        } else if (lower == "/pluginsave") {
            request.runPlugin = true;
            // Saving implies running, so both flags are set; OptionSwitches relies on this when it
            // writes one switch for the two.
            request.pluginSave = true;
        } else if (lower.startsWith("/p:")) {
            request.openPassword = valueOf("/p:");
        } else if (lower.startsWith("/pf:")) {
            // Returns nothing, so a failure shows only in errorLine. It fills the same field as
            // "/p:", and the later of the two switches wins.
            TakePasswordFile(request, valueOf("/pf:"));
            if (!request.errorLine.isEmpty())
                return request;
        } else if (lower.startsWith("/sr:")) {
            if (!TakeInteger(valueOf("/sr:"), request.appointedSheet,
                             TR_NOOP("Error, Appointed Sheet must be integer!"), request.errorLine))
                return request;
        } else if (lower.startsWith("/prf:")) {
            if (!TakeInteger(valueOf("/prf:"), request.pageFrom, TR_NOOP("Error, Page Range From must be integer!"),
                             request.errorLine))
                return request;
        } else if (lower.startsWith("/prt:")) {
            if (!TakeInteger(valueOf("/prt:"), request.pageTo, TR_NOOP("Error, Page Range To must be integer!"),
                             request.errorLine))
                return request;
        } else if (lower.startsWith("/queue:")) {
            request.queueAddress = valueOf("/queue:");
        } else if (lower == "/nowait") {
            request.noWait = true;
        } else if (lower.startsWith("/worker:")) {
            request.workerAddress = valueOf("/worker:");
        } else if (lower == "/?" || lower == "--help") {
            request.helpWanted = true;
        } else if (lower == "--version") {
            request.versionWanted = true;
        } else if (lower == "--formats") {
            request.formatsWanted = true;
        } else if (lower == "--json") {
            request.json = true;
        } else if (IsUnknownSwitch(argument, currentDir)) {
            // Tested after the known switches, as those begin with "/" or "-" too and would be
            // refused here.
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
    // The two switches can come in either order, so the pair is tested only once the loop has seen
    // every argument.
    return request;
}

void HidePasswordArguments(int argc, char **argv)
{
    constexpr size_t kSwitchLength = 3;
    // Starts at 1, since entry 0 is the program's name. "/p:abc" becomes "/p:xxx": the length
    // stays, so the end of the string is not touched. Case is ignored as in the parser, which
    // accepts "/P:" too.
    for (int i = 1; i < argc; ++i) {
        if (strncasecmp(argv[i], "/p:", kSwitchLength) == 0)
            std::memset(argv[i] + kSwitchLength, 'x', std::strlen(argv[i] + kSwitchLength));
    }
}

void ApplyCommandLineOptions(const CommandLineRequest &request, ConversionOptionsState &options)
{
    // An option that was not given leaves the state as it was, so the optional is tested and not
    // its value: "/t:0" does set index 0.
    if (request.textDelimitedIndex)
        options.textDelimitedIndex = *request.textDelimitedIndex;
    // The flags are only ever switched on here; a run without the switch keeps what the state
    // already holds.
    options.runPluginMacro = options.runPluginMacro || request.runPlugin;
    options.pluginSave = options.pluginSave || request.pluginSave;
    if (request.openPassword)
        options.openPassword = *request.openPassword;
    if (request.appointedSheet) {
        options.appointedSheet = true;
        options.appointedSheetNumber = *request.appointedSheet;
    }
    // Either bound alone turns the page range on, and the other bound then keeps the number
    // already in the options.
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
    QStringList switches{QStringLiteral("/f:") + formatNumber};
    auto addNumber = [&switches](const char *name, const std::optional<int> &value) {
        // Tests whether there is a value, not whether it is zero, so an index of 0 is written as
        // "/t:0".
        if (value)
            switches << QLatin1String(name) + QString::number(*value);
    };
    addNumber("/t:", request.textDelimitedIndex);
    if (request.pluginSave)
        switches << QStringLiteral("/pluginsave");
    else if (request.runPlugin)
        switches << QStringLiteral("/plugin");
    addNumber("/sr:", request.appointedSheet);
    addNumber("/prf:", request.pageFrom);
    addNumber("/prt:", request.pageTo);
    return switches;
}

bool HoldsOnlyOptions(const CommandLineRequest &request)
{
    // A default request gives the destination to compare with, because an untouched destination is
    // not empty but holds kSameFilePath.
    const CommandLineRequest none;
    // Format numbers, text delimiter, plugin flags, password, sheet and page range are not tested,
    // as these are the options allowed. A new field that is no option has to be added here, or it
    // passes unnoticed.
    return request.sources.isEmpty() &&
           request.destination == none.destination && request.destinationFileName.isEmpty() &&
           request.excludeWords.isEmpty() && request.excludeWordsFile.isEmpty() &&
           request.outputSettingsFile.isEmpty() && !request.includeSubFolders && !request.helpWanted &&
           !request.versionWanted && !request.formatsWanted && !request.json && request.queueAddress.isEmpty() && !request.noWait &&
           request.workerAddress.isEmpty() && request.errorLine.isEmpty();
}
