#pragma once

#include "support/text/listitemvalue.h"

#include <QStringList>

// A list control of the settings: its items, and the current text, which is
// an item's text or, for editable lists, whatever the user typed.
struct ChoiceList
{
    QStringList items;
    QString text;

    void Choose(int index) { text = (index >= 0 && index < items.size()) ? items.at(index) : QString(); }
    int Index() const { return int(items.indexOf(text)); }
    // The item's value: the text before its first "=".
    QString Value() const { return ListItemValue(text); }
};
