/*
 * Decides by a file lock whether this process may run a watch list, with the lock file's name
 * derived from a hash of the list's path.
 */
#include "app/services/watchownership.h"

#include "app/start/instancelock.h"

#include <QCryptographicHash>
#include <QFile>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

WatchOwnership::WatchOwnership(const QString &watchListPath)
    : m_lockPath(InstanceLock::LockFilePath() + QStringLiteral(" watches ")
                 + QString::fromLatin1(
                     QCryptographicHash::hash(QFile::encodeName(watchListPath), QCryptographicHash::Sha256)
                         .toHex()
                         .left(16)))
{
}

WatchOwnership::~WatchOwnership()
{
    // Closing the descriptor gives up the lock.
    if (m_fd >= 0)
        ::close(m_fd);
}

bool WatchOwnership::Take()
{
    if (m_held)
        return true;
    if (m_fd < 0) {
        // O_CLOEXEC keeps started programs from inheriting the descriptor and with it the lock.
        m_fd = ::open(QFile::encodeName(m_lockPath).constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    }
    // On refusal the descriptor stays open for the next try.
    m_held = m_fd < 0 || ::flock(m_fd, LOCK_EX | LOCK_NB) == 0;
    return m_held;
}
