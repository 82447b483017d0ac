#include "core/state/conversionoptions.h"

#include <gtest/gtest.h>

namespace {
// The block read back; a failed read fails the test.
ConversionOptions Read(const QString &block)
{
    const Result<ConversionOptions> read = ReadConversionOptions(block);
    EXPECT_TRUE(read.Ok()) << read.error.toStdString();
    return read.value;
}
} // namespace

TEST(ConversionOptions, NoControlSetHoldsOnlyTheDelimiterIndex)
{
    ConversionOptionsState state;
    state.textDelimitedIndex = 3;
    const QString block = BuildConversionOptions({state});
    EXPECT_EQ(block, "\r\n\r\n\r\ntextdelimit=3\r\n\r\n");
    EXPECT_EQ(Read(block), ConversionOptions{state});
}

TEST(ConversionOptions, EveryControlSetInBuildOrderAndBack)
{
    ConversionOptions options;
    ConversionOptionsState &state = options.state;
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
    options.ghostscript = {{"-sDEVICE=png16m", "-sUserPassword=a b"}, "-%02d.png", {"DRAFT", "Arial", "48", 65280}};
    const QString block = BuildConversionOptions(options);
    EXPECT_EQ(block, "\r\nopenpassword=o p=1\r\nworkbookprotectpassword=wb\r\nworksheetprotectpassword=ws"
                     "\r\nrunplugin\r\nrunpluginsave\r\ntextdelimit=-1"
                     "\r\nghostscript=-sDEVICE=png16m \"-sUserPassword=a b\"\r\nfilenameformat=-%02d.png"
                     "\r\nwatermarkstring=DRAFT\r\nwatermarkfontname=Arial\r\nwatermarkfontsize=48"
                     "\r\nwatermarkfontcolor=65280\r\nsheetrangedelimit=2\r\npagerangetodelimit=4\r\n");
    EXPECT_EQ(Read(block), options);
}

TEST(ConversionOptions, ALineBreakInAPasswordAddsNoOption)
{
    for (const QString password : {"pw\r\nrunpluginsave", "pw\rtextdelimit=3", "pw\n"}) {
        SCOPED_TRACE(password.toStdString());
        ConversionOptionsState state;
        state.openPassword = password;
        state.worksheetProtectPassword = "\r\nrunplugin";
        const ConversionOptionsState read = Read(BuildConversionOptions({state})).state;
        EXPECT_EQ(read.openPassword, "pw");
        EXPECT_EQ(read.worksheetProtectPassword, "");
        EXPECT_FALSE(read.RunsPluginMacros());
        EXPECT_EQ(read.textDelimitedIndex, -1);
    }
}

TEST(ConversionOptions, PluginSaveAloneStillRunsTheMacros)
{
    ConversionOptionsState state;
    state.pluginSave = true;
    const QString block = BuildConversionOptions({state});
    EXPECT_FALSE(block.contains("\r\nrunplugin\r\n"));
    const ConversionOptionsState read = Read(block).state;
    EXPECT_TRUE(read.pluginSave);
    EXPECT_TRUE(read.runPluginMacro); // "runpluginsave" answers the "runplugin" prefix test
    EXPECT_TRUE(read.RunsPluginMacros());
}

// Keys count after a CR LF only, up to the CR LF that closes them; the first wins.
TEST(ConversionOptions, KeyReadingRules)
{
    const std::pair<const char *, const char *> cases[] = {
        {"\r\nopenpassword=secret", ""}, // no closing CR LF
        {"\r\nopenpassword=secret\r\n", "secret"},
        {"\r\nopenpassword=a\r\nopenpassword=b\r\n", "a"},
        {"openpassword=first\r\n", ""}, // not preceded by CR LF
        {"\r\nopenpassword=\r\n", ""},
        {"\r\nopenpassword=x y=z \r\n", "x y=z "},
        {"\r\nopenpasswordx=1\r\n", ""},
        {"\r\nopenpassword=a\nb\r\n", "a\nb"}, // a lone line feed ends no key
    };
    for (const auto &[block, password] : cases) {
        SCOPED_TRACE(block);
        EXPECT_EQ(Read(block).state.openPassword, password);
    }
}

// The Ghostscript lines are whole lines (any line break ends one), their key
// removed wherever it occurs; the first wins.
TEST(ConversionOptions, GhostscriptLineReadingRules)
{
    const struct
    {
        const char *block;
        QStringList deviceArguments;
        const char *pageFilePattern;
    } cases[] = {
        {"\r\nghostscript=abc\r\n", {"abc"}, ""},
        {"\r\nghostscript=aghostscript=b\r\n", {"ab"}, ""},
        {"x\rfilenameformat=-%02d.png\nghostscript= -r150  \"-sA=b c\"", {"-r150", "-sA=b c"}, "-%02d.png"},
        {"\r\nother=1\r\n", {}, ""},
        {"\r\nghostscript=1\r\nghostscript=2\r\n", {"1"}, ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.block);
        const GhostscriptOutput read = Read(c.block).ghostscript;
        EXPECT_EQ(read.deviceArguments, c.deviceArguments);
        EXPECT_EQ(read.pageFilePattern, c.pageFilePattern);
    }
}

TEST(ConversionOptions, NumbersAndPageBounds)
{
    const ConversionOptionsState read =
        Read("\r\ntextdelimit=2\r\nsheetrangedelimit=3\r\npagerangefromdelimit= 5 \r\npagerangetodelimit=0\r\n").state;
    EXPECT_EQ(read.textDelimitedIndex, 2);
    EXPECT_TRUE(read.appointedSheet);
    EXPECT_EQ(read.appointedSheetNumber, 3);
    EXPECT_EQ(read.FirstPage(), 5);
    EXPECT_EQ(read.LastPage(), std::nullopt); // a bound not above 0 is none
    const ConversionOptionsState empty = Read("\r\ntextdelimit=\r\npagerangefromdelimit=\r\n").state;
    EXPECT_EQ(empty, ConversionOptionsState{});
}

TEST(ConversionOptions, MalformedValuesAreErrors)
{
    const std::pair<const char *, const char *> cases[] = {
        {"\r\ntextdelimit=tab\r\n", "The text delimiter \"tab\" is not a whole number"},
        {"\r\ntextdelimit= \r\n", "The text delimiter \" \" is not a whole number"},
        {"\r\nsheetrangedelimit=first\r\n", "'first' is not a valid integer value"},
        {"\r\npagerangefromdelimit=two\r\n", "The page range value \"two\" is not a whole number"},
        {"\r\npagerangetodelimit=3.5\r\n", "The page range value \"3.5\" is not a whole number"},
        {"\r\nwatermarkstring=DRAFT\r\nwatermarkfontcolor=red\r\n", "'red' is not a valid integer value"},
        {"\r\nwatermarkstring=DRAFT\r\n", "'' is not a valid integer value"},
    };
    for (const auto &[block, error] : cases) {
        SCOPED_TRACE(block);
        EXPECT_EQ(ReadConversionOptions(block).error, error);
    }
    // Without a watermark text the colour is never read.
    EXPECT_TRUE(ReadConversionOptions("\r\nwatermarkfontcolor=red\r\n").Ok());
}
