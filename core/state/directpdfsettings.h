#pragma once

#include "core/convert/pdfclaim.h"
#include "support/text/settingwords.h"

// The PDF versions the office's direct export writes when no PDF/A level
// chooses one: its own default, or one named.
enum class DirectPdfVersion { Default, V15, V16 };

// "Default", "1.5", "1.6": how the settings files and the dialog write a version.
inline constexpr SettingWords<DirectPdfVersion, 3> kDirectPdfVersionWords{{
    {DirectPdfVersion::Default, "Default"},
    {DirectPdfVersion::V15, "1.5"},
    {DirectPdfVersion::V16, "1.6"},
}};

// How the office's own PDF export (the direct export, a save format) writes
// its file. The defaults are the office's own, so that a request that
// changes none of them exports exactly as the office does by itself.
struct DirectPdfSettings
{
    PdfaLevel pdfa = PdfaLevel::None;
    bool tagged = false;
    bool pdfua = false;
    bool exportBookmarks = true;
    bool exportComments = false;
    int imageQuality = 90;        // of the pictures the office compresses, 1 to 100
    int maxImageResolution = 300; // pictures above it are scaled down; 0 keeps them as they are
    DirectPdfVersion version = DirectPdfVersion::Default;

    bool operator==(const DirectPdfSettings &) const = default;
    bool IsDefault() const { return *this == DirectPdfSettings{}; }
    // What the file says it is: it is checked for that before it counts as converted.
    PdfClaim Claim() const { return {pdfa, pdfua}; }
    // A PDF/UA file is tagged, and a PDF/A level fixes the version: what
    // those choices imply is set, as the dialog shows it.
    void ApplyImpliedChoices();
};
