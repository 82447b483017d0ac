/*
 * Holds the constant table that ties each destination format number to its route, caption,
 * extension and settings, and gives access to it whole or by number. Three small builders fill in
 * what the entries of one route have in common, so a row states only what differs. Row order
 * carries meaning twice: it is the order of the format list, and it decides which of two rows with
 * the same number a lookup finds.
 */
#include "core/state/formattable.h"

#include "core/interfaces/wordapplication.h"

#include <algorithm>

namespace {
// No save format is set, so OfficeSaveFormat hands a Ghostscript number such as -1 back unchanged.
constexpr FormatEntry GhostscriptFormat(int number, const char *caption, const char *extension, OutputDevice device)
{
    return {number, FormatRoute::Ghostscript, caption, extension, OfficeVersion::Any, device, std::nullopt};
}

// Picture formats share the ImageWord settings page and differ in the save format: -13 writes
// wdFormatDocument, -14 wdFormatXMLDocument.
constexpr FormatEntry PictureFormat(int number, const char *caption, const char *extension, int saveFormat)
{
    return {number, FormatRoute::PictureDocument, caption, extension, OfficeVersion::Any, OutputDevice::ImageWord,
            saveFormat};
}

// The empty save format means the number itself is what the office saves as. Having no device
// means no Ghostscript settings page belongs to the format.
constexpr FormatEntry OfficeFormat(int number, const char *caption, const char *extension,
                             OfficeVersion version = OfficeVersion::Any)
{
    return {number, FormatRoute::Office, caption, extension, version, std::nullopt, std::nullopt};
}

// Rows that share a number, such as 8 for ".htm" and ".html", must agree in route, version and
// save format, because a lookup by number sees only the first. The -2 row is written out in full
// since it needs a save format but no device, which none of the builders gives.
const FormatEntry kFormats[] = {
    PictureFormat(-13, "Readonly Picture MS Word DOC Files(*.doc)", ".doc", wdFormatDocument),
    PictureFormat(-14, "Readonly Picture MS Word 2007/2010 DOCX Files(*.docx)", ".docx", wdFormatXMLDocument),
    GhostscriptFormat(-1, "PDF Files(*.pdf)", ".pdf", OutputDevice::PDF),
    GhostscriptFormat(-5, "PS Files(*.ps)", ".ps", OutputDevice::PS),
    GhostscriptFormat(-15, "PS2 Files(*.ps)", ".ps", OutputDevice::PS2),
    GhostscriptFormat(-16, "EPS Files(*.eps)", ".eps", OutputDevice::EPS),
    GhostscriptFormat(-18, "PXL Files(*.pxl)", ".pxl", OutputDevice::PXL),
    GhostscriptFormat(-6, "PNG Files(*.png)", ".png", OutputDevice::PNG),
    GhostscriptFormat(-7, "JPG Files(*.jpg)", ".jpg", OutputDevice::JPEG),
    GhostscriptFormat(-8, "BMP Files(*.bmp)", ".bmp", OutputDevice::BMP),
    GhostscriptFormat(-9, "PNM Files(*.pnm)", ".pnm", OutputDevice::PNM),
    GhostscriptFormat(-10, "TIFF Files(*.tif)", ".tif", OutputDevice::TIFF),
    GhostscriptFormat(-17, "FAX Files(*.tif)", ".tif", OutputDevice::FAX),
    GhostscriptFormat(-11, "PCX Files(*.pcx)", ".pcx", OutputDevice::PCX),
    GhostscriptFormat(-12, "PSD Files(*.psd)", ".psd", OutputDevice::PSD),
    OfficeFormat(12, "Microsoft Word 2007 Documents(*.docx)", ".docx", OfficeVersion::From12),
    OfficeFormat(13, "Microsoft Word 2007 Macro Enabled Documents(*.docm)", ".docm", OfficeVersion::From12),
    OfficeFormat(14, "Microsoft Word 2007 Template(*.dotx)", ".dotx", OfficeVersion::From12),
    OfficeFormat(15, "Microsoft Word 2007 Macro Enabled Template(*.dotm)", ".dotm", OfficeVersion::From12),
    OfficeFormat(0, "Microsoft Word 97-2003 Documents(*.doc)", ".doc"),
    {-2, FormatRoute::TrackChanges, "Microsoft Word 97-2003 Documents having track changes set(*.doc)", ".doc",
     OfficeVersion::Any, std::nullopt, wdFormatDocument},
    OfficeFormat(1, "Microsoft Word 97-2003 Documents Templete(*.dot)", ".dot"),
    OfficeFormat(8, "Html Files(*.htm)", ".htm"),
    OfficeFormat(8, "Html Files(*.html)", ".html"),
    OfficeFormat(9, "Web Archive(*.mht)", ".mht", OfficeVersion::Above9),
    OfficeFormat(9, "Web Archive(*.mhtml)", ".mhtml", OfficeVersion::Above9),
    OfficeFormat(10, "Html Files without Office Tags(*.htm)", ".htm", OfficeVersion::Above9),
    OfficeFormat(10, "Html Files without Office Tags(*.html)", ".html", OfficeVersion::Above9),
    OfficeFormat(11, "Word XML Document(*.xml)", ".xml", OfficeVersion::Above10),
    OfficeFormat(6, "Rtf Files(*.rtf)", ".rtf"),
    OfficeFormat(2, "Text only(*.txt)", ".txt"),
    OfficeFormat(3, "Text only with Line Breaks(*.txt)", ".txt"),
    OfficeFormat(4, "Ms-Dos Text(*.txt)", ".txt"),
    OfficeFormat(5, "Ms-Dos Text with line breaks(*.txt)", ".txt"),
    OfficeFormat(7, "Unicode Text(*.txt)", ".txt"),
    OfficeFormat(7, "Encoded Text(*.txt)", ".txt"),
};
} // namespace

std::span<const FormatEntry> FormatTable()
{
    // The span refers to static storage, so it and pointers to its entries stay valid while the
    // program runs.
    return kFormats;
}

const FormatEntry *FormatEntryOf(int formatNumber)
{
    // The search runs from the top and stops at the first match: 8 gives the ".htm" row and 7 the
    // "Unicode Text" one. To tell such twins apart, a caller has to walk FormatTable itself.
    const auto *found = std::find_if(std::begin(kFormats), std::end(kFormats),
                                     [formatNumber](const FormatEntry &entry) { return entry.number == formatNumber; });
    return found == std::end(kFormats) ? nullptr : found;
}
