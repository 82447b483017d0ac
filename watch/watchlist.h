#pragma once

#include "watch/changebatch.h"
#include "watch/watcherini.h"

#include <QAbstractTableModel>
#include <functional>
#include <memory>
#include <vector>

class FileSystemWatcher;

// The folder watches: what each watches, where and into which format it
// converts, whether it runs. Rows are kept in "watcher.ini" after every
// change; a started row owns the monitor of its folder, whose arrivals the
// list passes on as FileArrived. The window shows this model as it is.
class WatchList : public QAbstractTableModel
{
    Q_OBJECT
public:
    enum Column { SourcePath, ConvertTo, FileFilter, SubFolder, DestinationFormat, Status, ColumnCount };
    enum class WatchStatus { Idle, Watching, Converting };

    // filePath: where the list is kept ("watcher.ini").
    explicit WatchList(const QString &filePath, QObject *parent = nullptr);
    ~WatchList() override;

    // Reads the file; the rows start idle. Rows already in the list are replaced.
    void LoadWatchList();
    // Writes the file; false when it cannot be written (the rows stay).
    bool SaveWatchList() const;

    // Appends a row (idle) and saves; returns its row number. The sub-folder
    // text becomes "Yes" for "Yes" (in any interface language), else "No".
    int AddWatchRow(const WatchRecord &record);
    // Rewrites a row, keeping its check box, sets it idle and saves. Only an
    // idle row can be edited: false, with nothing changed, for a running one.
    bool UpdateWatchRow(int row, const WatchRecord &record);

    int Count() const { return int(m_rows.size()); }
    const WatchRecord &Record(int row) const;
    WatchStatus StatusOf(int row) const;
    bool IsRunning(int row) const { return StatusOf(row) != WatchStatus::Idle; }
    // Each row has an id that never changes and is never reused, so work
    // queued for a watch finds it again, or finds it gone.
    quint64 IdOf(int row) const;
    int RowOfId(quint64 id) const;

    // Asked before a row starts: a text says why it may not, and the row
    // stays idle.
    using StartCheck = std::function<QString(const WatchRecord &)>;
    void SetStartCheck(StartCheck check) { m_startCheck = std::move(check); }
    // Starts every enabled row that is not running.
    void StartWatches();
    void StartWatch(int row);
    // Stops the given rows that are enabled and running.
    void StopWatches(const QList<int> &rows);
    // At the end of the program: every running row.
    void StopAllWatches();
    // A running row keeps running when unchecked; a checked one is not started.
    void SetChecked(const QList<int> &rows, bool checked);
    // Stops running rows among them, removes them and saves.
    void Remove(const QList<int> &rows);

    // The watch is converting a file, or back to watching.
    void SetConverting(quint64 id, const QString &file);
    void SetWatching(quint64 id);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role) override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

Q_SIGNALS:
    // A file was added to, or renamed into, a running watch's folder.
    void FileArrived(const QString &path, quint64 watchId);
    void WatchStarted(quint64 watchId);
    // The start check refused the row; reason is its text.
    void WatchRefused(quint64 watchId, const QString &reason);
    // A row's status changed; "watching", or "converting" and the file.
    void StatusChanged(int row, const QString &statusText);

private:
    struct Row
    {
        quint64 id = 0;
        WatchRecord record;
        WatchStatus status = WatchStatus::Idle;
        QString convertingFile;
        std::unique_ptr<FileSystemWatcher> monitor;
    };
    Row NewRow(const WatchRecord &record);
    void StopRow(int row);
    void SetStatus(int row, WatchStatus status, const QString &file = {});
    QString StatusText(const Row &row) const;
    void RowChanged(int row);

    QString m_filePath;
    std::vector<Row> m_rows;
    quint64 m_nextId = 1;
    StartCheck m_startCheck;
};
