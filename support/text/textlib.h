#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// The line break of the option blocks, the logs and the error texts.
inline const QString kCrLf = QStringLiteral("\r\n");

// Each line followed by CR LF; empty for no lines.
QString CrLfLines(const QStringList &lines);

// The text between the first start marker and the first end marker after it.
// An empty start marker never occurs. When a marker is missing, strict mode
// gives an empty text and lenient mode takes the whole text (or rest).
QString TextBetween(const QString &text, const QString &startMarker, const QString &endMarker, bool strict);

// The path with every "[" replaced by "(" and every "]" by ")".
QString ReplaceBrackets(const QString &path);

// The value of the first run of decimal digits; -1 when there is none.
// Throws std::out_of_range with a worded message when the run does not fit an int.
int FirstNumberIn(const QString &text);

// The text split at every line break: CR LF, a lone CR or a lone LF.
QStringList SplitLines(const QString &text);
// The same, where the last line break closes the last line instead of
// beginning an empty one.
QStringList TextLines(const QString &text);
