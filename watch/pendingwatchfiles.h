#pragma once

#include <QList>
#include <QString>

// A file a watch reported that the program ended before converting.
struct PendingWatchFile
{
    QString watchedFolder; // the watch's source path
    QString path;
    bool operator==(const PendingWatchFile &other) const = default;
};

// The files left over at the end of a run, kept for the next start in a text
// file beside the watch list: one "folder" TAB "file" a line, UTF-8. An
// empty list removes the file. Loading reads the file and removes it, so a
// file is taken up once.
bool SavePendingWatchFiles(const QString &filePath, const QList<PendingWatchFile> &files);
QList<PendingWatchFile> TakePendingWatchFiles(const QString &filePath);
