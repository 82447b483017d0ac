#pragma once

#include "support/result.h"

#include <QString>
#include <QStringList>

// Writes lines as a text file the way the office's text filter would with the
// same options: "charset,line end,font,language,byte-order mark", e.g.
// "IBM_850,CRLF,,,false". Characters the code page lacks become "?".
QString WriteTextFile(const QString &path, const QStringList &lines, const QString &filterOptions);

// The bytes of that file.
Result<QByteArray> EncodeTextLines(const QStringList &lines, const QString &filterOptions);
