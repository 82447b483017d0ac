#pragma once

#include <QTreeView>

// ListViewManual: the manual list as a report with check boxes. A click on
// any column header sorts by that column, the direction flipping on every
// click; files and folders dropped from a file manager are handed on as
// local paths, in the order the drop lists them. A double click or Return
// on a row asks to edit it.
class ManualListView : public QTreeView
{
    Q_OBJECT
public:
    explicit ManualListView(QWidget *parent = nullptr);

    void setModel(QAbstractItemModel *model) override;
    // The rows that are selected, top to bottom.
    QList<int> SelectedRows() const;
    void InvertSelection();
    // Sorts by the column and flips the direction for the next click.
    void SortByColumn(int column);

Q_SIGNALS:
    void PathsDropped(const QStringList &paths);
    void EditRequested(int row);

protected:
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dropEvent(QDropEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void SelectOnlyRow(int row);

    Qt::SortOrder m_nextOrder = Qt::AscendingOrder;
};
