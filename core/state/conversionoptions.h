#pragma once

#include "core/convert/pdfclaim.h"
#include "core/state/directpdfsettings.h"
#include "support/result.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <optional>

// The values of the main window's option controls from which every file's
// options are made. The window, the command line and watches all fill this
// one state.
struct ConversionOptionsState
{
    QString openPassword;
    QString workbookProtectPassword;
    QString worksheetProtectPassword;
    bool runPluginMacro = false;
    bool pluginSave = false;
    int textDelimitedIndex = -1; // -1: no item selected
    bool appointedSheet = false;
    int appointedSheetNumber = 1;
    bool pagesFromTo = false;
    int pageFrom = 0;
    int pageTo = 0;

    // Saving the source implies running the macros.
    bool RunsPluginMacros() const { return runPluginMacro || pluginSave; }
    // The first and last page to print; none for a bound that is not above 0.
    std::optional<int> FirstPage() const;
    std::optional<int> LastPage() const;

    bool operator==(const ConversionOptionsState &) const = default;
};

// The text stamped onto every page; no stamp while the text is empty.
struct WatermarkStamp
{
    QString text;
    QString fontName;
    QString fontSize;
    int fontColor = 255; // red in the low byte, green, then blue

    bool operator==(const WatermarkStamp &) const = default;
};

// What Ghostscript makes of a print file: the device arguments one word
// each, the page-file pattern that replaces the output's extension for the
// devices that write one file per page, the watermark, and what the PDF
// those arguments make claims to be.
struct GhostscriptOutput
{
    QStringList deviceArguments;
    QString pageFilePattern;
    WatermarkStamp watermark;
    PdfClaim pdfClaim;

    bool operator==(const GhostscriptOutput &) const = default;
};

// How the outputs are put in place. Without a mark as a local run does: an
// older file of the same name is replaced. With one (a farm job's, bound to
// its source) each output carries the mark, replaces only a file that
// carries the same mark and is no wider than widestMode.
struct OutputPlacement
{
    QByteArray mark;
    unsigned widestMode = 07777;

    bool operator==(const OutputPlacement &) const = default;
};

// Everything one file's conversion is told beyond its source, destination
// and format: how to open and print it, what Ghostscript makes of it, how
// its outputs are put in place, and how the office's direct PDF export
// writes its file.
struct ConversionOptions
{
    ConversionOptionsState state;
    GhostscriptOutput ghostscript;
    OutputPlacement placement;
    DirectPdfSettings directPdf;

    bool operator==(const ConversionOptions &) const = default;
};

// What the output of a conversion into the format claims to be: its file
// is checked for the claim's marks before it counts as converted.
PdfClaim OutputClaim(const ConversionOptions &options, int formatNumber);
