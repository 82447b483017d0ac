#include "app/gui/widgets/historycombobox.h"

HistoryComboBox::HistoryComboBox(QWidget *parent)
    : QComboBox(parent)
{
    setEditable(true);
    // Items enter only through the history, not by pressing Return.
    setInsertPolicy(QComboBox::NoInsert);
}

void HistoryComboBox::focusInEvent(QFocusEvent *event)
{
    const QString text = currentText();
    if (!text.isEmpty() && findText(text, Qt::MatchFixedString | Qt::MatchCaseSensitive) < 0) {
        insertItem(0, text);
        setCurrentText(text);
    }
    QComboBox::focusInEvent(event);
}
