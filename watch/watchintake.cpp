#include "watchintake.h"

#include "conversionlog.h"
#include "unfinishedname.h"
#include "watchlist.h"
#include "wordlist.h"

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
