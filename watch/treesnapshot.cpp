#include "watch/treesnapshot.h"

#include <QDirIterator>

TreeSnapshot::TreeSnapshot(const QString &root, bool subTree)
    : m_root(root)
    , m_subTree(subTree)
{
}

std::set<QString> TreeSnapshot::FilesBelow(const QString &relativeFolder) const
{
    std::set<QString> files;
    for (auto it = m_files.lower_bound(relativeFolder); it != m_files.end() && it->startsWith(relativeFolder); ++it)
        files.insert(*it);
    return files;
}

QList<RawChange> TreeSnapshot::Rescan(const QString &relativeFolder)
{
    std::set<QString> gone = FilesBelow(relativeFolder);
    QList<RawChange> changes;
    QDirIterator it(m_root + relativeFolder, QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    m_subTree ? QDirIterator::Subdirectories : QDirIterator::NoIteratorFlags);
    while (it.hasNext()) {
        const QString name = it.next().mid(m_root.size());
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
