#pragma once

#include <QStringList>

class ConversionLog;
class ManualList;

// "Open with" from a file manager starts the program as
// "qarvo-converter --add FILE...": a window start whose files join the
// manual list.
inline constexpr char kAddFilesSwitch[] = "--add";

// The files of such a start, or an empty list for any other start.
QStringList FilesToAdd(const QStringList &arguments);

// Adds each file as a checked row converted beside its source; a file that
// does not exist becomes an error line.
void AddOpenedFiles(const QStringList &files, ManualList &list, ConversionLog &log);
