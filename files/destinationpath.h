#pragma once

#include "support/result.h"

#include <QDateTime>
#include <QLocale>
#include <QString>

// A destination choice (one line, as the dialogs store it):
//   "Same File Path"                 beside the source file
//   folder                           in that folder; a folder that does not begin
//                                    with "/" is taken below the current folder
//   "[With Same File Tree]" folder   the same (the marker is only removed)
//   any of these + "[Specified File]" + pattern
//                                    the file name comes from the date-and-time
//                                    pattern (see FormatDateTime, ExpandFileNamePattern);
//                                    quoted text in it is copied literally
// When a base folder is given, the source's sub-folder path below it is
// reproduced below the destination folder.

// Builds the destination file path of a source file and creates the folders
// it needs (a folder that cannot be created is left to fail when the file is
// written).
//   sourcePath            the source file's full path
//   destinationText       the destination choice above
//   destinationExtension  the destination format's extension with its dot, e.g. ".pdf"
//   baseFolder            the folder searched (folder entries and watches), or empty
//   now, locale           the moment and the regional settings of the file-name pattern
// Errors (translated, for a message box or an error line): a source outside
// the base folder gives "Error, Can't get same file tree!". An empty folder
// part (and not "Same File Path") without a pattern gives an empty path and
// no error; the conversion then fails on it. With a pattern, the name is taken below
// the current folder.
Result<QString> BuildDestinationPath(const QString &sourcePath, const QString &destinationText,
                                     const QString &destinationExtension, const QString &baseFolder = {},
                                     const QDateTime &now = QDateTime::currentDateTime(),
                                     const QLocale &locale = QLocale());

// The destination without a file-name pattern: the source's name with the
// destination extension, in the destination folder (below which the path of
// the source relative to the base folder is reproduced), or beside the source
// when sameFilePath is set. Creates the destination's folder, except beside
// the source. An empty folder text gives an empty path.
Result<QString> BuildBaseDestination(const QString &sourcePath, bool sameFilePath, const QString &folderText,
                                     const QString &destinationExtension, const QString &baseFolder);
