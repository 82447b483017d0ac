/*
 * Puts a check in front of the dialog's normal acceptance and chains its controls for the Tab key.
 */
#include "app/gui/widgets/validatingdialog.h"

#include "app/gui/mainwindow/dialogmessages.h"

#include <QAbstractButton>
#include <QDialogButtonBox>

void ValidatingDialog::accept()
{
    const QStringList errors = ValidationErrors();
    if (!errors.isEmpty()) {
        ShowErrorMessages(this, errors);
        return;
    }
    QDialog::accept();
}

void ValidatingDialog::SetTabOrder(QList<QWidget *> controls, const QDialogButtonBox *buttons)
{
    for (QAbstractButton *button : buttons->buttons())
        controls << button;
    // Links neighbours pairwise, so the controls must already be in the same window.
    for (qsizetype i = 1; i < controls.size(); ++i)
        QWidget::setTabOrder(controls.at(i - 1), controls.at(i));
}
