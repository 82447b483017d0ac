#pragma once

#include <QElapsedTimer>
#include <QList>
#include <QObject>
#include <QSet>
#include <QTimer>
#include <chrono>

// The files that watches reported, each waiting until its writer is done
// with it: no process has it open for writing, and its size and
// modification time have stayed the same for the settle time (which covers
// writers on other machines, whose open files this machine cannot see).
// After five minutes a file is passed on in any case, and a file that is
// gone is passed on at once (its conversion then fails and is logged).
// Complete files leave in the order they were reported; a file still being
// written holds up no other.
class ArrivalQueue : public QObject
{
    Q_OBJECT
public:
    explicit ArrivalQueue(QObject *parent = nullptr);

    void SetSettleTime(std::chrono::milliseconds settleTime) { m_settleTime = settleTime; }
    void SetBound(std::chrono::milliseconds bound) { m_bound = bound; }

    // A file already waiting is not taken a second time.
    void Add(const QString &path, quint64 watchId);
    int Count() const { return int(m_files.size()); }
    bool IsWaiting(const QString &path) const { return m_waitingPaths.contains(path); }

Q_SIGNALS:
    void FileComplete(const QString &path, quint64 watchId);

private:
    struct Arrival
    {
        QString path;
        quint64 watchId;
        QElapsedTimer waiting;     // since it was reported
        QElapsedTimer unchanged;   // since its size or time last changed
        qint64 size = -1;
        qint64 modified = -1;
    };
    void Check();

    std::chrono::milliseconds m_settleTime{1000};
    std::chrono::milliseconds m_bound{300000};
    QList<Arrival> m_files;
    QSet<QString> m_waitingPaths;
    QTimer m_timer;
};
