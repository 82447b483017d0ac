/*
 * Wraps one destination editor and an OK/Cancel row in a dialog whose text a caller can preset and
 * read back. The text goes straight to and from the editor, the dialog keeping no copy of its own,
 * and an empty one yields a validation error.
 */
#include "app/gui/manual/setdestpathdialog.h"

#include "app/gui/widgets/destinationeditor.h"

#include <QDialogButtonBox>
#include <QEvent>
#include <QVBoxLayout>

SetDestPathDialog::SetDestPathDialog(QWidget *parent)
    : ValidatingDialog(parent)
{
    setObjectName("FormSetDestPath");
    m_destination = new DestinationEditor(DestinationGroupStyle::SetDestPath(), this);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_destination);
    layout->addWidget(buttons);
    // Holds the dialog at its layout's size hint, so it follows the editor's size and the user
    // cannot resize it.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    SetTabOrder(m_destination->FocusOrder(), buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &SetDestPathDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &SetDestPathDialog::reject);
    RetranslateUi();
}

void SetDestPathDialog::RetranslateUi()
{
    setWindowTitle(tr("Set Destination File Path"));
}

void SetDestPathDialog::changeEvent(QEvent *event)
{
    // Qt does not redo tr() by itself, so the title is set again here.
    if (event->type() == QEvent::LanguageChange)
        RetranslateUi();
    ValidatingDialog::changeEvent(event);
}

QString SetDestPathDialog::GetDestinationText() const
{
    return m_destination->GetDestinationText();
}

void SetDestPathDialog::SetDestinationText(const QString &text)
{
    m_destination->SetDestinationText(text);
}

QStringList SetDestPathDialog::ValidationErrors() const
{
    QStringList errors;
    if (GetDestinationText().isEmpty())
        errors << tr("Destination File Path can not be empty!");
    return errors;
}
