/*
 * Keeps the whole text apart from the label's own, so that each resize can cut it afresh from
 * m_fullText and not from an already shortened text.
 */
#include "app/gui/widgets/elidedlabel.h"

#include <QResizeEvent>

ElidedLabel::ElidedLabel(QWidget *parent)
    : QLabel(parent)
{
    // Ignored makes layouts disregard the hint's width.
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
}

void ElidedLabel::SetFullText(const QString &text)
{
    m_fullText = text;
    Elide();
}

QSize ElidedLabel::sizeHint() const
{
    return {0, QLabel::sizeHint().height()};
}

QSize ElidedLabel::minimumSizeHint() const
{
    return {0, QLabel::minimumSizeHint().height()};
}

void ElidedLabel::resizeEvent(QResizeEvent *event)
{
    QLabel::resizeEvent(event);
    Elide();
}

void ElidedLabel::Elide()
{
    // Can be negative in a very narrow label, hence the qMax below.
    const int room = contentsRect().width() - 2 * margin();
    const QString shown = fontMetrics().elidedText(m_fullText, Qt::ElideMiddle, qMax(room, 0));
    setText(shown);
    setToolTip(shown == m_fullText ? QString() : m_fullText);
}
