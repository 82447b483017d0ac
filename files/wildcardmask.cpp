/*
 * Parses a file mask once into a list of tokens and then matches texts against it. The constructor
 * hands each "[" to ParseSet, which stores the set's ranges in one shared vector that the token
 * points into by index. A mask that is one star plus plain text is matched by comparing the end of
 * the text; the others go through a token loop that returns to the last star on a mismatch.
 */
#include "files/wildcardmask.h"

#include "files/asciicase.h"

#include <algorithm>

namespace {

// Reads the character at index and sets length to the QChars it takes, 2 for a surrogate pair. An
// unpaired surrogate counts as a character of its own. The index must lie inside the text.
char32_t CodePointAt(QStringView text, qsizetype index, qsizetype &length)
{
    const QChar high = text[index];
    if (high.isHighSurrogate() && index + 1 < text.size() && text[index + 1].isLowSurrogate()) {
        length = 2;
        return QChar::surrogateToUcs4(high, text[index + 1]);
    }
    length = 1;
    return high.unicode();
}

} // namespace

WildcardMask::WildcardMask(QStringView mask, UnclosedSet unclosedSet)
{
    // Whole code points make "?" or a set stand for one character even where UTF-16 needs two
    // units.
    const std::u32string codePoints = mask.toString().toStdU32String();
    const auto size = qsizetype(codePoints.size());
    for (qsizetype i = 0; i < size;) {
        const char32_t c = codePoints[i];
        if (c == U'*') {
            // A run of stars is one star; keeping one makes matching linear in practice.
            if (m_tokens.empty() || m_tokens.back().kind != Kind::AnyRun)
                m_tokens.push_back({Kind::AnyRun});
            ++i;
        } else if (c == U'?') {
            m_tokens.push_back({Kind::AnyChar});
            ++i;
        } else if (c == U'[') {
            // On success ParseSet has already added the token; on failure it has added neither
            // token nor ranges, so "[" can still become a literal.
            const qsizetype next = ParseSet(codePoints, i + 1);
            if (next >= 0) {
                i = next;
                continue;
            }
            if (unclosedSet == UnclosedSet::Invalid) {
                // One past the end, where the "]" was still awaited: "[ab" gives 4. A nonzero
                // value also makes IsValid() false.
                m_errorPosition = size + 1;
                m_tokens.clear();
                return;
            }
            m_tokens.push_back({Kind::Literal, c});
            ++i;
        } else {
            m_tokens.push_back({Kind::Literal, AsciiLower(c)});
            ++i;
        }
    }
    m_suffixForm = HasSuffixForm();
    if (m_suffixForm) {
        // Token 0 is the star, so "*.doc" leaves ".doc". A lone "*" leaves an empty suffix, which
        // ends every text.
        for (size_t t = 1; t < m_tokens.size(); ++t)
            m_suffix.append(QChar(m_tokens[t].character));
    }
}

bool WildcardMask::HasSuffixForm() const
{
    if (m_tokens.empty() || m_tokens.front().kind != Kind::AnyRun)
        return false;
    // Surrogates never equal a 16-bit literal, so a suffix cannot split a pair.
    return std::all_of(m_tokens.begin() + 1, m_tokens.end(), [](const Token &token) {
        return token.kind == Kind::Literal && token.character < 0x10000
               && !QChar::isSurrogate(token.character);
    });
}

qsizetype WildcardMask::ParseSet(const std::u32string &mask, qsizetype index)
{
    const auto size = qsizetype(mask.size());
    Token token{Kind::Set};
    token.firstRange = m_ranges.size();
    if (index < size && mask[index] == U'!') {
        token.negated = true;
        ++index;
    }
    // A "]" directly after "[" or "[!" closes the set at once: "[]" matches no character and "[!]"
    // matches any single one.
    while (index < size && mask[index] != U']') {
        Range range{mask[index], mask[index]};
        // A "-" just before "]" is no range: "[a-]" holds "a" and "-". For a real range, index
        // moves to its upper end and the shared step below goes past it.
        if (index + 2 < size && mask[index + 1] == U'-' && mask[index + 2] != U']') {
            range.high = mask[index + 2];
            index += 2;
        }
        m_ranges.push_back(range);
        ++index;
    }
    if (index >= size) {
        m_ranges.resize(token.firstRange);
        return -1;
    }
    token.rangeCount = m_ranges.size() - token.firstRange;
    m_tokens.push_back(token);
    return index + 1;
}

bool WildcardMask::SetContains(const Token &token, char32_t c) const
{
    for (size_t r = token.firstRange; r < token.firstRange + token.rangeCount; ++r) {
        if (c >= m_ranges[r].low && c <= m_ranges[r].high)
            return true;
    }
    return false;
}

bool WildcardMask::TokenMatches(const Token &token, char32_t c) const
{
    switch (token.kind) {
    case Kind::Literal:
        return token.character == AsciiLower(c);
    case Kind::AnyChar:
        return true;
    case Kind::Set: {
        // Ranges keep the case written in the mask, so the character is tried as it is and in both
        // cases: "Q" is in "[a-z]" through "q". Negation comes after all three tries, so "[!a-z]"
        // rejects "Q".
        const bool inSet = SetContains(token, c) || SetContains(token, AsciiLower(c))
                           || SetContains(token, AsciiUpper(c));
        return inSet != token.negated;
    }
    // A star takes no single character; Matches() handles it before calling here.
    case Kind::AnyRun:
        break;
    }
    return false;
}

bool WildcardMask::Matches(QStringView text) const
{
    if (!IsValid())
        return false;
    if (m_suffixForm) {
        if (text.size() < m_suffix.size())
            return false;
        const QStringView tail = text.right(m_suffix.size());
        for (qsizetype i = 0; i < tail.size(); ++i) {
            if (AsciiLower(tail[i].unicode()) != m_suffix[i].unicode())
                return false;
        }
        return true;
    }
    // Greedy matching that returns to the last star on a mismatch: each star
    // only ever grows, so no deeper backtracking is needed.
    size_t token = 0;
    qsizetype position = 0;
    size_t starToken = SIZE_MAX;
    qsizetype starPosition = 0;
    while (position < text.size()) {
        qsizetype length = 1;
        if (token < m_tokens.size() && m_tokens[token].kind == Kind::AnyRun) {
            // The star first covers nothing; its token and text position are kept for a later
            // return.
            starToken = token++;
            starPosition = position;
            continue;
        }
        if (token < m_tokens.size() && TokenMatches(m_tokens[token], CodePointAt(text, position, length))) {
            ++token;
            position += length;
            continue;
        }
        if (starToken == SIZE_MAX)
            return false;
        // The star takes one more character and the tokens after it start over. With "a*bc" on
        // "abbc", "c" fails at position 2, so the star takes the first "b" and "bc" then matches
        // from 2.
        CodePointAt(text, starPosition, length);
        starPosition += length;
        position = starPosition;
        token = starToken + 1;
    }
    // Stars left at the end of the text match nothing, so "a*" accepts "a"; any other token left
    // over means the text was too short.
    while (token < m_tokens.size() && m_tokens[token].kind == Kind::AnyRun)
        ++token;
    return token == m_tokens.size();
}
