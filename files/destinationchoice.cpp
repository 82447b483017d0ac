/*
 * Joins the parts of a destination choice into one line and splits such a line again at the same
 * fixed words.
 */
#include "files/destinationchoice.h"

#include "files/pathparts.h"

QString DestinationChoiceText(const DestinationChoice &choice)
{
    QString text;
    if (choice.sameFilePath)
        text = kSameFilePath;
    else
        text = choice.sameTree ? kWithSameFileTree + choice.folder : choice.folder;
    QString pattern = choice.pattern;
    while (pattern.startsWith(u' '))
        pattern.remove(0, 1);
    if (!pattern.isEmpty() && pattern != QLatin1String("*"))
        text += kSpecifiedFile + pattern;
    return text;
}

DestinationChoice ParseDestinationChoice(const QString &text)
{
    DestinationChoice choice;
    QString folderPart = text;
    // Without the marker the pattern keeps its default *; with nothing after the marker it becomes
    // empty.
    const qsizetype marker = text.indexOf(kSpecifiedFile);
    if (marker >= 0) {
        folderPart = text.left(marker);
        choice.pattern = text.mid(marker + kSpecifiedFile.size());
    }
    choice.sameFilePath = folderPart == kSameFilePath;
    if (choice.sameFilePath)
        return choice;
    // The tree word counts only at the very start, where DestinationChoiceText puts it.
    choice.sameTree = folderPart.startsWith(kWithSameFileTree);
    choice.folder = choice.sameTree ? folderPart.mid(kWithSameFileTree.size()) : folderPart;
    return choice;
}

QString SpecifiedFileChoice(const QString &filePath)
{
    return PathFolder(filePath) + kSpecifiedFile + '"' + PathName(filePath) + '"';
}
