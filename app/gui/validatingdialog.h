#pragma once

#include <QDialog>
#include <QStringList>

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
};
