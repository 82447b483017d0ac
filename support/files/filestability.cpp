/*
 * Takes a comparable stamp of a file from stat, and waits for a file to fall out of use by asking
 * FileInUse again and again. The inotify watch only shortens the sleep between two checks and
 * never decides the answer, so a missed event costs one pass at most. The stamp and the wait share
 * no state.
 */
#include "support/files/filestability.h"

#include "support/files/filelib.h"

#include <QFile>

#include <algorithm>
#include <poll.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
constexpr qint64 kLookAgainMilliseconds = 500;

// An inotify watch for writers closing the file; without one the wait only
// looks again at every pass.
class CloseWatch
{
public:
    explicit CloseWatch(const QString &path)
        : m_fd(::inotify_init1(IN_CLOEXEC | IN_NONBLOCK))
    {
        if (m_fd >= 0)
            ::inotify_add_watch(m_fd, QFile::encodeName(path).constData(), IN_CLOSE_WRITE | IN_DELETE_SELF);
    }
    ~CloseWatch()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    CloseWatch(const CloseWatch &) = delete;
    CloseWatch &operator=(const CloseWatch &) = delete;

    // Without a descriptor m_fd is -1, which poll skips, so the call just sleeps for the whole
    // timeout.
    void Wait(qint64 milliseconds) const
    {
        pollfd entry{m_fd, POLLIN, 0};
        if (::poll(&entry, 1, int(milliseconds)) > 0) {
            char events[4096];
            // Events left unread would make each later poll return at once; the descriptor is
            // non-blocking, so the loop ends when the queue is empty.
            while (::read(m_fd, events, sizeof events) > 0) {
            }
        }
    }

private:
    int m_fd;
};
} // namespace

FileStamp FileStamp::Of(const QString &path)
{
    FileStamp stamp;
    struct stat status {};
    // A failed stat gives the default stamp, so two stamps of a missing file compare equal.
    if (::stat(QFile::encodeName(path).constData(), &status) != 0)
        return stamp;
    stamp.exists = true;
    stamp.device = status.st_dev;
    stamp.inode = status.st_ino;
    stamp.size = status.st_size;
    stamp.modifiedNanoseconds = qint64(status.st_mtim.tv_sec) * 1000000000 + status.st_mtim.tv_nsec;
    return stamp;
}

bool WaitForWritersToClose(const QString &path, const QDeadlineTimer &deadline,
                           const std::function<bool()> &stopRequested)
{
    // Made before the first check, so that a close between check and wait is already queued and
    // ends the wait.
    const CloseWatch watch(path);
    while (FileInUse(path)) {
        if (deadline.hasExpired() || (stopRequested && stopRequested()))
            return false;
        const qint64 remaining = deadline.remainingTime();
        // A deadline that never expires reports -1 and gets the full pass; 200 ms left waits 200,
        // 3000 ms left waits 500.
        watch.Wait(remaining < 0 ? kLookAgainMilliseconds : std::min(remaining, kLookAgainMilliseconds));
    }
    return true;
}
