#pragma once

#include <QString>

// Folder of the program file, ending in "/": home of the help page, the macro
// module, the catalogues and the helper programs.
QString ApplicationDir();

// Folder of "set.ini", "watcher.ini" and the logs: the program folder when it
// is writable, otherwise the per-user data folder (created on first use).
QString DataDir();
