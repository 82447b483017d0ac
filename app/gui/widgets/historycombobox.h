#pragma once

#include <QComboBox>

// An editable box that remembers what was typed into it: when the keyboard
// focus enters it, a text that is not yet one of its items becomes the first
// item. The history lives as long as the box.
class HistoryComboBox : public QComboBox
{
    Q_OBJECT
public:
    explicit HistoryComboBox(QWidget *parent = nullptr);

protected:
    void focusInEvent(QFocusEvent *event) override;
};
