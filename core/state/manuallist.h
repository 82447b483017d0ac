#pragma once

#include <QAbstractTableModel>
#include <QString>
#include <QStringList>
#include <optional>

// One row of the manual conversion list: a file or a folder search with its
// destination. Folders carry their search rule in the "Sub-Folder" column.
struct ManualListRow
{
    QString sourcePath;
    QString destinationText;
    QString subFolderRule; // empty for files
    QString typeName;
    QString size;
    QString modifyTime;
    bool checked = true;
    bool isFolder = false;
};

// The list of what the next batch converts. The window shows it as it is;
// the command line and the automation service fill it the same way.
class ManualList : public QAbstractTableModel
{
    Q_OBJECT
public:
    enum Column { SourceFile, ConvertTo, SubFolder, Type, Size, ModifyTime, ColumnCount };

    using QAbstractTableModel::QAbstractTableModel;

    // "Convert(masks)<-words->" or "No Convert(masks)".
    static QString FolderRule(bool includeSubFolders, const QString &masks, const QString &excludeWords);
    static bool RuleIncludesSubFolders(const QString &rule);
    static QString RuleMasks(const QString &rule);
    static QString RuleExcludeWords(const QString &rule);

    // Adds a row; false, with errorText set, when the path does not exist;
    // false without a text for a file whose name begins with "~".
    bool AddSourceToList(const QString &path, bool checked, bool includeSubFolders, const QString &excludeWords,
                         const QString &masks, const QString &destination, QString *errorText);

    // Adds files with one destination in one step (a large Add Files or drop);
    // paths that do not exist get their message in errorTexts. Returns the
    // number of rows added.
    int AddFilesToList(const QStringList &paths, const QString &destination, QStringList *errorTexts);

    // Replaces a row with the path and choices given, keeping its check
    // mark and place; false, with errorText set, as AddSourceToList.
    bool ReplaceSource(int row, const QString &path, bool includeSubFolders, const QString &excludeWords,
                       const QString &masks, const QString &destination, QString *errorText);

    const QList<ManualListRow> &Rows() const { return m_rows; }
    void Clear();
    void SetChecked(const QList<int> &rows, bool checked);
    void Remove(QList<int> rows);
    int CheckedCount() const;
    // "Total %1 files, %2 selected".
    QString TotalsText() const;

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role) override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    // Text comparison without regard to ASCII case, as the column header sorts.
    void sort(int column, Qt::SortOrder order) override;

private:
    // The row of an existing path, or nothing (errorText set when it is missing).
    static std::optional<ManualListRow> MakeRow(const QString &path, bool checked, bool includeSubFolders,
                                                const QString &excludeWords, const QString &masks,
                                                const QString &destination, QString *errorText);

    QList<ManualListRow> m_rows;
};
