#pragma once

#include "support/result.h"

#include <QString>

// Where a ConvertFolder call's files are: a folder, or a folder followed by a
// file name or mask (empty mask: the call names a folder). A relative path
// lies below currentDir, as the caller's own folder is unknown to the service.
struct FolderCallSource
{
    QString folder; // absolute
    QString mask;
};

// The error is the error line when the folder does not exist.
Result<FolderCallSource> ReadFolderCallSource(const QString &srcFilePath, const QString &currentDir);
