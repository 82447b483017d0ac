#pragma once

#include "watch/changebatch.h"

#include <QList>
#include <QObject>
#include <QTest>
#include <functional>

class FileSystemWatcher;

// Keeps every change a watcher delivers.
class ChangeRecorder : public QObject
{
public:
    explicit ChangeRecorder(FileSystemWatcher &watcher);
    const QList<FileChange> &Changes() const { return m_changes; }
    // Waits, running the event loop, until at least count changes arrived.
    bool WaitForCount(int count, int timeoutMs = 10000) const;
    // Runs the event loop long enough for every pending batch to arrive.
    static void Settle(int milliseconds = 600) { QTest::qWait(milliseconds); }

private:
    QList<FileChange> m_changes;
};
