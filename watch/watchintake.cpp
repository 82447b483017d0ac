#include "watch/watchintake.h"

#include "core/conversionlog.h"
#include "files/wordlist.h"
#include "watch/unfinishedname.h"
#include "watch/watchlist.h"

#include <QFileInfo>

WatchIntake::WatchIntake(WatchList &list, ConversionLog &log, QObject *parent)
    : QObject(parent)
    , m_list(list)
    , m_log(log)
{
    connect(&m_list, &WatchList::FileArrived, this, &WatchIntake::Take);
    connect(&m_arrivals, &ArrivalQueue::FileComplete, this, [this](const QString &path, quint64 watchId) {
        // A deleted watch takes its waiting files with it.
        if (m_list.RowOfId(watchId) >= 0)
            Q_EMIT FileReady(path, watchId);
    });
}

void WatchIntake::Take(const QString &path, quint64 watchId)
{
    const int row = m_list.RowOfId(watchId);
    if (row < 0 || IsUnfinishedName(path))
        return;
    const QString excludeWords = FilterExcludeWords(m_list.Record(row).filter);
    if (!excludeWords.isEmpty()) {
        QString errorText;
        const bool excluded = MatchesWordList(path, excludeWords, errorText);
        if (!errorText.isEmpty()) {
            m_log.AddErrorLine(errorText);
            return;
        }
        if (excluded)
            return;
    }
    m_arrivals.Add(path, watchId);
}

QList<PendingWatchFile> WatchIntake::WaitingFiles() const
{
    QList<PendingWatchFile> files;
    for (const auto &[path, watchId] : m_arrivals.Waiting()) {
        const int row = m_list.RowOfId(watchId);
        if (row >= 0)
            files << PendingWatchFile{m_list.Record(row).sourcePath, path};
    }
    return files;
}

void WatchIntake::Resume(const QList<PendingWatchFile> &files)
{
    for (const PendingWatchFile &file : files) {
        for (int row = 0; row < m_list.Count(); ++row) {
            if (m_list.IsRunning(row) && m_list.Record(row).sourcePath == file.watchedFolder
                && QFileInfo::exists(file.path)) {
                Take(file.path, m_list.IdOf(row));
                break;
            }
        }
    }
}
