/*
 * Watches a view's key presses and turns a plain Space into a check state change in the model, at
 * column 0 of the current row. Other events go on unchanged.
 */
#include "app/gui/widgets/spacetogglescheckbox.h"

#include <QAbstractItemView>
#include <QKeyEvent>

SpaceTogglesCheckBox::SpaceTogglesCheckBox(QAbstractItemView *view)
    : QObject(view)
    , m_view(view)
{
    view->installEventFilter(this);
}

bool SpaceTogglesCheckBox::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != m_view || event->type() != QEvent::KeyPress)
        return QObject::eventFilter(watched, event);
    const auto *key = static_cast<QKeyEvent *>(event);
    const QModelIndex current = m_view->currentIndex();
    if (key->key() != Qt::Key_Space || key->modifiers() != Qt::NoModifier || !current.isValid())
        return QObject::eventFilter(watched, event);
    const QModelIndex box = current.siblingAtColumn(0);
    if (!(box.flags() & Qt::ItemIsUserCheckable))
        return QObject::eventFilter(watched, event);
    // A partly checked box counts as not checked, so Space makes it checked.
    const bool checked = box.data(Qt::CheckStateRole).toInt() == Qt::Checked;
    m_view->model()->setData(box, checked ? Qt::Unchecked : Qt::Checked, Qt::CheckStateRole);
    // Consuming the key keeps the view from handling the same Space again.
    return true;
}
