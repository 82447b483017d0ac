#include "files/filenamepattern.h"

#include "files/datetimeformat.h"
#include "files/pathparts.h"
#include "support/translation.h"

QString ExpandFileNamePattern(const QString &pattern, const QString &sourcePath, const QDateTime &now,
                              const QLocale &locale, QString *errorText)
{
    bool localeSlash = false;
    QString name = FormatDateTime(pattern, now, locale, &localeSlash);
    // A "/" of the regional date format is no folder the user asked for.
    if (localeSlash) {
        if (errorText)
            *errorText = Tr("Error, the file-name pattern \"%1\" gives the date separator \"/\", which no file "
                            "name can hold")
                             .arg(pattern);
        return QString();
    }
    name.replace(u'\\', u'/');
    name.replace(u'*', ChangePathExtension(PathName(sourcePath), QString()));
    return name;
}
