#include "files/findfile.h"

#include "files/folderlisting.h"
#include "files/pathparts.h"
#include "files/wildcardmask.h"
#include "files/wordlist.h"

#include <QCollator>
#include <algorithm>
#include <deque>
#include <optional>

namespace {

QString EntryPath(const QString &folder, QStringView name)
{
    QString path;
    path.reserve(folder.size() + name.size());
    path += folder;
    path += name;
    return path;
}

} // namespace

// The state of one Execute: masks, word lists, attribute mask and abort flag.
class ThhFindFile::Run
{
public:
    explicit Run(ThhFindFile &finder);

    void SearchFolder(const QString &folder);
    void WalkTree(const QString &root);

private:
    // A directory mask. A trailing ".*" also accepts names without any dot, so
    // "*.*" lists every entry and "notes.*" finds "notes", as on Windows.
    class DirectoryMask
    {
    public:
        explicit DirectoryMask(const QString &mask)
            : m_mask(mask)
        {
            if (mask.endsWith(QLatin1String(".*")))
                m_withoutDotStar.emplace(QStringView(mask).chopped(2));
        }

        bool Matches(QStringView name) const
        {
            return m_mask.Matches(name)
                   || (m_withoutDotStar && !name.contains(u'.') && m_withoutDotStar->Matches(name));
        }

    private:
        WildcardMask m_mask;
        std::optional<WildcardMask> m_withoutDotStar;
    };

    // Calls OnNewPath; false when the search was aborted.
    bool EnterFolder(const QString &folder);
    void SearchListing(const QString &folder, FolderListing &listing);
    bool SearchWithMask(const QString &folder, FolderListing &listing, const DirectoryMask &mask, QStringList &found);
    void ListSubfolders(std::deque<QString> &pending, const QString &folder, FolderListing &listing);
    bool PassesAttributes(FolderListing &listing, qsizetype index, TAttrOptions mask) const;
    bool PassesWords(const QString &path) const;
    void CallAllFinding(const QString &path);
    // Case-insensitive locale order; names differing only in case (distinct
    // files on Linux) keep a fixed order instead of being taken as one.
    void SortPaths(QStringList &paths) const;

    ThhFindFile &m_finder;
    const TAttrOptions m_attributeMask;
    const PlainWordList m_includeWords;
    const PlainWordList m_excludeWords;
    std::vector<DirectoryMask> m_masks;
    QCollator m_collator;
    bool m_abort = false;
};

ThhFindFile::Run::Run(ThhFindFile &finder)
    : m_finder(finder)
    , m_attributeMask(finder.m_attributes)
    , m_includeWords(finder.m_includeWords)
    , m_excludeWords(finder.m_excludeWords)
{
    for (const QString &mask : SplitWordList(finder.m_filter))
        m_masks.emplace_back(mask);
    m_collator.setCaseSensitivity(Qt::CaseInsensitive);
}

void ThhFindFile::Run::SearchFolder(const QString &folderText)
{
    const QString folder = WithTrailingSlash(folderText);
    if (!EnterFolder(folder))
        return;
    FolderListing listing(folder);
    SearchListing(folder, listing);
}

bool ThhFindFile::Run::EnterFolder(const QString &folder)
{
    if (m_finder.m_onNewPath)
        m_finder.m_onNewPath(m_finder, folder, m_abort);
    return !m_abort;
}

void ThhFindFile::Run::SearchListing(const QString &folder, FolderListing &listing)
{
    // An entry matched by two masks is listed once when sorted.
    QStringList sortedFound;
    QStringList &found = m_finder.m_sorted ? sortedFound : m_finder.m_foundFiles;
    for (const DirectoryMask &mask : m_masks) {
        if (!SearchWithMask(folder, listing, mask, found))
            break;
    }
    if (m_finder.m_sorted) {
        SortPaths(sortedFound);
        sortedFound.erase(std::unique(sortedFound.begin(), sortedFound.end()), sortedFound.end());
        m_finder.m_foundFiles.append(sortedFound);
    }
}

// Returns false when the search was aborted.
bool ThhFindFile::Run::SearchWithMask(const QString &folder, FolderListing &listing, const DirectoryMask &mask,
                                      QStringList &found)
{
    for (qsizetype index = 0; index < listing.Count(); ++index) {
        if (!mask.Matches(listing.Name(index)) || !PassesAttributes(listing, index, m_attributeMask))
            continue;
        const QString path = EntryPath(folder, listing.Name(index));
        CallAllFinding(path);
        if (m_abort)
            return false;
        if (!PassesWords(path))
            continue;
        if (listing.IsDotEntry(index))
            continue;
        if (m_finder.m_strictRO && !m_attributeMask.testFlag(TAttrOption::ffReadOnly) && listing.IsReadOnly(index))
            continue;
        if (m_finder.m_finding)
            m_finder.m_finding(m_finder, path, m_abort);
        found.append(path);
        if (listing.IsDirectory(index))
            ++m_finder.m_dirCount;
        else
            ++m_finder.m_fileCount;
        m_finder.m_totalSize += quint32(listing.Size(index));
        if (m_abort)
            return false;
    }
    return true;
}

// Sorted: depth-first, a folder before its sub-folders, siblings in order
// (the sub-folders of the folder just taken go to the front of the list).
// Unsorted: breadth-first in listing order.
void ThhFindFile::Run::WalkTree(const QString &root)
{
    std::deque<QString> pending{WithTrailingSlash(root)};
    while (!pending.empty()) {
        const QString folder = WithTrailingSlash(pending.front());
        pending.pop_front();
        FolderListing listing(folder);
        ListSubfolders(pending, folder, listing);
        if (EnterFolder(folder))
            SearchListing(folder, listing);
        if (m_abort)
            return;
    }
}

void ThhFindFile::Run::ListSubfolders(std::deque<QString> &pending, const QString &folder, FolderListing &listing)
{
    QStringList subfolders;
    for (qsizetype index = 0; index < listing.Count(); ++index) {
        // The listing of every entry ("*.*" matches every name).
        if (!PassesAttributes(listing, index, m_attributeMask | TAttrOption::ffDirectory))
            continue;
        const QString path = EntryPath(folder, listing.Name(index));
        CallAllFinding(path);
        if (m_abort)
            break;
        // Links to folders are not followed, so a link loop cannot make the
        // search endless. The leading and trailing "/" let an exclude word
        // such as "/temp/" match a whole folder name.
        if (listing.IsDirectory(index) && !listing.IsDotEntry(index) && !listing.IsSymbolicLink(index)
            && !m_excludeWords.OccursIn(u'/' + path + u'/'))
            subfolders.append(path);
    }
    if (m_finder.m_sorted) {
        SortPaths(subfolders);
        pending.insert(pending.begin(), subfolders.cbegin(), subfolders.cend());
    } else {
        pending.insert(pending.end(), subfolders.cbegin(), subfolders.cend());
    }
}

bool ThhFindFile::Run::PassesAttributes(FolderListing &listing, qsizetype index, TAttrOptions mask) const
{
    if (listing.IsHidden(index) && !mask.testFlag(TAttrOption::ffHidden))
        return false;
    return mask.testFlag(TAttrOption::ffDirectory) || !listing.IsDirectory(index);
}

bool ThhFindFile::Run::PassesWords(const QString &path) const
{
    if (!m_includeWords.IsEmpty() && !m_includeWords.OccursIn(path))
        return false;
    return !m_excludeWords.OccursIn(path);
}

void ThhFindFile::Run::CallAllFinding(const QString &path)
{
    if (m_finder.m_allFinding)
        m_finder.m_allFinding(m_finder, path, m_abort);
}


void ThhFindFile::Run::SortPaths(QStringList &paths) const
{
    std::sort(paths.begin(), paths.end(), [this](const QString &a, const QString &b) {
        const int order = m_collator.compare(a, b);
        return order != 0 ? order < 0 : a < b;
    });
}

ThhFindFile::ThhFindFile() = default;

void ThhFindFile::SetDirectory(const QString &directory)
{
    m_directory = directory.isEmpty() ? directory : WithTrailingSlash(directory);
}

void ThhFindFile::Execute()
{
    m_foundFiles.clear();
    m_fileCount = 0;
    m_dirCount = 0;
    m_totalSize = 0;
    Run run(*this);
    if (m_beforeExecute)
        m_beforeExecute(*this);
    if (!m_directory.isEmpty()) {
        if (m_recurse)
            run.WalkTree(m_directory);
        else
            run.SearchFolder(m_directory);
    }
    if (m_afterExecute)
        m_afterExecute(*this);
}
