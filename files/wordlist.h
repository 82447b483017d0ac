#pragma once

#include "support/result.h"

#include <QString>
#include <QStringList>

// Splits a ";"-separated list of masks or words. Line breaks (CR, LF or
// CR LF) separate items as well, so a words file can hold one word a line.
// An empty text gives no item and a trailing separator adds none; a leading
// separator or two in a row give an empty item. Items are not trimmed.
QStringList SplitWordList(const QString &text);

// The plain-text word test: a word occurs in a text when it is a substring
// of it, ASCII letters compared without regard to case. "*" and "?" are
// ordinary characters here, and an empty word never occurs.
class PlainWordList
{
public:
    explicit PlainWordList(const QString &words = {});
    bool IsEmpty() const { return m_words.isEmpty(); }
    // True when one of the words occurs in the text.
    bool OccursIn(const QString &text) const;

private:
    QStringList m_words;
};

// True when the path matches at least one non-empty word of the list. A
// word matches as a mask (see WildcardMask) over the whole path, with "*" put
// in front of it unless it begins with one and "*" appended when its last "*"
// is not its last character; so a word without wildcards matches any path
// that contains it. A word with an unclosed "[" set makes the test fail
// with the error "'<mask>' is an invalid mask at (<position>)". Words before
// the invalid one are still tried first.
Result<bool> MatchesWordList(const QString &path, const QString &words);
