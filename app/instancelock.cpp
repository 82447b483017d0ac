/*
 * Takes an exclusive flock on a file in a per-user folder and holds it through an open descriptor
 * until destruction. Runs exclude each other only if they arrive at the same path.
 */
#include "app/instancelock.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

QString InstanceLock::LockFilePath()
{
    // The user's runtime folder; a root session without one (a server, CI)
    // uses the system's temporary folder.
    QString folder = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (folder.isEmpty() || !QFileInfo(folder).isDir())
        folder = QStringLiteral("/run/user/%1").arg(::getuid());
    if (!QFileInfo(folder).isDir())
        folder = QDir::tempPath();
    return folder + QStringLiteral("/Qarvo Document Converter COM");
}

InstanceLock::InstanceLock(const std::function<void()> &waiting)
{
    const QByteArray path = QFile::encodeName(LockFilePath());
    // Programs started meanwhile do not inherit the descriptor, so they cannot keep the lock after
    // this process dies.
    m_fd = ::open(path.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (m_fd < 0)
        return;
    // Tried without blocking first, so the callback runs only if another holder makes this run
    // wait.
    if (::flock(m_fd, LOCK_EX | LOCK_NB) == 0)
        return;
    if (errno == EWOULDBLOCK && waiting)
        waiting();
    int result;
    do {
        result = ::flock(m_fd, LOCK_EX);
    } while (result != 0 && errno == EINTR);
    if (result != 0) {
        ::close(m_fd);
        // Makes Held() false and keeps the destructor from closing the descriptor twice.
        m_fd = -1;
    }
}

InstanceLock::~InstanceLock()
{
    if (m_fd >= 0) {
        ::flock(m_fd, LOCK_UN);
        ::close(m_fd);
    }
}
