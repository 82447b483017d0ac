#include "commandline.h"

#include "pathparts.h"
#include "translation.h"

#include <QFileInfo>

namespace {
std::optional<int> WholeNumber(const QString &text)
{
    bool ok = false;
    const int value = text.toInt(&ok);
    return ok ? std::optional<int>(value) : std::nullopt;
}

// Folder part up to and including the last "/", made absolute; the name part
// is the mask. A whole argument that names an existing folder is that folder.
void SetSource(CommandLineRequest &request, const QString &argument, const QString &currentDir)
{
    QString folder;
    QString name;
    if (!argument.endsWith('/') && QFileInfo(argument).isDir() && QFileInfo(argument).fileName() != "..") {
        folder = argument + '/';
    } else {
        folder = PathFolder(argument);
        name = PathName(argument);
    }
    if (!folder.startsWith('/'))
        folder = WithTrailingSlash(currentDir) + folder;
    request.sourceFolder = folder;
    request.mask = name.contains('.') ? name : QStringLiteral("*.doc");
}

bool TakeInteger(const QString &value, std::optional<int> &target, const char *errorText, QString &errorLine)
{
    target = WholeNumber(value);
    if (!target)
        errorLine = Tr(errorText);
    return target.has_value();
}
} // namespace

CommandLineRequest ParseCommandLine(const QStringList &arguments, const QString &currentDir)
{
    CommandLineRequest request;
    for (const QString &argument : arguments) {
        const QString lower = argument.toLower();
        auto valueOf = [&argument](const char *switchText) { return argument.mid(qsizetype(strlen(switchText))); };
        if (lower.startsWith("/f:")) {
            request.formatNumbers << valueOf("/f:");
        } else if (lower.startsWith("/t:")) {
            std::optional<int> index;
            if (!TakeInteger(valueOf("/t:"), index,
                             TR_NOOP("Error, Source Text File Delimited Format must be integer!"), request.errorLine))
                return request;
            // An index outside the list leaves no item selected.
            request.textDelimitedIndex = (*index >= 0 && *index <= 6) ? *index : -1;
        } else if (lower.startsWith("/ef:")) {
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
        } else if (lower == "/h") {
            // The window stays hidden in every command-line run.
        } else if (lower == "/plugin") {
            request.runPlugin = true;
        } else if (lower == "/pluginsave") {
            request.runPlugin = true;
            request.pluginSave = true;
        } else if (lower.startsWith("/p:")) {
            request.openPassword = valueOf("/p:");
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
        } else if (lower == "/?" || lower == "--help") {
            request.helpWanted = true;
        } else if (lower == "--version") {
            request.versionWanted = true;
        } else {
            SetSource(request, argument, currentDir);
        }
    }
    return request;
}
