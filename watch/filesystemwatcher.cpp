#include "watch/filesystemwatcher.h"

#include "files/pathparts.h"
#include "watch/changeeventsupport.h"
#include "watch/inotifytree.h"
#include "watch/treesnapshot.h"

#include <QFileInfo>

namespace {
// How long changes are gathered into one batch: a burst of files arrives as
// a few batches, and a single file is still reported at once.
constexpr int kBatchMilliseconds = 100;
// How often a missing folder is looked for, and a polled folder listed.
constexpr int kRetryMilliseconds = 1000;
} // namespace

FileSystemWatcher::FileSystemWatcher(QObject *parent)
    : QObject(parent)
{
    m_batchTimer.setSingleShot(true);
    m_batchTimer.setInterval(kBatchMilliseconds);
    connect(&m_batchTimer, &QTimer::timeout, this, &FileSystemWatcher::DeliverBatch);
    m_retryTimer.setInterval(kRetryMilliseconds);
    connect(&m_retryTimer, &QTimer::timeout, this, &FileSystemWatcher::TryWatching);
}

FileSystemWatcher::~FileSystemWatcher() = default;

void FileSystemWatcher::SetWatchedDir(const QString &folder)
{
    const QString withSlash = WithTrailingSlash(folder);
    if (withSlash.compare(m_folder, Qt::CaseInsensitive) == 0)
        return;
    m_folder = withSlash;
    Restart();
}

void FileSystemWatcher::SetFileFilters(const QString &filters)
{
    if (filters.compare(m_fileFilters, Qt::CaseInsensitive) == 0)
        return;
    m_fileFilters = filters;
    Restart();
}

void FileSystemWatcher::SetWatchSubTree(bool on)
{
    if (on == m_subTree)
        return;
    m_subTree = on;
    Restart();
}

void FileSystemWatcher::SetMethod(Method method)
{
    if (method == m_method)
        return;
    m_method = method;
    Restart();
}

void FileSystemWatcher::SetActived(bool on)
{
    if (on == m_active)
        return;
    m_active = on;
    if (on)
        Start();
    else
        Stop();
}

void FileSystemWatcher::Restart()
{
    if (!m_active)
        return;
    Stop();
    Start();
}

void FileSystemWatcher::Start()
{
    m_snapshot = std::make_unique<TreeSnapshot>(m_folder, m_subTree);
    m_listed = false;
    m_polling = m_method == Method::Polling || LacksChangeEvents(m_folder);
    m_retryTimer.start();
    TryWatching();
}

void FileSystemWatcher::Stop()
{
    // Nothing more is delivered, not even a batch already gathered.
    m_retryTimer.stop();
    m_batchTimer.stop();
    m_batch.clear();
    m_events.reset();
    m_snapshot.reset();
}

void FileSystemWatcher::ListTree()
{
    const QList<RawChange> changes = m_snapshot->Rescan();
    if (m_listed)
        Collect(changes);
    m_listed = true;
}

void FileSystemWatcher::TryWatching()
{
    if (m_polling) {
        ListTree();
        return;
    }
    if (!QFileInfo(m_folder).isDir()) {
        // Whatever the folder holds once it exists has arrived since the start.
        m_listed = true;
        return;
    }
    m_events = std::make_unique<InotifyTree>(m_folder, m_subTree);
    switch (m_events->Start()) {
    case InotifyTree::StartResult::Watching:
        m_retryTimer.stop();
        ConnectEvents();
        // Listed after the watches are in place, so no file falls between the two.
        ListTree();
        break;
    case InotifyTree::StartResult::RootMissing:
        m_events.reset();
        break;
    case InotifyTree::StartResult::Unavailable:
        // Out of watches, for example: the listing comparison still works.
        m_events.reset();
        m_polling = true;
        ListTree();
        break;
    }
}

void FileSystemWatcher::ConnectEvents()
{
    connect(m_events.get(), &InotifyTree::Changed, this, &FileSystemWatcher::CollectEvent);
    connect(m_events.get(), &InotifyTree::FolderAppeared, this,
            [this](const QString &folder) { Collect(m_snapshot->Rescan(folder)); });
    connect(m_events.get(), &InotifyTree::FolderRenamed, this,
            [this](const QString &from, const QString &to) { m_snapshot->RenameFolder(from, to); });
    connect(m_events.get(), &InotifyTree::FolderGone, this,
            [this](const QString &folder) { m_snapshot->ForgetFolder(folder); });
    connect(m_events.get(), &InotifyTree::Overflowed, this, [this] { Collect(m_snapshot->Rescan()); });
    connect(m_events.get(), &InotifyTree::RootGone, this, [this] {
        // The folder is watched again once it is back; the listing then tells
        // what is new. A folder put in its place is another folder: none of
        // its files is known, whatever their names.
        m_events.release()->deleteLater();
        m_snapshot = std::make_unique<TreeSnapshot>(m_folder, m_subTree);
        m_retryTimer.start();
    });
}

void FileSystemWatcher::CollectEvent(const RawChange &change)
{
    // A file already known was just reported by the listing of its new folder.
    if (change.kind == RawChange::Created && m_snapshot->Contains(change.name))
        return;
    m_snapshot->Apply(change);
    Collect({change});
}

void FileSystemWatcher::Collect(const QList<RawChange> &changes)
{
    if (changes.isEmpty())
        return;
    m_batch << changes;
    if (!m_batchTimer.isActive())
        m_batchTimer.start();
}

void FileSystemWatcher::DeliverBatch()
{
    const QList<FileChange> changes = DecodeChangeBatch(m_batch, m_folder, m_fileFilters);
    m_batch.clear();
    for (const FileChange &change : changes) {
        // A handler may stop the watcher; the rest of the batch is then dropped.
        if (!m_active)
            return;
        Q_EMIT Changed(change.operation, change.newFileName, change.oldFileName);
    }
}
