/*
 * Shows each message in an error box of its own, one after another.
 */
#include "dialogmessages.h"

#include "translation.h"

#include <QMessageBox>

void ShowErrorMessages(QWidget *owner, const QStringList &messages)
{
    for (const QString &message : messages)
        QMessageBox::critical(owner, Tr("Error"), message);
}
