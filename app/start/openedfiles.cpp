/*
 * Recognises a start that carries files and puts them in the manual list, sending what the list
 * refuses to the log.
 */
#include "app/start/openedfiles.h"

#include "core/state/conversionlog.h"
#include "core/state/manuallist.h"

#include <QFileInfo>

QStringList FilesToAdd(const QStringList &arguments)
{
    // The switch counts only as the first argument; for an empty list value(0) gives an empty
    // string, which does not match.
    if (arguments.value(0) != QLatin1String(kAddFilesSwitch))
        return {};
    return arguments.mid(1);
}

void AddOpenedFiles(const QStringList &files, ManualList &list, ConversionLog &log)
{
    for (const QString &file : files) {
        // A fresh text for each file, so one file's error is never logged again for the next.
        QString error;
        if (!list.AddSourceToList(QFileInfo(file).absoluteFilePath(), true, false, QString(), QString(),
                                  QStringLiteral("Same File Path"), &error) &&
            !error.isEmpty())
            log.AddErrorLine(error);
    }
}
