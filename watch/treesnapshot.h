#pragma once

#include "watch/changebatch.h"

#include <QString>
#include <optional>
#include <set>
#include <sys/types.h>

// The files known to be in a watched tree, by path relative to its root.
// It lets a listing taken after the fact (a folder that appeared, an
// overflow of the system's event queue, a poll) report only what is new or
// gone, so a file is neither missed nor reported twice.
class TreeSnapshot
{
public:
    // root ends in "/"; subTree: sub-folders belong to the tree.
    TreeSnapshot(const QString &root, bool subTree);

    // Lists the files below relativeFolder ("" for the root, else ending in
    // "/") and returns how they differ from what was known: Created for each
    // new file, Deleted for each vanished one. The snapshot then holds the
    // listing. A root that is another folder than at the last listing (moved
    // away and one of its name put in its place) has none of the old one's
    // files, whatever their names.
    QList<RawChange> Rescan(const QString &relativeFolder = {});
    // Keeps the snapshot in step with a change the system reported.
    void Apply(const RawChange &change);
    bool Contains(const QString &relativeName) const { return m_files.count(relativeName) > 0; }
    // A folder renamed inside the tree keeps its files, under the new name.
    void RenameFolder(const QString &from, const QString &to);
    // A folder gone from the tree takes its files with it.
    void ForgetFolder(const QString &relativeFolder);

private:
    struct FolderIdentity
    {
        dev_t device;
        ino_t inode;
        bool operator==(const FolderIdentity &) const = default;
    };
    std::set<QString> FilesBelow(const QString &relativeFolder) const;
    std::optional<FolderIdentity> RootIdentity() const;

    QString m_root;
    bool m_subTree;
    std::set<QString> m_files; // ordered, so a folder's files are one range
    std::optional<FolderIdentity> m_rootIdentity; // none while the root is missing
};
