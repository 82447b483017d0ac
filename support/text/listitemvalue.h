#pragma once

#include <QString>

// The value of a list item written as value "=" description: the text before
// the first "=", or the whole text when it has none.
inline QString ListItemValue(const QString &itemText)
{
    const qsizetype equals = itemText.indexOf('=');
    return equals < 0 ? itemText : itemText.left(equals);
}
