/*
 * Checks how an output device and its settings become Ghostscript switches and a page file
 * pattern, without starting Ghostscript. Each table row edits fresh settings, and the resulting
 * argument list must match word for word and in order. The arguments are first worked out directly
 * from the settings, then read back through the settings object once they have been applied.
 */
#include "postscript/ghostscript/ghostscriptarguments.h"
#include "postscript/settings/outputformatsettings.h"

#include <functional>
#include <gtest/gtest.h>

namespace {
struct ArgumentCase
{
    const char *name;
    OutputDevice device;
    // Changes the default settings in place. It must hold a callable, as calling an empty
    // std::function throws, so rows without changes pass Defaults.
    std::function<void(OutputFormatSettings &)> edit;
    QStringList arguments;
    // Empty for devices that write the whole document to one file. Otherwise it is added to the
    // base name: "-%02d.png" numbers pages as -01, -02, while the picture document uses "%d.png"
    // without hyphen or padding.
    QString pageFilePattern;
};

void Defaults(OutputFormatSettings &) {}
} // namespace

// (device, settings) -> arguments, one word each, and the page pattern.
TEST(GhostscriptArguments, PerDeviceAndSettings)
{
    const ArgumentCase cases[] = {
        {"pdf default", OutputDevice::PDF, Defaults,
         {"-sDEVICE=pdfwrite", "-dPDFSETTINGS=/default", "-dCompatibilityLevel=1.4", "-dAutoRotatePages=/PageByPage",
          "-r720", "-dEmbedAllFonts=true"},
         ""},
        {"pdf 40-bit, change password only", OutputDevice::PDF,
         [](OutputFormatSettings &s) {
             // Without key128 the result is revision 2 with a 40-bit key. The change password is
             // used although its flag is not set here, so that flag is on by default. The open
             // password's flag is off by default, and no user password appears.
             s.pdf.useSecurity = true;
             // The blank stays inside a single list element with no quotes around it.
             s.pdf.changePassword = "own er";
             s.pdf.embedAllFonts = false;
         },
         {"-sDEVICE=pdfwrite", "-dPDFSETTINGS=/default", "-dCompatibilityLevel=1.4", "-dAutoRotatePages=/PageByPage",
          "-r720", "-dEmbedAllFonts=false", "-dEncryptionR=2", "-dKeyLength=40", "-sOwnerPassword=own er",
          "-dPermissions=-28"},
         ""},
        {"pdf 128-bit, both passwords", OutputDevice::PDF,
         [](OutputFormatSettings &s) {
             s.pdf.useSecurity = true;
             s.pdf.key128 = true;
             s.pdf.openPasswordEnabled = true;
             // The quote and backslash arrive unescaped in the argument list. Quoting belongs to
             // the writing of the argument file, and doing it here too would change the password.
             s.pdf.openPassword = "a\"b\\";
             // Switching the flag off drops the owner password switch, and the user password alone
             // remains.
             s.pdf.changePasswordEnabled = false;
             // Choose takes a position in a list of options: position 1 gives "/screen" here, and
             // without a choice the switch says "/default".
             s.pdf.optimize.Choose(1);
         },
         {"-sDEVICE=pdfwrite", "-dPDFSETTINGS=/screen", "-dCompatibilityLevel=1.4", "-dAutoRotatePages=/PageByPage",
          "-r720", "-dEmbedAllFonts=true", "-dEncryptionR=3", "-dKeyLength=128", "-sUserPassword=a\"b\\",
          "-dPermissions=-1820"},
         ""},
        {"pdf PDF/A-1B", OutputDevice::PDF, [](OutputFormatSettings &s) { s.pdf.pdfa.Choose(1); },
         {"-sDEVICE=pdfwrite", "-dPDFSETTINGS=/default", "-dCompatibilityLevel=1.4", "-dAutoRotatePages=/PageByPage",
          "-r720", "-dEmbedAllFonts=true", "-dPDFA=1", "-dPDFACompatibilityPolicy=1", "-sColorConversionStrategy=RGB"},
         ""},
        {"pdf PDF/A-3B", OutputDevice::PDF, [](OutputFormatSettings &s) { s.pdf.pdfa.Choose(3); },
         {"-sDEVICE=pdfwrite", "-dPDFSETTINGS=/default", "-dCompatibilityLevel=1.4", "-dAutoRotatePages=/PageByPage",
          "-r720", "-dEmbedAllFonts=true", "-dPDFA=3", "-dPDFACompatibilityPolicy=1", "-sColorConversionStrategy=RGB"},
         ""},
        {"png default", OutputDevice::PNG, Defaults, {"-sDEVICE=png16m", "-r150"}, "-%02d.png"},
        {"png alpha with background", OutputDevice::PNG,
         [](OutputFormatSettings &s) {
             s.png.colorType.Choose(0);
             // The background switch appears here with the alpha device, while the default PNG row
             // has none. "16#" is PostScript's notation for a hexadecimal number.
             s.pngBackground.Choose(2);
             s.png.resolution = "96";
         },
         {"-sDEVICE=pngalpha", "-dBackgroundColor=16#000000", "-r96"}, "-%02d.png"},
        {"jpeg quality", OutputDevice::JPEG, [](OutputFormatSettings &s) { s.jpegQuality = 40; },
         {"-sDEVICE=jpeg", "-r150", "-dJPEGQ=40"}, "-%02d.jpg"},
        {"tiff", OutputDevice::TIFF, Defaults, {"-sDEVICE=tiff24nc", "-r150"}, "-%02d.tif"},
        {"fax", OutputDevice::FAX, Defaults, {"-sDEVICE=faxg4", "-r150"}, "-%02d.tif"},
        {"bmp", OutputDevice::BMP, Defaults, {"-sDEVICE=bmp16m", "-r150"}, "-%02d.bmp"},
        {"pcx", OutputDevice::PCX, Defaults, {"-sDEVICE=pcx256", "-r150"}, "-%02d.pcx"},
        {"pnm", OutputDevice::PNM, Defaults, {"-sDEVICE=pbm", "-r150"}, "-%02d.pnm"},
        {"psd", OutputDevice::PSD, Defaults, {"-sDEVICE=psdrgb", "-r150"}, "-%02d.psd"},
        {"ps level 3", OutputDevice::PS, [](OutputFormatSettings &s) { s.psLanguageLevel.Choose(3); },
         {"-sDEVICE=ps2write", "-dLanguageLevel=3"}, ""},
        {"ps2", OutputDevice::PS2, Defaults, {"-sDEVICE=ps2write"}, ""},
        {"eps", OutputDevice::EPS, Defaults, {"-sDEVICE=eps2write", "-dLanguageLevel=2"}, ""},
        {"pxl mono delta row", OutputDevice::PXL,
         [](OutputFormatSettings &s) {
             s.pxlDevice.Choose(0);
             // The position chosen is not the value written: choosing 1 yields a compress mode of
             // 3.
             s.pxlCompress.Choose(1);
         },
         {"-sDEVICE=pxlmono", "-dCompressMode=3"}, ""},
        {"picture document", OutputDevice::ImageWord, [](OutputFormatSettings &s) { s.imageWordResolution = "300"; },
         {"-sDEVICE=pngalpha", "-r300"}, "%d.png"},
    };
    for (const ArgumentCase &c : cases) {
        SCOPED_TRACE(c.name);
        // New settings for each row keep one row's edits, such as a password, out of the next.
        OutputFormatSettings settings;
        c.edit(settings);
        // Read before Apply, so this shows that the function sees edits directly in the settings
        // it is given. DeviceArguments is compared only after Apply, as that is the state a
        // conversion works from.
        EXPECT_EQ(GhostscriptDeviceArguments(c.device, settings), c.arguments);
        EXPECT_EQ(GhostscriptPageFilePattern(c.device, settings), c.pageFilePattern);
        // Applied, the same arguments reach the conversion.
        settings.Apply();
        EXPECT_EQ(settings.DeviceArguments(c.device), c.arguments);
    }
}
