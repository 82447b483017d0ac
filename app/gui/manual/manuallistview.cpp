/*
 * Turns a QTreeView into a flat table that reports what the user wants instead of doing it.
 * Dropped paths and edit requests leave as the signals PathsDropped and EditRequested, and the
 * view adds no rows itself. setModel has to come before the calls that deal with rows or
 * selection, since they go straight to the model and its selection model.
 */
#include "app/gui/manual/manuallistview.h"

#include "app/gui/widgets/columnwidthsharing.h"
#include "app/gui/widgets/spacetogglescheckbox.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QItemSelectionModel>
#include <QMimeData>
#include <QRegularExpression>
#include <QStyledItemDelegate>
#include <QUrl>
#include <algorithm>

namespace {
const int kColumnWidths[] = {180, 180, 180, 80, 80, 80};

// A folder's masks are kept one per line; the row shows them on one line, so
// every row stays one line high whichever row sorts first.
class OneLineDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    // For "a\r\nb" the base returns "a", "\r", U+2028 and "b"; the + takes both break characters
    // as one run, so the row shows "a;b" and not "a;;b". Blank lines between masks vanish the same
    // way.
    QString displayText(const QVariant &value, const QLocale &locale) const override
    {
        // The base turns line breaks into line separators.
        static const QRegularExpression breaks(QStringLiteral("[\\r\\n\\x{2028}]+"));
        return QStyledItemDelegate::displayText(value, locale).replace(breaks, QStringLiteral(";"));
    }
};

bool HasLocalFiles(const QMimeData *data)
{
    if (!data || !data->hasUrls())
        return false;
    const QList<QUrl> urls = data->urls();
    return std::any_of(urls.begin(), urls.end(), [](const QUrl &url) { return url.isLocalFile(); });
}
} // namespace

ManualListView::ManualListView(QWidget *parent)
    : QTreeView(parent)
{
    setObjectName("ListViewManual");
    setRootIsDecorated(false);
    setItemsExpandable(false);
    setUniformRowHeights(true);
    setAllColumnsShowFocus(true);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setItemDelegate(new OneLineDelegate(this));
    new SpaceTogglesCheckBox(this);
    viewport()->setAcceptDrops(true);
    setDropIndicatorShown(false);
    header()->setSectionsClickable(true);
    header()->setSortIndicatorShown(true);
    // Sorting is wired by hand instead of through setSortingEnabled, which would sort as soon as
    // it is switched on; this way the rows stay as added until the first header click.
    connect(header(), &QHeaderView::sectionClicked, this, &ManualListView::SortByColumn);
    connect(this, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex &index) {
        if (index.isValid())
            Q_EMIT EditRequested(index.row());
    });
}

void ManualListView::setModel(QAbstractItemModel *model)
{
    // The base call comes first: it creates the selection model and connects the view's own
    // handling of rowsInserted, which has to run before SelectOnlyRow.
    QTreeView::setModel(model);
    new ColumnWidthSharing(this, QList<int>(std::begin(kColumnWidths), std::end(kColumnWidths)));
    // A new row becomes the current and only selected one.
    connect(model, &QAbstractItemModel::rowsInserted, this,
            [this](const QModelIndex &, int, int last) { SelectOnlyRow(last); });
}

void ManualListView::SelectOnlyRow(int row)
{
    const QModelIndex index = model()->index(row, 0);
    selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

QList<int> ManualListView::SelectedRows() const
{
    QList<int> rows;
    for (const QModelIndex &index : selectionModel()->selectedRows())
        rows << index.row();
    std::sort(rows.begin(), rows.end());
    return rows;
}

void ManualListView::InvertSelection()
{
    const int rows = model()->rowCount();
    if (rows == 0)
        return;
    // Toggling the full rectangle flips each row: with rows 1 and 3 of five selected, the result
    // is 0, 2 and 4. An empty model has no corner cells to build it from, hence the return above.
    const QItemSelection all(model()->index(0, 0), model()->index(rows - 1, model()->columnCount() - 1));
    selectionModel()->select(all, QItemSelectionModel::Toggle);
}

// m_nextOrder is shared by the columns: a first click on column 0 sorts ascending, a click on
// column 2 after it descending.
void ManualListView::SortByColumn(int column)
{
    model()->sort(column, m_nextOrder);
    header()->setSortIndicator(column, m_nextOrder);
    m_nextOrder = m_nextOrder == Qt::AscendingOrder ? Qt::DescendingOrder : Qt::AscendingOrder;
}

void ManualListView::dragEnterEvent(QDragEnterEvent *event)
{
    if (HasLocalFiles(event->mimeData()))
        event->acceptProposedAction();
    else
        event->ignore();
}

// Overridden as well as the enter event, because the base would judge each move by what the model
// accepts.
void ManualListView::dragMoveEvent(QDragMoveEvent *event)
{
    if (HasLocalFiles(event->mimeData()))
        event->acceptProposedAction();
    else
        event->ignore();
}

void ManualListView::dropEvent(QDropEvent *event)
{
    // Local paths are picked out of a mixed drop; web links are left behind, and a drop with
    // nothing else is refused.
    QStringList paths;
    for (const QUrl &url : event->mimeData()->urls()) {
        if (url.isLocalFile())
            paths << url.toLocalFile();
    }
    if (paths.isEmpty()) {
        event->ignore();
        return;
    }
    event->acceptProposedAction();
    Q_EMIT PathsDropped(paths);
    setFocus();
}


void ManualListView::keyPressEvent(QKeyEvent *event)
{
    const QModelIndex current = currentIndex();
    if (current.isValid() && event->modifiers() == Qt::NoModifier
        && (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)) {
        Q_EMIT EditRequested(current.row());
        return;
    }
    QTreeView::keyPressEvent(event);
}
