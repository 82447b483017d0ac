#pragma once

#include "watch/changebatch.h"

#include <QHash>
#include <QObject>

class QSocketNotifier;

// The system's change events (inotify) for a folder and, with the sub-tree,
// every folder below it, read on the thread that owns this object through a
// socket notifier. Folders that appear later are watched as they appear.
// Names are relative to the root; folders end in "/".
class InotifyTree : public QObject
{
    Q_OBJECT
public:
    enum class StartResult { Watching, RootMissing, Unavailable };

    // root ends in "/".
    InotifyTree(const QString &root, bool subTree, QObject *parent = nullptr);
    ~InotifyTree() override;

    // Unavailable when the system refuses the event queue or a watch (for
    // example, its limit of watches is reached).
    StartResult Start();

Q_SIGNALS:
    void Changed(const RawChange &change);
    // A folder created in the tree or moved into it: its watches are in place
    // and its files still have to be listed.
    void FolderAppeared(const QString &relativeFolder);
    void FolderRenamed(const QString &from, const QString &to);
    void FolderGone(const QString &relativeFolder);
    void RootGone();
    // The system dropped events: every folder is watched again, and the tree
    // has to be listed to learn what was missed.
    void Overflowed();

private:
    bool AddWatches(const QString &relativeFolder);
    void RemoveWatchesBelow(const QString &relativeFolder);
    void ReadEvents();

    QString m_root;
    bool m_subTree;
    int m_fd = -1;
    QSocketNotifier *m_notifier = nullptr;
    QHash<int, QString> m_folders; // watch descriptor -> relative folder
};
