/*
 * Shares the width a list gains after its first painting among its columns, in proportion to their
 * base widths in m_widths. Share computes from these base widths each time, so rounding does not
 * add up over many resizes. When the user drags a column, TakeUserWidths turns the widths on
 * screen back into base widths.
 */
#include "app/gui/columnwidthsharing.h"

#include <QEvent>
#include <QHeaderView>
#include <QTreeView>
#include <numeric>

ColumnWidthSharing::ColumnWidthSharing(QTreeView *view, const QList<int> &widths)
    : QObject(view)
    , m_view(view)
    , m_widths(widths)
{
    // A stretched last section would take the free space itself and upset the shares.
    view->header()->setStretchLastSection(false);
    view->viewport()->installEventFilter(this);
    connect(view->header(), &QHeaderView::sectionResized, this, [this] {
        if (!m_sharing)
            TakeUserWidths();
    });
    Share();
}

bool ColumnWidthSharing::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_view->viewport()) {
        // Painted first, the list has the size the window opened with.
        if (event->type() == QEvent::Paint && m_firstWidth < 0)
            m_firstWidth = m_view->viewport()->width();
        else if (event->type() == QEvent::Resize && m_firstWidth >= 0)
            Share();
    }
    return QObject::eventFilter(watched, event);
}

void ColumnWidthSharing::Share()
{
    const int total = std::accumulate(m_widths.begin(), m_widths.end(), 0);
    // Base widths 100 and 300 in a list grown by 80 become 120 and 360; a list narrower than at
    // first keeps the base widths.
    const int extra = m_firstWidth < 0 ? 0 : qMax(0, m_view->viewport()->width() - m_firstWidth);
    // setColumnWidth emits sectionResized too; without the flag, half-applied widths would be
    // taken for the user's.
    m_sharing = true;
    for (int column = 0; column < m_widths.size(); ++column)
        m_view->setColumnWidth(column, m_widths[column] + (total > 0 ? extra * m_widths[column] / total : 0));
    m_sharing = false;
}

// The user's widths count as those of the first size.
void ColumnWidthSharing::TakeUserWidths()
{
    const int extra = m_firstWidth < 0 ? 0 : qMax(0, m_view->viewport()->width() - m_firstWidth);
    int shown = 0;
    for (int column = 0; column < m_widths.size(); ++column)
        shown += m_view->columnWidth(column);
    // The reverse of Share: 120 and 360 shown with 80 extra give 120 - 80 * 120 / 480 = 100 and
    // 300 again.
    for (int column = 0; column < m_widths.size(); ++column) {
        const int width = m_view->columnWidth(column);
        m_widths[column] = shown > 0 ? width - extra * width / shown : width;
    }
}
