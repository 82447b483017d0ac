#include "support/files/programtempfolder.h"

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>
#include <unistd.h>

namespace {
const QString kFolderPrefix = QStringLiteral("qarvo-converter-");
const QString kOwnerLock = QStringLiteral("owner.lock");
// A remembered outside folder is a symbolic link to it named so.
const QString kOutsidePrefix = QStringLiteral("outside-");
// Staged output folders are hidden folders of this prefix.
const QString kStagedPrefix = QStringLiteral(".qarvo-");

bool IsOwnedByThisUser(const QFileInfo &info)
{
    return info.ownerId() == ::getuid();
}

bool IsSocketOfThisUser(const QString &path)
{
    struct stat status = {};
    return ::lstat(QFile::encodeName(path).constData(), &status) == 0 && S_ISSOCK(status.st_mode) &&
           status.st_uid == ::getuid();
}

// Only a staged output folder or a socket of this user is removed through a
// link, never whatever else a link might point to.
void RemoveOutsideFolders(const QDir &left)
{
    const QFileInfoList links =
        left.entryInfoList({kOutsidePrefix + '*'}, QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot);
    for (const QFileInfo &link : links) {
        if (!link.isSymLink())
            continue;
        const QFileInfo target(link.symLinkTarget());
        if (target.isDir() && !target.isSymLink() && target.fileName().startsWith(kStagedPrefix) &&
            IsOwnedByThisUser(target)) {
            QDir(target.absoluteFilePath()).removeRecursively();
        } else if (IsSocketOfThisUser(target.absoluteFilePath())) {
            QFile::remove(target.absoluteFilePath());
        }
    }
}

// True when a file other than the lock is somewhere below the folder.
bool HoldsKeptFiles(const QString &folder)
{
    QDirIterator files(folder, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (files.hasNext()) {
        if (QFileInfo(files.next()).fileName() != kOwnerLock)
            return true;
    }
    return false;
}

QString OutsideLinkOf(const QString &folder)
{
    const QByteArray hash =
        QCryptographicHash::hash(QFileInfo(folder).absoluteFilePath().toUtf8(), QCryptographicHash::Sha1);
    return TempFolder() + kOutsidePrefix + QString::fromLatin1(hash.toHex().left(16));
}

const ProgramTempFolder &Own()
{
    static const ProgramTempFolder own(QDir::tempPath());
    return own;
}
} // namespace

ProgramTempFolder::ProgramTempFolder(const QString &systemFolder)
    : m_dir(systemFolder + '/' + kFolderPrefix + QStringLiteral("XXXXXX"))
{
    if (!m_dir.isValid())
        return;
    m_lock = std::make_unique<QLockFile>(Path() + kOwnerLock);
    // Never stale by age: only a lock whose program is gone is stale.
    m_lock->setStaleLockTime(0);
    m_valid = m_lock->tryLock(0);
}

ProgramTempFolder::~ProgramTempFolder()
{
    if (!m_valid || !HoldsKeptFiles(Path()))
        return;
    // The lock's text names this program, which is gone at the next start:
    // written back after the unlock, it lets that start remove the folder.
    QFile lockFile(Path() + kOwnerLock);
    const QByteArray owner = lockFile.open(QIODevice::ReadOnly) ? lockFile.readAll() : QByteArray();
    lockFile.close();
    m_lock->unlock();
    if (lockFile.open(QIODevice::WriteOnly) && lockFile.write(owner) == owner.size())
        m_dir.setAutoRemove(false);
}

void ProgramTempFolder::RemoveLeftFolders() const
{
    if (!m_valid)
        return;
    const QString own = QDir::cleanPath(m_dir.path());
    const QDir system = QFileInfo(own).dir();
    const QFileInfoList folders = system.entryInfoList({kFolderPrefix + '*'}, QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QFileInfo &folder : folders) {
        if (folder.isSymLink() || !IsOwnedByThisUser(folder) || QDir::cleanPath(folder.absoluteFilePath()) == own)
            continue;
        const QString lockPath = folder.absoluteFilePath() + '/' + kOwnerLock;
        // A folder without its lock is being made, or is not the program's.
        if (!QFileInfo::exists(lockPath))
            continue;
        QLockFile lock(lockPath);
        lock.setStaleLockTime(0);
        // Taken only when the program that held it is gone.
        if (!lock.tryLock(0))
            continue;
        RemoveOutsideFolders(QDir(folder.absoluteFilePath()));
        lock.unlock();
        QDir(folder.absoluteFilePath()).removeRecursively();
    }
}

QString TempFolder()
{
    const ProgramTempFolder &own = Own();
    return own.IsValid() ? own.Path() : QDir::tempPath() + '/';
}

void RememberOutsidePath(const QString &folder)
{
    QFile::link(QFileInfo(folder).absoluteFilePath(), OutsideLinkOf(folder));
}

void ForgetOutsidePath(const QString &folder)
{
    QFile::remove(OutsideLinkOf(folder));
}

void RemoveLeftTemporaryFolders()
{
    Own().RemoveLeftFolders();
}
