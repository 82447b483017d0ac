/*
 * Turns the kernel's inotify records for a folder tree into signals with paths relative to the
 * root. Start opens the queue, watches the tree and connects the notifier, which calls ReadEvents
 * whenever records wait. The map from watch descriptor to folder ties it together: AddWatches
 * fills it, ReadEvents looks up each record's folder in it and rewrites it on renames. Receivers
 * run inside the read loop, so they must not delete this object directly; deleteLater is fine.
 */
#include "watch/inotifytree.h"

#include <QDirIterator>
#include <QFile>
#include <QSocketNotifier>

#include <cerrno>
#include <optional>
#include <sys/inotify.h>
#include <unistd.h>

namespace {
// Writes to a file are not asked for, only entries coming, going or moving. IN_ONLYDIR makes the
// call fail with ENOTDIR on anything but a folder.
constexpr uint32_t kFolderMask = IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO | IN_DELETE_SELF
                                 | IN_MOVE_SELF | IN_ONLYDIR | IN_DONT_FOLLOW;

// The first half of a folder rename, held until the second half with the same cookie arrives or is
// known not to come.
struct FolderMove
{
    quint32 cookie;
    QString from;
};
} // namespace

InotifyTree::InotifyTree(const QString &root, bool subTree, QObject *parent)
    : QObject(parent)
    , m_root(root)
    , m_subTree(subTree)
{
}

InotifyTree::~InotifyTree()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

InotifyTree::StartResult InotifyTree::Start()
{
    // Non-blocking is required: ReadEvents reads until the queue is empty, and a blocking read
    // would then hang the owning thread.
    m_fd = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (m_fd < 0)
        return StartResult::Unavailable;
    if (!AddWatches(QString()))
        return errno == ENOENT || errno == ENOTDIR ? StartResult::RootMissing : StartResult::Unavailable;
    m_notifier = new QSocketNotifier(m_fd, QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &InotifyTree::ReadEvents);
    return StartResult::Watching;
}

bool InotifyTree::AddWatches(const QString &relativeFolder)
{
    // The watch comes before the listing below, so a sub-folder created in between is either
    // listed or reported. Watching the same folder again returns the same descriptor, so the
    // insert just refreshes its path.
    const int wd = ::inotify_add_watch(m_fd, QFile::encodeName(m_root + relativeFolder).constData(), kFolderMask);
    if (wd < 0)
        return false;
    m_folders.insert(wd, relativeFolder);
    if (!m_subTree)
        return true;
    QDirIterator it(m_root + relativeFolder, QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot);
    bool all = true;
    while (it.hasNext()) {
        it.next();
        // A folder deleted meanwhile is no loss; a refused watch is.
        if (!AddWatches(relativeFolder + it.fileName() + '/') && errno != ENOENT)
            all = false;
    }
    return all;
}

void InotifyTree::RemoveWatchesBelow(const QString &relativeFolder)
{
    // The trailing slash keeps the match exact: "a/" takes "a/" and "a/b/" but not "ab/". Records
    // still queued for a removed descriptor are then skipped by ReadEvents.
    for (auto it = m_folders.begin(); it != m_folders.end();) {
        if (it.value().startsWith(relativeFolder)) {
            ::inotify_rm_watch(m_fd, it.key());
            it = m_folders.erase(it);
        } else {
            ++it;
        }
    }
}

void InotifyTree::ReadEvents()
{
    alignas(inotify_event) char buffer[64 * 1024];
    // Declared outside the read loop, so a rename whose halves fall into two reads is still
    // paired.
    std::optional<FolderMove> folderMove;
    const auto finishFolderMove = [&] {
        if (folderMove) {
            RemoveWatchesBelow(folderMove->from);
            Q_EMIT FolderGone(folderMove->from);
            folderMove.reset();
        }
    };
    for (;;) {
        const ssize_t length = ::read(m_fd, buffer, sizeof buffer);
        if (length <= 0)
            break;
        for (ssize_t offset = 0; offset < length;) {
            const auto *event = reinterpret_cast<const inotify_event *>(buffer + offset);
            // A record is the header plus len bytes of padded name: with a 16-byte header and len
            // 16, the next one starts 32 bytes on. Advancing here lets every continue below move
            // on.
            offset += ssize_t(sizeof(inotify_event) + event->len);
            if (event->mask & IN_Q_OVERFLOW) {
                AddWatches(QString());
                Q_EMIT Overflowed();
                continue;
            }
            const auto folder = m_folders.constFind(event->wd);
            if (folder == m_folders.cend())
                continue;
            if (event->mask & IN_IGNORED) {
                m_folders.erase(folder);
                continue;
            }
            // A sub-folder's end is also reported by its parent's watch, so only the root, whose
            // relative path is empty, is acted on here.
            if (event->mask & (IN_DELETE_SELF | IN_MOVE_SELF)) {
                if (folder.value().isEmpty())
                    Q_EMIT RootGone();
                continue;
            }
            const QString name = folder.value() + QFile::decodeName(event->name);
            if (!(event->mask & IN_ISDIR)) {
                const RawChange::Kind kind = event->mask & IN_CREATE       ? RawChange::Created
                                             : event->mask & IN_DELETE     ? RawChange::Deleted
                                             : event->mask & IN_MOVED_FROM ? RawChange::MovedFrom
                                                                           : RawChange::MovedTo;
                Q_EMIT Changed(RawChange{kind, name, event->cookie});
                continue;
            }
            if (!m_subTree)
                continue;
            const QString subFolder = name + '/';
            if (event->mask & IN_MOVED_TO && folderMove && folderMove->cookie == event->cookie) {
                // Watches follow the folder, not its name, so the descriptors stay valid and only
                // paths change: with "a/" renamed to "b/", "a/x/" becomes "b/x/".
                for (QString &path : m_folders) {
                    if (path.startsWith(folderMove->from))
                        path = subFolder + path.mid(folderMove->from.size());
                }
                Q_EMIT FolderRenamed(folderMove->from, subFolder);
                folderMove.reset();
            } else if (event->mask & (IN_CREATE | IN_MOVED_TO)) {
                AddWatches(subFolder);
                Q_EMIT FolderAppeared(subFolder);
            } else if (event->mask & IN_MOVED_FROM) {
                // A second departure means the earlier one found no partner so far; it is closed
                // as gone before its slot is reused.
                finishFolderMove();
                folderMove = FolderMove{event->cookie, subFolder};
            } else {
                Q_EMIT FolderGone(subFolder);
            }
        }
    }
    // A folder moved away with no arrival in the tree has left it.
    finishFolderMove();
}
