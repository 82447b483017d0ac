/*
 * Checks WildcardMask on single names: a table of masks and texts for Matches, and a separate test
 * for the two ways of treating a set without its closing bracket. By default such a bracket is an
 * ordinary character; with UnclosedSet::Invalid the mask is refused and tells the position.
 */
#include "files/wildcardmask.h"

#include <gtest/gtest.h>

TEST(WildcardMask, MatchesNamesAsTable)
{
    struct Case
    {
        const char *mask;
        // UTF-16 text lets a row hold a character made of two units, which "?" must take as one.
        const char16_t *text;
        bool matches;
    };
    const Case cases[] = {
        {"*.doc", u"REPORT.DOC", true},
        {"*.doc", u"report.docx", false},
        {"*.doc", u"report.doc.bak", false},
        {"*.doc", u"\U0001F600.doc", true},
        {"*x", u"", false},
        {"*\u00c9", u"caf\u00e9", false},
        {"*\u00e9", u"caf\u00c9", false},
        {"*\u00e9", u"caf\u00e9", true},
        {"*.*", u"a.b", true},
        {"*.*", u"Makefile", false}, // the finder adds the ".*" rule; the mask itself is plain
        {"?.txt", u"a.txt", true},
        {"?.txt", u"ab.txt", false},
        {"?.txt", u"\U0001F600.txt", true}, // one character, two UTF-16 units
        {"a*b*c", u"aXXbYYbZZc", true},
        {"a*b*c", u"aXXbYYbZZ", false},
        {"*", u"", true},
        {"", u"", true},
        {"", u"x", false},
        {"[a-c]x", u"Bx", true},
        {"[A-C]x", u"bx", true},
        {"[!a-c]x", u"dx", true},
        {"[!a-c]x", u"ax", false},
        {"[xyz]", u"y", true},
        {"[]a", u"a", false}, // an empty set matches no character
        {"report[1", u"report[1", true}, // unclosed: literal "[" in a directory mask
        {"\u00c9*", u"\u00e9t\u00e9", false}, // only ASCII letters fold
        {"\u00e9*", u"\u00e9t\u00e9", true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.mask) + " / " + QString::fromUtf16(c.text).toStdString());
        const WildcardMask mask(QString::fromUtf8(c.mask));
        // No row may be invalid, not even "report[1", since the default mode accepts an unclosed
        // bracket.
        EXPECT_TRUE(mask.IsValid());
        EXPECT_EQ(mask.Matches(QString::fromUtf16(c.text)), c.matches);
    }
}

TEST(WildcardMask, UnclosedSetIsInvalidWhenAsked)
{
    const WildcardMask mask(u"*abc[def*", WildcardMask::UnclosedSet::Invalid);
    EXPECT_FALSE(mask.IsValid());
    // The mask has 9 characters, so position 10, counted from 1, is just past the end, where the
    // closing bracket was still missing.
    EXPECT_EQ(mask.ErrorPosition(), 10);
    // An invalid mask matches nothing, although this text would fit if the bracket were read
    // literally.
    EXPECT_FALSE(mask.Matches(u"abc[def"));
    EXPECT_TRUE(WildcardMask(u"*[a]*", WildcardMask::UnclosedSet::Invalid).IsValid());
}
