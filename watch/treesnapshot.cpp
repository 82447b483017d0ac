/*
 * Remembers which files a tree holds and works out differences against a fresh listing. Rescan
 * compares and updates in one step, while Apply, RenameFolder and ForgetFolder carry over changes
 * learned from events, without touching the disk. All of them work on one ordered set of relative
 * paths.
 */
#include "watch/treesnapshot.h"

#include <QDirIterator>
#include <QFile>
#include <sys/stat.h>

TreeSnapshot::TreeSnapshot(const QString &root, bool subTree)
    : m_root(root)
    , m_subTree(subTree)
{
}

std::set<QString> TreeSnapshot::FilesBelow(const QString &relativeFolder) const
{
    std::set<QString> files;
    // Names sharing a prefix are neighbours in the set, so the walk starts at the first and stops
    // at the first mismatch. An empty prefix takes everything. The result is a copy, so callers
    // may erase from m_files while looping over it.
    for (auto it = m_files.lower_bound(relativeFolder); it != m_files.end() && it->startsWith(relativeFolder); ++it)
        files.insert(*it);
    return files;
}

std::optional<TreeSnapshot::FolderIdentity> TreeSnapshot::RootIdentity() const
{
    struct stat status {};
    if (::stat(QFile::encodeName(m_root).constData(), &status) != 0)
        return std::nullopt;
    return FolderIdentity{status.st_dev, status.st_ino};
}

QList<RawChange> TreeSnapshot::Rescan(const QString &relativeFolder)
{
    if (relativeFolder.isEmpty()) {
        // A poll sees names only: a folder replaced between two of them would
        // look unchanged, and the new one's files of the old names be dropped.
        const std::optional<FolderIdentity> identity = RootIdentity();
        if (identity && m_rootIdentity && *identity != *m_rootIdentity)
            m_files.clear();
        // Also stored when the root is missing. The listing then finds nothing, so every known
        // file is returned as Deleted.
        m_rootIdentity = identity;
    }
    std::set<QString> gone = FilesBelow(relativeFolder);
    QList<RawChange> changes;
    QDirIterator it(m_root + relativeFolder, QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    m_subTree ? QDirIterator::Subdirectories : QDirIterator::NoIteratorFlags);
    while (it.hasNext()) {
        const QString name = it.next().mid(m_root.size());
        // Known files are struck off, and what remains in gone has vanished. With a.txt and b.txt
        // known and b.txt and c.txt on disk, b.txt is struck off, c.txt is Created and a.txt is
        // Deleted.
        if (gone.erase(name) == 0 && m_files.insert(name).second)
            changes << RawChange{RawChange::Created, name};
    }
    for (const QString &name : gone) {
        m_files.erase(name);
        changes << RawChange{RawChange::Deleted, name};
    }
    return changes;
}

void TreeSnapshot::Apply(const RawChange &change)
{
    // MovedFrom counts as a removal, like Deleted.
    if (change.kind == RawChange::Created || change.kind == RawChange::MovedTo)
        m_files.insert(change.name);
    else
        m_files.erase(change.name);
}

void TreeSnapshot::RenameFolder(const QString &from, const QString &to)
{
    for (const QString &name : FilesBelow(from)) {
        m_files.erase(name);
        m_files.insert(to + name.mid(from.size()));
    }
}

void TreeSnapshot::ForgetFolder(const QString &relativeFolder)
{
    for (const QString &name : FilesBelow(relativeFolder))
        m_files.erase(name);
}
