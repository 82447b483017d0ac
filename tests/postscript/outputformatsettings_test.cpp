/*
 * Checks how the choices of the settings dialog turn into Ghostscript arguments. The settings live
 * in two layers: the public fields that are edited, and the finished blocks per device that
 * GhostscriptOutputOf() and DeviceArguments() hand out. Apply() carries the first over into the
 * second, so a test that edits a field must call it before looking at the arguments.
 * PdfPermissions() and Key128Available(), by contrast, are asked here without it.
 */
#include "core/state/conversionoptions.h"
#include "postscript/settings/outputformatsettings.h"

#include <gtest/gtest.h>

namespace {
// The Ghostscript device words of a destination format, one space between.
QString Words(const OutputFormatSettings &settings, int formatNumber)
{
    // Joining makes the expected values readable, but a blank inside a word can no longer be told
    // from one between words; the password test compares the list itself for that reason.
    return settings.GhostscriptOutputOf(formatNumber).deviceArguments.join(' ');
}
} // namespace

TEST(OutputFormatSettings, PdfDefaultBlock)
{
    // No Apply() here: a new object already holds the blocks of its default values.
    const OutputFormatSettings settings;
    EXPECT_EQ(Words(settings, -1), QString("-sDEVICE=pdfwrite") + " -dPDFSETTINGS=/default" +
                                             " -dCompatibilityLevel=1.4" + " -dAutoRotatePages=/PageByPage" +
                                             " -r720" + " -dEmbedAllFonts=true");
}

// The pattern is empty where all pages go into one file, and holds a page number where each page
// gets its own. Formats -13 and -14 number their images without a dash or leading zeros.
TEST(OutputFormatSettings, DefaultBlocksOfEveryDevice)
{
    const OutputFormatSettings settings;
    struct Case
    {
        int format;
        const char *words;
        const char *pageFilePattern;
    };
    // The last four numbers, 0, 12, -2 and 100, belong to no Ghostscript device and must give
    // empty results instead of the block of some other format.
    const Case cases[] = {
        {-5, "-sDEVICE=ps2write -dLanguageLevel=2", ""},
        {-15, "-sDEVICE=ps2write", ""},
        {-16, "-sDEVICE=eps2write -dLanguageLevel=2", ""},
        {-18, "-sDEVICE=pxlcolor -dCompressMode=1", ""},
        {-6, "-sDEVICE=png16m -r150", "-%02d.png"},
        {-7, "-sDEVICE=jpeg -r150 -dJPEGQ=75", "-%02d.jpg"},
        {-8, "-sDEVICE=bmp16m -r150", "-%02d.bmp"},
        {-9, "-sDEVICE=pbm -r150", "-%02d.pnm"},
        {-10, "-sDEVICE=tiff24nc -r150", "-%02d.tif"},
        {-11, "-sDEVICE=pcx256 -r150", "-%02d.pcx"},
        {-12, "-sDEVICE=psdrgb -r150", "-%02d.psd"},
        {-17, "-sDEVICE=faxg4 -r150", "-%02d.tif"},
        {-13, "-sDEVICE=pngalpha -r150", "%d.png"},
        {-14, "-sDEVICE=pngalpha -r150", "%d.png"},
        {0, "", ""},
        {12, "", ""},
        {-2, "", ""},
        {100, "", ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.format);
        EXPECT_EQ(Words(settings, c.format), c.words);
        EXPECT_EQ(settings.GhostscriptOutputOf(c.format).pageFilePattern, c.pageFilePattern);
    }
}

// The value is the signed 32-bit number of PDF's permission bits. All rights of the low byte give
// 252 - 256 = -4; taking away modify (8) and copy (16) gives -28, the default.
TEST(OutputFormatSettings, Permissions)
{
    OutputFormatSettings settings;
    EXPECT_EQ(settings.PdfPermissions(), -28);
    settings.pdf.key128 = true;
    // With 128-bit keys the second byte counts too. It starts at 248, as the three rights worth 1,
    // 2 and 4 are not granted: -28 - 7 * 256 = -1820.
    EXPECT_EQ(settings.PdfPermissions(), -1820);
    settings.pdf.key128 = false;
    settings.pdf.noModify = false;
    settings.pdf.noCopy = false;
    EXPECT_EQ(settings.PdfPermissions(), -4);
    settings.pdf.key128 = true;
    settings.pdf.allowFill = settings.pdf.allowScreenReaders = settings.pdf.allowAssembly = true;
    // The second byte becomes 247: the three rights add 7, and the low resolution choice takes
    // away the 8 that stands for high-quality printing. The sum is -4 - 8 * 256 = -2052.
    settings.pdf.allowLowResPrint = true;
    // Every right granted: bits 1-8 = 252, bits 9-16 = 247.
    EXPECT_EQ(settings.PdfPermissions(), 252 - 256 - (255 - 247) * 256);
}

// Security is more than passwords: the key length and the permissions must still be passed when no
// password is. The owner password has to be switched off by hand, as it is on by default.
TEST(OutputFormatSettings, SecurityWithoutPasswordsKeepsKeyLengthAndPermissions)
{
    OutputFormatSettings settings;
    settings.pdf.useSecurity = true;
    settings.pdf.changePasswordEnabled = false;
    settings.Apply();
    EXPECT_TRUE(settings.DeviceArguments(OutputDevice::PDF)
                    .join(' ')
                    .endsWith(" -dEmbedAllFonts=true -dEncryptionR=2 -dKeyLength=40 -dPermissions=-28"));
    EXPECT_FALSE(settings.DeviceArguments(OutputDevice::PDF).join(' ').contains("Password"));
}

// The words carry blanks, quotes and backslashes as typed. Escaping belongs to the writer of the
// argument file, and doing it here too would change the password.
TEST(OutputFormatSettings, PasswordsReachGhostscriptAsOneWordEach)
{
    OutputFormatSettings settings;
    settings.pdf.useSecurity = true;
    settings.pdf.key128 = true;
    settings.pdf.openPasswordEnabled = true;
    settings.pdf.openPassword = "two words \"quoted\"";
    settings.pdf.changePassword = "back\\slash\\";
    settings.Apply();
    const QStringList words = settings.GhostscriptOutputOf(-1).deviceArguments;
    EXPECT_EQ(words, settings.DeviceArguments(OutputDevice::PDF));
    EXPECT_TRUE(words.contains("-sUserPassword=two words \"quoted\""));
    EXPECT_TRUE(words.contains("-sOwnerPassword=back\\slash\\"));
    // -1820 is the 128-bit default worked out in the Permissions test, so the key length was taken
    // into account for the permissions too.
    EXPECT_EQ(words.last(), "-dPermissions=-1820");
    EXPECT_TRUE(words.contains("-dKeyLength=128"));
}

// The chosen background is kept but unused while the colour type has no transparency, and shows up
// once pngalpha, the first entry, is chosen.
TEST(OutputFormatSettings, PngBackgroundOnlyForPngAlpha)
{
    OutputFormatSettings settings;
    settings.pngBackground.Choose(1);
    settings.Apply();
    EXPECT_FALSE(settings.DeviceArguments(OutputDevice::PNG).join(' ').contains("BackgroundColor"));
    settings.png.colorType.Choose(0);
    settings.Apply();
    // Compared as a whole list, so the place of the colour between device and resolution is fixed
    // as well. "16#" is PostScript's notation for a hexadecimal number.
    EXPECT_EQ(settings.DeviceArguments(OutputDevice::PNG),
              (QStringList{"-sDEVICE=pngalpha", "-dBackgroundColor=16#FF0000", "-r150"}));
    settings.pngBackground.text = "123456"; // typed, no description
    settings.Apply();
    EXPECT_TRUE(settings.DeviceArguments(OutputDevice::PNG).contains("-dBackgroundColor=16#123456"));
}

// The text alone decides whether there is a watermark; a font size without it gives none. The
// stamp takes its font and colour from the defaults, here Arial and 255.
TEST(OutputFormatSettings, WatermarkLinesOnlyWithText)
{
    OutputFormatSettings settings;
    settings.watermark.fontSize = "72";
    settings.Apply();
    EXPECT_TRUE(settings.GhostscriptOutputOf(-1).watermark.text.isEmpty());
    EXPECT_TRUE(settings.GhostscriptOutputOf(-6).watermark.text.isEmpty());
    settings.watermark.text = "DRAFT";
    settings.Apply();
    const WatermarkStamp draft{"DRAFT", "Arial", "72", 255};
    EXPECT_EQ(settings.GhostscriptOutputOf(-1).watermark, draft);
    EXPECT_EQ(settings.GhostscriptOutputOf(-6).watermark, draft);
    // The stamp travels beside the device arguments and must not add words to them.
    EXPECT_EQ(Words(settings, -6), "-sDEVICE=png16m -r150");
}

TEST(OutputFormatSettings, EditsReachTheBlockOnlyAfterApply)
{
    OutputFormatSettings settings;
    const GhostscriptOutput before = settings.GhostscriptOutputOf(-1);
    settings.pdf.resolution = 300;
    settings.watermark.text = "X";
    // Two fields have changed, yet the block is still the old one until Apply() is called.
    EXPECT_TRUE(settings.GhostscriptOutputOf(-1) == before);
    settings.SetAllDefault();
    settings.Apply();
    EXPECT_TRUE(settings.GhostscriptOutputOf(-1) == before);
}

// 128-bit keys need compatibility level 1.4 or later. The rule only ever clears the choice: going
// back to 1.4 makes the longer key available again but doesn't tick it.
TEST(OutputFormatSettings, OldCompatibilityLevelsForce40BitKeys)
{
    OutputFormatSettings settings;
    settings.pdf.key128 = true;
    settings.pdf.compatibility.Choose(1); // 1.3
    settings.ApplyCompatibilityRule();
    EXPECT_FALSE(settings.Key128Available());
    EXPECT_FALSE(settings.pdf.key128);
    settings.pdf.compatibility.Choose(2); // 1.4
    settings.ApplyCompatibilityRule();
    EXPECT_TRUE(settings.Key128Available());
    EXPECT_FALSE(settings.pdf.key128);
}

TEST(OutputFormatSettings, DefaultActionsResetOnlyTheirPage)
{
    OutputFormatSettings settings;
    settings.png.resolution = "300";
    settings.jpeg.resolution = "300";
    settings.jpegQuality = 10;
    settings.SetPNGDefault();
    settings.SetJPEGDefault();
    EXPECT_EQ(settings.png.resolution, "150");
    EXPECT_EQ(settings.jpeg.resolution, "150");
    EXPECT_EQ(settings.jpegQuality, 10); // the JPEG default leaves the quality alone
    // Choose() picks by index, so the font has to be in the list first. The default action must
    // shorten the list again as well as reset the choice.
    settings.watermark.fontName.items << "DejaVu Sans";
    settings.watermark.fontName.Choose(1);
    settings.SetWatermarkDefault();
    EXPECT_EQ(settings.watermark.fontName.items, QStringList{"Arial"});
    EXPECT_EQ(settings.watermark.fontName.text, "Arial");
}

// The settings pass a typed resolution on without checking it; it is the settings file reader that
// refuses such a word.
TEST(OutputFormatSettings, UntypedResolutionReachesGhostscriptUnchanged)
{
    OutputFormatSettings settings;
    settings.tiff.resolution = "high";
    settings.Apply();
    EXPECT_TRUE(settings.DeviceArguments(OutputDevice::TIFF).contains("-rhigh"));
}
