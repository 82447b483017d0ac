#pragma once

#include <QFlags>
#include <QString>
#include <QStringList>
#include <functional>

// The special entries a search returns besides normal files. On Linux a
// hidden entry is one whose name begins with "."; a read-only entry has no
// write permission for its owner; system files and volume labels never occur.
enum class TAttrOption {
    ffReadOnly = 1,
    ffHidden = 2,
    ffSysFile = 4,
    ffVolumeID = 8,
    ffDirectory = 16,
};
Q_DECLARE_FLAGS(TAttrOptions, TAttrOption)
Q_DECLARE_OPERATORS_FOR_FLAGS(TAttrOptions)

// Finds the entries of a folder, or of a folder tree, that match a list of
// masks and pass the include-word, exclude-word and attribute tests, and
// reports each one through Finding while the search runs.
//
// Usage: set Filter, Directory, Recurse, the words and the events, call
// Execute(), then read FoundFiles, FileCount, DirCount and TotalSize.
// Masks match names without regard to ASCII letter case; "*.*" (and any mask
// ending in ".*") also matches names without a dot, as users expect of it.
// Each folder is read once, so files that handlers write into it during the
// search (a conversion beside its source) are not found by a later mask.
// Links to folders are not descended into. A folder that does not exist or
// cannot be read yields nothing; the finder reports no errors. Exceptions thrown by event handlers pass through Execute.
class ThhFindFile
{
public:
    using TNotifyEvent = std::function<void(ThhFindFile &sender)>;
    // path: the entry's full path, folder plus name.
    using TFindingEvent = std::function<void(ThhFindFile &sender, const QString &sFindFileName, bool &abort)>;
    // newPath: the folder about to be searched, ending in "/".
    using TNewPathEvent = std::function<void(ThhFindFile &sender, const QString &newPath, bool &abort)>;

    ThhFindFile();

    // Default: read-only, hidden and system entries.
    TAttrOptions Attributes() const { return m_attributes; }
    void SetAttributes(TAttrOptions attributes) { m_attributes = attributes; }
    // A trailing "/" is added when missing.
    QString Directory() const { return m_directory; }
    void SetDirectory(const QString &directory);
    // Masks separated by ";"; default "*.*".
    QString Filter() const { return m_filter; }
    void SetFilter(const QString &filter) { m_filter = filter; }
    // An entry whose full path contains one of these words is rejected, and
    // in a recursive search so is every sub-folder whose path contains one.
    QString ExcludeWords() const { return m_excludeWords; }
    void SetExcludeWords(const QString &words) { m_excludeWords = words; }
    // When not empty, an entry's full path must contain one of these words.
    QString IncludeWords() const { return m_includeWords; }
    void SetIncludeWords(const QString &words) { m_includeWords = words; }
    bool Recurse() const { return m_recurse; }
    void SetRecurse(bool recurse) { m_recurse = recurse; }
    // Sorts FoundFiles per folder and visits a tree depth-first with siblings
    // in order; without it the tree is visited breadth-first in listing order.
    bool Sorted() const { return m_sorted; }
    void SetSorted(bool sorted) { m_sorted = sorted; }
    // Rejects read-only entries unless ffReadOnly is in Attributes.
    bool StrictRO() const { return m_strictRO; }
    void SetStrictRO(bool strict) { m_strictRO = strict; }

    void SetBeforeExecute(TNotifyEvent handler) { m_beforeExecute = std::move(handler); }
    // For each accepted entry.
    void SetFinding(TFindingEvent handler) { m_finding = std::move(handler); }
    // For each entry listed, before any test.
    void SetAllFinding(TFindingEvent handler) { m_allFinding = std::move(handler); }
    // After a search, also after an abort.
    void SetAfterExecute(TNotifyEvent handler) { m_afterExecute = std::move(handler); }
    void SetOnNewPath(TNewPathEvent handler) { m_onNewPath = std::move(handler); }

    void Execute();

    // Results of the last Execute.
    const QStringList &FoundFiles() const { return m_foundFiles; }
    int FileCount() const { return m_fileCount; }
    int DirCount() const { return m_dirCount; }
    // Sum of the low 32 bits of each size; the sum wraps.
    qint32 TotalSize() const { return qint32(m_totalSize); }

private:
    class Run;

    TAttrOptions m_attributes = {TAttrOption::ffReadOnly, TAttrOption::ffHidden, TAttrOption::ffSysFile};
    QString m_directory;
    QString m_filter = QStringLiteral("*.*");
    QString m_excludeWords;
    QString m_includeWords;
    bool m_recurse = false;
    bool m_sorted = true;
    bool m_strictRO = false;

    TNotifyEvent m_beforeExecute;
    TFindingEvent m_finding;
    TFindingEvent m_allFinding;
    TNotifyEvent m_afterExecute;
    TNewPathEvent m_onNewPath;

    QStringList m_foundFiles;
    int m_fileCount = 0;
    int m_dirCount = 0;
    quint32 m_totalSize = 0;
};
