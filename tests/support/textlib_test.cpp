/*
 * Runs the text helpers on short literals, with no files or shared state. The tables fix how
 * missing markers, letter case and absent numbers are treated, and one test ties TextBetween to
 * ListItemValue so that the two cannot drift apart.
 */
#include "support/text/listitemvalue.h"
#include "support/text/textlib.h"

#include <gtest/gtest.h>

#include <stdexcept>

TEST(TextBetween, Cases)
{
    struct Case
    {
        const char *text, *start, *end;
        bool strict;
        const char *expected;
    };
    // Strict mode gives an empty text when a marker is missing; lenient mode takes the beginning
    // or end of the text instead. In "x[A]y[A]z" the end marker must be searched for behind the
    // start marker, or both would match the same "[A]".
    const Case cases[] = {
        {"pxlmono", "", "=", false, "pxlmono"},
        {"pxlmono", "", "=", true, ""},
        {"png16m=16M Colors", "", "=", false, "png16m"},
        {"a<-b->c<-d->", "<-", "->", true, "b"},
        {"x[A]y[A]z", "[A]", "[A]", true, "y"},
        {"no start ->x", "<-", "->", false, "no start "},
        {"<-no end", "<-", "->", false, "no end"},
        {"<-no end", "<-", "->", true, ""},
        {"Case<-x->", "<-X", "->", true, ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(TextBetween(c.text, c.start, c.end, c.strict), QString(c.expected));
    }
}

TEST(TextBetween, LenientWithEmptyStartIsTheListItemValue)
{
    for (const char *item : {"a=b", "=b", "ab", "", "a=b=c"}) {
        SCOPED_TRACE(item);
        EXPECT_EQ(TextBetween(item, "", "=", false), ListItemValue(item));
    }
}

TEST(TextLib, ReplaceBrackets)
{
    EXPECT_EQ(ReplaceBrackets("/a/[x]/b[1].doc"), "/a/(x)/b(1).doc");
    EXPECT_EQ(ReplaceBrackets("/a/b[.doc"), "/a/b(.doc");
    EXPECT_EQ(ReplaceBrackets("/a/b.doc"), "/a/b.doc");
}

TEST(TextLib, FirstNumberIn)
{
    EXPECT_EQ(FirstNumberIn("12.0"), 12);
    EXPECT_EQ(FirstNumberIn("Version 9"), 9);
    EXPECT_EQ(FirstNumberIn("release10.5"), 10);
    EXPECT_EQ(FirstNumberIn("abc"), -1);
    EXPECT_EQ(FirstNumberIn(""), -1);
    EXPECT_EQ(FirstNumberIn("007"), 7);
    // Too large for a 32-bit int. It throws, because -1 already means that there is no number.
    EXPECT_THROW(FirstNumberIn("v99999999999"), std::out_of_range);
}
