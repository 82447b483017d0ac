/*
 * Holds the watches as rows of a Qt table model and runs one folder monitor for each started row.
 * StartWatch creates the monitor and passes its reports on under the row's id, and StopRow
 * destroys it. Status changes go through SetStatus, which refreshes the view and emits the new
 * text, while edits end in SaveWatchList. Row numbers shift when rows are removed, so queued work
 * keeps the id and looks the row up with RowOfId.
 */
#include "watch/watchlist.h"

#include "support/translation/translation.h"
#include "watch/filesystemwatcher.h"

#include <algorithm>

namespace {
const QString kYes = QStringLiteral("Yes");
const QString kNo = QStringLiteral("No");

QString StoredSubFolderText(const QString &text)
{
    // One fixed word is stored whatever the interface language, so the file and the later
    // comparisons with kYes still hold after a language change. Other texts, the empty one
    // included, become "No".
    return text == kYes || text == Tr("Yes") ? kYes : kNo;
}
} // namespace

WatchList::WatchList(const QString &filePath, QObject *parent)
    : QAbstractTableModel(parent)
    , m_filePath(filePath)
{
}

// Defined here because the header only declares FileSystemWatcher, and destroying the rows'
// unique_ptr members needs the full type.
WatchList::~WatchList() = default;

WatchList::Row WatchList::NewRow(const WatchRecord &record)
{
    Row row;
    // Reloading the file also hands out new ids, so work queued for a replaced row finds no row.
    row.id = m_nextId++;
    row.record = record;
    row.record.subFolder = StoredSubFolderText(record.subFolder);
    return row;
}

void WatchList::LoadWatchList()
{
    beginResetModel();
    // Clearing the rows destroys the monitors of those that were running.
    m_rows.clear();
    for (const WatchRecord &record : LoadWatcherIni(m_filePath))
        m_rows.push_back(NewRow(record));
    endResetModel();
}

bool WatchList::SaveWatchList() const
{
    QList<WatchRecord> records;
    for (const Row &row : m_rows)
        records << row.record;
    return SaveWatcherIni(m_filePath, records);
}

int WatchList::AddWatchRow(const WatchRecord &record)
{
    const int number = Count();
    // The first and last new row are both the old count, since one row is appended; the view must
    // hear of it before the vector grows.
    beginInsertRows(QModelIndex(), number, number);
    m_rows.push_back(NewRow(record));
    endInsertRows();
    SaveWatchList();
    return number;
}

bool WatchList::UpdateWatchRow(int row, const WatchRecord &record)
{
    if (IsRunning(row))
        return false;
    const bool enabled = m_rows[row].record.enabled;
    m_rows[row].record = record;
    m_rows[row].record.enabled = enabled;
    m_rows[row].record.subFolder = StoredSubFolderText(record.subFolder);
    SetStatus(row, WatchStatus::Idle);
    SaveWatchList();
    return true;
}

const WatchRecord &WatchList::Record(int row) const
{
    return m_rows[row].record;
}

WatchList::WatchStatus WatchList::StatusOf(int row) const
{
    return m_rows[row].status;
}

quint64 WatchList::IdOf(int row) const
{
    return m_rows[row].id;
}

int WatchList::RowOfId(quint64 id) const
{
    const auto it = std::find_if(m_rows.begin(), m_rows.end(), [id](const Row &row) { return row.id == id; });
    return it == m_rows.end() ? -1 : int(it - m_rows.begin());
}

void WatchList::StartWatches()
{
    for (int row = 0; row < Count(); ++row)
        StartWatch(row);
}

void WatchList::StartWatch(int row)
{
    Row &entry = m_rows[row];
    // A row that already has a monitor is left alone, so starting twice does no harm to a running
    // watch.
    if (!entry.record.enabled || entry.monitor)
        return;
    // With no start check set, the reason is empty and the row starts.
    if (const QString reason = m_startCheck ? m_startCheck(entry.record) : QString(); !reason.isEmpty()) {
        Q_EMIT WatchRefused(entry.id, reason);
        return;
    }
    entry.monitor = std::make_unique<FileSystemWatcher>();
    entry.monitor->SetWatchedDir(entry.record.sourcePath);
    // The whole column, exclude words included, as the extension filter.
    entry.monitor->SetFileFilters(entry.record.filter);
    entry.monitor->SetWatchSubTree(entry.record.subFolder == kYes);
    // The handler keeps the id because a row number can go stale: after row 1 is removed, the
    // former row 2 is row 1 but has the same id.
    const quint64 id = entry.id;
    connect(entry.monitor.get(), &FileSystemWatcher::Changed, this,
            [this, id](FileOperation operation, const QString &newFileName) {
                if (operation != FileOperation::Removed)
                    Q_EMIT FileArrived(newFileName, id);
            });
    // Activated last, so the folder, the filters and the connection are in place before the first
    // report.
    entry.monitor->SetActived(true);
    SetStatus(row, WatchStatus::Watching);
    Q_EMIT WatchStarted(id);
}

void WatchList::StopRow(int row)
{
    // Destroying the monitor also ends its connection. The status must follow, because StartWatch
    // tests the monitor while IsRunning tests the status, and the two have to agree.
    m_rows[row].monitor.reset();
    SetStatus(row, WatchStatus::Idle);
}

void WatchList::StopWatches(const QList<int> &rows)
{
    for (const int row : rows) {
        // A row unchecked while running is passed over here; StopAllWatches still stops it.
        if (m_rows[row].record.enabled && IsRunning(row))
            StopRow(row);
    }
}

void WatchList::StopAllWatches()
{
    for (int row = 0; row < Count(); ++row) {
        if (IsRunning(row))
            StopRow(row);
    }
}

void WatchList::SetChecked(const QList<int> &rows, bool checked)
{
    for (const int row : rows) {
        m_rows[row].record.enabled = checked;
        RowChanged(row);
    }
    SaveWatchList();
}

void WatchList::Remove(const QList<int> &rows)
{
    QList<int> sorted = rows;
    // Removing from the highest number down keeps the remaining numbers valid, and sorting puts
    // duplicates side by side for unique(). Rows 1, 3, 1 become 3, 1.
    std::sort(sorted.begin(), sorted.end(), std::greater<int>());
    sorted.erase(std::unique(sorted.begin(), sorted.end()), sorted.end());
    for (const int row : sorted) {
        m_rows[row].monitor.reset();
        beginRemoveRows(QModelIndex(), row, row);
        m_rows.erase(m_rows.begin() + row);
        endRemoveRows();
    }
    SaveWatchList();
}

void WatchList::SetConverting(quint64 id, const QString &file)
{
    const int row = RowOfId(id);
    // A conversion can outlast its watch. Without this test, a late call would mark a stopped row
    // as running although it has no monitor.
    if (row >= 0 && IsRunning(row))
        SetStatus(row, WatchStatus::Converting, file);
}

void WatchList::SetWatching(quint64 id)
{
    const int row = RowOfId(id);
    if (row >= 0 && IsRunning(row))
        SetStatus(row, WatchStatus::Watching);
}

void WatchList::SetStatus(int row, WatchStatus status, const QString &file)
{
    m_rows[row].status = status;
    // Callers that name no file clear the one from the last conversion.
    m_rows[row].convertingFile = file;
    RowChanged(row);
    Q_EMIT StatusChanged(row, StatusText(m_rows[row]));
}

QString WatchList::StatusText(const Row &row) const
{
    switch (row.status) {
    case WatchStatus::Idle:
        return Tr("idle");
    case WatchStatus::Watching:
        return Tr("watching");
    case WatchStatus::Converting:
        return Tr("converting") + ' ' + row.convertingFile;
    }
    return QString();
}

void WatchList::RowChanged(int row)
{
    // The whole row is reported, since the check box is in the first column and the status text in
    // the last.
    Q_EMIT dataChanged(index(row, 0), index(row, ColumnCount - 1));
}

int WatchList::rowCount(const QModelIndex &parent) const
{
    // A table's cells have no children, so a valid parent has no rows.
    return parent.isValid() ? 0 : Count();
}

int WatchList::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant WatchList::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= Count())
        return QVariant();
    const Row &row = m_rows[index.row()];
    // The check box belongs to the source path column alone; other columns return nothing for this
    // role.
    if (role == Qt::CheckStateRole && index.column() == SourcePath)
        return row.record.enabled ? Qt::Checked : Qt::Unchecked;
    if (role != Qt::DisplayRole)
        return QVariant();
    switch (index.column()) {
    case SourcePath:
        return row.record.sourcePath;
    case ConvertTo:
        return row.record.destination;
    case FileFilter:
        return row.record.filter;
    case SubFolder:
        // The stored word is translated only for display.
        return row.record.subFolder == kYes ? Tr("Yes") : Tr("No");
    case DestinationFormat:
        return row.record.destinationFormat;
    case Status:
        return StatusText(row);
    }
    return QVariant();
}

bool WatchList::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (!index.isValid() || index.column() != SourcePath || role != Qt::CheckStateRole)
        return false;
    // SetChecked also announces the change to the view and saves the list. A value other than
    // Qt::Checked unchecks the row.
    SetChecked({index.row()}, value.toInt() == Qt::Checked);
    return true;
}

QVariant WatchList::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QVariant();
    switch (section) {
    case SourcePath:
        return Tr("Source Path");
    case ConvertTo:
        return Tr("Convert to");
    case FileFilter:
        return Tr("File Filter");
    case SubFolder:
        return Tr("Sub-Folder");
    case DestinationFormat:
        return Tr("Destination Format");
    case Status:
        return Tr("Status");
    }
    return QVariant();
}

Qt::ItemFlags WatchList::flags(const QModelIndex &index) const
{
    Qt::ItemFlags flags = QAbstractTableModel::flags(index);
    // Without this flag the view would not let the user toggle the box, and setData would not be
    // called for it.
    if (index.isValid() && index.column() == SourcePath)
        flags |= Qt::ItemIsUserCheckable;
    return flags;
}
