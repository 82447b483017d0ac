/*
 * Keeps the pending files in memory and mirrors them to a file. The first use reads that file
 * through Load, and each later change rewrites it whole.
 */
#include "watch/watchjournal.h"

#include <QFile>
#include <QSaveFile>
#include <algorithm>
#include <utility>

WatchJournal::WatchJournal(QString filePath)
    : m_filePath(std::move(filePath))
{
}

void WatchJournal::Load()
{
    // The flag is set before reading, so a missing file is not tried again and entries are not
    // appended twice.
    if (std::exchange(m_loaded, true))
        return;
    QFile file(m_filePath);
    if (m_filePath.isEmpty() || !file.open(QIODevice::ReadOnly))
        return;
    for (const QByteArray &line : file.readAll().split('\n')) {
        const qsizetype tab = line.indexOf('\t');
        // This skips the empty piece after the last line break. The cut is at the first tab, so
        // further tabs stay in the file's path.
        if (tab > 0)
            m_entries << PendingWatchFile{QString::fromUtf8(line.left(tab)), QString::fromUtf8(line.mid(tab + 1))};
    }
    m_leftOver = m_entries;
}

QList<PendingWatchFile> WatchJournal::TakeLeftOver()
{
    Load();
    return std::exchange(m_leftOver, {});
}

const QList<PendingWatchFile> &WatchJournal::Entries()
{
    Load();
    return m_entries;
}

void WatchJournal::Add(const PendingWatchFile &file)
{
    // Without loading first, Write would replace the entries of an earlier run with this one
    // alone.
    Load();
    m_entries << file;
    Write();
}

void WatchJournal::Remove(const QString &path)
{
    Load();
    const auto entry =
        std::find_if(m_entries.begin(), m_entries.end(), [&path](const PendingWatchFile &file) { return file.path == path; });
    if (entry == m_entries.end())
        return;
    m_entries.erase(entry);
    Write();
}

// A rename over the old file, after a sync: a crash leaves the old journal or
// the new one, never half of one.
void WatchJournal::Write() const
{
    if (m_filePath.isEmpty())
        return;
    if (m_entries.isEmpty()) {
        QFile::remove(m_filePath);
        return;
    }
    QSaveFile file(m_filePath);
    if (!file.open(QIODevice::WriteOnly))
        return;
    for (const PendingWatchFile &pending : m_entries)
        file.write((pending.watchedFolder + '\t' + pending.path).toUtf8() + '\n');
    file.commit();
}
