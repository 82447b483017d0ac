#pragma once

#include <QStringList>

// The file-mask choices of the add-folder and watch dialogs, first one preselected.
QStringList FileMaskChoices();

// The filters of the Add Files dialog, each described by its own masks; the
// last one is "All Files".
QStringList AddFilesDialogFilters();
