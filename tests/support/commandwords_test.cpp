/*
 * Checks that a command text splits into words at blanks outside quotes, and that QuoteWord and
 * SplitCommandWords undo each other.
 */
#include "support/processes/commandwords.h"

#include <gtest/gtest.h>

TEST(CommandWords, SplitsOnBlanksAndGroupsQuotes)
{
    EXPECT_EQ(SplitCommandWords(" -sDEVICE=png16m  -r150 "), (QStringList{"-sDEVICE=png16m", "-r150"}));
    // Quotes group without ending a word, so d"e f" gives the single word "de f".
    EXPECT_EQ(SplitCommandWords("a \"b c\" d\"e f\""), (QStringList{"a", "b c", "de f"}));
    EXPECT_EQ(SplitCommandWords("\"\""), QStringList{""});
    EXPECT_EQ(SplitCommandWords("C:\\dir\\file"), QStringList{"C:\\dir\\file"});
    EXPECT_TRUE(SplitCommandWords("   ").isEmpty());
}

TEST(CommandWords, QuotedWordsSurviveTheSplitWhateverTheyHold)
{
    const QStringList words = {"-sUserPassword=two words", "-sOwnerPassword=say \"hi\"", "back\\slash",
                               "trailing\\", "\\\"mixed\\\\\"", "", "plain"};
    QString text;
    // The empty word must come back too, so quoting has to leave something visible for it.
    for (const QString &word : words)
        text += ' ' + QuoteWord(word);
    EXPECT_EQ(SplitCommandWords(text), words);
}
