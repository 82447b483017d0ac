#include "core/convert/stagedoutput.h"

#include "support/translation/translation.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStorageInfo>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace {
// Below this a write of an output page fails: the disk counts as full.
constexpr qint64 kFullDiskBytes = 1024 * 1024;
// The extended attribute that marks an output of a farm job.
constexpr char kOutputMark[] = "user.qarvo-converter.farm-output";

QString MoveError(const QString &from, const QString &to)
{
    return Tr("Can't move %1 to %2: %3").arg(from, to, QString::fromLocal8Bit(std::strerror(errno)));
}
} // namespace

StagedOutput::StagedOutput(const QString &destination, std::shared_ptr<StagingFolders> folders,
                           OutputPlacement placement)
    : m_folder(QFileInfo(destination).absolutePath())
    , m_placement(std::move(placement))
    , m_folders(std::move(folders))
    , m_staging(m_folders->Take(m_folder))
{
    if (m_staging->isValid())
        m_stagedDestination = m_staging->path() + '/' + QFileInfo(destination).fileName();
}

StagedOutput::~StagedOutput()
{
    Clear();
    m_folders->GiveBack(std::move(m_staging));
}

QString StagedOutput::Error() const
{
    if (m_staging->isValid())
        return QString();
    return Tr("Can't write into %1: %2").arg(m_folder, m_staging->errorString());
}

QStringList StagedOutput::WrittenNames() const
{
    return QDir(m_staging->path()).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
}

void StagedOutput::Clear()
{
    if (!m_staging->isValid())
        return;
    const QDir staging(m_staging->path());
    for (const QString &name : WrittenNames())
        QFile::remove(staging.filePath(name));
}

Result<QStringList> StagedOutput::Commit()
{
    QStringList moved;
    const QDir staging(m_staging->path());
    const QStringList names = WrittenNames();
    for (const QString &name : names) {
        const QString from = staging.filePath(name);
        const QString to = m_folder + '/' + name;
        if (!m_placement.mark.isEmpty()) {
            if (const QString error = PlaceMarked(from, to); !error.isEmpty())
                return {moved, error};
        } else if (std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) != 0) {
            // rename(2) replaces an older file in one step, so the destination
            // is never missing or half-written in between.
            return {moved, MoveError(from, to)};
        }
        moved << to;
    }
    return {moved, QString()};
}

QString StagedOutput::PlaceMarked(const QString &from, const QString &to) const
{
    const QByteArray source = QFile::encodeName(from);
    const QByteArray target = QFile::encodeName(to);
    struct stat written{};
    if (::stat(source.constData(), &written) == 0)
        ::chmod(source.constData(), written.st_mode & m_placement.widestMode & 07777);
    // A disk without extended attributes keeps the output unmarked: it is
    // then never replaced, which is the safe side.
    ::setxattr(source.constData(), kOutputMark, m_placement.mark.constData(), size_t(m_placement.mark.size()), 0);
    if (::renameat2(AT_FDCWD, source.constData(), AT_FDCWD, target.constData(), RENAME_NOREPLACE) == 0)
        return QString();
    if (errno == EINVAL && ::link(source.constData(), target.constData()) == 0) {
        // A disk that can't rename without replacing: a link is never made over a file.
        ::unlink(source.constData());
        return QString();
    }
    if (errno != EEXIST)
        return MoveError(from, to);
    // Only an output of a job of the same source is replaced.
    QByteArray mark(m_placement.mark.size() + 1, '\0');
    const ssize_t length = ::lgetxattr(target.constData(), kOutputMark, mark.data(), size_t(mark.size()));
    if (length != m_placement.mark.size() || mark.left(length) != m_placement.mark)
        return Tr("%1 exists already and was not written by a farm job from this source").arg(to);
    if (std::rename(source.constData(), target.constData()) != 0)
        return MoveError(from, to);
    return QString();
}

QString StagedOutput::FailureReason(const QString &error) const
{
    // The user knows the destination, not the hidden folder.
    QString reason = error;
    reason.replace(m_staging->path() + '/', m_folder + '/');
    const QStorageInfo disk(m_folder);
    if (disk.isValid() && disk.bytesAvailable() < kFullDiskBytes)
        return Tr("The disk of %1 is full (%2)").arg(m_folder, reason);
    return reason;
}
