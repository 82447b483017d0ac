#pragma once

#include <QString>

class QWidget;

// Shows the desktop's folder chooser, starting at path and able to make a new
// folder. With OK, path becomes the chosen folder and the result is true;
// with Cancel, path is left alone.
bool BrowseForFolder(QWidget *owner, QString &path);
