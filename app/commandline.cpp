#include "app/commandline.h"

#include "files/pathparts.h"
#include "support/translation.h"

#include <QDir>
#include <QFileInfo>

namespace {
// "Fix Width", the last entry of the text delimiter list.
constexpr int kLastTextDelimitedIndex = 6;

std::optional<int> WholeNumber(const QString &text)
{
    bool ok = false;
    const int value = text.toInt(&ok);
    return ok ? std::optional<int>(value) : std::nullopt;
}

QString AsFolder(const QString &path)
{
    return WithTrailingSlash(QDir::cleanPath(path));
}

// An existing file is that file, whatever its name holds; an existing folder
// ("." and ".." too) is that folder. Otherwise the part up to and including
// the last "/" is the folder, made absolute, and the rest its mask.
void SetSource(CommandLineRequest &request, const QString &argument, const QString &currentDir)
{
    const QFileInfo info(QDir(currentDir).absoluteFilePath(argument));
    request.sourceFile.clear();
    if (info.isFile()) {
        request.sourceFile = QDir::cleanPath(info.absoluteFilePath());
        request.sourceFolder = AsFolder(info.absolutePath());
        request.mask = info.fileName();
        return;
    }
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
    request.sourceFolder = folder;
    request.mask = name.contains('.') ? name : QStringLiteral("*.doc");
}

// "/" begins both switches and paths: an argument that begins with "/" or "-"
// is a path only when its first folder or file exists, so that a mistyped
// switch never becomes a search of the whole file system.
bool IsUnknownSwitch(const QString &argument, const QString &currentDir)
{
    if (argument.startsWith('/'))
        return !QFileInfo::exists('/' + argument.mid(1).section('/', 0, 0));
    if (argument.startsWith('-'))
        return !QFileInfo::exists(QDir(currentDir).filePath(argument.section('/', 0, 0)));
    return false;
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
            if (valueOf("/f:").isEmpty()) {
                request.errorLine = Tr("Error, /f: needs a destination format number!");
                return request;
            }
            request.formatNumbers << valueOf("/f:");
        } else if (lower.startsWith("/t:")) {
            if (!TakeInteger(valueOf("/t:"), request.textDelimitedIndex,
                             TR_NOOP("Error, Source Text File Delimited Format must be integer!"), request.errorLine))
                return request;
            if (*request.textDelimitedIndex < 0 || *request.textDelimitedIndex > kLastTextDelimitedIndex) {
                request.errorLine = Tr("Error, Source Text File Delimited Format must be between 0 and %1!")
                                        .arg(kLastTextDelimitedIndex);
                return request;
            }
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
        } else if (lower == "/h" || lower == "/min") {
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
        } else if (IsUnknownSwitch(argument, currentDir)) {
            request.errorLine = Tr("Error, \"%1\" is neither a switch nor an existing file or folder!").arg(argument);
            return request;
        } else {
            SetSource(request, argument, currentDir);
        }
    }
    return request;
}
