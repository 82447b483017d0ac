/*
 * Shows messages in modal boxes, returning only once the last is closed; an empty list shows
 * nothing.
 */
#include "app/gui/mainwindow/dialogmessages.h"

#include "support/translation/translation.h"

#include <QMessageBox>

void ShowErrorMessages(QWidget *owner, const QStringList &messages)
{
    for (const QString &message : messages)
        QMessageBox::critical(owner, Tr("Error"), message);
}
