#pragma once

#include <QList>

class QRadioButton;

// Radio buttons of which one is chosen, each a stop of Tab in the dialog's
// order, as every other control is.
void MakeTabStopRadios(const QList<QRadioButton *> &buttons);
