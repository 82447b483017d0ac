#pragma once

#include <QDeadlineTimer>
#include <QString>
#include <functional>

// What tells a file's content apart over time: the file itself (device and
// inode), its size and its modification time.
struct FileStamp
{
    static FileStamp Of(const QString &path);
    bool operator==(const FileStamp &other) const = default;

    bool exists = false;
    quint64 device = 0;
    quint64 inode = 0;
    qint64 size = 0;
    qint64 modifiedNanoseconds = 0;
};

// Waits until no process has the file open for writing; false when one still
// has at the deadline or when stopRequested answers true. Wakes when a writer
// closes the file (inotify) and looks again at least every half second.
bool WaitForWritersToClose(const QString &path, const QDeadlineTimer &deadline,
                           const std::function<bool()> &stopRequested = {});
