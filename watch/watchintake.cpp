/*
 * Sits between the watch list and the conversion: an arrival passes the name checks in Take, is
 * noted in the journal and waits in the queue, which leads to FileReady, or to Done when its watch
 * is gone. Resume feeds the files of an earlier run into the same queue.
 */
#include "watch/watchintake.h"

#include "core/convert/stagingfolders.h"
#include "core/state/conversionlog.h"
#include "files/wordlist.h"
#include "watch/unfinishedname.h"
#include "watch/watchlist.h"

#include <QFileInfo>
#include <utility>

WatchIntake::WatchIntake(WatchList &list, ConversionLog &log, const QString &journalPath, QObject *parent)
    : QObject(parent)
    , m_list(list)
    , m_log(log)
    , m_journal(journalPath)
{
    connect(&m_list, &WatchList::FileArrived, this, &WatchIntake::Take);
    connect(&m_arrivals, &ArrivalQueue::FileComplete, this, [this](const QString &path, quint64 watchId) {
        // A deleted watch takes its waiting files with it.
        if (m_list.RowOfId(watchId) >= 0)
            Q_EMIT FileReady(path, watchId);
        else
            Done(path);
    });
}

bool WatchIntake::Accepts(const QString &path, const WatchRecord &watch)
{
    if (IsUnfinishedName(path) || IsInStagingFolder(path))
        return false;
    const QString excludeWords = FilterExcludeWords(watch.filter);
    if (excludeWords.isEmpty())
        return true;
    // Exclude words that cannot be evaluated are logged, and the file is refused.
    const Result<bool> excluded = MatchesWordList(path, excludeWords);
    if (!excluded.Ok())
        m_log.AddErrorLine(excluded.error);
    return excluded.Ok() && !excluded.value;
}

void WatchIntake::Take(const QString &path, quint64 watchId)
{
    const int row = m_list.RowOfId(watchId);
    if (row < 0 || m_arrivals.IsWaiting(path) || !Accepts(path, m_list.Record(row)))
        return;
    // The folder is stored, not the watch id, because ids start again at 1 in a new list; Resume
    // finds the watch by this path.
    m_journal.Add({m_list.Record(row).sourcePath, path});
    m_arrivals.Add(path, watchId);
}

void WatchIntake::Resume()
{
    QList<PendingWatchFile> later;
    // Files put aside by an earlier call are tried again, ahead of the journal's leftovers.
    for (const PendingWatchFile &file : std::exchange(m_leftOver, {}) + m_journal.TakeLeftOver()) {
        int running = -1;
        bool known = false;
        for (int row = 0; row < m_list.Count() && running < 0; ++row) {
            if (m_list.Record(row).sourcePath != file.watchedFolder)
                continue;
            known = true;
            if (m_list.IsRunning(row))
                running = row;
        }
        // A leftover file that its watch has meanwhile reported again has two journal entries and
        // is already waiting; Done then removes one and leaves the other for the queued file.
        const bool exists = QFileInfo::exists(file.path);
        // Already in the journal: it is queued as it stands, once.
        if (running >= 0 && exists && !m_arrivals.IsWaiting(file.path)
            && Accepts(file.path, m_list.Record(running)))
            m_arrivals.Add(file.path, m_list.IdOf(running));
        else if (known && exists && running < 0)
            later << file;
        else
            Done(file.path);
    }
    m_leftOver = later;
}
