/*
 * Holds reported files back until they can be passed on. Add enters a file and starts the 100 ms
 * timer; Check compares size and time, takes the finished files out and emits FileComplete, and
 * stops the timer when none are left. m_files and m_waitingPaths hold the same paths and change
 * together.
 */
#include "watch/arrivalqueue.h"

#include "support/files/filelib.h"

#include <QFileInfo>

namespace {
constexpr int kCheckMilliseconds = 100;
} // namespace

ArrivalQueue::ArrivalQueue(QObject *parent)
    : QObject(parent)
{
    m_timer.setInterval(kCheckMilliseconds);
    connect(&m_timer, &QTimer::timeout, this, &ArrivalQueue::Check);
}

void ArrivalQueue::Add(const QString &path, quint64 watchId)
{
    if (m_waitingPaths.contains(path))
        return;
    m_waitingPaths.insert(path);
    Arrival arrival{path, watchId, {}, {}};
    arrival.waiting.start();
    arrival.unchanged.start();
    m_files << arrival;
    if (!m_timer.isActive())
        m_timer.start();
}

void ArrivalQueue::Check()
{
    // Which files look finished; only those are looked up among the open
    // files of all processes, in one pass.
    QList<qsizetype> candidates;
    QStringList settledPaths;
    for (qsizetype i = 0; i < m_files.size(); ++i) {
        Arrival &arrival = m_files[i];
        const QFileInfo info(arrival.path);
        const bool gone = !info.exists();
        const qint64 modified = gone ? -1 : info.lastModified().toMSecsSinceEpoch();
        const qint64 size = gone ? -1 : info.size();
        // An existing file differs from the initial -1 values at its first check, so settling
        // counts from there, not from Add.
        if (size != arrival.size || modified != arrival.modified) {
            arrival.size = size;
            arrival.modified = modified;
            arrival.unchanged.restart();
        }
        if (gone || arrival.waiting.elapsed() >= m_bound.count()) {
            candidates << i;
        } else if (arrival.unchanged.elapsed() >= m_settleTime.count()) {
            candidates << i;
            settledPaths << arrival.path;
        }
    }
    if (candidates.isEmpty())
        return;
    const QSet<QString> inUse = FilesInUse(settledPaths);
    QList<Arrival> complete;
    // Taken from the back so that takeAt leaves the remaining indexes valid; prepend restores the
    // order.
    for (auto it = candidates.crbegin(); it != candidates.crend(); ++it) {
        if (inUse.contains(m_files[*it].path))
            continue;
        complete.prepend(m_files.takeAt(*it));
        m_waitingPaths.remove(complete.front().path);
    }
    if (m_files.isEmpty())
        m_timer.stop();
    // Emitted after the lists are updated, so a slot may add the same path again.
    for (const Arrival &arrival : complete)
        Q_EMIT FileComplete(arrival.path, arrival.watchId);
}
