#pragma once

#include <QString>
#include <QStringView>
#include <dirent.h>
#include <string>
#include <sys/stat.h>
#include <vector>

// The entries of one folder, "." and ".." included, in the order the file
// system returns them, read once: the sub-folder listing and every mask of a
// search look at the same snapshot, and files that the search's own handlers
// write into the folder meanwhile are not picked up. Attributes beyond the
// name and kind are read only when asked for, once per entry.
class FolderListing
{
public:
    // An empty listing when the folder does not exist or cannot be read.
    explicit FolderListing(const QString &folder);
    ~FolderListing();
    FolderListing(const FolderListing &) = delete;
    FolderListing &operator=(const FolderListing &) = delete;

    qsizetype Count() const { return qsizetype(m_entries.size()); }
    QStringView Name(qsizetype index) const
    {
        return QStringView(m_names).mid(m_entries[index].nameOffset, m_entries[index].nameLength);
    }
    bool IsDotEntry(qsizetype index) const;
    // A name beginning with "." other than "." and "..".
    bool IsHidden(qsizetype index) const;
    // Follows symbolic links, so a link to a folder counts as a folder.
    bool IsDirectory(qsizetype index);
    bool IsSymbolicLink(qsizetype index);
    // No write permission for the owner.
    bool IsReadOnly(qsizetype index);
    // Folders have size 0.
    qint64 Size(qsizetype index);

private:
    struct Entry
    {
        size_t rawOffset;       // in m_rawNames
        qsizetype nameOffset;   // in m_names
        qsizetype nameLength;
        unsigned char type;
        bool haveStatus = false;
        struct stat status{};
    };
    const char *RawName(const Entry &entry) const { return m_rawNames.data() + entry.rawOffset; }
    const struct stat &Status(Entry &entry);

    DIR *m_dir = nullptr; // kept open for the attribute reads
    std::vector<Entry> m_entries;
    // All names in one buffer each, separated by NUL: a folder costs a few
    // allocations, not a few per entry.
    std::string m_rawNames;
    QString m_names;
};
