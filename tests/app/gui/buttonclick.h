#pragma once

#include <QAbstractButton>
#include <QTest>

// Clicks a button as a user does: on a shown window, near its left edge,
// where a check box or radio button has its indicator.
inline void ClickOn(QAbstractButton *button)
{
    button->window()->show();
    QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(4, button->height() / 2));
}
