/*
 * Appends a buffer through one descriptor, opened, locked, written and closed within the call, and
 * returns the system's text for a failed open, write or close.
 */
#include "support/files/lockedappend.h"

#include <QFile>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace {
QString SystemError()
{
    return QString::fromLocal8Bit(std::strerror(errno));
}
} // namespace

QString AppendLocked(const QString &path, const QByteArray &bytes)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0)
        return SystemError();
    int locked;
    do {
        locked = ::flock(fd, LOCK_EX);
    } while (locked != 0 && errno == EINTR);
    QString error;
    // A write may take fewer bytes than asked: if 60 of 100 go out, done is 60 and the next pass
    // sends the other 40.
    for (qsizetype done = 0; error.isEmpty() && done < bytes.size();) {
        const ssize_t written = ::write(fd, bytes.constData() + done, size_t(bytes.size() - done));
        if (written > 0)
            done += written;
        else if (errno != EINTR)
            error = SystemError();
    }
    // Closing the file releases the lock.
    if (::close(fd) != 0 && error.isEmpty())
        error = SystemError();
    return error;
}
