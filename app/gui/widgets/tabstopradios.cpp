#include "app/gui/widgets/tabstopradios.h"

#include <QRadioButton>
#include <algorithm>

// Qt's grouping (auto-exclusive buttons or an exclusive button group) is
// what makes a group one Tab stop, so the buttons keep one choice by
// themselves: checking one unchecks the others, and the chosen one stays
// checked when clicked again.
void MakeTabStopRadios(const QList<QRadioButton *> &buttons)
{
    for (QRadioButton *button : buttons) {
        button->setAutoExclusive(false);
        QObject::connect(button, &QAbstractButton::toggled, button, [buttons, button](bool on) {
            if (on) {
                for (QRadioButton *other : buttons) {
                    if (other != button)
                        other->setChecked(false);
                }
            } else if (std::none_of(buttons.begin(), buttons.end(),
                                    [](const QRadioButton *each) { return each->isChecked(); })) {
                button->setChecked(true);
            }
        });
    }
}
