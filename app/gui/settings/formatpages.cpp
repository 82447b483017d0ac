/*
 * Builds the settings page of an output device and gives its caption. Raster devices share one
 * builder driven by a table, with extra parts for PNG, JPEG and PNM; the others are told apart by
 * a switch. Controls are bound to fields of the settings passed in, and default buttons run a
 * member function on that same object, so it must outlive the pages. Texts marked with TR_NOOP go
 * untranslated to the binder, while those put together here are set in callbacks that can run
 * again after a language change.
 */
#include "app/gui/settings/formatpages.h"

#include "app/gui/settings/pagelayout.h"
#include "app/gui/widgets/settingsbinder.h"
#include "postscript/settings/outputformatsettings.h"
#include "support/translation/translation.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace {
// One raster page: where its settings live and its default action.
struct RasterPage
{
    OutputDevice device;
    // Serves as the caption and as a part of object names: "PNG" gives "ComboBoxPNGColor" and
    // "SetPNGDefault". Changing it renames the controls and the action.
    const char *name;
    // A pointer to a member, not to an object, so the constant table works with whichever settings
    // object is passed in.
    RasterPageSettings OutputFormatSettings::*settings;
    const char *defaultCaption;
    void (OutputFormatSettings::*setDefault)();
};

// Both FormatPageCaption and BuildFormatPage search this table before their switch, so a device
// listed here never reaches a default case. To get a tab it must also stand in the form's page
// order.
const RasterPage kRasterPages[] = {
    {OutputDevice::PNG, "PNG", &OutputFormatSettings::png, TR_NOOP("Set PNG Default"),
     &OutputFormatSettings::SetPNGDefault},
    {OutputDevice::TIFF, "TIFF", &OutputFormatSettings::tiff, TR_NOOP("Set TIFF Default"),
     &OutputFormatSettings::SetTIFFDefault},
    {OutputDevice::FAX, "FAX", &OutputFormatSettings::fax, TR_NOOP("Set FAX Default"),
     &OutputFormatSettings::SetFAXDefault},
    {OutputDevice::JPEG, "JPEG", &OutputFormatSettings::jpeg, TR_NOOP("Set JPEG Default"),
     &OutputFormatSettings::SetJPEGDefault},
    {OutputDevice::BMP, "BMP", &OutputFormatSettings::bmp, TR_NOOP("Set BMP Default"),
     &OutputFormatSettings::SetBMPDefault},
    {OutputDevice::PCX, "PCX", &OutputFormatSettings::pcx, TR_NOOP("Set PCX Default"),
     &OutputFormatSettings::SetPCXDefault},
    {OutputDevice::PNM, "PNM", &OutputFormatSettings::pnm, TR_NOOP("Set PNM Default"),
     &OutputFormatSettings::SetPNMDefault},
    {OutputDevice::PSD, "PSD", &OutputFormatSettings::psd, TR_NOOP("Set PSD Default"),
     &OutputFormatSettings::SetPSDDefault},
};

// The member pointer is copied into the lambda, but the settings are held by reference, so a click
// changes the caller's object.
QPushButton *DefaultButton(SettingsBinder &binder, OutputFormatSettings &settings, const char *caption,
                           const QString &actionName, void (OutputFormatSettings::*setDefault)())
{
    return binder.ActionButton(caption, actionName, [&settings, setDefault] { (settings.*setDefault)(); });
}

// The group has the same object name on every page; only the spin box name passed in tells the
// pages apart. The resolution is stored as text although it is edited as a number.
QGroupBox *ResolutionGroup(SettingsBinder &binder, QString &resolution, const QString &objectName)
{
    return GroupWithRow(binder.Group(TR_NOOP("Please Set Resolution"), "GroupBoxResolution"),
                        {binder.Number(resolution, kImageResolutionRange, objectName), binder.Label(TR_NOOP("dpi"))});
}

QWidget *PngBackgroundRow(SettingsBinder &binder, OutputFormatSettings &settings)
{
    QWidget *row = Row({binder.Label(TR_NOOP("Background Transparency Color:")),
                        binder.Choice(settings.pngBackground, "ComboBoxPNGBKColor", true)});
    row->setObjectName("PanelPNGBackground");
    // The condition is a callback rather than a value, so it can be asked again when the settings
    // have changed.
    binder.VisibleWhen(row, [&settings] { return settings.PngBackgroundVisible(); });
    return row;
}

QGroupBox *JpegQualityGroup(SettingsBinder &binder, OutputFormatSettings &settings)
{
    QGroupBox *group = GroupWithRow(binder.Group(TR_NOOP("Please Select JPEG Quality"), "GroupBoxJPEGQuality"),
                                    {binder.Number(settings.jpegQuality, kJpegQualityRange, "SpinEditJPEGQuality")});
    binder.Translated([group] {
        group->setToolTip(Tr("integer from 0 to 100, default 75") + '\n'
                          + Tr("Lower values compress the pages more: smaller files, coarser pictures."));
    });
    return group;
}

// The edited pattern is what follows the source name, which the fixed "xxx" stands for. Read in
// printf style, the pattern "_p%04d.tiff" names page 7 "xxx_p0007.tiff".
QGroupBox *PatternGroup(SettingsBinder &binder, QString &pattern, const char *name)
{
    QGroupBox *group = GroupWithRow(
        binder.Group(TR_NOOP("Please Set Output File Name Format, One File Per Page"), "GroupBoxFileNameFormat"),
        {new QLabel(QStringLiteral("xxx")), binder.Text(pattern, QStringLiteral("Edit%1FileNameFormat").arg(name)),
         binder.Label(TR_NOOP(", xxx is source file name without file extension"))});
    binder.Translated([group] {
        // The sample names stand outside Tr, so they read the same in every language.
        group->setToolTip(Tr("The format can in fact be more involved than a simple '%d'.")
                          + "\nxxx-%d.png\nxxx-%03d.pgm\nxxx_p%04d.tiff");
    });
    return group;
}

// Puts together a raster page from the parts common to all these devices, colour type, resolution
// and name pattern, and adds the parts for one device by comparing the table row's device.
QWidget *BuildRasterPage(SettingsBinder &binder, OutputFormatSettings &settings, const RasterPage &raster)
{
    // A reference, so the controls are bound to the settings themselves: for the PNG row this is
    // settings.png.
    RasterPageSettings &page = settings.*raster.settings;
    const QString name = QString::fromLatin1(raster.name);
    QList<QWidget *> parts;
    if (raster.device == OutputDevice::PNM)
        parts << binder.Label(TR_NOOP("PNM is a family of simple image formats: PBM holds black and white,\n"
                                      "PGM grey and PPM colour pages; PNM picks the smallest that fits each page.\n"
                                      "The \"raw\" devices write binary files, the others plain text."));

    auto *colorGroup = new QGroupBox;
    colorGroup->setObjectName("GroupBoxColorType");
    // The name is captured by value because the callback can run long after this function has
    // returned.
    binder.Translated([colorGroup, name] {
        // PNG has a sentence of its own, spelled differently from the general one, and the
        // translation is looked up by that exact source text.
        colorGroup->setTitle(name == "PNG" ? Tr("Please select PNG Color Type")
                                           : Tr("Please Select %1 Color Type").arg(name));
    });
    auto *colorLayout = new QVBoxLayout(colorGroup);
    colorLayout->addWidget(binder.Choice(page.colorType, QStringLiteral("ComboBox%1Color").arg(name)));
    // The background row sits inside the colour group, below the colour type it belongs to.
    if (raster.device == OutputDevice::PNG)
        colorLayout->addWidget(PngBackgroundRow(binder, settings));
    parts << colorGroup << ResolutionGroup(binder, page.resolution, QStringLiteral("SpinEdit%1Resolution").arg(name));
    if (raster.device == OutputDevice::JPEG)
        parts << JpegQualityGroup(binder, settings);
    parts << PatternGroup(binder, page.pattern, raster.name);
    return SettingsPage(parts, DefaultButton(binder, settings, raster.defaultCaption,
                                             QStringLiteral("Set%1Default").arg(name), raster.setDefault));
}

// Shared by PS and EPS, which differ only in the bound level, the name and the default action. The
// name "EPS" gives the box "ComboBoxEPSLang" and the action "SetEPSDefault".
QWidget *LanguageLevelPage(SettingsBinder &binder, OutputFormatSettings &settings, ChoiceList &level,
                           const QString &name, const char *defaultCaption, void (OutputFormatSettings::*setDefault)())
{
    QWidget *levelRow = Row({binder.Label(TR_NOOP("Language Level:")),
                             binder.Choice(level, QStringLiteral("ComboBox%1Lang").arg(name))});
    QLabel *hint = binder.Label(TR_NOOP("Set the language level of the generated file. Language level 1.5 is "
                                        "language level 1 with color extensions.\nLanguage level 3 adds smooth "
                                        "shading and masked images, which level 2 printers cannot read."));
    hint->setWordWrap(true);
    return SettingsPage({levelRow, hint}, DefaultButton(binder, settings, defaultCaption,
                                                        QStringLiteral("Set%1Default").arg(name), setDefault));
}

// PXL has neither a resolution nor a name pattern here, just two choices with fixed object names.
QWidget *PxlPage(SettingsBinder &binder, OutputFormatSettings &settings)
{
    return SettingsPage(
        {GroupWithRow(binder.Group(TR_NOOP("Please Select PXL Color Type"), "GroupBoxPXLColor"),
                      {binder.Choice(settings.pxlDevice, "ComboBoxPXLColor")}),
         GroupWithRow(binder.Group(TR_NOOP("Please Select Compress Mode"), "GroupBoxPXLCompress"),
                      {binder.Choice(settings.pxlCompress, "ComboBoxPXLCompress")})},
        DefaultButton(binder, settings, TR_NOOP("Set PXL Default"), "SetPXLDefault",
                      &OutputFormatSettings::SetPXLDefault));
}
} // namespace

// The captions are not translated, and the form builds tab object names from them. A device found
// neither in the table nor among the cases gets "Image Word", matching the default case of
// BuildFormatPage.
QString FormatPageCaption(OutputDevice device)
{
    for (const RasterPage &raster : kRasterPages) {
        if (raster.device == device)
            return QString::fromLatin1(raster.name);
    }
    switch (device) {
    case OutputDevice::PDF: return QStringLiteral("PDF");
    case OutputDevice::PS: return QStringLiteral("PS");
    case OutputDevice::PS2: return QStringLiteral("PS2");
    case OutputDevice::EPS: return QStringLiteral("EPS");
    case OutputDevice::PXL: return QStringLiteral("PXL");
    default: return QStringLiteral("Image Word");
    }
}

// The two device lookups have to stay in step with FormatPageCaption, or a page would appear under
// the caption of another device.
QWidget *BuildFormatPage(SettingsBinder &binder, OutputFormatSettings &settings, OutputDevice device)
{
    for (const RasterPage &raster : kRasterPages) {
        if (raster.device == device)
            return BuildRasterPage(binder, settings, raster);
    }
    switch (device) {
    case OutputDevice::PDF:
        return BuildPdfPage(binder, settings);
    case OutputDevice::PS: {
        // The PS page stays disabled: its level always keeps the default.
        QWidget *page = LanguageLevelPage(binder, settings, settings.psLanguageLevel, "PS", TR_NOOP("Set PS Default"),
                                          &OutputFormatSettings::SetPSDefault);
        page->setEnabled(false);
        return page;
    }
    case OutputDevice::PS2:
        // PS2 has nothing to set, so its page is empty and has no button. Its default action is
        // still registered, so that it exists under its name as for the other devices.
        binder.Action("SetPS2Default", [&settings] { settings.SetPS2Default(); });
        return SettingsPage({}, nullptr);
    case OutputDevice::EPS:
        return LanguageLevelPage(binder, settings, settings.epsLanguageLevel, "EPS", TR_NOOP("Set EPS Default"),
                                 &OutputFormatSettings::SetEPSDefault);
    case OutputDevice::PXL:
        return PxlPage(binder, settings);
    default:
        // Image Word takes its resolution from a field of its own rather than from a raster page,
        // and offers no colour type or name pattern.
        return SettingsPage({ResolutionGroup(binder, settings.imageWordResolution, "SpinEditImageWordResolution")},
                            DefaultButton(binder, settings, TR_NOOP("Set Image Word Default"), "SetImageWordDefault",
                                          &OutputFormatSettings::SetImageWordDefault));
    }
}
