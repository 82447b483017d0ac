#include "files/filenamepattern.h"

#include "files/datetimeformat.h"
#include "files/pathparts.h"
#include "support/translation/translation.h"

namespace {
// The source's name without its extension. A stem that is empty or one or
// two dots (".profile", "..doc", "...doc") could join dots of the pattern
// into "..", a step out of the destination folder: such a source keeps its
// whole name, which never is "." or "..".
QString SourceStem(const QString &sourcePath)
{
    const QString name = PathName(sourcePath);
    const QString stem = ChangePathExtension(name, QString());
    return stem.isEmpty() || stem == u"." || stem == u".." ? name : stem;
}
} // namespace

Result<QString> ExpandFileNamePattern(const QString &pattern, const QString &sourcePath, const QDateTime &now,
                                      const QLocale &locale)
{
    bool localeSlash = false;
    QString name = FormatDateTime(pattern, now, locale, &localeSlash);
    // A "/" of the regional date format is no folder the user asked for.
    if (localeSlash)
        return Result<QString>::Failure(
            Tr("Error, the file-name pattern \"%1\" gives the date separator \"/\", which no file name can hold")
                .arg(pattern));
    name.replace(u'\\', u'/');
    name.replace(u'*', SourceStem(sourcePath));
    return {name, {}};
}
