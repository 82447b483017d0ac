#pragma once

#include "support/result.h"

#include <QDateTime>
#include <QLocale>
#include <QString>

// Turns a file-name pattern into a destination name: the pattern is formatted
// with FormatDateTime at the given moment, every "\" of the result becomes a
// folder separator "/" (stored patterns such as "\"dir1\"\yyyy\mm\dd\*" stay
// portable), and only then is every "*" replaced by the source's name without
// its extension, so a source name is never read as specifiers. A "/" from a
// regional value (a date separator) makes the pattern fail with an error
// that says why.
Result<QString> ExpandFileNamePattern(const QString &pattern, const QString &sourcePath, const QDateTime &now,
                                      const QLocale &locale);
