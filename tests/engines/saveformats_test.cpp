#include "engines/formats/fileconverters.h"
#include "engines/formats/saveformattable.h"
#include "engines/formats/zippackage.h"
#include "engines/macros/basicmodulefile.h"

#include <gtest/gtest.h>

TEST(SaveFormatTable, EveryWordNumberHasItsFilterAndFinish)
{
    using Finish = SaveFormatRecipe::Finish;
    struct Row
    {
        int number;
        WordTextVariant variant;
        const char *filter;
        const char *options;
        Finish finish;
    };
    const Row rows[] = {
        {0, WordTextVariant::Unicode, "MS Word 97", "", Finish::None},
        {1, WordTextVariant::Unicode, "MS Word 97 Vorlage", "", Finish::None},
        {2, WordTextVariant::Unicode, "Text (encoded)", "UTF8,LF,,,false", Finish::None},
        {3, WordTextVariant::Unicode, "Text (encoded)", "UTF8,LF,,,false", Finish::TextLineBreaks},
        {4, WordTextVariant::Unicode, "Text (encoded)", "IBM_850,CRLF,,,false", Finish::None},
        {5, WordTextVariant::Unicode, "Text (encoded)", "IBM_850,CRLF,,,false", Finish::TextLineBreaks},
        {6, WordTextVariant::Unicode, "Rich Text Format", "", Finish::None},
        {7, WordTextVariant::Unicode, "Text (encoded)", "UNICODE,CRLF,,,true", Finish::None},
        {7, WordTextVariant::EncodedUtf8, "Text (encoded)", "UTF8,CRLF,,,true", Finish::None},
        {8, WordTextVariant::Unicode, "HTML (StarWriter)", "", Finish::None},
        {9, WordTextVariant::Unicode, "HTML (StarWriter)", "", Finish::WebArchive},
        {10, WordTextVariant::Unicode, "XHTML Writer File", "", Finish::None},
        {11, WordTextVariant::Unicode, "MS Word 2003 XML", "", Finish::None},
        {12, WordTextVariant::Unicode, "MS Word 2007 XML", "", Finish::PackageType},
        {13, WordTextVariant::Unicode, "MS Word 2007 XML VBA", "", Finish::PackageType},
        {14, WordTextVariant::Unicode, "MS Word 2007 XML Template", "", Finish::PackageType},
        {15, WordTextVariant::Unicode, "MS Word 2007 XML VBA", "", Finish::PackageType},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.number);
        const auto recipe = WordSaveFormatRecipe(row.number, row.variant);
        ASSERT_TRUE(recipe);
        EXPECT_EQ(recipe->filterName, row.filter);
        EXPECT_EQ(recipe->filterOptions, row.options);
        EXPECT_EQ(recipe->finish, row.finish);
    }
    EXPECT_EQ(WordSaveFormatRecipe(15, WordTextVariant::Unicode)->mainPartType, kDotmMainPartType);
    EXPECT_EQ(WordSaveFormatRecipe(13, WordTextVariant::Unicode)->mainPartType, kDocmMainPartType);
    EXPECT_FALSE(WordSaveFormatRecipe(16, WordTextVariant::Unicode));
    EXPECT_FALSE(WordSaveFormatRecipe(-1, WordTextVariant::Unicode));
}

TEST(FileConverters, NumbersComeFromTheTableNotFromTheOrder)
{
    const QList<WriterExportFilter> installed = {
        {"EPUB", "EPUB Document", "epub"},
        {"MS Word 97", "Word 97-2003", "doc"},
        {"writer_layout_dump", "Writer Layout XML", "xml"},
        {"writer_pdf_Export", "PDF - Portable Document Format", "pdf"},
        {"writer8", "ODF Text Document", "odt"},
        {"DocBook File", "DocBook", ""},
    };
    const QList<WordFileConverter> converters = FileConvertersFrom(installed);
    ASSERT_EQ(converters.size(), 3);
    EXPECT_EQ(converters[0].saveFormat, 100);
    EXPECT_EQ(converters[0].formatName, "ODF Text Document");
    EXPECT_EQ(converters[0].extensions, "odt");
    EXPECT_EQ(converters[1].saveFormat, 103);
    EXPECT_EQ(converters[1].formatName, "PDF (direct export)");
    EXPECT_EQ(converters[2].saveFormat, 104);
    EXPECT_EQ(converters[2].extensions, "epub");
    for (const WordFileConverter &converter : converters) {
        EXPECT_TRUE(converter.canSave);
        EXPECT_FALSE(ConverterFilterName(converter.saveFormat).isEmpty());
    }
    EXPECT_EQ(ConverterFilterName(103), "writer_pdf_Export");
    EXPECT_EQ(ConverterFilterName(99), QString());
    // Taking filters away never renumbers the others.
    EXPECT_EQ(FileConvertersFrom(installed.mid(3, 1)).first().saveFormat, 103);
}

TEST(PackageContentTypes, MainPartTypeIsReadInEitherAttributeOrder)
{
    EXPECT_EQ(MainPartType(R"(<Types><Override PartName="/word/document.xml" ContentType="a/b"/></Types>)"), "a/b");
    EXPECT_EQ(MainPartType(R"(<Types><Override ContentType="c/d" PartName="/word/document.xml"/></Types>)"), "c/d");
    EXPECT_EQ(MainPartType(R"(<Types><Override PartName="/word/styles.xml" ContentType="x"/></Types>)"), QString());
}

TEST(BasicModuleFile, NameAndSourceOfAnExportedModule)
{
    const BasicModule named = ParseBasicModule("plugin", "Attribute VB_Name = \"Converter\"\r\n"
                                                         "Attribute VB_Exposed = False\r\n"
                                                         "Sub BeforeConversion()\r\nEnd Sub\r\n");
    EXPECT_EQ(named.name, "Converter");
    EXPECT_EQ(named.source, "Sub BeforeConversion()\nEnd Sub\n");
    EXPECT_EQ(ParseBasicModule("plugin", "Sub A\nEnd Sub").name, "plugin");
    EXPECT_EQ(ParseBasicModule("my plug-in", "").name, "my_plug_in");
    EXPECT_EQ(ParseBasicModule("1st", "").name, "Module_1st");
    EXPECT_TRUE(IsBasicIdentifier("AfterConversion"));
    EXPECT_FALSE(IsBasicIdentifier("Bad name()"));
}
