#include "app/start/instancelock.h"

#include "support/files/applicationdir.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
// A folder only this user can enter: no other user can hold, replace or
// pre-create a lock file in it.
bool IsPrivateFolder(const QString &path)
{
    struct stat status{};
    return ::lstat(QFile::encodeName(path).constData(), &status) == 0 && S_ISDIR(status.st_mode)
           && status.st_uid == ::getuid() && (status.st_mode & (S_IRWXG | S_IRWXO)) == 0;
}
} // namespace

QString InstanceLock::LockFilePath()
{
    // The user's runtime folder; a session without one (cron, su, a
    // container) a private folder of its own.
    QString folder = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (folder.isEmpty() || !QFileInfo(folder).isDir())
        folder = QStringLiteral("/run/user/%1").arg(::getuid());
    if (!QFileInfo(folder).isDir())
        folder = PrivateFallbackFolder(QDir::tempPath());
    return folder + QStringLiteral("/Qarvo Document Converter COM");
}

QString InstanceLock::PrivateFallbackFolder(const QString &tempDir)
{
    const QString folder = tempDir + QStringLiteral("/qarvo-converter-%1").arg(::getuid());
    // Made here, or made before by this user: the check below tells.
    ::mkdir(QFile::encodeName(folder).constData(), S_IRWXU);
    if (IsPrivateFolder(folder))
        return folder;
    // Someone else's, or open to others: the user's own data folder instead.
    return QDir::cleanPath(DataDir());
}

InstanceLock::InstanceLock(const std::function<void()> &waiting)
{
    const QByteArray path = QFile::encodeName(LockFilePath());
    m_fd = ::open(path.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (m_fd < 0)
        return;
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
