#pragma once

#include "watch/changebatch.h"

#include <QString>
#include <set>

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
    // listing.
    QList<RawChange> Rescan(const QString &relativeFolder = {});
    // Keeps the snapshot in step with a change the system reported.
    void Apply(const RawChange &change);
    bool Contains(const QString &relativeName) const { return m_files.count(relativeName) > 0; }
    // A folder renamed inside the tree keeps its files, under the new name.
    void RenameFolder(const QString &from, const QString &to);
    // A folder gone from the tree takes its files with it.
    void ForgetFolder(const QString &relativeFolder);

private:
    std::set<QString> FilesBelow(const QString &relativeFolder) const;

    QString m_root;
    bool m_subTree;
    std::set<QString> m_files; // ordered, so a folder's files are one range
};
