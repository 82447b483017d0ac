#pragma once

#include <QString>

// Where the program finds its files. In a build tree everything sits beside
// the program; an installed program keeps its read-only files in the
// prefix's share and libexec folders and the user's files in the user's data
// folder. Every folder ends in "/".

// Folder of the program file.
QString ApplicationDir();

// True when the program runs from an installed layout (its share folder
// exists beside its bin folder).
bool IsInstalledLayout();

// Folder of the help page and the example macro module.
QString ResourceDir();

// Folder of the catalogues (<code>/LC_MESSAGES/<domain>.mo).
QString LocaleDir();

// Folder of the helper programs (the converter helper).
QString HelperDir();

// Folder of "set.ini", "watcher.ini" and the logs: the user's data folder for
// an installed program ($XDG_DATA_HOME, else ~/.local/share, + the product
// name); in a build tree the program folder when it is
// writable, otherwise the user's data folder (created on first use).
QString DataDir();
