/*
 * Qt's folder chooser returns an empty string for Cancel, which becomes false here.
 */
#include "app/gui/widgets/browseforfolder.h"

#include <QFileDialog>

bool BrowseForFolder(QWidget *owner, QString &path)
{
    const QString chosen = QFileDialog::getExistingDirectory(owner, QString(), path);
    if (chosen.isEmpty())
        return false;
    path = chosen;
    return true;
}
