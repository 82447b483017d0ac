/*
 * Keeps unconverted files between two runs in a small text file, written whole by one function and
 * consumed by the other.
 */
#include "watch/pendingwatchfiles.h"

#include <QFile>
#include <QSaveFile>

bool SavePendingWatchFiles(const QString &filePath, const QList<PendingWatchFile> &files)
{
    if (files.isEmpty())
        return !QFile::exists(filePath) || QFile::remove(filePath);
    // QSaveFile replaces the old file only on commit, which fails if a write failed, so an error
    // leaves the earlier list intact.
    QSaveFile file(filePath);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    for (const PendingWatchFile &pending : files)
        file.write((pending.watchedFolder + '\t' + pending.path).toUtf8() + '\n');
    return file.commit();
}

QList<PendingWatchFile> TakePendingWatchFiles(const QString &filePath)
{
    QList<PendingWatchFile> files;
    QFile file(filePath);
    if (!file.open(QIODevice::ReadOnly))
        return files;
    const QList<QByteArray> lines = file.readAll().split('\n');
    file.close();
    file.remove();
    for (const QByteArray &line : lines) {
        const qsizetype tab = line.indexOf('\t');
        // Skips the empty piece after the last newline and lines without a folder. The split is at
        // the first tab.
        if (tab > 0)
            files << PendingWatchFile{QString::fromUtf8(line.left(tab)), QString::fromUtf8(line.mid(tab + 1))};
    }
    return files;
}
