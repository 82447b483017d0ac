/*
 * Reads a folder once, in the constructor, and answers later questions about its entries from that
 * snapshot. Raw and decoded names lie in two parallel buffers, and each entry keeps its offset in
 * both. System calls get the raw bytes relative to the open directory, so a name that is not valid
 * UTF-8 still reaches its file.
 */
#include "files/folderlisting.h"

#include <QFile>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>

FolderListing::FolderListing(const QString &folder)
    : m_dir(opendir(QFile::encodeName(folder).constData()))
{
    if (!m_dir)
        return;
    std::vector<unsigned char> types;
    while (const dirent *entry = readdir(m_dir)) {
        m_rawNames.append(entry->d_name).push_back('\0');
        types.push_back(entry->d_type);
    }
    // Names are UTF-8; an invalid byte decodes to U+FFFD and never swallows
    // the NUL that ends its name.
    m_names = QString::fromUtf8(m_rawNames.data(), qsizetype(m_rawNames.size()));
    // The two offsets drift apart after a non-ASCII name: with "a" and "é", both entries start at
    // 0 and 2, but a third starts at byte 5 and at character 4.
    size_t rawOffset = 0;
    qsizetype nameOffset = 0;
    for (const unsigned char type : types) {
        const qsizetype nameEnd = m_names.indexOf(QChar(0), nameOffset);
        if (nameEnd < 0)
            break;
        m_entries.push_back({rawOffset, nameOffset, nameEnd - nameOffset, type});
        rawOffset = m_rawNames.find('\0', rawOffset) + 1;
        nameOffset = nameEnd + 1;
    }
}

FolderListing::~FolderListing()
{
    if (m_dir)
        closedir(m_dir);
}

bool FolderListing::IsDotEntry(qsizetype index) const
{
    const char *name = RawName(m_entries[index]);
    return std::strcmp(name, ".") == 0 || std::strcmp(name, "..") == 0;
}

bool FolderListing::IsHidden(qsizetype index) const
{
    return RawName(m_entries[index])[0] == '.' && !IsDotEntry(index);
}

const struct stat &FolderListing::Status(Entry &entry)
{
    if (!entry.haveStatus) {
        // A dangling link has no target to follow: describe the link itself.
        if (fstatat(dirfd(m_dir), RawName(entry), &entry.status, 0) != 0
            && fstatat(dirfd(m_dir), RawName(entry), &entry.status, AT_SYMLINK_NOFOLLOW) != 0)
            entry.status = {};
        // Set after a failure too, so the calls are not repeated. The zeroed status then reads as
        // no folder, size 0 and no owner write permission.
        entry.haveStatus = true;
    }
    return entry.status;
}

bool FolderListing::IsDirectory(qsizetype index)
{
    Entry &entry = m_entries[index];
    if (entry.type == DT_DIR)
        return true;
    // The type from readdir settles every other kind without a stat call; a link needs its target
    // looked up, and some file systems report no type.
    if (entry.type != DT_LNK && entry.type != DT_UNKNOWN)
        return false;
    return S_ISDIR(Status(entry).st_mode);
}

bool FolderListing::IsSymbolicLink(qsizetype index)
{
    const Entry &entry = m_entries[index];
    if (entry.type != DT_UNKNOWN)
        return entry.type == DT_LNK;
    // Status() follows links and would describe the target, so the link itself is queried here,
    // outside the cache.
    struct stat linkStatus{};
    return fstatat(dirfd(m_dir), RawName(entry), &linkStatus, AT_SYMLINK_NOFOLLOW) == 0
           && S_ISLNK(linkStatus.st_mode);
}

bool FolderListing::IsReadOnly(qsizetype index)
{
    return (Status(m_entries[index]).st_mode & S_IWUSR) == 0;
}

qint64 FolderListing::Size(qsizetype index)
{
    return IsDirectory(index) ? 0 : qint64(Status(m_entries[index]).st_size);
}
