#pragma once

#include <QStringList>

class QWidget;

// Shows each text in its own "Error" message box, one after the other.
void ShowErrorMessages(QWidget *owner, const QStringList &messages);
