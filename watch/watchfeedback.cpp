/*
 * Works out the folder a watch would write to and asks whether the same watch would pick up a file
 * there, using a made-up sample name in place of a real output.
 */
#include "watch/watchfeedback.h"

#include "files/destinationchoice.h"
#include "files/wordlist.h"
#include "support/translation/translation.h"
#include "watch/changebatch.h"
#include "watch/unfinishedname.h"
#include "watch/watcherini.h"

#include <QDir>
#include <QFileInfo>

QString FeedbackLoopError(const WatchRecord &watch, const QString &extension)
{
    if (watch.destination.isEmpty() || watch.sourcePath.isEmpty())
        return QString();
    // Where a file arriving in the watched folder would be written, worked
    // out from the choice alone: building the path would create its folder.
    const DestinationChoice choice = ParseDestinationChoice(watch.destination);
    // Both folders are cleaned because they are compared as text, where a trailing slash or an
    // inner ".." would hide a match.
    const QString folder = QDir::cleanPath(watch.sourcePath);
    if (!choice.sameFilePath && choice.folder.isEmpty())
        return QString();
    const QString outputFolder =
        choice.sameFilePath ? folder : QDir::cleanPath(QDir::current().absoluteFilePath(choice.folder));
    const QString output = outputFolder + QStringLiteral("/sample") + extension;
    // The added slash keeps a sibling from counting as a subfolder: "/in2" starts with "/in" but
    // not with "/in/".
    const bool insideTree = outputFolder == folder
                            || (watch.subFolder == QLatin1String("Yes") && outputFolder.startsWith(folder + '/'));
    // One test that keeps the sample out is enough to rule out the loop.
    if (!insideTree || IsUnfinishedName(output) || !PassesFileFilters(output, watch.filter)
        || MatchesWordList(output, FilterExcludeWords(watch.filter)).value)
        return QString();
    return Tr("The watch of %1 would write its converted files into %2, inside the folder it watches, where its "
              "filter takes them to convert again without end. Choose a destination outside the watched folder, "
              "or a filter that leaves out the %3 files.")
        .arg(watch.sourcePath, outputFolder, extension);
}
