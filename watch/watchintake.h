#pragma once

#include "arrivalqueue.h"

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

Q_SIGNALS:
    void FileReady(const QString &path, quint64 watchId);

private:
    void Take(const QString &path, quint64 watchId);

    WatchList &m_list;
    ConversionLog &m_log;
    ArrivalQueue m_arrivals;
};
