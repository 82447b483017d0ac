#pragma once

#include <QString>
#include <QStringList>

// One rule turns an argument text such as the stored Ghostscript device
// arguments into an argument vector: blanks (and tabs) separate words, double
// quotes group, and a backslash escapes a double quote or a backslash (any
// other backslash stays as it is). QuoteWord writes a word for that rule.
QStringList SplitCommandWords(const QString &text);
QString QuoteWord(const QString &word);
// The words as one text for that rule, quoting only the words that need it.
QString JoinCommandWords(const QStringList &words);
