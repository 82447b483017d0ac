#pragma once

#include <QString>

// True for the names that downloaders, editors and office programs give a
// file while they write it: "*.part", "*.crdownload", "*.filepart", "*.tmp",
// LibreOffice's ".~lock.*" and any name beginning with "~" or ".". Such a
// file is not converted; the final name it gets by a rename is.
bool IsUnfinishedName(const QString &path);
