#include "app/gui/widgets/columnwidthsharing.h"

#include <QEvent>
#include <QHeaderView>
#include <QStyle>
#include <QTreeView>
#include <numeric>

ColumnWidthSharing::ColumnWidthSharing(QTreeView *view, const QList<int> &widths)
    : QObject(view)
    , m_view(view)
    , m_viewport(view->viewport())
    , m_widths(widths)
{
    view->header()->setStretchLastSection(false);
    m_viewport->installEventFilter(this);
    view->installEventFilter(this);
    connect(view->header(), &QHeaderView::sectionResized, this, [this] {
        if (!m_sharing)
            TakeUserWidths();
    });
    Share();
}

bool ColumnWidthSharing::eventFilter(QObject *watched, QEvent *event)
{
    // Headers in another language may need wider columns.
    if (watched == m_view && event->type() == QEvent::LanguageChange)
        Share();
    if (watched == m_viewport) {
        // Painted first, the list has the size the window opened with.
        if (event->type() == QEvent::Paint && m_firstWidth < 0)
            m_firstWidth = m_viewport->width();
        else if (event->type() == QEvent::Resize && m_firstWidth >= 0)
            Share();
    }
    return QObject::eventFilter(watched, event);
}

void ColumnWidthSharing::Share()
{
    const int total = std::accumulate(m_widths.begin(), m_widths.end(), 0);
    const int extra = ExtraWidth(total);
    m_sharing = true;
    for (int column = 0; column < m_widths.size(); ++column) {
        const int shared = m_widths[column] + (total > 0 ? extra * m_widths[column] / total : 0);
        m_view->setColumnWidth(column, qMax(shared, HeaderTextWidth(column)));
    }
    m_sharing = false;
}

// What the list has beyond its first width and beyond the columns' own.
int ColumnWidthSharing::ExtraWidth(int columnsWidth) const
{
    if (m_firstWidth < 0)
        return 0;
    return qMax(0, m_viewport->width() - qMax(m_firstWidth, columnsWidth));
}

int ColumnWidthSharing::HeaderTextWidth(int column) const
{
    const QHeaderView *header = m_view->header();
    const QString text = header->model() ? header->model()->headerData(column, Qt::Horizontal).toString() : QString();
    // The style's margin on each side of the text, and the section's frame.
    return header->fontMetrics().horizontalAdvance(text)
           + 2 * header->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header) + 2;
}

// The user's widths count as those of the first size.
void ColumnWidthSharing::TakeUserWidths()
{
    const int extra = ExtraWidth(std::accumulate(m_widths.begin(), m_widths.end(), 0));
    int shown = 0;
    for (int column = 0; column < m_widths.size(); ++column)
        shown += m_view->columnWidth(column);
    for (int column = 0; column < m_widths.size(); ++column) {
        const int width = m_view->columnWidth(column);
        m_widths[column] = shown > 0 ? width - extra * width / shown : width;
    }
}
