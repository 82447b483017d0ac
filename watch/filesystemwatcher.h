#pragma once

#include "watch/changebatch.h"

#include <QObject>
#include <QTimer>
#include <memory>

class InotifyTree;
class TreeSnapshot;

// Watches one folder, optionally with all its sub-folders, and reports each
// file that is added, removed or renamed in it. The system's events are read
// on the owning thread (no thread of our own); a folder on a file system
// that reports no events is polled instead. Changes are gathered for a short
// moment and delivered as one batch, in order, without repeats and filtered
// by extension. A folder that does not exist yet is looked for every second;
// files already in the folder when watching starts are not reported.
class FileSystemWatcher : public QObject
{
    Q_OBJECT
public:
    enum class Method { Automatic, Polling };

    explicit FileSystemWatcher(QObject *parent = nullptr);
    ~FileSystemWatcher() override;

    // Changing a setting of a running watcher starts it again with it.
    void SetWatchedDir(const QString &folder);
    QString WatchedDir() const { return m_folder; }
    void SetFileFilters(const QString &filters);
    void SetWatchSubTree(bool on);
    // Polling forces the listing comparison even where events are available.
    void SetMethod(Method method);

    void SetActived(bool on);
    bool Actived() const { return m_active; }
    // The running watcher compares listings instead of reading events.
    bool IsPolling() const { return m_active && m_polling; }

Q_SIGNALS:
    // Full paths; oldFileName is set for renames only.
    void Changed(FileOperation operation, const QString &newFileName, const QString &oldFileName);

private:
    void Start();
    void Stop();
    void Restart();
    void TryWatching();
    void ConnectEvents();
    // Lists the tree; what changed since the last listing is reported, except
    // at the first listing, which only learns what was there before.
    void ListTree();
    void Collect(const QList<RawChange> &changes);
    void CollectEvent(const RawChange &change);
    void DeliverBatch();

    QString m_folder; // ends in "/"
    QString m_fileFilters;
    bool m_subTree = true;
    Method m_method = Method::Automatic;
    bool m_active = false;
    bool m_polling = false;
    bool m_listed = false;
    std::unique_ptr<TreeSnapshot> m_snapshot;
    std::unique_ptr<InotifyTree> m_events;
    QTimer m_retryTimer; // looks for a missing folder, or polls
    QTimer m_batchTimer;
    QList<RawChange> m_batch;
};
