// Property: a mask never matches a name its own definition rejects, nor
// rejects one it accepts: WildcardMask agrees with a plain dynamic-programming
// reading of the definition in wildcardmask.h ("*" any run, "?" one
// character, "[...]" a set with ranges and a leading "!", an unclosed "["
// literal or invalid, ASCII letters in either case) on every mask and text.
// Input: the mask, then the text, then a byte choosing how an unclosed set is taken.
#include "files/wildcardmask.h"
#include "tests/fuzz/fuzzinput.h"

#include <functional>
#include <optional>
#include <vector>

namespace {
char32_t Lower(char32_t c)
{
    return c >= U'A' && c <= U'Z' ? c + 32 : c;
}

char32_t Upper(char32_t c)
{
    return c >= U'a' && c <= U'z' ? c - 32 : c;
}

// One mask element: std::nullopt for "*", else the test of one character.
using Element = std::optional<std::function<bool(char32_t)>>;

// The elements of the mask, or no value when an unclosed set makes it invalid.
std::optional<std::vector<Element>> ReadMask(const std::u32string &mask, bool unclosedInvalid)
{
    std::vector<Element> elements;
    for (size_t i = 0; i < mask.size(); ++i) {
        const char32_t c = mask[i];
        const size_t close = c == U'[' ? mask.find(U']', i + 1 + (i + 1 < mask.size() && mask[i + 1] == U'!')) : 0;
        if (c == U'*') {
            elements.push_back(std::nullopt);
        } else if (c == U'?') {
            elements.push_back([](char32_t) { return true; });
        } else if (c == U'[' && close != std::u32string::npos) {
            const bool negated = mask[i + 1] == U'!';
            std::vector<std::pair<char32_t, char32_t>> ranges;
            for (size_t k = i + 1 + negated; k < close; ++k) {
                if (mask[k + 1] == U'-' && k + 2 < close) {
                    ranges.emplace_back(mask[k], mask[k + 2]);
                    k += 2;
                } else {
                    ranges.emplace_back(mask[k], mask[k]);
                }
            }
            elements.push_back([ranges, negated](char32_t t) {
                bool in = false;
                for (const auto &[low, high] : ranges) {
                    for (const char32_t variant : {t, Lower(t), Upper(t)})
                        in = in || (variant >= low && variant <= high);
                }
                return in != negated;
            });
            i = close;
        } else if (c == U'[' && unclosedInvalid) {
            return std::nullopt;
        } else {
            elements.push_back([c](char32_t t) { return Lower(t) == Lower(c); });
        }
    }
    return elements;
}

bool ReferenceMatch(const std::vector<Element> &elements, const std::u32string &text)
{
    // reachable[j]: the elements read so far can cover the first j characters.
    std::vector<bool> reachable(text.size() + 1, false);
    reachable[0] = true;
    for (const Element &element : elements) {
        std::vector<bool> next(text.size() + 1, false);
        for (size_t j = 0; j <= text.size(); ++j) {
            if (!element)
                next[j] = reachable[j] || (j > 0 && next[j - 1]);
            else
                next[j] = j > 0 && reachable[j - 1] && (*element)(text[j - 1]);
        }
        reachable = std::move(next);
    }
    return reachable[text.size()];
}
// The first characters of a text, never half of a surrogate pair: names
// read from the disk never hold one.
QString Head(const QString &text, qsizetype length)
{
    return text.left(length < text.size() && text.at(length - 1).isHighSurrogate() ? length - 1 : length);
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const FuzzFields fields(data, size);
    const QString mask = Head(fields.Text(0), 200);
    const QString text = Head(fields.Text(1), 200);
    const bool unclosedInvalid = fields.Number(2) & 1;
    const WildcardMask wildcard(mask, unclosedInvalid ? WildcardMask::UnclosedSet::Invalid
                                                      : WildcardMask::UnclosedSet::Literal);
    const auto elements = ReadMask(mask.toStdU32String(), unclosedInvalid);
    const QString detail = mask + " | " + text;
    FUZZ_REQUIRE(wildcard.IsValid() == elements.has_value(), detail);
    const bool expected = elements && ReferenceMatch(*elements, text.toStdU32String());
    FUZZ_REQUIRE(wildcard.Matches(text) == expected, detail);
    return 0;
}
