#pragma once

#include "core/state/conversionoptions.h"
#include "core/state/directpdfsettings.h"
#include "postscript/settings/choicelist.h"
#include "postscript/settings/outputdevice.h"

#include <QMap>
#include <QString>

// A raster device page: colour type (the Ghostscript device), resolution and
// the page-file pattern that replaces the output file's extension.
struct RasterPageSettings
{
    ChoiceList colorType;
    QString resolution;
    QString pattern;
};

struct PdfSettings
{
    ChoiceList optimize;
    ChoiceList compatibility;
    ChoiceList autoRotation;
    int resolution = 720;
    bool embedAllFonts = true;
    // "None" or a PDF/A level ("1B", "2B", "3B") as the item's value.
    ChoiceList pdfa;

    bool useSecurity = false;
    bool key128 = false;
    bool openPasswordEnabled = false;
    QString openPassword;
    bool changePasswordEnabled = true;
    QString changePassword;
    // "Disallow User to": a ticked box withdraws the right.
    bool noPrint = false;
    bool noModify = true;
    bool noCopy = true;
    bool noModifyComments = false;
    // "Enhanced Permissions (128 Bit only)".
    bool allowFill = false;
    bool allowScreenReaders = false;
    bool allowAssembly = false;
    bool allowLowResPrint = false;
};

struct WatermarkSettings
{
    QString text;
    ChoiceList fontName;
    QString fontSize;
    int fontColor = 255; // red in the low byte, green, then blue
};

// The per-device Ghostscript settings, the watermark and the settings of the
// office's direct PDF export: the values the settings dialog edits, and what
// conversions take from them, fixed by Apply(). Conversions change only on
// Apply(), so an edit takes effect on OK.
class OutputFormatSettings
{
public:
    // Every default action, then Apply(): the state at program start.
    OutputFormatSettings();

    RasterPageSettings png, tiff, fax, jpeg, bmp, pcx, pnm, psd;
    ChoiceList pngBackground;
    int jpegQuality = 75;
    PdfSettings pdf;
    ChoiceList psLanguageLevel;
    ChoiceList epsLanguageLevel;
    ChoiceList pxlDevice;
    ChoiceList pxlCompress;
    QString imageWordResolution;
    WatermarkSettings watermark;
    DirectPdfSettings directPdf;

    // Default actions: each resets the values of its page only.
    void SetAllDefault();
    void SetPNGDefault();
    void SetTIFFDefault();
    void SetFAXDefault();
    void SetJPEGDefault();
    void SetBMPDefault();
    void SetPCXDefault();
    void SetPNMDefault();
    void SetPSDDefault();
    void SetPSDefault();
    void SetPS2Default() {}
    void SetEPSDefault();
    void SetPXLDefault();
    void SetPDFDefault();
    void SetPDFGeneralDefault();
    void SetPDFSecurityDefault();
    void SetWatermarkDefault();
    void SetImageWordDefault();
    void SetDirectPDFDefault() { directPdf = {}; }

    // Visibility rules the dialog shows.
    bool PngBackgroundVisible() const { return png.colorType.Index() == 0; }
    bool Key128Available() const;
    // Choosing compatibility 1.2 or 1.3 forces 40-bit keys.
    void ApplyCompatibilityRule();
    // The PDF/A level chosen; None by default.
    PdfaLevel PdfaChoice() const;
    // PDF/A forbids encryption: the message that refuses "Use Security"
    // together with a PDF/A level; empty when they do not meet.
    QString PdfaSecurityConflict() const;

    // Recomputes every device's arguments and the watermark lines (the OK action).
    void Apply();

    QStringList DeviceArguments(OutputDevice device) const { return m_outputs.value(device).deviceArguments; }
    // What Ghostscript makes for a destination format; empty for a save format.
    GhostscriptOutput GhostscriptOutputOf(int formatNumber) const;
    // How the office's direct export writes a destination format; the office's
    // defaults for every other format, which ignore them.
    DirectPdfSettings DirectPdfOf(int formatNumber) const;

    int PdfPermissions() const;

private:
    QMap<OutputDevice, GhostscriptOutput> m_outputs;
    DirectPdfSettings m_appliedDirectPdf;
};
