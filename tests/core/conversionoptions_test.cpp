#include "core/conversionoptions.h"

#include <gtest/gtest.h>

TEST(ConversionOptions, NoControlSetHoldsOnlyTheDelimiterIndex)
{
    ConversionOptionsState state;
    state.textDelimitedIndex = 3;
    const QString block = BuildConversionOptions(state, QString());
    EXPECT_EQ(block, "\r\n\r\n\r\ntextdelimit=3\r\n\r\n");
    for (const char *key : {"openpassword", "workbookprotectpassword", "worksheetprotectpassword",
                            "sheetrangedelimit", "pagerangefromdelimit", "pagerangetodelimit"})
        EXPECT_TRUE(ReadOptionValue(block, key).isEmpty()) << key;
    EXPECT_FALSE(HasOptionFlag(block, "runplugin"));
    EXPECT_FALSE(HasOptionFlag(block, "runpluginsave"));
    EXPECT_EQ(ReadOptionValue(block, "textdelimit"), "3");
}

TEST(ConversionOptions, EveryControlSetInBuildOrder)
{
    ConversionOptionsState state;
    state.openPassword = "o p=1";
    state.workbookProtectPassword = "wb";
    state.worksheetProtectPassword = "ws";
    state.runPluginMacro = true;
    state.pluginSave = true;
    state.textDelimitedIndex = -1;
    state.appointedSheet = true;
    state.appointedSheetNumber = 2;
    state.pagesFromTo = true;
    state.pageFrom = 0; // not above 0: left out
    state.pageTo = 4;
    const QString block = BuildConversionOptions(state, "ghostscript= -sDEVICE=pdfwrite");
    EXPECT_EQ(block, "\r\nopenpassword=o p=1\r\nworkbookprotectpassword=wb\r\nworksheetprotectpassword=ws"
                     "\r\nrunplugin\r\nrunpluginsave\r\ntextdelimit=-1\r\nghostscript= -sDEVICE=pdfwrite"
                     "\r\nsheetrangedelimit=2\r\npagerangetodelimit=4\r\n");
    EXPECT_EQ(ReadOptionValue(block, "openpassword"), "o p=1");
    EXPECT_EQ(ReadOptionLine(block, "ghostscript="), " -sDEVICE=pdfwrite");
}

TEST(ConversionOptions, PluginSaveAloneStillAnswersTheRunPluginPrefixTest)
{
    ConversionOptionsState state;
    state.pluginSave = true;
    const QString block = BuildConversionOptions(state, QString());
    EXPECT_FALSE(block.contains("\r\nrunplugin\r\n"));
    EXPECT_TRUE(HasOptionFlag(block, "runpluginsave"));
    EXPECT_TRUE(HasOptionFlag(block, "runplugin"));
}

TEST(ConversionOptions, ReaderQuirks)
{
    struct Case
    {
        const char *block;
        const char *key;
        const char *expected;
    };
    const Case cases[] = {
        {"\r\nopenpassword=secret", "openpassword", ""},           // no closing CR LF
        {"\r\nopenpassword=secret\r\n", "openpassword", "secret"}, // closed
        {"\r\nopenpassword=a\r\nopenpassword=b\r\n", "openpassword", "a"},
        {"openpassword=first\r\n", "openpassword", ""}, // not preceded by CR LF
        {"\r\nopenpassword=\r\n", "openpassword", ""},
        {"\r\nopenpassword=x y=z \r\n", "openpassword", "x y=z "},
        {"\r\nopenpasswordx=1\r\n", "openpassword", ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.block);
        EXPECT_EQ(ReadOptionValue(c.block, c.key), c.expected);
    }
}

TEST(ConversionOptions, LineReaderRemovesEveryOccurrenceOfTheKey)
{
    EXPECT_EQ(ReadOptionLine("\r\nghostscript=abc\r\n", "ghostscript="), "abc");
    EXPECT_EQ(ReadOptionLine("\r\nghostscript=aghostscript=b\r\n", "ghostscript="), "ab");
    EXPECT_EQ(ReadOptionLine("x\rfilenameformat=-%02d.png\ny", "filenameformat="), "-%02d.png");
    EXPECT_EQ(ReadOptionLine("\r\nother=1\r\n", "ghostscript="), "");
    EXPECT_EQ(ReadOptionLine("\r\nghostscript=1\r\nghostscript=2\r\n", "ghostscript="), "1");
}
