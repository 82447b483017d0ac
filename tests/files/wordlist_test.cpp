/*
 * Checks three layers of word handling: SplitWordList cuts a text into items, PlainWordList looks
 * for words as plain substrings, and MatchesWordList treats them as wildcard masks. The plain list
 * has no error to report, whereas a mask can be malformed, so MatchesWordList returns a Result.
 */
#include "files/wordlist.h"

#include <gtest/gtest.h>

TEST(SplitWordList, FollowsTheSeparatorRules)
{
    struct Case
    {
        QString text;
        QStringList items;
    };
    // A separator ends an item, so one at the end adds no empty item, while one at the start or
    // next to another does. "\r\n" is a single separator, but ";" followed by "\n" counts as two.
    const Case cases[] = {
        {"", {}},
        {"a", {"a"}},
        {"a;", {"a"}},
        {";", {""}},
        {";a", {"", "a"}},
        {"a;;b", {"a", "", "b"}},
        {" a ;b", {" a ", "b"}},
        {"a\r\nb\nc\rd", {"a", "b", "c", "d"}},
        {"a;\nb", {"a", "", "b"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        EXPECT_EQ(SplitWordList(c.text), c.items);
    }
}

TEST(PlainWordList, TestsSubstringsWithoutWildcards)
{
    const PlainWordList words("TEMP;*.doc;\u00c9t\u00e9");
    EXPECT_TRUE(words.OccursIn("/data/attempt/a.txt"));
    EXPECT_TRUE(words.OccursIn("/data/x*.DOC"));
    EXPECT_FALSE(words.OccursIn("/data/x.doc")); // "*" is an ordinary character here
    EXPECT_TRUE(words.OccursIn("/data/\u00c9t\u00e9.txt"));
    EXPECT_FALSE(words.OccursIn("/data/\u00e9t\u00e9.txt")); // only ASCII letters fold
    EXPECT_FALSE(PlainWordList(";").OccursIn("/data/a.txt")); // an empty word never occurs
    EXPECT_TRUE(PlainWordList().IsEmpty());
    // The list counts its words, even an empty one, so ";" is a list that matches nothing rather
    // than no list.
    EXPECT_FALSE(PlainWordList(";").IsEmpty());
}

TEST(MatchesWordList, AppliesTheWildcardRules)
{
    struct Case
    {
        QString path;
        QString words;
        bool matches;
    };
    // A word is found anywhere in the name, as if it had stars around it. In "*_?_*.xls" the "?"
    // takes exactly one character, so "_2_" fits and "_22_" does not.
    const Case cases[] = {
        {"/data/test_2_sdsd.xls", "*_?_*.xls", true},
        {"/data/test_22_sdsd.xls", "*_?_*.xls", false},
        {"/data/test_2_sdsd.xls", "this;test", true},
        {"/data/test_2_sdsd.xls", "this;that", false},
        {"/data/test_2_sdsd.xls", "", false},
        {"/data/test_2_sdsd.xls", ";;", false},
        {"/data/Test_2.XLS", "TEST_2.xls", true},
        {"/data/report-x-2014-final.doc", "report*2014", true}, // tail after the last "*" may go on
        {"/data/report-x-2014-final.doc", "*final", true},
        {"/data/file7.doc", "*[0-9].doc", true},
        {"/data/filex.doc", "*[0-9].doc", false},
        {"/data/filex.doc", "*[!0-9].doc", true},
        {"/data/FILEX.doc", "*[x].doc", true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE((c.path + " / " + c.words).toStdString());
        const Result<bool> matches = MatchesWordList(c.path, c.words);
        EXPECT_EQ(matches.value, c.matches);
        EXPECT_TRUE(matches.Ok()) << matches.error.toStdString();
    }
}

TEST(MatchesWordList, ReportsAnUnclosedSetAsAnError)
{
    const Result<bool> invalid = MatchesWordList("/data/abc.doc", "nothing;ABC[def");
    EXPECT_FALSE(invalid.value);
    // The error shows the mask as it was used: in lower case and with a star at each end. That
    // makes 9 characters, and the position is the one after them.
    EXPECT_EQ(invalid.error, "'*abc[def*' is an invalid mask at (10)");

    // A word before the invalid one that matches decides first.
    const Result<bool> decided = MatchesWordList("/data/abc.doc", "abc;x[");
    // Words are tried from left to right and the first match ends the search, so the malformed
    // "x[" is not reached.
    EXPECT_TRUE(decided.value);
    EXPECT_TRUE(decided.Ok());
}
