/*
 * Lets a conversion write into a staging folder taken for the destination's folder, and moves the
 * results over only on Commit. What was not committed is deleted when the object goes, and the
 * folder returns to the shared pool. Error has to be asked first, since an invalid staging folder
 * leaves the staged destination empty.
 */
#include "core/stagedoutput.h"

#include "support/translation.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStorageInfo>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace {
// Below this a write of an output page fails: the disk counts as full.
constexpr qint64 kFullDiskBytes = 1024 * 1024;
} // namespace

StagedOutput::StagedOutput(const QString &destination, std::shared_ptr<StagingFolders> folders)
    : m_folder(QFileInfo(destination).absolutePath())
    , m_folders(std::move(folders))
    , m_staging(m_folders->Take(m_folder))
{
    if (m_staging->isValid())
        m_stagedDestination = m_staging->path() + '/' + QFileInfo(destination).fileName();
}

StagedOutput::~StagedOutput()
{
    // Must come before GiveBack, which takes the folder away: leftovers would otherwise go back
    // with it.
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
    // Hidden and system entries are included so that Clear leaves no file behind; subfolders are
    // not listed. Sorting by name fixes the order in which Commit moves the files.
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

// Moves file by file, not all or nothing: if the second of three fails, the result carries the
// error and the first one's path, and the other two stay staged until Clear.
Result<QStringList> StagedOutput::Commit()
{
    QStringList moved;
    const QDir staging(m_staging->path());
    const QStringList names = WrittenNames();
    for (const QString &name : names) {
        const QString from = staging.filePath(name);
        const QString to = m_folder + '/' + name;
        // rename(2) replaces an older file in one step, so the destination is
        // never missing or half-written in between.
        if (std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) != 0)
            return {moved, Tr("Can't move %1 to %2: %3").arg(from, to, QString::fromLocal8Bit(std::strerror(errno)))};
        moved << to;
    }
    return {moved, QString()};
}

QString StagedOutput::FailureReason(const QString &error) const
{
    // The user knows the destination, not the hidden folder.
    QString reason = error;
    reason.replace(m_staging->path() + '/', m_folder + '/');
    const QStorageInfo disk(m_folder);
    // Free space is measured now, after the failure, so the full disk is an inference; the
    // original reason stays in brackets.
    if (disk.isValid() && disk.bytesAvailable() < kFullDiskBytes)
        return Tr("The disk of %1 is full (%2)").arg(m_folder, reason);
    return reason;
}
