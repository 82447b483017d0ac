#pragma once

#include "watch/arrivalqueue.h"
#include "watch/watchjournal.h"

#include <QObject>
#include <QString>
#include <chrono>

class ConversionLog;
class WatchList;
struct WatchRecord;

// Decides which of the files that watches report are converted, and when:
// names of files still being written and names with one of the watch's
// exclude words are left out; the others wait until they are complete and
// then come out, one by one, in the order they were reported, as long as
// their watch still exists (a stopped watch's files still come out). Files
// inside staging folders are never taken. Every file taken is kept in the
// journal until Done: what a run leaves is taken up by the next start.
class WatchIntake : public QObject
{
    Q_OBJECT
public:
    // journalPath: the journal's file; empty keeps it in memory only.
    WatchIntake(WatchList &list, ConversionLog &log, const QString &journalPath = {}, QObject *parent = nullptr);

    void SetSettleTime(std::chrono::milliseconds settleTime) { m_arrivals.SetSettleTime(settleTime); }
    // Files reported and not yet complete.
    int WaitingCount() const { return m_arrivals.Count(); }
    // The files taken whose line is not written yet.
    const QList<PendingWatchFile> &JournalEntries() { return m_journal.Entries(); }
    // Takes up the files an earlier run left: each that still exists goes to
    // the running watch of its folder as if that watch had just reported it;
    // one whose watch exists but is not running waits for a later start;
    // the others leave the journal.
    void Resume();
    // The file's line is written (or it needs none): it leaves the journal.
    void Done(const QString &path) { m_journal.Remove(path); }

Q_SIGNALS:
    void FileReady(const QString &path, quint64 watchId);

private:
    // False when the file is not to be converted.
    bool Accepts(const QString &path, const WatchRecord &watch);
    void Take(const QString &path, quint64 watchId);

    WatchList &m_list;
    ConversionLog &m_log;
    WatchJournal m_journal;
    ArrivalQueue m_arrivals;
    QList<PendingWatchFile> m_leftOver;
};
