#pragma once

#include <QList>
#include <QObject>

class QTreeView;
class QWidget;

// A list's columns keep their own widths at the size the list is first
// shown with, and share the width the list gains beyond it in the
// proportions of those widths, so that a larger window shows more of each
// column instead of an empty strip. Widths the user drags become the new
// proportions. A column is never narrower than its header's text, in any
// language.
class ColumnWidthSharing : public QObject
{
    Q_OBJECT
public:
    ColumnWidthSharing(QTreeView *view, const QList<int> &widths);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void Share();
    void TakeUserWidths();
    int ExtraWidth(int columnsWidth) const;
    int HeaderTextWidth(int column) const;

    QTreeView *m_view;
    // Kept, not asked of the view: events reach the filter while the view
    // is being destroyed, when it is no scroll area any more.
    QWidget *m_viewport;
    QList<int> m_widths;
    // The viewport's width when the list was first painted.
    int m_firstWidth = -1;
    bool m_sharing = false;
};
