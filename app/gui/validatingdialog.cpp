/*
 * Puts ValidationErrors ahead of QDialog::accept, so a list with entries blocks the close.
 */
#include "app/gui/validatingdialog.h"

#include "app/gui/dialogmessages.h"

void ValidatingDialog::accept()
{
    const QStringList errors = ValidationErrors();
    if (!errors.isEmpty()) {
        ShowErrorMessages(this, errors);
        return;
    }
    QDialog::accept();
}
