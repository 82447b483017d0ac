/*
 * Cuts and joins paths as plain text without looking at the disk; a missing "/" gives index -1, so
 * the +1 makes the cut at 0.
 */
#include "files/pathparts.h"

#include "files/asciicase.h"

QString PathFolder(const QString &path)
{
    return path.left(path.lastIndexOf(u'/') + 1);
}

QString PathName(const QString &path)
{
    return path.mid(path.lastIndexOf(u'/') + 1);
}

QString PathExtension(const QString &path)
{
    const qsizetype dot = path.lastIndexOf(u'.');
    // In "a.b/c" the dot at 1 lies before the slash at 3, so there is no extension.
    return dot > path.lastIndexOf(u'/') ? path.mid(dot) : QString();
}

QString ChangePathExtension(const QString &path, const QString &extension)
{
    return path.left(path.size() - PathExtension(path).size()) + extension;
}

bool SameExtension(const QString &a, const QString &b)
{
    return AsciiLower(a) == AsciiLower(b);
}

QString WithTrailingSlash(const QString &folder)
{
    return folder.endsWith(u'/') ? folder : folder + u'/';
}
