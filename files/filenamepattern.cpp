#include "filenamepattern.h"

#include "datetimeformat.h"
#include "pathparts.h"

QString ExpandFileNamePattern(const QString &pattern, const QString &sourcePath, const QDateTime &now,
                              const QLocale &locale)
{
    QString name = FormatDateTime(pattern, now, locale);
    name.replace(u'\\', u'/');
    name.replace(u'*', ChangePathExtension(PathName(sourcePath), QString()));
    return name;
}
