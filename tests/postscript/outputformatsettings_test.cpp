#include "core/state/conversionoptions.h"
#include "postscript/settings/outputformatsettings.h"

#include <gtest/gtest.h>

namespace {
// The option lines of a destination format, as the options block holds them.
QString OptionLines(const OutputFormatSettings &settings, int formatNumber)
{
    return GhostscriptOptionLines(settings.GhostscriptOutputOf(formatNumber));
}
} // namespace

TEST(OutputFormatSettings, PdfDefaultBlock)
{
    const OutputFormatSettings settings;
    EXPECT_EQ(OptionLines(settings, -1), QString("ghostscript=") + "-sDEVICE=pdfwrite" + " -dPDFSETTINGS=/default" +
                                             " -dCompatibilityLevel=1.4" + " -dAutoRotatePages=/PageByPage" +
                                             " -r720" + " -dEmbedAllFonts=true");
}

TEST(OutputFormatSettings, DefaultBlocksOfEveryDevice)
{
    const OutputFormatSettings settings;
    struct Case
    {
        int format;
        const char *block;
    };
    const Case cases[] = {
        {-5, "ghostscript=-sDEVICE=ps2write -dLanguageLevel=2"},
        {-15, "ghostscript=-sDEVICE=ps2write"},
        {-16, "ghostscript=-sDEVICE=eps2write -dLanguageLevel=2"},
        {-18, "ghostscript=-sDEVICE=pxlcolor -dCompressMode=1"},
        {-6, "ghostscript=-sDEVICE=png16m -r150\r\nfilenameformat=-%02d.png"},
        {-7, "ghostscript=-sDEVICE=jpeg -r150 -dJPEGQ=75\r\nfilenameformat=-%02d.jpg"},
        {-8, "ghostscript=-sDEVICE=bmp16m -r150\r\nfilenameformat=-%02d.bmp"},
        {-9, "ghostscript=-sDEVICE=pbm -r150\r\nfilenameformat=-%02d.pnm"},
        {-10, "ghostscript=-sDEVICE=tiff24nc -r150\r\nfilenameformat=-%02d.tif"},
        {-11, "ghostscript=-sDEVICE=pcx256 -r150\r\nfilenameformat=-%02d.pcx"},
        {-12, "ghostscript=-sDEVICE=psdrgb -r150\r\nfilenameformat=-%02d.psd"},
        {-17, "ghostscript=-sDEVICE=faxg4 -r150\r\nfilenameformat=-%02d.tif"},
        {-13, "ghostscript=-sDEVICE=pngalpha -r150\r\nfilenameformat=%d.png"},
        {-14, "ghostscript=-sDEVICE=pngalpha -r150\r\nfilenameformat=%d.png"},
        {0, ""},
        {12, ""},
        {-2, ""},
        {100, ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.format);
        EXPECT_EQ(OptionLines(settings, c.format), c.block);
    }
}

TEST(OutputFormatSettings, SaveFormatLeavesNoGhostscriptLineInTheOptions)
{
    const OutputFormatSettings settings;
    const QString block = BuildConversionOptions({{}, settings.GhostscriptOutputOf(0)});
    EXPECT_FALSE(block.contains("ghostscript="));
}

TEST(OutputFormatSettings, Permissions)
{
    OutputFormatSettings settings;
    EXPECT_EQ(settings.PdfPermissions(), -28);
    settings.pdf.key128 = true;
    EXPECT_EQ(settings.PdfPermissions(), -1820);
    settings.pdf.key128 = false;
    settings.pdf.noModify = false;
    settings.pdf.noCopy = false;
    EXPECT_EQ(settings.PdfPermissions(), -4);
    settings.pdf.key128 = true;
    settings.pdf.allowFill = settings.pdf.allowScreenReaders = settings.pdf.allowAssembly = true;
    settings.pdf.allowLowResPrint = true;
    // Every right granted: bits 1-8 = 252, bits 9-16 = 247.
    EXPECT_EQ(settings.PdfPermissions(), 252 - 256 - (255 - 247) * 256);
}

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

TEST(OutputFormatSettings, PasswordsReachGhostscriptAsOneWordEach)
{
    OutputFormatSettings settings;
    settings.pdf.useSecurity = true;
    settings.pdf.key128 = true;
    settings.pdf.openPasswordEnabled = true;
    settings.pdf.openPassword = "two words \"quoted\"";
    settings.pdf.changePassword = "back\\slash\\";
    settings.Apply();
    // Through the options block's text and back.
    const Result<ConversionOptions> read =
        ReadConversionOptions(BuildConversionOptions({{}, settings.GhostscriptOutputOf(-1)}));
    ASSERT_TRUE(read.Ok()) << read.error.toStdString();
    const QStringList &words = read.value.ghostscript.deviceArguments;
    EXPECT_EQ(words, settings.DeviceArguments(OutputDevice::PDF));
    EXPECT_TRUE(words.contains("-sUserPassword=two words \"quoted\""));
    EXPECT_TRUE(words.contains("-sOwnerPassword=back\\slash\\"));
    EXPECT_EQ(words.last(), "-dPermissions=-1820");
    EXPECT_TRUE(words.contains("-dKeyLength=128"));
}

TEST(OutputFormatSettings, PngBackgroundOnlyForPngAlpha)
{
    OutputFormatSettings settings;
    settings.pngBackground.Choose(1);
    settings.Apply();
    EXPECT_FALSE(settings.DeviceArguments(OutputDevice::PNG).join(' ').contains("BackgroundColor"));
    settings.png.colorType.Choose(0);
    settings.Apply();
    EXPECT_EQ(settings.DeviceArguments(OutputDevice::PNG),
              (QStringList{"-sDEVICE=pngalpha", "-dBackgroundColor=16#FF0000", "-r150"}));
    settings.pngBackground.text = "123456"; // typed, no description
    settings.Apply();
    EXPECT_TRUE(settings.DeviceArguments(OutputDevice::PNG).contains("-dBackgroundColor=16#123456"));
}

TEST(OutputFormatSettings, WatermarkLinesOnlyWithText)
{
    OutputFormatSettings settings;
    settings.watermark.fontSize = "72";
    settings.Apply();
    EXPECT_FALSE(OptionLines(settings, -1).contains("watermark"));
    EXPECT_FALSE(OptionLines(settings, -6).contains("watermark"));
    settings.watermark.text = "DRAFT";
    settings.Apply();
    EXPECT_TRUE(OptionLines(settings, -1).endsWith("\r\nwatermarkstring=DRAFT\r\nwatermarkfontname=Arial\r\n"
                                                   "watermarkfontsize=72\r\nwatermarkfontcolor=255"));
    EXPECT_EQ(OptionLines(settings, -6), "ghostscript=-sDEVICE=png16m -r150\r\nfilenameformat=-%02d.png"
                                         "\r\nwatermarkstring=DRAFT\r\nwatermarkfontname=Arial\r\n"
                                         "watermarkfontsize=72\r\nwatermarkfontcolor=255");
}

TEST(OutputFormatSettings, EditsReachTheBlockOnlyAfterApply)
{
    OutputFormatSettings settings;
    const QString before = OptionLines(settings, -1);
    settings.pdf.resolution = 300;
    settings.watermark.text = "X";
    EXPECT_EQ(OptionLines(settings, -1), before);
    settings.SetAllDefault();
    settings.Apply();
    EXPECT_EQ(OptionLines(settings, -1), before);
}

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
    settings.watermark.fontName.items << "DejaVu Sans";
    settings.watermark.fontName.Choose(1);
    settings.SetWatermarkDefault();
    EXPECT_EQ(settings.watermark.fontName.items, QStringList{"Arial"});
    EXPECT_EQ(settings.watermark.fontName.text, "Arial");
}

TEST(OutputFormatSettings, UntypedResolutionReachesGhostscriptUnchanged)
{
    OutputFormatSettings settings;
    settings.tiff.resolution = "high";
    settings.Apply();
    EXPECT_TRUE(settings.DeviceArguments(OutputDevice::TIFF).contains("-rhigh"));
}
