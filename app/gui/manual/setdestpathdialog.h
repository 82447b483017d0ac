#pragma once

#include "app/gui/widgets/validatingdialog.h"

class DestinationEditor;

// "Set Destination File Path": the destination of the files added together.
// Created once and kept, so it shows the choice of its last use.
class SetDestPathDialog : public ValidatingDialog
{
    Q_OBJECT
public:
    explicit SetDestPathDialog(QWidget *parent = nullptr);

    QString GetDestinationText() const;
    void SetDestinationText(const QString &text);
    DestinationEditor *Destination() const { return m_destination; }

    QStringList ValidationErrors() const override;

protected:
    void changeEvent(QEvent *event) override;

private:
    void RetranslateUi();

    DestinationEditor *m_destination = nullptr;
};
