/*
 * Judges a path by its last component alone, so a hidden parent folder does not matter; suffixes
 * match in any letter case, as in "Report.PART".
 */
#include "watch/unfinishedname.h"

bool IsUnfinishedName(const QString &path)
{
    static const char *const kSuffixes[] = {".part", ".crdownload", ".filepart", ".tmp"};
    const QString name = path.mid(path.lastIndexOf(u'/') + 1);
    if (name.startsWith(u'~') || name.startsWith(u'.'))
        return true;
    for (const char *suffix : kSuffixes) {
        if (name.endsWith(QLatin1String(suffix), Qt::CaseInsensitive))
            return true;
    }
    return false;
}
