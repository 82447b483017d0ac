/*
 * Works out the file a conversion writes to, creating folders on the way. BuildDestinationPath
 * cuts the pattern and the tree word from the text, lets BuildBaseDestination make the folder and
 * the plain name, and returns that when there is no pattern or an error. Otherwise it keeps only
 * the folder of that result and puts the expanded pattern in place of the name.
 */
#include "files/destinationpath.h"

#include "files/asciicase.h"
#include "files/destinationchoice.h"
#include "files/filenamepattern.h"
#include "files/pathparts.h"
#include "support/translation/translation.h"

#include <QDir>

namespace {

QString CurrentFolder()
{
    return WithTrailingSlash(QDir::currentPath());
}

// Creates every missing level; a failure shows when the file is written.
void CreateFolderOf(const QString &path)
{
    const QString folder = PathFolder(path);
    if (!folder.isEmpty())
        QDir().mkpath(folder);
}

} // namespace

Result<QString> BuildBaseDestination(const QString &sourcePath, bool sameFilePath, const QString &folderText,
                                     const QString &destinationExtension, const QString &baseFolder)
{
    // The base folder plays no part here, so a source outside it is no error.
    if (sameFilePath)
        return {ChangePathExtension(sourcePath, destinationExtension), {}};
    if (folderText.isEmpty())
        return {};
    QString folder = WithTrailingSlash(folderText.startsWith(u'/') ? folderText : CurrentFolder() + folderText);
    if (!baseFolder.isEmpty()) {
        // The source must lie below the base folder (ASCII letters compared
        // without regard to case); its path below it keeps the source's case.
        const QString base = WithTrailingSlash(baseFolder);
        const QString sourceFolder = PathFolder(sourcePath);
        // Both sides are folders with a closing slash, so /in doesn't take /input for a
        // sub-folder.
        if (!AsciiLower(sourceFolder).startsWith(AsciiLower(base)))
            return Result<QString>::Failure(Tr("Error, Can't get same file tree!"));
        // Lowering ASCII letters keeps the length, so the cut fits the original text: base /in/,
        // source folder /IN/Sub/ and destination /out/ give /out/Sub/.
        folder += sourceFolder.mid(base.size());
    }
    const QString path = folder + ChangePathExtension(PathName(sourcePath), destinationExtension);
    CreateFolderOf(path);
    return {path, {}};
}

Result<QString> BuildDestinationPath(const QString &sourcePath, const QString &destinationText,
                                     const QString &destinationExtension, const QString &baseFolder,
                                     const QDateTime &now, const QLocale &locale)
{
    QString folderPart = destinationText;
    QString pattern;
    const qsizetype patternMarker = destinationText.indexOf(kSpecifiedFile);
    if (patternMarker >= 0) {
        folderPart = destinationText.left(patternMarker);
        pattern = destinationText.mid(patternMarker + kSpecifiedFile.size());
    }
    const qsizetype treeMarker = folderPart.indexOf(kWithSameFileTree);
    if (treeMarker >= 0)
        folderPart.remove(treeMarker, kWithSameFileTree.size());

    // The comparison is exact, case included; text that differs is taken as a folder.
    const Result<QString> base = BuildBaseDestination(sourcePath, folderPart == kSameFilePath, folderPart,
                                                      destinationExtension, baseFolder);
    if (pattern.isEmpty() || !base.Ok())
        return base;

    const Result<QString> expanded = ExpandFileNamePattern(pattern, sourcePath, now, locale);
    if (!expanded.Ok())
        return expanded;
    const QString &name = expanded.value;
    // Without a folder part the name is taken below the current folder.
    QString path = (base.value.isEmpty() ? CurrentFolder() : PathFolder(base.value)) + name;
    // A different extension is kept and the right one added: for .pdf, report.v2 becomes
    // report.v2.pdf.
    if (!SameExtension(PathExtension(name), destinationExtension))
        path += destinationExtension;
    CreateFolderOf(path);
    return {path, {}};
}
