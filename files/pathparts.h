#pragma once

#include <QString>

// Path pieces as destination names use them; "/" separates folders.

// Everything up to and including the last "/" (empty if there is none).
QString PathFolder(const QString &path);
// Everything after the last "/".
QString PathName(const QString &path);
// From the last "." after the last "/" to the end, dot included; empty if none.
QString PathExtension(const QString &path);
// Removes the extension (if any) and appends the new one, which may be empty.
QString ChangePathExtension(const QString &path, const QString &extension);
// Extensions compare with ASCII letters folded to lower case.
bool SameExtension(const QString &a, const QString &b);
// The path below currentDir unless it begins with "/". Unlike
// QDir::absoluteFilePath, a name beginning with ":" stays a file name and
// never becomes one of the program's built-in resources.
QString AbsolutePath(const QString &path, const QString &currentDir);

// Adds "/" unless the text already ends with one.
QString WithTrailingSlash(const QString &folder);
