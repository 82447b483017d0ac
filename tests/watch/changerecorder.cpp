/*
 * Subscribes to a watcher's change signal and appends each report to a list in arrival order,
 * which the waiting method polls until enough reports have come.
 */
#include "tests/watch/changerecorder.h"

#include "watch/filesystemwatcher.h"

ChangeRecorder::ChangeRecorder(FileSystemWatcher &watcher)
{
    connect(&watcher, &FileSystemWatcher::Changed, this,
            [this](FileOperation operation, const QString &newFileName, const QString &oldFileName) {
                m_changes << FileChange{operation, newFileName, oldFileName};
            });
}

bool ChangeRecorder::WaitForCount(int count, int timeoutMs) const
{
    return QTest::qWaitFor([&] { return m_changes.size() >= count; }, timeoutMs);
}
