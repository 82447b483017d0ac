#pragma once

#include <QString>

// Names and words compare without regard to the case of the ASCII letters
// A to Z only, as the stored masks and words expect; every other character,
// non-ASCII letters included, compares exactly.
inline char32_t AsciiLower(char32_t c)
{
    return c >= 'A' && c <= 'Z' ? c + ('a' - 'A') : c;
}

inline char32_t AsciiUpper(char32_t c)
{
    return c >= 'a' && c <= 'z' ? c - ('a' - 'A') : c;
}

inline QString AsciiLower(QString text)
{
    for (QChar &c : text) {
        if (c >= u'A' && c <= u'Z')
            c = QChar(c.unicode() + ('a' - 'A'));
    }
    return text;
}
