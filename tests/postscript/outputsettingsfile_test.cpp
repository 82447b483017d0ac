/*
 * Checks the text form of the output settings, from settings to text and back. Reading fills the
 * editable fields of an existing object and leaves whatever the text doesn't name; the blocks
 * follow only with Apply(), so the tests call it before they compare arguments. An empty string
 * means success, anything else is the error to show, and after an error the settings must be as
 * they were. Files on disk go through a second pair of functions, whose errors name the path.
 */
#include "postscript/settings/outputformatsettings.h"
#include "postscript/settings/outputsettingsfile.h"
#include "tests/common/scratchfolder.h"

#include <gtest/gtest.h>

namespace {
// Every destination format number that has an output device.
const int kFormatNumbers[] = {-1, -5, -6, -7, -8, -9, -10, -11, -12, -13, -15, -16, -17, -18};

// Compares what the settings produce and not their fields, so both sides must have been applied. A
// difference in a field that no block uses goes unnoticed here.
void ExpectSameBlocks(const OutputFormatSettings &expected, const OutputFormatSettings &actual)
{
    for (int format : kFormatNumbers) {
        SCOPED_TRACE(format);
        EXPECT_EQ(actual.GhostscriptOutputOf(format), expected.GhostscriptOutputOf(format));
    }
    // The direct PDF export has its own settings, which no Ghostscript block contains.
    EXPECT_EQ(actual.DirectPdfOf(103), expected.DirectPdfOf(103));
}

// Settings that differ from the defaults on every page.
OutputFormatSettings EditedSettings()
{
    // The values must also agree with each other, or the reader would refuse its own writer's
    // text: the 128-bit key needs a compatibility level of at least 1.4, so index 3 (1.5) is
    // chosen, and PDF/UA needs the tags.
    OutputFormatSettings settings;
    settings.png.colorType.Choose(0);
    settings.pngBackground.text = QStringLiteral("12AB9F");
    settings.png.resolution = QStringLiteral("96");
    settings.png.pattern = QStringLiteral("_page%03d.png");
    settings.tiff.colorType.Choose(12);
    settings.fax.colorType.Choose(0);
    settings.jpeg.colorType.Choose(1);
    settings.jpegQuality = 40;
    settings.bmp.resolution = QStringLiteral("300");
    settings.pcx.colorType.Choose(5);
    settings.pnm.pattern = QStringLiteral("-p%d.pnm");
    settings.psd.colorType.Choose(1);
    settings.pdf.optimize.Choose(2);
    settings.pdf.compatibility.Choose(3);
    settings.pdf.autoRotation.Choose(2);
    settings.pdf.resolution = 300;
    settings.pdf.embedAllFonts = false;
    settings.pdf.useSecurity = true;
    settings.pdf.key128 = true;
    settings.pdf.openPasswordEnabled = true;
    // The password has blanks at both ends and quotes inside, the next one an equals sign, and the
    // watermark a semicolon too. All of these mean something in the file format and must survive
    // it.
    settings.pdf.openPassword = QStringLiteral(" two words \"quoted\" ");
    settings.pdf.changePassword = QStringLiteral("owner=key");
    settings.pdf.noPrint = true;
    settings.pdf.allowFill = true;
    settings.pdf.allowLowResPrint = true;
    settings.epsLanguageLevel.Choose(3);
    settings.pxlDevice.Choose(0);
    settings.pxlCompress.Choose(1);
    settings.imageWordResolution = QStringLiteral("200");
    settings.watermark.text = QStringLiteral("DRAFT; not = final");
    settings.watermark.fontName.items << QStringLiteral("DejaVu Sans");
    settings.watermark.fontName.Choose(1);
    settings.watermark.fontSize = QStringLiteral("72");
    settings.watermark.fontColor = 0x336699;
    settings.directPdf.pdfa = PdfaLevel::A3B;
    settings.directPdf.tagged = true;
    settings.directPdf.pdfua = true;
    settings.directPdf.exportBookmarks = false;
    settings.directPdf.exportComments = true;
    settings.directPdf.imageQuality = 55;
    settings.directPdf.maxImageResolution = 0;
    // Without this the blocks would still be the defaults, and the comparisons would pass or fail
    // for the wrong reason.
    settings.Apply();
    return settings;
}
} // namespace

TEST(OutputSettingsFile, WhatIsWrittenReadsBackToTheSameArguments)
{
    const OutputFormatSettings edited = EditedSettings();
    const QString text = OutputSettingsText(edited);
    OutputFormatSettings read;
    ASSERT_EQ(ReadOutputSettingsText(text, "saved.ini", read), QString());
    read.Apply();
    ExpectSameBlocks(edited, read);
    // Writing the read settings again must give the same text, which also covers values that are
    // saved but reach no block.
    EXPECT_EQ(OutputSettingsText(read), text);
    // The reader drops blanks around a plain value, so this shows that the writer protects those
    // that belong to the password.
    EXPECT_EQ(read.pdf.openPassword, edited.pdf.openPassword);
}

// Section names, keys and the words true and false are read in any letter case, with blanks around
// the equals sign and with either kind of comment mark.
TEST(OutputSettingsFile, AHandWrittenFileChangesOnlyWhatItNames)
{
    OutputFormatSettings read;
    const QString text = "; my settings\r\n"
                         "[PDF]\r\n"
                         "  useSecurity = TRUE\r\n"
                         "# Comments and blank lines count as lines\r\n"
                         "\r\n"
                         "OpenPasswordRequired=true\r\n"
                         "OpenPassword=secret\r\n"
                         "[watermark]\r\n"
                         "Text=CONFIDENTIAL\r\n"
                         "FontName=Liberation Sans\r\n";
    // Starts from default settings, so the expected object below needs only the named values.
    ASSERT_EQ(ReadOutputSettingsText(text, "hand.ini", read), QString());
    read.Apply();
    OutputFormatSettings expected;
    expected.pdf.useSecurity = true;
    expected.pdf.openPasswordEnabled = true;
    expected.pdf.openPassword = QStringLiteral("secret");
    expected.watermark.text = QStringLiteral("CONFIDENTIAL");
    // A font the list doesn't have is added to it and chosen, which puts it at index 1 behind the
    // default Arial.
    expected.watermark.fontName.items << QStringLiteral("Liberation Sans");
    expected.watermark.fontName.Choose(1);
    expected.Apply();
    ExpectSameBlocks(expected, read);
}

// Covers values out of range, unknown names, lines without an equals sign, and values that are
// fine alone but contradict another one. The message quotes the value, names its key and line, and
// says what would be allowed.
TEST(OutputSettingsFile, OneErrorLineNamesTheValueAndTheLineAndNothingChanges)
{
    struct Case
    {
        const char *text;
        QStringList mentioned; // besides the file name
    };
    const Case cases[] = {
        {"[PDF]\nResolution=4500\n", {"\"4500\"", "[PDF] Resolution", "line 2", "72 to 4000"}},
        {"[PDF]\nResolution=high\n", {"\"high\"", "line 2"}},
        {"[PDF]\nUseSecurity=yes\n", {"\"yes\"", "[PDF] UseSecurity", "true or false"}},
        {"[PDF]\n\nKeyLength=64\n", {"\"64\"", "line 3", "40, 128"}},
        {"[PDF]\nCompatibility=1.7\n", {"\"1.7\"", "1.2, 1.3, 1.4, 1.5"}},
        {"[PDF]\nCompatibility=1.3\nKeyLength=128\n", {"\"128\"", "line 3", "[PDF] KeyLength"}},
        {"[PNG]\nColorType=png48\n", {"\"png48\"", "[PNG] ColorType", "pngalpha"}},
        {"[PNG]\nBackgroundColor=white\n", {"\"white\"", "FFFFFF"}},
        {"[JPEG]\nQuality=101\n", {"\"101\"", "0 to 100"}},
        {"[TIFF]\nResolution=0\n", {"\"0\"", "[TIFF] Resolution"}},
        {"[Watermark]\nFontColor=-1\n", {"\"-1\"", "0 to 16777215"}},
        {"[Watermark]\nFontSize=big\n", {"\"big\"", "[Watermark] FontSize"}},
        {"[Watermark]\nFontName=\n", {"[Watermark] FontName", "line 2"}},
        {"[PNG]\nColour=png16m\n", {"\"[PNG] Colour\"", "line 2"}},
        {"Resolution=150\n", {"\"[] Resolution\"", "line 1"}},
        {"[PS]\nLanguageLevel=3\n", {"\"[PS]\"", "line 1"}},
        {"[PDF]\nUseSecurity\n", {"\"UseSecurity\"", "line 2"}},
        {"[DirectPDF]\nPDFA=2A\n", {"\"2A\"", "[DirectPDF] PDFA", "None, 1B, 2B, 3B"}},
        {"[DirectPDF]\nImageQuality=0\n", {"\"0\"", "[DirectPDF] ImageQuality", "1 to 100"}},
        {"[DirectPDF]\nMaxImageResolution=-72\n", {"\"-72\"", "0 to 10000"}},
        {"[DirectPDF]\nVersion=1.7\n", {"\"1.7\"", "[DirectPDF] Version", "Default, 1.5, 1.6"}},
        {"[DirectPDF]\nExportComments=1\n", {"\"1\"", "true or false"}},
        {"[DirectPDF]\nTagged=false\nPDFUA=true\n", {"\"false\"", "line 2", "[DirectPDF] Tagged", "PDFUA=true"}},
        {"[DirectPDF]\nVersion=1.5\nPDFA=2b\n", {"\"1.5\"", "line 2", "[DirectPDF] Version", "PDFA=2B"}},
        {"[PDF]\nPDFA=2A\n", {"\"2A\"", "[PDF] PDFA", "None, 1B, 2B, 3B"}},
        // The settings being read have "Use Security" ticked.
        {"[PDF]\nPDFA=1B\n", {"PDF/A-1B", "\"Use Security\""}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        // Fresh for each case, and with values other than the defaults, so an error that reset the
        // settings would be noticed too.
        OutputFormatSettings settings = EditedSettings();
        const QString before = OutputSettingsText(settings);
        const QString error = ReadOutputSettingsText(QString::fromUtf8(c.text), "/tmp/run.ini", settings);
        EXPECT_TRUE(error.startsWith("Error, ")) << error.toStdString();
        // The message has to stay on one line.
        EXPECT_FALSE(error.contains('\n'));
        EXPECT_TRUE(error.contains("/tmp/run.ini")) << error.toStdString();
        for (const QString &word : c.mentioned)
            EXPECT_TRUE(error.contains(word)) << error.toStdString() << " lacks " << word.toStdString();
        // Nothing is kept from the lines before the error either: in the case with
        // Compatibility=1.3 the first line is valid, and still the old level must remain.
        EXPECT_EQ(OutputSettingsText(settings), before);
    }
}

// A PDF/A level is read in any letter case and makes what -1 writes claim
// it; encryption is refused beside it, whichever of the two the file sets.
TEST(OutputSettingsFile, APdfaLevelIsReadAndRefusedWithSecurity)
{
    // The level's digit becomes the value of -dPDFA, so "1b" gives 1. Blanks around the value are
    // dropped. PDFA=None leaves encryption allowed, with the 40-bit default and its
    // -dEncryptionR=2.
    const struct
    {
        const char *text;
        PdfaLevel claim;
        const char *argument;
    } cases[] = {
        {"[PDF]\nPDFA=2B\n", PdfaLevel::A2B, "-dPDFA=2"},
        {"[PDF]\nPDFA=1b\n", PdfaLevel::A1B, "-dPDFA=1"},
        {"[PDF]\nPDFA= 3B \nUseSecurity=false\n", PdfaLevel::A3B, "-dPDFA=3"},
        {"[PDF]\nPDFA=None\nUseSecurity=true\n", PdfaLevel::None, "-dEncryptionR=2"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        OutputFormatSettings settings;
        ASSERT_EQ(ReadOutputSettingsText(QString::fromUtf8(c.text), "pdfa.ini", settings), QString());
        settings.Apply();
        const GhostscriptOutput pdf = settings.GhostscriptOutputOf(-1);
        EXPECT_EQ(pdf.pdfClaim, (PdfClaim{c.claim, false}));
        EXPECT_TRUE(pdf.deviceArguments.contains(c.argument)) << pdf.deviceArguments.join(' ').toStdString();
        // The claim belongs to the PDF output alone; page images made from the same settings carry
        // none.
        EXPECT_EQ(settings.GhostscriptOutputOf(-6).pdfClaim, PdfClaim{});
    }
    OutputFormatSettings settings;
    // Either setting would be accepted alone, so the check has to wait until the whole text has
    // been read.
    const QString error =
        ReadOutputSettingsText("[PDF]\nPDFA=2B\nUseSecurity=true\n", "/tmp/archive.ini", settings);
    EXPECT_EQ(error, "Error, PDF/A-2B files can't be encrypted: choose PDF/A \"None\" or clear \"Use Security\" "
                     "in /tmp/archive.ini!");
    // The level stood before the line that caused the conflict and must not have been kept.
    EXPECT_EQ(settings.PdfaChoice(), PdfaLevel::None);
}

// Here the 128-bit key comes from the settings and not from the file, so it gives way silently,
// and already on reading, without Apply(). If the file itself asks for both, that is an error, as
// the table of errors shows.
TEST(OutputSettingsFile, AnOldCompatibilityLevelFallsBackTo40BitKeys)
{
    OutputFormatSettings settings;
    settings.pdf.key128 = true;
    ASSERT_EQ(ReadOutputSettingsText("[PDF]\nCompatibility=1.3\n", "x.ini", settings), QString());
    EXPECT_FALSE(settings.pdf.key128);
}

// The same round trip as with text, but through a real file, followed by the two ways it can fail.
TEST(OutputSettingsFile, FilesAreWrittenAndReadWithTheirNamesInErrors)
{
    const ScratchFolder folder;
    const OutputFormatSettings edited = EditedSettings();
    const QString path = folder.Path() + "saved.ini";
    ASSERT_EQ(WriteOutputSettingsFile(edited, path), QString());
    OutputFormatSettings read;
    ASSERT_EQ(ReadOutputSettingsFile(path, read), QString());
    read.Apply();
    ExpectSameBlocks(edited, read);

    const QString missing = folder.Path() + "missing.ini";
    EXPECT_TRUE(ReadOutputSettingsFile(missing, read).contains(missing));
    // The folders on the way don't exist, so the file can't be created and the error must name the
    // full path.
    const QString unwritable = folder.Path() + "no/such/folder/out.ini";
    EXPECT_TRUE(WriteOutputSettingsFile(edited, unwritable).contains(unwritable));
}

// What one choice of the direct export implies is set as the dialog shows
// it: PDF/UA tags the file, a PDF/A level sets the version.
TEST(OutputSettingsFile, DirectPdfChoicesTakeWhatTheyImply)
{
    OutputFormatSettings settings;
    // An earlier choice that the PDF/A level has to replace. It gives way because it comes from
    // the settings; a file that names both a version and a level is refused.
    settings.directPdf.version = DirectPdfVersion::V15;
    ASSERT_EQ(ReadOutputSettingsText("[DirectPDF]\nPDFUA=true\nPDFA=1B\n", "x.ini", settings), QString());
    EXPECT_TRUE(settings.directPdf.tagged);
    EXPECT_EQ(settings.directPdf.version, DirectPdfVersion::Default);
    // Only the direct export takes them, and only once applied.
    EXPECT_EQ(settings.DirectPdfOf(103), DirectPdfSettings{});
    settings.Apply();
    EXPECT_EQ(settings.DirectPdfOf(103).pdfa, PdfaLevel::A1B);
    // Format -1 is written by Ghostscript and must not pick up choices of the direct export,
    // applied or not.
    EXPECT_EQ(settings.DirectPdfOf(-1), DirectPdfSettings{});
}
