#pragma once

#include "watch/arrivalqueue.h"
#include "watch/pendingwatchfiles.h"

#include <QObject>
#include <chrono>

class ConversionLog;
class WatchList;

// Decides which of the files that watches report are converted, and when:
// names of files still being written and names with one of the watch's
// exclude words are left out; the others wait until they are complete and
// then come out, one by one, in the order they were reported, as long as
// their watch still exists (a stopped watch's files still come out).
class WatchIntake : public QObject
{
    Q_OBJECT
public:
    WatchIntake(WatchList &list, ConversionLog &log, QObject *parent = nullptr);

    void SetSettleTime(std::chrono::milliseconds settleTime) { m_arrivals.SetSettleTime(settleTime); }
    // Files reported and not yet complete.
    int WaitingCount() const { return m_arrivals.Count(); }
    // The files still waiting, with their watch's folder, for the next start.
    QList<PendingWatchFile> WaitingFiles() const;
    // Takes up the files an earlier run left: each that still exists goes to
    // the running watch of its folder as if that watch had just reported it.
    void Resume(const QList<PendingWatchFile> &files);

Q_SIGNALS:
    void FileReady(const QString &path, quint64 watchId);

private:
    void Take(const QString &path, quint64 watchId);

    WatchList &m_list;
    ConversionLog &m_log;
    ArrivalQueue m_arrivals;
};
