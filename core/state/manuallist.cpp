/*
 * Keeps the rows of the conversion list and presents them as a flat Qt table model. New and
 * replaced rows are built by MakeRow, which checks the path and reads the file's details once, so
 * later changes on disk do not show. A folder's search choices are packed into one rule text,
 * shown in its column and taken apart again by the Rule functions. Each change to m_rows is
 * wrapped in, or followed by, the matching model signal, which attached views rely on to stay in
 * step.
 */
#include "core/state/manuallist.h"

#include "files/asciicase.h"
#include "support/files/filelib.h"
#include "support/translation/translation.h"

#include <QDateTime>
#include <QFileInfo>
#include <QLocale>
#include <algorithm>

namespace {
// Indexed by the Column enum, so the order must follow it. The titles are only marked for
// translation here; headerData translates them at each request.
const char *const kColumnTitles[] = {TR_NOOP("Source File"), TR_NOOP("Convert to"), TR_NOOP("Sub-Folder"),
                                     TR_NOOP("Type"), TR_NOOP("Size"), TR_NOOP("Modify Time")};

// The masks and exclude words of a rule. Masks may hold parentheses and
// arrows ("*(1).doc"), so the words are taken from the end: the last ")<-"
// of a rule ending in "->" begins them.
QPair<QString, QString> RuleParts(const QString &rule)
{
    // The first parenthesis belongs to the rule itself, as the text before it has none; later ones
    // are part of the masks or words.
    const qsizetype open = rule.indexOf(u'(');
    if (open < 0)
        return {};
    QString body = rule.mid(open + 1);
    QString words;
    // The opening marker must end before the closing "->": words such as "a)<"
    // make a ")<-" that overlaps it.
    const qsizetype wordsStart = body.size() >= 5 ? body.lastIndexOf(QLatin1String(")<-"), body.size() - 5) : -1;
    // For "Convert(*.doc)<-draft->" the body is "*.doc)<-draft->", 15 characters, and the marker
    // is found at 5. The words are the 15 - 5 - 5 = 5 characters from 8, "draft", and the cut
    // leaves "*.doc)" for the check below.
    if (body.endsWith(QLatin1String("->")) && wordsStart >= 0) {
        words = body.mid(wordsStart + 3, body.size() - wordsStart - 5);
        body.truncate(wordsStart + 1);
    }
    // A rule without its closing parenthesis gives neither masks nor words, even if words were
    // found.
    if (!body.endsWith(u')'))
        return {};
    body.chop(1);
    return {body, words};
}

// Serves both display and sorting, so a column sorts by exactly the text it shows. An unknown
// column gives an empty text.
QString ColumnText(const ManualListRow &row, int column)
{
    switch (column) {
    case ManualList::SourceFile: return row.sourcePath;
    case ManualList::ConvertTo: return row.destinationText;
    case ManualList::SubFolder: return row.subFolderRule;
    case ManualList::Type: return row.typeName;
    case ManualList::Size: return row.size;
    case ManualList::ModifyTime: return row.modifyTime;
    default: return QString();
    }
}
} // namespace

QString ManualList::FolderRule(bool includeSubFolders, const QString &masks, const QString &excludeWords)
{
    // RuleParts reads this format back, so the two must change together. Without exclude words the
    // arrows are left out entirely, and reading the rule gives empty words again.
    QString rule = (includeSubFolders ? QStringLiteral("Convert") : QStringLiteral("No Convert")) + '(' + masks + ')';
    if (!excludeWords.isEmpty())
        rule += "<-" + excludeWords + "->";
    return rule;
}

bool ManualList::RuleIncludesSubFolders(const QString &rule)
{
    // "No Convert" does not begin with "Convert", so the prefix is enough. The empty rule of a
    // file gives false.
    return rule.startsWith(QStringLiteral("Convert"));
}

QString ManualList::RuleMasks(const QString &rule)
{
    return RuleParts(rule).first;
}

QString ManualList::RuleExcludeWords(const QString &rule)
{
    return RuleParts(rule).second;
}

std::optional<ManualListRow> ManualList::MakeRow(const QString &path, bool checked, bool includeSubFolders,
                                                const QString &excludeWords, const QString &masks,
                                                const QString &destination, QString *errorText)
{
    const QFileInfo info(path);
    if (!info.exists()) {
        if (errorText)
            *errorText = Tr("Error, \"%1\" is not exists!").arg(path);
        return std::nullopt;
    }
    // errorText stays untouched here, which is how AddFilesToList tells a skipped file from a
    // missing one. Folders whose names begin with "~" are still accepted.
    if (info.isFile() && info.fileName().startsWith('~'))
        return std::nullopt;
    ManualListRow row;
    row.sourcePath = path;
    row.destinationText = destination;
    row.checked = checked;
    row.isFolder = info.isDir();
    row.typeName = ShellTypeName(path);
    // A folder gets a rule but no size or time; a file gets those and no rule.
    if (row.isFolder) {
        row.subFolderRule = FolderRule(includeSubFolders, masks, excludeWords);
    } else {
        const QLocale locale = QLocale::system();
        const QDateTime modified = info.lastModified();
        row.size = QString::number(FileSizeOf(path));
        row.modifyTime = locale.toString(modified.date(), QLocale::ShortFormat) + "  " +
                         locale.toString(modified.time(), QLocale::ShortFormat);
    }
    return row;
}

bool ManualList::AddSourceToList(const QString &path, bool checked, bool includeSubFolders,
                                 const QString &excludeWords, const QString &masks, const QString &destination,
                                 QString *errorText)
{
    const std::optional<ManualListRow> row =
        MakeRow(path, checked, includeSubFolders, excludeWords, masks, destination, errorText);
    if (!row)
        return false;
    // The row is built before this point, so a refused path causes no model signal. First and last
    // are the same index because one row is appended at the end.
    beginInsertRows(QModelIndex(), int(m_rows.size()), int(m_rows.size()));
    m_rows << *row;
    endInsertRows();
    return true;
}

bool ManualList::ReplaceSource(int row, const QString &path, bool includeSubFolders, const QString &excludeWords,
                               const QString &masks, const QString &destination, QString *errorText)
{
    // A row number outside the list fails without touching errorText.
    if (row < 0 || row >= m_rows.size())
        return false;
    const std::optional<ManualListRow> replacement =
        MakeRow(path, m_rows.at(row).checked, includeSubFolders, excludeWords, masks, destination, errorText);
    if (!replacement)
        return false;
    m_rows[row] = *replacement;
    Q_EMIT dataChanged(index(row, 0), index(row, ColumnCount - 1));
    return true;
}

int ManualList::AddFilesToList(const QStringList &paths, const QString &destination, QStringList *errorTexts)
{
    // The rows are gathered first so that views get a single insertion notice, however many files
    // there are.
    QList<ManualListRow> rows;
    rows.reserve(paths.size());
    for (const QString &path : paths) {
        QString error;
        if (std::optional<ManualListRow> row = MakeRow(path, true, false, QString(), QString(), destination, &error))
            rows << *row;
        else if (!error.isEmpty() && errorTexts)
            *errorTexts << error;
    }
    // An insertion range cannot be empty, so nothing may be announced when no path was accepted.
    if (rows.isEmpty())
        return 0;
    // The last index is inclusive: adding 2 rows to 3 announces 3 to 4.
    beginInsertRows(QModelIndex(), int(m_rows.size()), int(m_rows.size() + rows.size() - 1));
    m_rows << rows;
    endInsertRows();
    return int(rows.size());
}

void ManualList::Clear()
{
    beginResetModel();
    m_rows.clear();
    endResetModel();
}

void ManualList::SetChecked(const QList<int> &rows, bool checked)
{
    // Row numbers outside the list are ignored. Only the first column is announced, since it alone
    // shows the check mark.
    for (int row : rows) {
        if (row >= 0 && row < m_rows.size()) {
            m_rows[row].checked = checked;
            Q_EMIT dataChanged(index(row, 0), index(row, 0), {Qt::CheckStateRole});
        }
    }
}

void ManualList::Remove(QList<int> rows)
{
    // Removing from the highest row down keeps the remaining numbers valid, and dropping
    // duplicates keeps a row from being removed twice: 1, 3, 3 becomes 3, 1. Without this, the
    // second 3 would take whatever row had moved up.
    std::sort(rows.begin(), rows.end(), std::greater<int>());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    for (int row : rows) {
        if (row >= 0 && row < m_rows.size()) {
            beginRemoveRows(QModelIndex(), row, row);
            m_rows.removeAt(row);
            endRemoveRows();
        }
    }
}

int ManualList::CheckedCount() const
{
    return int(std::count_if(m_rows.begin(), m_rows.end(), [](const ManualListRow &row) { return row.checked; }));
}

QString ManualList::TotalsText() const
{
    return Tr("Total %1 files, %2 selected").arg(m_rows.size()).arg(CheckedCount());
}

int ManualList::rowCount(const QModelIndex &parent) const
{
    // A flat table has rows only under the invalid root index; a cell has no children.
    return parent.isValid() ? 0 : int(m_rows.size());
}

int ManualList::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant ManualList::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_rows.size())
        return QVariant();
    const ManualListRow &row = m_rows.at(index.row());
    if (role == Qt::DisplayRole)
        return ColumnText(row, index.column());
    if (role == Qt::CheckStateRole && index.column() == SourceFile)
        return row.checked ? Qt::Checked : Qt::Unchecked;
    return QVariant();
}

bool ManualList::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (!index.isValid() || role != Qt::CheckStateRole || index.column() != SourceFile)
        return false;
    // Only the fully checked state counts; a partial one clears the mark.
    m_rows[index.row()].checked = value.toInt() == Qt::Checked;
    Q_EMIT dataChanged(index, index, {Qt::CheckStateRole});
    return true;
}

QVariant ManualList::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 || section >= ColumnCount)
        return QVariant();
    return Tr(kColumnTitles[section]);
}

Qt::ItemFlags ManualList::flags(const QModelIndex &index) const
{
    Qt::ItemFlags itemFlags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (index.column() == SourceFile)
        itemFlags |= Qt::ItemIsUserCheckable;
    return itemFlags;
}

void ManualList::sort(int column, Qt::SortOrder order)
{
    // Each row's text is folded once; the comparisons are then plain ones.
    QList<QPair<QString, int>> keys;
    keys.reserve(m_rows.size());
    for (int row = 0; row < m_rows.size(); ++row)
        keys.append({AsciiLower(ColumnText(m_rows.at(row), column)), row});
    // Descending order swaps the operands instead of reversing the result, so rows with equal text
    // keep their earlier order in both directions. Sizes compare as text too, so "1000" comes
    // before "9". A column of -1 gives equal empty keys and changes nothing.
    std::stable_sort(keys.begin(), keys.end(), [order](const auto &a, const auto &b) {
        return order == Qt::AscendingOrder ? a.first < b.first : b.first < a.first;
    });
    // This must come before m_rows changes, so that listeners can still note the old layout.
    Q_EMIT layoutAboutToBeChanged();
    QList<ManualListRow> sorted;
    QList<int> newRowOf(m_rows.size());
    sorted.reserve(m_rows.size());
    for (const auto &key : keys) {
        // Maps old rows to new ones: if B, A, C sorts to A, B, C, newRowOf becomes 1, 0, 2.
        newRowOf[key.second] = int(sorted.size());
        sorted.append(m_rows.at(key.second));
    }
    m_rows = std::move(sorted);
    // The selection and the current row stay on the rows they were on.
    const QModelIndexList before = persistentIndexList();
    QModelIndexList after;
    for (const QModelIndex &index : before)
        after << this->index(newRowOf.at(index.row()), index.column());
    // Persistent indexes are not moved by reordering m_rows. They must be remapped before
    // layoutChanged, or selections would point at whichever row now has the old number.
    changePersistentIndexList(before, after);
    Q_EMIT layoutChanged();
}
