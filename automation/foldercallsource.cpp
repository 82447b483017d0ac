/*
 * Splits the source argument of a call into an absolute folder and a mask, failing when that
 * folder does not exist.
 */
#include "automation/foldercallsource.h"

#include "files/pathparts.h"
#include "support/translation/translation.h"

#include <QFileInfo>

Result<FolderCallSource> ReadFolderCallSource(const QString &srcFilePath, const QString &currentDir)
{
    QString folder = srcFilePath;
    QString mask;
    if (!QFileInfo(AbsolutePath(srcFilePath, currentDir)).isDir()) {
        folder = PathFolder(srcFilePath);
        mask = PathName(srcFilePath);
    }
    folder = AbsolutePath(folder, currentDir);
    if (!QFileInfo(folder).isDir())
        return Result<FolderCallSource>::Failure(Tr("Error, \"%1\" is not exists!").arg(folder));
    return {{folder, mask}, {}};
}
