#pragma once

#include <QString>
#include <QStringView>
#include <vector>

// A file mask: "*" stands for any run of characters (also none), "?" for
// exactly one character, and "[...]" for one character of a set, in which
// "a-z" is a range and a leading "!" takes the complement. Letters compare
// without regard to ASCII case. A mask is parsed once and matched many times.
class WildcardMask
{
public:
    // How a "[" without its closing "]" is taken: word lists report it as an
    // invalid mask; directory masks take the "[" literally, as fnmatch does.
    enum class UnclosedSet { Invalid, Literal };

    explicit WildcardMask(QStringView mask, UnclosedSet unclosedSet = UnclosedSet::Literal);

    // False when the mask has an unclosed set (only with UnclosedSet::Invalid).
    bool IsValid() const { return m_errorPosition == 0; }
    // 1-based position at which the mask stopped making sense; 0 when valid.
    qsizetype ErrorPosition() const { return m_errorPosition; }

    // True when the whole text matches; an invalid mask matches nothing.
    bool Matches(QStringView text) const;

private:
    enum class Kind { Literal, AnyChar, AnyRun, Set };
    struct Token
    {
        Kind kind;
        char32_t character = 0; // Literal: stored lower-cased
        bool negated = false;   // Set
        size_t firstRange = 0;  // Set: its ranges in m_ranges
        size_t rangeCount = 0;
    };
    struct Range
    {
        char32_t low;
        char32_t high;
    };

    // Parses a set starting after its "["; returns the index after its "]" or -1.
    qsizetype ParseSet(const std::u32string &mask, qsizetype index);
    bool TokenMatches(const Token &token, char32_t c) const;
    bool SetContains(const Token &token, char32_t c) const;

    // A mask of the common form "*" + plain text ("*.doc") is matched by
    // comparing the end of the text with m_suffix, the plain text lower-cased
    // (only when all of it lies in the 16-bit range).
    bool HasSuffixForm() const;
    bool m_suffixForm = false;
    QString m_suffix;

    std::vector<Token> m_tokens;
    std::vector<Range> m_ranges;
    qsizetype m_errorPosition = 0;
};
