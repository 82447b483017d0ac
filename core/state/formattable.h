#pragma once

#include <optional>
#include <span>

// The program's own destination format numbers, in one table that the
// format list, the routes of the dispatcher and Ghostscript's settings read.
// The word processor's file converters add their numbers beside them.

// How a format is made.
enum class FormatRoute {
    Ghostscript,     // by Ghostscript from the print file, or from a print-file source
    PictureDocument, // a Word document whose pages are pictures of the printed pages
    TrackChanges,    // the office saves the document with its changes tracked
    Office,          // the office's own save format of that number
};

// The Ghostscript output devices, in the order of the settings pages.
enum class OutputDevice {
    PNG, TIFF, FAX, JPEG, BMP, PCX, PNM, PSD, PDF, PS, PS2, EPS, PXL, ImageWord,
};

// The word processor's major version a format needs to be listed.
enum class OfficeVersion { Any, From12, Above9, Above10 };

struct FormatEntry
{
    int number;
    FormatRoute route;
    const char *caption; // as the format list shows it, after "number="
    const char *extension;
    OfficeVersion version;
    // The Ghostscript settings page the format uses.
    std::optional<OutputDevice> device;
    // The office's save format of the document a PictureDocument or a
    // TrackChanges format writes (an Office format saves as its number).
    std::optional<int> saveFormat;
};

// Every entry in the order of the format list; a number may have two
// captions (".htm" and ".html").
std::span<const FormatEntry> FormatTable();

// The first entry of the number; none for a number of the word processor's
// file converters.
const FormatEntry *FormatEntryOf(int formatNumber);
