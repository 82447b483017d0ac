#pragma once

#include <QDialog>
#include <QStringList>

class QDialogButtonBox;

// A dialog that OK closes only when its values pass its checks: otherwise
// each message is shown in an "Error" box and the dialog stays open.
// Cancel and the close box close it without checks.
class ValidatingDialog : public QDialog
{
    Q_OBJECT
public:
    using QDialog::QDialog;

    // The messages that keep the dialog open, in the order shown.
    virtual QStringList ValidationErrors() const = 0;
    void accept() override;

protected:
    // Tab goes through the controls in this order, the order a reader
    // sees them in, and then the buttons; Qt's default is the order they
    // were made in.
    static void SetTabOrder(QList<QWidget *> controls, const QDialogButtonBox *buttons);
};
