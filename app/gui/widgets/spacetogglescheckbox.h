#pragma once

#include <QObject>

class QAbstractItemView;

// Space toggles the check box of a list's current row, whichever of its
// columns holds the focus: the box is in the first column.
class SpaceTogglesCheckBox : public QObject
{
    Q_OBJECT
public:
    explicit SpaceTogglesCheckBox(QAbstractItemView *view);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QAbstractItemView *m_view;
};
