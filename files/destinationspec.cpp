/*
 * Packs a destination choice into one string and unpacks it again: the folder part comes first,
 * then, behind a marker, an optional file-name pattern.
 */
#include "files/destinationspec.h"

#include "files/pathparts.h"

QString DestinationSpecText(const DestinationChoice &choice)
{
    QString spec;
    if (choice.sameFilePath)
        spec = kSameFilePath;
    else
        spec = choice.sameTree ? kWithSameFileTree + choice.folder : choice.folder;
    QString pattern = choice.pattern;
    // Leading spaces go before the test below, so a pattern of spaces alone counts as empty and,
    // like "*", adds no marker.
    while (pattern.startsWith(u' '))
        pattern.remove(0, 1);
    if (!pattern.isEmpty() && pattern != QLatin1String("*"))
        spec += kSpecifiedFile + pattern;
    return spec;
}

DestinationChoice ParseDestinationSpec(const QString &spec)
{
    DestinationChoice choice;
    QString folderPart = spec;
    const qsizetype marker = spec.indexOf(kSpecifiedFile);
    if (marker >= 0) {
        folderPart = spec.left(marker);
        choice.pattern = spec.mid(marker + kSpecifiedFile.size());
    }
    choice.sameFilePath = folderPart == kSameFilePath;
    // The same-path text is the whole folder part, so folder and sameTree keep their initial
    // values here.
    if (choice.sameFilePath)
        return choice;
    choice.sameTree = folderPart.startsWith(kWithSameFileTree);
    choice.folder = choice.sameTree ? folderPart.mid(kWithSameFileTree.size()) : folderPart;
    return choice;
}

QString SpecifiedFileChoice(const QString &filePath)
{
    return PathFolder(filePath) + kSpecifiedFile + '"' + PathName(filePath) + '"';
}
