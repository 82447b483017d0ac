/*
 * Holds the editable output settings and turns them into what conversions use. The constructor
 * fills the lists, sets the defaults and calls Apply(), which computes the Ghostscript output of
 * each device and copies the direct PDF settings. GhostscriptOutputOf() and DirectPdfOf() read
 * only these stored results, so an edited field has no effect on them until the next Apply(). The
 * list items carry the value before "=" and a description after it, and the defaults pick them by
 * value or by position.
 */
#include "postscript/settings/outputformatsettings.h"

#include "core/state/formatgroups.h"
#include "postscript/ghostscript/ghostscriptarguments.h"
#include "support/translation/translation.h"

namespace {
// The PS and EPS defaults choose index 2, whose value is "2"; a new item before it would shift
// that default.
const QStringList kLanguageLevels = {"1", "1.5", "2=default is 2", "3"};

ChoiceList MakeList(QStringList items, int chosen)
{
    ChoiceList list{std::move(items), QString()};
    list.Choose(chosen);
    return list;
}

// Selects the first item with exactly this value and leaves the current text as it was when there
// is none, unlike Choose(), which clears the text for a bad index.
void ChooseValue(ChoiceList &list, const QString &value)
{
    for (int i = 0; i < list.items.size(); ++i) {
        if (ListItemValue(list.items.at(i)) == value) {
            list.Choose(i);
            return;
        }
    }
}

void ResetRaster(RasterPageSettings &page, const QString &colorType, const QString &pattern)
{
    page.resolution = QStringLiteral("150");
    // Without a colour type the first item of the list is the default, as for PSD, where that is
    // psdrgb.
    if (colorType.isEmpty())
        page.colorType.Choose(0);
    else
        ChooseValue(page.colorType, colorType);
    page.pattern = pattern;
}
} // namespace

// Choosing looks items up, so the lists must be filled before the defaults are set; on an empty
// list Choose(0) would leave an empty text.
OutputFormatSettings::OutputFormatSettings()
{
    // PngBackgroundVisible() tests for index 0, so the item with transparency has to stay first.
    png.colorType.items = {"pngalpha=4296M Colors (32 Bit) with background transparency color",
                           "png16m=16M Colors (24 Bit)", "pnggray=Greyscale (8 Bit)", "png256=256 Colors (8 bit)",
                           "png16=16 Colors (4 Bit)", "pngmono=Monochrome"};
    // White has to stay first too: the PNG default chooses index 0.
    pngBackground.items = {"FFFFFF=white color(default)", "FF0000=red color", "000000=black color",
                           "FFFF00=yellow color", "0000FF=blue color", "00ff00=green color"};
    jpeg.colorType.items = {"jpeg=Color JPEG", "jpeggray=Grayscale JPEG"};
    tiff.colorType.items = {
        "tiffgray=Produces 8-bit gray output. ",
        "tiff12nc=Produces 12-bit RGB output (4 bits per component). ",
        "tiff24nc=Produces 24-bit RGB output (8 bits per component). ",
        "tiff48nc=Produces 48-bit RGB output (16 bits per component). ",
        "tiff32nc=Produces 32-bit CMYK output (8 bits per component). ",
        "tiff64nc=Produces 64-bit CMYK output (16 bits per component). ",
        "tiffsep=Creates a single 32 bit composite CMYK file (tiff32nc format) and multiple tiffgray files",
        "tiffsep1=Creates multiple tiffg4 output files, one for each component or separation color.",
        "tiffscaled=Renders internally at the specified resolution to an 8 bit greyscale image.",
        "tiffcrle=G3 fax encoding with no EOLs ",
        "tiffg3=G3 fax encoding with EOLs ",
        "tiffg32d=2-D G3 fax encoding ",
        "tiffg4=G4 fax encoding ",
        "tifflzw=LZW-compatible (tag = 5) compression ",
        "tiffpack=PackBits (tag = 32773) compression ",
    };
    fax.colorType.items = {"faxg3", "faxg32d", "faxg4"};
    bmp.colorType.items = {"bmp32b=4296M Colors (32 Bit)", "bmp16m=16M Colors (24 Bit)", "bmp256=256 Colors (8 bit)",
                           "bmp16=16 Colors (4 Bit)", "bmpsep8=Separated 8-bit CMYK", "bmpsep1=Separated 1-bit CMYK",
                           "bmpgray=Greyscale (8 Bit)", "bmpmono=Monochrome"};
    pcx.colorType.items = {"pcx24b=16M Colors (24 Bit)", "pcx256=256 Colors (8 bit)", "pcx16=16 Colors (4 Bit)",
                           "pcxgray=Greyscale (8 Bit)", "pcxcmyk=CMYK Colors", "pcxmono=Monochrome"};
    pnm.colorType.items = {"pbm", "pbmraw", "pgm", "pgmraw", "pgnm", "pgnmraw", "pnm",
                           "pnmraw", "ppm", "ppmraw", "pkm", "pkmraw", "pksm", "pksmraw"};
    // Real Photoshop devices, so that ".psd" files are Photoshop documents.
    psd.colorType.items = {"psdrgb=RGB Colors (24 Bit)", "psdcmyk=CMYK Colors (32 Bit)",
                           "psdrgb16=RGB Colors (48 Bit)", "psdcmyk16=CMYK Colors (64 Bit)"};
    pdf.optimize.items = {
        "default=selects output intended to be useful across a wide variety of uses, possibly at the expense of a "
        "larger output file. ",
        "screen=selects low-resolution output similar to the Acrobat Distiller \"Screen Optimized\" setting.",
        "ebook=selects medium-resolution output similar to the Acrobat Distiller \"eBook\" setting.",
        "printer=selects output similar to the Acrobat Distiller \"Print Optimized\" setting.",
        "prepress=selects output similar to Acrobat Distiller \"Prepress Optimized\" setting.",
    };
    pdf.compatibility.items = {"1.2=Acrobat 3-and-later compatible", "1.3=Acrobat 4-and-later compatible",
                               "1.4=Acrobat 5-and-later compatible", "1.5=Acrobat 6-and-later compatible"};
    pdf.autoRotation.items = {"PageByPage=Page by Page", "All=All in same direction", "None=None"};
    pdf.pdfa.items = {"None=None", "1B=PDF/A-1b (PDF 1.4, no transparency)", "2B=PDF/A-2b (PDF 1.7)",
                      "3B=PDF/A-3b (PDF 1.7, attachments allowed)"};
    psLanguageLevel.items = kLanguageLevels;
    epsLanguageLevel.items = kLanguageLevels;
    pxlDevice.items = {"pxlmono", "pxlcolor"};
    pxlCompress.items = {"1=RLE Compress (default)", "3=DeltaRow Compress"};

    // Apply() comes last because it computes the arguments from the values the defaults have just
    // set.
    SetAllDefault();
    Apply();
}

// Changes the editable values only; conversions keep the earlier ones until Apply() runs.
void OutputFormatSettings::SetAllDefault()
{
    SetPNGDefault();
    SetTIFFDefault();
    SetFAXDefault();
    SetJPEGDefault();
    SetBMPDefault();
    SetPCXDefault();
    SetPNMDefault();
    SetPSDDefault();
    SetPSDefault();
    SetPS2Default();
    SetEPSDefault();
    SetPXLDefault();
    SetPDFDefault();
    SetWatermarkDefault();
    SetImageWordDefault();
    SetDirectPDFDefault();
}

void OutputFormatSettings::SetPNGDefault()
{
    pngBackground.Choose(0);
    ResetRaster(png, "png16m", "-%02d.png");
}

void OutputFormatSettings::SetTIFFDefault() { ResetRaster(tiff, "tiff24nc", "-%02d.tif"); }
void OutputFormatSettings::SetFAXDefault() { ResetRaster(fax, "faxg4", "-%02d.tif"); }
void OutputFormatSettings::SetJPEGDefault() { ResetRaster(jpeg, "jpeg", "-%02d.jpg"); }
void OutputFormatSettings::SetBMPDefault() { ResetRaster(bmp, "bmp16m", "-%02d.bmp"); }
void OutputFormatSettings::SetPCXDefault() { ResetRaster(pcx, "pcx256", "-%02d.pcx"); }
void OutputFormatSettings::SetPNMDefault() { ResetRaster(pnm, "pbm", "-%02d.pnm"); }
void OutputFormatSettings::SetPSDDefault() { ResetRaster(psd, QString(), "-%02d.psd"); }
void OutputFormatSettings::SetPSDefault() { psLanguageLevel.Choose(2); }
void OutputFormatSettings::SetEPSDefault() { epsLanguageLevel.Choose(2); }

void OutputFormatSettings::SetPXLDefault()
{
    ChooseValue(pxlDevice, "pxlcolor");
    pxlCompress.Choose(0);
}

void OutputFormatSettings::SetPDFDefault()
{
    SetPDFGeneralDefault();
    SetPDFSecurityDefault();
}

void OutputFormatSettings::SetPDFGeneralDefault()
{
    ChooseValue(pdf.optimize, "default");
    pdf.resolution = 720;
    ChooseValue(pdf.autoRotation, "PageByPage");
    ChooseValue(pdf.compatibility, "1.4");
    // The rule reads the compatibility just chosen, so it has to follow that choice. With 1.4 it
    // leaves the key length alone; that is reset with the security values.
    ApplyCompatibilityRule();
    pdf.embedAllFonts = true;
    ChooseValue(pdf.pdfa, "None");
}

// The rights set here count as soon as security is switched on: printing and comments stay
// allowed, modifying and copying do not.
void OutputFormatSettings::SetPDFSecurityDefault()
{
    pdf.useSecurity = false;
    pdf.key128 = false;
    pdf.openPasswordEnabled = false;
    pdf.openPassword.clear();
    pdf.changePasswordEnabled = true;
    pdf.changePassword.clear();
    pdf.noPrint = false;
    pdf.noModify = true;
    pdf.noCopy = true;
    pdf.noModifyComments = false;
    pdf.allowFill = false;
    pdf.allowScreenReaders = false;
    pdf.allowAssembly = false;
    pdf.allowLowResPrint = false;
}

void OutputFormatSettings::SetWatermarkDefault()
{
    watermark.text.clear();
    // Replaces the whole list, so fonts added to it since are dropped and Arial is the single item
    // again.
    watermark.fontName.items = {"Arial"};
    watermark.fontName.Choose(0);
    watermark.fontSize = QStringLiteral("48");
    // Pure red, as red is the low byte.
    watermark.fontColor = 255;
}

void OutputFormatSettings::SetImageWordDefault() { imageWordResolution = QStringLiteral("150"); }

bool OutputFormatSettings::Key128Available() const
{
    return !pdf.compatibility.text.startsWith("1.2") && !pdf.compatibility.text.startsWith("1.3");
}

// Works in one direction: it clears the 128-bit choice, but going back to 1.4 or 1.5 does not
// restore it.
void OutputFormatSettings::ApplyCompatibilityRule()
{
    if (!Key128Available())
        pdf.key128 = false;
}

// A value that names no level, such as that of an empty text, counts as None.
PdfaLevel OutputFormatSettings::PdfaChoice() const
{
    return PdfaLevelFromText(pdf.pdfa.Value()).value_or(PdfaLevel::None);
}

QString OutputFormatSettings::PdfaSecurityConflict() const
{
    // Passwords and rights do not matter here; the conflict depends on the security switch and the
    // level alone.
    if (PdfaChoice() == PdfaLevel::None || !pdf.useSecurity)
        return QString();
    return Tr("PDF/A-%1 files can't be encrypted: choose PDF/A \"None\" or clear \"Use Security\"")
        .arg(PdfaLevelText(PdfaChoice()));
}

// Builds the signed 32-bit number of PDF permission bits, where a set bit grants a right. With the
// default rights and a 40-bit key, low is 192 + 4 + 32 = 228 and the result is 228 - 256 = -28.
int OutputFormatSettings::PdfPermissions() const
{
    // 192 is bits 7 and 8, which are reserved and must be set.
    int low = 192;
    if (!pdf.noPrint)
        low += 4;
    if (!pdf.noModify)
        low += 8;
    if (!pdf.noCopy)
        low += 16;
    if (!pdf.noModifyComments)
        low += 32;
    // Subtracting 256 sets all bits above the low byte, so the number is negative and the enhanced
    // rights are not read for 40-bit keys.
    if (!pdf.key128)
        return low - 256;
    // 240 sets the upper four bits of the second byte; the four enhanced rights fill the lower
    // half.
    int high = 240;
    if (pdf.allowFill)
        high += 1;
    if (pdf.allowScreenReaders)
        high += 2;
    if (pdf.allowAssembly)
        high += 4;
    // The bit stands for printing in full quality, so it is set when printing is not limited to
    // low resolution.
    if (!pdf.allowLowResPrint)
        high += 8;
    // Each bit missing from high is taken off the all-ones upper bytes. The default rights with a
    // 128-bit key give high = 248, so 228 - 256 - 7 * 256 = -1820.
    return low - 256 - (255 - high) * 256;
}

void OutputFormatSettings::Apply()
{
    // One stamp is built and shared by the outputs of all devices in the loop.
    const WatermarkStamp stamp{watermark.text, watermark.fontName.text, watermark.fontSize, watermark.fontColor};
    // The loop runs over the enumeration's numbers from 0 to ImageWord, so a device numbered after
    // ImageWord would get no output.
    for (int device = 0; device <= int(OutputDevice::ImageWord); ++device) {
        const auto outputDevice = OutputDevice(device);
        m_outputs[outputDevice] = GhostscriptOutput{GhostscriptDeviceArguments(outputDevice, *this),
                                                    GhostscriptPageFilePattern(outputDevice, *this), stamp};
    }
    // The loop replaces whole outputs, so the PDF claim below has to be set after it; set earlier,
    // it would be lost.
    m_appliedDirectPdf = directPdf;
    // What the PDF arguments make is checked for it before a file counts as converted.
    m_outputs[OutputDevice::PDF].pdfClaim = PdfClaim{PdfaChoice(), false};
}

// Gives the output stored by the last Apply(); a format without a device gets an empty one.
GhostscriptOutput OutputFormatSettings::GhostscriptOutputOf(int formatNumber) const
{
    const std::optional<OutputDevice> device = OutputDeviceOf(formatNumber);
    return device ? m_outputs.value(*device) : GhostscriptOutput{};
}

// Reads the applied copy, not directPdf, which may hold edits that are not yet confirmed.
DirectPdfSettings OutputFormatSettings::DirectPdfOf(int formatNumber) const
{
    return formatNumber == kDirectPdfFormat ? m_appliedDirectPdf : DirectPdfSettings{};
}
