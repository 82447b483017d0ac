/*
 * Drives the output format dialog through its named widgets and checks what it shows, what the
 * OutputFormatSettings holds and what a conversion would be given. The FormatDialog fixture hands
 * the dialog a settings object and reads the same object back. Edits land in it at once, while the
 * results of GhostscriptOutputOf and DirectPdfOf change with OK. ValuesOf and BlocksOf take
 * snapshots of these two sides for comparisons before and after a step. Where a modal dialog will
 * open, WhenModalOpens must be called first, because the opening call doesn't return until that
 * dialog is closed.
 */
#include "app/gui/settings/fontcolordialog.h"
#include "app/gui/settings/formatpages.h"
#include "app/gui/settings/ghostscriptsettingform.h"
#include "app/gui/settings/watermarkpreview.h"
#include "postscript/settings/outputformatsettings.h"
#include "postscript/settings/outputsettingsfile.h"
#include "support/translation/translation.h"
#include "tests/common/scratchfolder.h"

#include <QApplication>
#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QFileDialog>
#include <QFontDialog>
#include <QGroupBox>
#include <QImage>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <set>

namespace {
// The format numbers whose Ghostscript output is compared. The tests use -1 for PDF, -6 for PNG
// and -13 for Image Word; the direct export, 103, is read through DirectPdfOf instead.
const int kFormatNumbers[] = {-1, -5, -6, -7, -8, -9, -10, -11, -12, -13, -15, -16, -17, -18};

const OutputDevice kDevices[] = {
    OutputDevice::PNG, OutputDevice::TIFF, OutputDevice::FAX, OutputDevice::JPEG, OutputDevice::BMP,
    OutputDevice::PCX, OutputDevice::PNM,  OutputDevice::PSD, OutputDevice::PDF,  OutputDevice::PS,
    OutputDevice::PS2, OutputDevice::EPS,  OutputDevice::PXL, OutputDevice::ImageWord,
};

// What Ghostscript makes of a format, as lines to compare and search: the
// device words, the page pattern, and the stamp when it has a text.
QString Described(const GhostscriptOutput &output)
{
    // The device words form the first line, and lines are joined with CR LF. A test can therefore
    // search for " -r300\r\n" and know that the resolution is the last device word and not the
    // start of a longer number.
    QStringList lines{output.deviceArguments.join(' '), "filenameformat=" + output.pageFilePattern};
    const WatermarkStamp &stamp = output.watermark;
    // A stamp without text is left out altogether, so a change of its font or colour alone doesn't
    // count as a change of the output.
    if (!stamp.text.isEmpty())
        lines << "watermarkstring=" + stamp.text << "watermarkfontname=" + stamp.fontName
              << "watermarkfontsize=" + stamp.fontSize << "watermarkfontcolor=" + QString::number(stamp.fontColor);
    return lines.join("\r\n");
}

std::map<int, QString> BlocksOf(const OutputFormatSettings &settings)
{
    // A snapshot by format number. Two of them compare equal when no format would be converted
    // differently.
    std::map<int, QString> blocks;
    for (int format : kFormatNumbers)
        blocks[format] = Described(settings.GhostscriptOutputOf(format));
    return blocks;
}

// Every value the dialog edits, as "[Page] Name" -> value.
std::map<QString, QString> ValuesOf(const OutputFormatSettings &settings)
{
    // Goes through the settings text line by line and puts the current section before each name:
    // "[PNG]" followed by "Resolution=99" becomes the key "[PNG] Resolution" with the value "99".
    std::map<QString, QString> values;
    QString section;
    for (const QString &line : OutputSettingsText(settings).split('\n', Qt::SkipEmptyParts)) {
        if (line.startsWith('[')) {
            section = line;
            continue;
        }
        // Splits at the first "=", so a value that contains one itself stays whole.
        const qsizetype equals = line.indexOf('=');
        values[section + ' ' + line.left(equals)] = line.mid(equals + 1);
    }
    return values;
}

// Runs once the next modal dialog of type T is open, then closes it.
template <typename T>
void WhenModalOpens(std::function<void(T *)> act, bool accept = true)
{
    // A timer of 0 ms fires as soon as an event loop runs, which is the loop of the modal dialog
    // opened next. Called after the opening click it would be too late, since that click doesn't
    // return while the dialog is open.
    QTimer::singleShot(0, [act, accept] {
        auto *dialog = qobject_cast<T *>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        act(dialog);
        // Goes through a QDialog pointer because Qt's file dialog declares accept() protected. The
        // virtual call still reaches the dialog's own version.
        QDialog *closing = dialog;
        if (accept)
            closing->accept();
        else
            closing->reject();
    });
}

// Public, so that the cases of a table can act on the dialog.
class FormatDialog : public testing::Test
{
public:
    template <typename T>
    T *Find(const QString &name)
    {
        // A wrong name is reported here together with the name, which helps since the null result
        // would crash the caller right after.
        T *widget = dialog.findChild<T *>(name);
        EXPECT_NE(widget, nullptr) << name.toStdString();
        return widget;
    }
    QTabWidget *FormatTabs() { return Find<QTabWidget>("PageControlFormat"); }
    // The tab of a device's page; none: the direct PDF export's.
    int TabOf(std::optional<OutputDevice> device)
    {
        // Tabs are found by their caption and not by a fixed index, so the tests don't depend on
        // the order of the pages.
        const QString caption = device ? FormatPageCaption(*device) : QStringLiteral("Direct PDF");
        for (int tab = 0; tab < FormatTabs()->count(); ++tab) {
            if (FormatTabs()->tabText(tab) == caption)
                return tab;
        }
        return -1;
    }
    void Open(std::optional<OutputDevice> device)
    {
        if (device)
            dialog.PrepareFormatPage(*device);
        else
            dialog.PrepareDirectPdfPage();
        // show() returns at once, unlike the modal ShowFormatPage, so the test can work on the
        // open dialog. The page is prepared first.
        dialog.show();
    }
    // Shown on its own tab page, whichever page is current.
    bool Shown(const QString &name)
    {
        // Climbs from the widget to the tab page that holds it and fails at the first one that is
        // hidden by itself. isVisible() wouldn't do, because it is false for everything on a page
        // that isn't in front. The walk stops below the QStackedWidget, which hides and shows
        // pages itself.
        for (QWidget *widget = Find<QWidget>(name); widget && !qobject_cast<QStackedWidget *>(widget->parentWidget());
             widget = widget->parentWidget()) {
            if (widget->isHidden())
                return false;
        }
        return true;
    }
    // The format tabs the dialog shows while show() holds it open modally; closed with Cancel.
    QStringList TabsShownModally(const std::function<void()> &show)
    {
        QStringList visibleTabs;
        // Queued before show() is called, since show() blocks. The handler reads the tabs while
        // the dialog is open and then rejects it, which lets show() return with visibleTabs
        // filled.
        WhenModalOpens<GhostscriptSettingForm>(
            [&visibleTabs](GhostscriptSettingForm *shown) {
                auto *tabs = shown->findChild<QTabWidget *>("PageControlFormat");
                for (int tab = 0; tab < tabs->count(); ++tab) {
                    if (tabs->isTabVisible(tab))
                        visibleTabs << tabs->tabText(tab);
                }
            },
            false);
        show();
        return visibleTabs;
    }
    void Click(const QString &name) { Find<QAbstractButton>(name)->click(); }
    // Setting the index a combo box already has emits no change signal, so a test that needs a
    // reaction must pick a different one.
    void Choose(const QString &comboName, int index) { Find<QComboBox>(comboName)->setCurrentIndex(index); }

    // Declared before the dialog, whose initializer takes it. The dialog works on this very
    // object, so tests can assign fresh settings to it and open a page again instead of building a
    // new dialog.
    OutputFormatSettings settings;
    GhostscriptSettingForm dialog{settings};
};
} // namespace

TEST_F(FormatDialog, EachFormatPageShowsOnlyItsOwnTabBesideTheWatermark)
{
    std::vector<std::optional<OutputDevice>> pages(std::begin(kDevices), std::end(kDevices));
    // The direct PDF page belongs to no device and joins the list as an empty optional.
    pages.emplace_back(std::nullopt);
    for (const std::optional<OutputDevice> page : pages) {
        const int own = TabOf(page);
        SCOPED_TRACE(own);
        ASSERT_GE(own, 0);
        Open(page);
        QTabWidget *tabs = FormatTabs();
        for (int tab = 0; tab < tabs->count(); ++tab)
            EXPECT_EQ(tabs->isTabVisible(tab), tab == own) << tab;
        EXPECT_EQ(tabs->currentIndex(), own);
        QTabWidget *outer = Find<QTabWidget>("PageControl");
        // Preparing a page must also put the outer tabs back to the format side, with the
        // watermark tab still reachable beside it.
        EXPECT_EQ(outer->currentIndex(), 0);
        EXPECT_TRUE(outer->isTabVisible(1));
        EXPECT_EQ(outer->tabText(1), "Watermark");
    }
}

TEST_F(FormatDialog, ShowFormatPageIsModalAndOpensTheRequestedPage)
{
    struct Case
    {
        OutputDevice device;
        const char *tab;
    };
    for (const Case &c : {Case{OutputDevice::PNG, "PNG"}, Case{OutputDevice::PDF, "PDF"},
                          Case{OutputDevice::ImageWord, "Image Word"}}) {
        SCOPED_TRACE(c.tab);
        // The call returns when the queued handler has cancelled the dialog, so the next line
        // finds it closed again.
        EXPECT_EQ(TabsShownModally([this, &c] { dialog.ShowFormatPage(c.device); }), QStringList{c.tab});
        EXPECT_FALSE(dialog.isVisible());
    }
}

TEST_F(FormatDialog, EachPageShowsItsGroups)
{
    // Eight devices share this set or extend it; JPEG adds its quality group and spells out the
    // whole list.
    const std::set<QString> raster = {"GroupBoxColorType", "GroupBoxResolution", "GroupBoxFileNameFormat"};
    const std::map<OutputDevice, std::set<QString>> expected = {
        {OutputDevice::PNG, raster},
        {OutputDevice::TIFF, raster},
        {OutputDevice::FAX, raster},
        {OutputDevice::JPEG, {"GroupBoxColorType", "GroupBoxResolution", "GroupBoxJPEGQuality",
                              "GroupBoxFileNameFormat"}},
        {OutputDevice::BMP, raster},
        {OutputDevice::PCX, raster},
        {OutputDevice::PNM, raster},
        {OutputDevice::PSD, raster},
        // The security groups wait for "Use Security".
        {OutputDevice::PDF, {}},
        {OutputDevice::PS, {}},
        {OutputDevice::PS2, {}},
        {OutputDevice::EPS, {}},
        {OutputDevice::PXL, {"GroupBoxPXLColor", "GroupBoxPXLCompress"}},
        {OutputDevice::ImageWord, {"GroupBoxResolution"}},
    };
    for (int i = 0; i < int(std::size(kDevices)); ++i) {
        SCOPED_TRACE(i);
        Open(kDevices[i]);
        QWidget *page = FormatTabs()->widget(TabOf(kDevices[i]));
        std::set<QString> shown;
        for (QGroupBox *group : page->findChildren<QGroupBox *>()) {
            // isVisibleTo(page) asks whether the group would show if the page did, so the result
            // doesn't depend on the window being on screen. It also catches groups inside a hidden
            // parent.
            if (group->isVisibleTo(page))
                shown.insert(group->objectName());
        }
        EXPECT_EQ(shown, expected.at(kDevices[i]));
        // Only the PS page is disabled; PS2 has no default button.
        EXPECT_EQ(page->isEnabled(), kDevices[i] != OutputDevice::PS);
        EXPECT_EQ(page->findChildren<QPushButton *>().isEmpty(), kDevices[i] == OutputDevice::PS2);
    }
}

TEST_F(FormatDialog, PngBackgroundRowShowsOnlyForTheTransparentColorType)
{
    Open(OutputDevice::PNG);
    EXPECT_FALSE(Shown("PanelPNGBackground"));
    // Counts down from 5 so that index 0, the transparent type, comes last. The row has to stay
    // hidden for five choices and then appear; the check before the loop shows that it is hidden
    // at the default too.
    for (int index = 5; index >= 0; --index) {
        SCOPED_TRACE(index);
        Choose("ComboBoxPNGColor", index);
        EXPECT_EQ(Shown("PanelPNGBackground"), index == 0);
    }
}

TEST_F(FormatDialog, SecurityGroupsShowWhileUseSecurityIsTicked)
{
    Open(OutputDevice::PDF);
    const QStringList groups = {"GroupBoxKeyLength", "GroupBoxPassword", "GroupBoxDisallow", "GroupBoxEnhanced"};
    // Ticks, clears and ticks again, so the groups have to come back after having been hidden
    // once.
    for (bool ticked : {true, false, true}) {
        SCOPED_TRACE(ticked);
        Find<QCheckBox>("CheckBoxUseSecurity")->setChecked(ticked);
        for (const QString &group : groups)
            EXPECT_EQ(Shown(group), ticked) << group.toStdString();
    }
}

TEST_F(FormatDialog, EachPasswordBoxShowsWhileItsCheckBoxIsTicked)
{
    Open(OutputDevice::PDF);
    Find<QCheckBox>("CheckBoxUseSecurity")->setChecked(true);
    // Goes through the four combinations of the two check boxes, which shows that neither password
    // box reacts to the other's tick.
    for (bool open : {false, true}) {
        for (bool change : {false, true}) {
            SCOPED_TRACE(QString("open %1 change %2").arg(open).arg(change).toStdString());
            Find<QCheckBox>("CheckBoxPDFOpenPassword")->setChecked(open);
            Find<QCheckBox>("CheckBoxPDFChangePassword")->setChecked(change);
            EXPECT_EQ(Shown("ComboBoxPDFOpenPassword"), open);
            EXPECT_EQ(Shown("ComboBoxPDFChangePassword"), change);
        }
    }
}

TEST_F(FormatDialog, OldCompatibilityLevelsForce40BitKeysAndHide128)
{
    Open(OutputDevice::PDF);
    Find<QCheckBox>("CheckBoxUseSecurity")->setChecked(true);
    Find<QRadioButton>("RadioButtonPDFEncryption128")->setChecked(true);
    // The steps below start from 128-bit keys. Without this the first step, which expects them to
    // be kept, would prove nothing.
    ASSERT_TRUE(settings.pdf.key128);
    struct Step
    {
        int compatibility; // index: 1.2, 1.3, 1.4, 1.5
        bool shows128;
        bool key128;
    };
    // 1.5 keeps the 128-bit key. 1.3 hides that button and forces 40 bits. 1.4 shows the button
    // again but leaves the key at 40, since a forced change isn't undone. 1.2 hides it once more.
    for (const Step &step : {Step{3, true, true}, Step{1, false, false}, Step{2, true, false}, Step{0, false, false}}) {
        SCOPED_TRACE(step.compatibility);
        Choose("ComboBoxPDFCompatibility", step.compatibility);
        EXPECT_EQ(Shown("RadioButtonPDFEncryption128"), step.shows128);
        EXPECT_EQ(settings.pdf.key128, step.key128);
        EXPECT_EQ(Find<QRadioButton>("RadioButtonPDFEncryption40")->isChecked(), !step.key128);
    }
}

TEST_F(FormatDialog, SecurityDefaultHidesTheGroupsWithOnlyTheChangePasswordBoxInside)
{
    Open(OutputDevice::PDF);
    Find<QCheckBox>("CheckBoxUseSecurity")->setChecked(true);
    Find<QCheckBox>("CheckBoxPDFOpenPassword")->setChecked(true);
    Find<QCheckBox>("CheckBoxPDFChangePassword")->setChecked(false);
    Click("ButtonSetPDFSecurityDefault");
    auto *passwords = Find<QGroupBox>("GroupBoxPassword");
    EXPECT_FALSE(Shown("GroupBoxPassword"));
    // The group is hidden, so the boxes are judged relative to it. Inside, the change password box
    // is shown although its check box was cleared before the click, while the open password box,
    // visible until then, is gone.
    EXPECT_TRUE(Find<QWidget>("ComboBoxPDFChangePassword")->isVisibleTo(passwords));
    EXPECT_FALSE(Find<QWidget>("ComboBoxPDFOpenPassword")->isVisibleTo(passwords));
}

TEST_F(FormatDialog, EachDefaultButtonResetsItsPageOnly)
{
    struct Case
    {
        std::optional<OutputDevice> page; // none: the direct PDF page
        const char *button;
        QStringList resetPrefixes; // "[Page] Name" prefixes that return to the defaults
    };
    // The general and the security button share the PDF section, so their prefixes name single
    // settings. The other pages with a default button, apart from JPEG, can use the whole section.
    const QStringList pdfGeneral = {"[PDF] Optimize", "[PDF] Compatibility", "[PDF] AutoRotation",
                                    "[PDF] Resolution", "[PDF] EmbedAllFonts"};
    const Case cases[] = {
        {OutputDevice::PNG, "ButtonSetPNGDefault", {"[PNG]"}},
        {OutputDevice::TIFF, "ButtonSetTIFFDefault", {"[TIFF]"}},
        {OutputDevice::FAX, "ButtonSetFAXDefault", {"[FAX]"}},
        // The quality is not a default of the JPEG page.
        {OutputDevice::JPEG, "ButtonSetJPEGDefault", {"[JPEG] ColorType", "[JPEG] Resolution", "[JPEG] FileName"}},
        {OutputDevice::BMP, "ButtonSetBMPDefault", {"[BMP]"}},
        {OutputDevice::PCX, "ButtonSetPCXDefault", {"[PCX]"}},
        {OutputDevice::PNM, "ButtonSetPNMDefault", {"[PNM]"}},
        {OutputDevice::PSD, "ButtonSetPSDDefault", {"[PSD]"}},
        {OutputDevice::EPS, "ButtonSetEPSDefault", {"[EPS]"}},
        {OutputDevice::PXL, "ButtonSetPXLDefault", {"[PXL]"}},
        {OutputDevice::ImageWord, "ButtonSetImageWordDefault", {"[ImageWord]"}},
        {OutputDevice::PDF, "ButtonSetPDFGeneralDefault", pdfGeneral},
        {OutputDevice::PDF, "ButtonSetPDFSecurityDefault", {"[PDF] UseSecurity", "[PDF] KeyLength", "[PDF] Open",
                                                            "[PDF] Change", "[PDF] Disallow", "[PDF] Allow"}},
        {OutputDevice::PNG, "ButtonSetWatermarkDefault", {"[Watermark]"}},
        {std::nullopt, "ButtonSetDirectPDFDefault", {"[DirectPDF]"}},
        {OutputDevice::PNG, "BitBtnDefault", {"["}},
    };
    // What a reset value must equal, read from a newly made settings object instead of being
    // written out here, so a changed default needs no edit of this table.
    const std::map<QString, QString> defaults = ValuesOf(OutputFormatSettings());
    // Gives the sections that a button resets values to come back from. Where an edited value
    // equalled its default, a missing reset would go unnoticed.
    const QString edited = "[PNG]\nColorType=pngalpha\nBackgroundColor=FF0000\nResolution=99\nFileNameFormat=_%d.png\n"
                           "[TIFF]\nColorType=tiffg4\nResolution=99\n[FAX]\nColorType=faxg3\n[JPEG]\nColorType=jpeggray\n"
                           "Resolution=99\nQuality=30\n[BMP]\nColorType=bmpmono\n[PCX]\nColorType=pcxmono\n"
                           "[PNM]\nColorType=ppm\n[PSD]\nColorType=psdcmyk\n[PDF]\nOptimize=ebook\n"
                           "Compatibility=1.5\nAutoRotation=None\nResolution=300\nEmbedAllFonts=false\n"
                           "UseSecurity=true\nKeyLength=128\nOpenPasswordRequired=true\nOpenPassword=a\n"
                           "ChangePassword=b\nDisallowPrint=true\nAllowFillIn=true\n[EPS]\nLanguageLevel=3\n"
                           "[PXL]\nColorType=pxlmono\nCompressMode=3\n[ImageWord]\nResolution=99\n"
                           "[Watermark]\nText=X\nFontName=Courier\nFontSize=20\nFontColor=65280\n"
                           "[DirectPDF]\nPDFA=2B\nPDFUA=true\nExportBookmarks=false\nExportComments=true\n"
                           "ImageQuality=50\nMaxImageResolution=0\n";
    for (const Case &c : cases) {
        SCOPED_TRACE(c.button);
        settings = OutputFormatSettings();
        // An empty string means the text was read without an error; otherwise the result would
        // hold the message.
        ASSERT_EQ(ReadOutputSettingsText(edited, "edited", settings), QString());
        // The settings were changed behind the dialog's back, so the page is opened again to load
        // them before the button is clicked.
        Open(c.page);
        const std::map<int, QString> blocksBefore = BlocksOf(settings);
        const std::map<QString, QString> before = ValuesOf(settings);
        Click(c.button);
        // Looks at the values of all sections, not just those of the page, so a button that resets
        // too much fails as well.
        for (const auto &[key, value] : ValuesOf(settings)) {
            SCOPED_TRACE(key.toStdString());
            // "[PDF] Open" covers both OpenPasswordRequired and OpenPassword, and the "[" of
            // BitBtnDefault covers every key. The key is captured under a new name because a
            // structured binding can't be captured by its own name before C++20.
            const bool reset = std::any_of(c.resetPrefixes.begin(), c.resetPrefixes.end(),
                                           [&name = key](const QString &prefix) { return name.startsWith(prefix); });
            // The JPEG quality survives even the button that resets the other pages: it stays at
            // the edited 30.
            const bool jpegQuality = key == "[JPEG] Quality";
            EXPECT_EQ(value, reset && !jpegQuality ? defaults.at(key) : before.at(key));
        }
        // A default action recomputes nothing: conversions see it after OK.
        EXPECT_EQ(BlocksOf(settings), blocksBefore);
        EXPECT_TRUE(dialog.isVisible());
    }
}

TEST_F(FormatDialog, CancelLeavesWhatConversionsUseAndKeepsTheEditsForALaterOk)
{
    Open(OutputDevice::PNG);
    const std::map<int, QString> before = BlocksOf(settings);
    Find<QSpinBox>("SpinEditPNGResolution")->setValue(300);
    // Undoes the 300 set just before, while the watermark text typed afterwards stays. Cancel thus
    // meets both a default action and an edit.
    Click("BitBtnDefault");
    Find<QComboBox>("ComboBoxWatermarkString")->setCurrentText("DRAFT");
    Click("BitBtnCancel");
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(BlocksOf(settings), before);

    // The next opening shows what the user left, and its OK applies it.
    Open(OutputDevice::PNG);
    EXPECT_EQ(Find<QComboBox>("ComboBoxWatermarkString")->currentText(), "DRAFT");
    Click("BitBtnOK");
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    // The watermark isn't tied to the PDF or PNG page: its text arrives in the output of -6 with
    // the OK of the whole dialog.
    EXPECT_EQ(settings.GhostscriptOutputOf(-6).watermark.text, "DRAFT");
}

TEST_F(FormatDialog, OkChangesExactlyWhatWasEdited)
{
    struct Case
    {
        const char *name;
        OutputDevice page;
        std::function<void(FormatDialog &)> edit;
        // One format number with the edited device. The test compares devices, so other numbers
        // with the same device are expected to change too.
        int changedFormat;
        // Must be found in the described output after OK. Line ends and blanks are part of it
        // where they keep a number from matching a longer one.
        const char *newPiece;
    };
    const Case cases[] = {
        {"PNG resolution", OutputDevice::PNG,
         [](FormatDialog &t) { t.Find<QSpinBox>("SpinEditPNGResolution")->setValue(300); }, -6, " -r300\r\n"},
        {"TIFF pattern", OutputDevice::TIFF,
         [](FormatDialog &t) {
             auto *edit = t.Find<QLineEdit>("EditTIFFFileNameFormat");
             // insert() replaces what is selected, so selecting the whole text first makes the new
             // pattern take the place of the old one.
             edit->selectAll();
             edit->insert("_p%04d.tiff");
         },
         -10, "filenameformat=_p%04d.tiff"},
        {"PNG transparent background", OutputDevice::PNG,
         [](FormatDialog &t) {
             // The transparent colour type is chosen first, because the row with the background
             // colour shows for that type alone.
             t.Choose("ComboBoxPNGColor", 0);
             t.Find<QComboBox>("ComboBoxPNGBKColor")->setCurrentText("00FF7F");
         },
         -6, "-sDEVICE=pngalpha -dBackgroundColor=16#00FF7F -r"},
        {"JPEG quality", OutputDevice::JPEG,
         [](FormatDialog &t) { t.Find<QSpinBox>("SpinEditJPEGQuality")->setValue(90); }, -7, " -dJPEGQ=90\r\n"},
        {"PDF open password", OutputDevice::PDF,
         [](FormatDialog &t) {
             t.Find<QCheckBox>("CheckBoxUseSecurity")->setChecked(true);
             // Set after "Use Security" is ticked, since the groups holding these controls are
             // hidden before. Together the five edits must form the one run of words below, in
             // that order, with the owner password present but empty.
             t.Find<QRadioButton>("RadioButtonPDFEncryption128")->setChecked(true);
             t.Find<QCheckBox>("CheckBoxPDFOpenPassword")->setChecked(true);
             t.Find<QComboBox>("ComboBoxPDFOpenPassword")->setCurrentText("sesame");
             t.Find<QCheckBox>("CheckBoxPDFNoCopy")->setChecked(false);
         },
         -1, "-dKeyLength=128 -sUserPassword=sesame -sOwnerPassword= -dPermissions=-1804"},
        {"PXL device", OutputDevice::PXL, [](FormatDialog &t) { t.Choose("ComboBoxPXLColor", 0); }, -18,
         "-sDEVICE=pxlmono -"},
        {"EPS level", OutputDevice::EPS, [](FormatDialog &t) { t.Choose("ComboBoxEPSLang", 3); }, -16,
         " -dLanguageLevel=3"},
        {"Image Word resolution", OutputDevice::ImageWord,
         [](FormatDialog &t) { t.Find<QSpinBox>("SpinEditImageWordResolution")->setValue(96); }, -13, " -r96\r\n"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        settings = OutputFormatSettings();
        Open(c.page);
        // Taken after the page is opened, so the comparison covers just the edit. It is used
        // twice: nothing may differ before OK, and formats of other devices may not differ after
        // it.
        const std::map<int, QString> before = BlocksOf(settings);
        c.edit(*this);
        EXPECT_EQ(BlocksOf(settings), before) << "applied before OK";
        Click("BitBtnOK");
        for (const auto &[format, block] : BlocksOf(settings)) {
            SCOPED_TRACE(format);
            // Compared by device and not by number, so a format that shares the edited device has
            // to carry the new piece as well.
            const bool sameDevice = OutputDeviceOf(format) == OutputDeviceOf(c.changedFormat);
            if (sameDevice)
                EXPECT_TRUE(block.contains(c.newPiece)) << block.toStdString();
            else
                EXPECT_EQ(block, before.at(format));
        }
    }
}

// Each PDF/A level of the PDF page reaches -1 after OK: its switch and what
// the file claims (checked before it counts as converted); the other formats stay.
TEST_F(FormatDialog, EachPdfaLevelReachesThePdfArgumentsAfterOk)
{
    const struct
    {
        int index;
        const char *item;
        PdfaLevel level;
        // Null for the level None, where the arguments must be the same as before instead of
        // containing something new.
        const char *piece;
    } cases[] = {
        {0, "None=None", PdfaLevel::None, nullptr},
        {1, "1B=PDF/A-1b (PDF 1.4, no transparency)", PdfaLevel::A1B, " -dPDFA=1 -dPDFACompatibilityPolicy=1"},
        {2, "2B=PDF/A-2b (PDF 1.7)", PdfaLevel::A2B, " -dPDFA=2 -dPDFACompatibilityPolicy=1"},
        {3, "3B=PDF/A-3b (PDF 1.7, attachments allowed)", PdfaLevel::A3B, " -dPDFA=3 -dPDFACompatibilityPolicy=1"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.item);
        settings = OutputFormatSettings();
        const std::map<int, QString> before = BlocksOf(settings);
        Open(OutputDevice::PDF);
        auto *pdfa = Find<QComboBox>("ComboBoxPDFA");
        EXPECT_EQ(pdfa->currentIndex(), 0) << "None by default";
        Choose("ComboBoxPDFA", c.index);
        EXPECT_EQ(pdfa->currentText(), c.item);
        Click("BitBtnOK");
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
        // The claim names the level chosen in the list, and its second value stays false for each
        // PDF/A level on this page.
        EXPECT_EQ(settings.GhostscriptOutputOf(-1).pdfClaim, (PdfClaim{c.level, false}));
        const QString block = BlocksOf(settings).at(-1);
        // For None the whole block is compared, which also shows that pressing OK without an edit
        // leaves the PDF arguments unchanged.
        if (c.piece)
            EXPECT_TRUE(block.contains(c.piece)) << block.toStdString();
        else
            EXPECT_EQ(block, before.at(-1));
        for (const auto &[format, other] : BlocksOf(settings)) {
            if (format != -1)
                EXPECT_EQ(other, before.at(format)) << format;
        }
    }
}

// PDF/A forbids encryption: OK with both says so in an error box, keeps the
// dialog open and applies nothing; clearing "Use Security" lets OK through.
TEST_F(FormatDialog, PdfaWithSecurityIsRefusedByOk)
{
    const std::map<int, QString> before = BlocksOf(settings);
    Open(OutputDevice::PDF);
    Choose("ComboBoxPDFA", 2);
    Find<QCheckBox>("CheckBoxUseSecurity")->setChecked(true);
    QString shown;
    // The error box is modal and holds up the click on OK, so its handler is queued first. The
    // text is copied out because the box is gone when the click returns.
    WhenModalOpens<QMessageBox>([&shown](QMessageBox *box) {
        EXPECT_EQ(box->icon(), QMessageBox::Critical);
        shown = box->text();
    });
    Click("BitBtnOK");
    EXPECT_EQ(shown, "PDF/A-2B files can't be encrypted: choose PDF/A \"None\" or clear \"Use Security\"");
    EXPECT_TRUE(dialog.isVisible());
    // The refused OK must leave the conversions with their old output, although the settings
    // already hold both choices.
    EXPECT_EQ(BlocksOf(settings), before);

    Find<QCheckBox>("CheckBoxUseSecurity")->setChecked(false);
    Click("BitBtnOK");
    EXPECT_FALSE(dialog.isVisible());
    // The level chosen before the refusal is still there: index 2 gives A2B without being picked
    // again.
    EXPECT_EQ(settings.GhostscriptOutputOf(-1).pdfClaim, (PdfClaim{PdfaLevel::A2B, false}));
}

// The direct export's format opens its own page, beside the PDF page, and
// the watch dialog's button serves it as the main window's does.
TEST_F(FormatDialog, TheDirectExportOpensTheDirectPdfPageBesideThePdfPage)
{
    EXPECT_EQ(TabOf(std::nullopt), TabOf(OutputDevice::PDF) + 1);
    // 103 is the number of the direct export and -1 that of the PDF format. 12 and 104 stand for
    // formats without a page.
    EXPECT_TRUE(GhostscriptSettingForm::HasPageOf(103));
    EXPECT_TRUE(GhostscriptSettingForm::HasPageOf(-1));
    EXPECT_FALSE(GhostscriptSettingForm::HasPageOf(12));
    EXPECT_FALSE(GhostscriptSettingForm::HasPageOf(104));
    for (const int format : {103, -1}) {
        // Each number has to show exactly one format tab, so the direct page and the PDF page
        // never appear together.
        SCOPED_TRACE(format);
        EXPECT_EQ(TabsShownModally([this, format] { dialog.ShowPageOf(format); }),
                  QStringList{format == 103 ? "Direct PDF" : "PDF"});
    }
}

// Each control of the page sets its setting, which the direct export takes
// on OK and no other format takes at all.
TEST_F(FormatDialog, EachDirectPdfControlReachesTheDirectExportOnOk)
{
    struct Case
    {
        const char *name;
        // Changes a single control, as the user would.
        std::function<void(FormatDialog &)> edit;
        // Makes the same change on default settings. Comparing the whole object afterwards also
        // catches a control that sets more than its own value.
        std::function<void(DirectPdfSettings &)> expected;
    };
    // The PDF/UA row expects two settings from one tick, because that box switches "Tagged PDF" on
    // along with itself. The remaining rows expect one setting each.
    const Case cases[] = {
        {"PDF/A", [](FormatDialog &t) { t.Choose("ComboBoxDirectPDFA", 2); },
         [](DirectPdfSettings &s) { s.pdfa = PdfaLevel::A2B; }},
        {"tagged", [](FormatDialog &t) { t.Find<QCheckBox>("CheckBoxDirectPDFTagged")->setChecked(true); },
         [](DirectPdfSettings &s) { s.tagged = true; }},
        {"PDF/UA tags", [](FormatDialog &t) { t.Find<QCheckBox>("CheckBoxDirectPDFUA")->setChecked(true); },
         [](DirectPdfSettings &s) { s.pdfua = s.tagged = true; }},
        {"bookmarks", [](FormatDialog &t) { t.Find<QCheckBox>("CheckBoxDirectPDFBookmarks")->setChecked(false); },
         [](DirectPdfSettings &s) { s.exportBookmarks = false; }},
        {"comments", [](FormatDialog &t) { t.Find<QCheckBox>("CheckBoxDirectPDFComments")->setChecked(true); },
         [](DirectPdfSettings &s) { s.exportComments = true; }},
        {"quality", [](FormatDialog &t) { t.Find<QSpinBox>("SpinEditDirectPDFImageQuality")->setValue(35); },
         [](DirectPdfSettings &s) { s.imageQuality = 35; }},
        {"resolution", [](FormatDialog &t) { t.Find<QSpinBox>("SpinEditDirectPDFMaxImageResolution")->setValue(0); },
         [](DirectPdfSettings &s) { s.maxImageResolution = 0; }},
        {"version", [](FormatDialog &t) { t.Choose("ComboBoxDirectPDFVersion", 1); },
         [](DirectPdfSettings &s) { s.version = DirectPdfVersion::V15; }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        settings = OutputFormatSettings();
        Open(std::nullopt);
        c.edit(*this);
        EXPECT_EQ(settings.DirectPdfOf(103), DirectPdfSettings{}) << "applied before OK";
        Click("BitBtnOK");
        DirectPdfSettings expected;
        c.expected(expected);
        EXPECT_EQ(settings.DirectPdfOf(103), expected);
        // The PDF format made by Ghostscript gets plain defaults here, whatever was edited on the
        // direct page.
        EXPECT_EQ(settings.DirectPdfOf(-1), DirectPdfSettings{});
    }
}

// PDF/UA ticks "Tagged PDF" and holds it; a PDF/A level sets the version,
// whose list waits until PDF/A is "None" again.
TEST_F(FormatDialog, PdfUaHoldsTaggedAndPdfaHoldsTheVersion)
{
    Open(std::nullopt);
    auto *tagged = Find<QCheckBox>("CheckBoxDirectPDFTagged");
    auto *version = Find<QComboBox>("ComboBoxDirectPDFVersion");
    // A version other than the default is chosen first, so that the reset by PDF/A further down
    // can be seen.
    Choose("ComboBoxDirectPDFVersion", 2);
    EXPECT_TRUE(tagged->isEnabled());
    EXPECT_TRUE(version->isEnabled());

    Find<QCheckBox>("CheckBoxDirectPDFUA")->setChecked(true);
    EXPECT_TRUE(tagged->isChecked());
    EXPECT_FALSE(tagged->isEnabled());
    // Any explicit version gives way to the level: the list jumps back to "Default" and is locked,
    // and the setting follows it.
    Choose("ComboBoxDirectPDFA", 1);
    EXPECT_EQ(version->currentText(), "Default");
    EXPECT_FALSE(version->isEnabled());
    EXPECT_EQ(settings.directPdf.version, DirectPdfVersion::Default);

    // Clearing PDF/UA unlocks "Tagged PDF" without clearing it, and PDF/A "None" unlocks the
    // version list.
    Find<QCheckBox>("CheckBoxDirectPDFUA")->setChecked(false);
    Choose("ComboBoxDirectPDFA", 0);
    EXPECT_TRUE(tagged->isEnabled());
    EXPECT_TRUE(tagged->isChecked()) << "stays as PDF/UA left it";
    EXPECT_TRUE(version->isEnabled());
    // A spin box shows this text in place of its minimum value. The minimum is therefore what
    // stands for no limit on the image resolution.
    EXPECT_EQ(Find<QSpinBox>("SpinEditDirectPDFMaxImageResolution")->specialValueText(), "keep every image");
}

TEST_F(FormatDialog, PickedFontsAreAddedEvenTwiceAndSetTheSize)
{
    Open(OutputDevice::PNG);
    QFont picked("DejaVu Sans");
    picked.setPointSize(30);
    for (int pick = 1; pick <= 2; ++pick) {
        WhenModalOpens<FontColorDialog>(
            [&picked](FontColorDialog *fonts) { fonts->findChild<QFontDialog *>()->setCurrentFont(picked); });
        Click("ButtonWatermarkFont");
        // The list starts with one entry, so it holds 2 after the first pick and 3 after the
        // second, even though the same font is picked both times.
        ASSERT_EQ(settings.watermark.fontName.items.size(), 1 + pick);
    }
    const QStringList fonts = settings.watermark.fontName.items;
    EXPECT_EQ(fonts.at(1), fonts.at(2));
    EXPECT_NE(fonts.at(1), "Arial");
    // The font picked last is also the current one, not just an entry of the list.
    EXPECT_EQ(settings.watermark.fontName.text, fonts.at(2));
    EXPECT_EQ(Find<QComboBox>("ComboBoxWaterFontName")->count(), 3);
    EXPECT_EQ(settings.watermark.fontSize, "30");
    EXPECT_EQ(Find<QSpinBox>("SpinEditWatermarkFontSize")->value(), 30);

    // Closing the font dialog with Cancel must leave the list of fonts untouched.
    WhenModalOpens<FontColorDialog>([](FontColorDialog *) {}, false);
    Click("ButtonWatermarkFont");
    EXPECT_EQ(settings.watermark.fontName.items, fonts);
}

TEST_F(FormatDialog, TheFontDialogOffersTheColourBesideTheFont)
{
    Open(OutputDevice::PNG);
    QColor shownAtFirst;
    // Two modal dialogs are nested here. The outer handler runs inside the font dialog and queues
    // the inner one before it clicks the colour button, so the inner handler meets the colour
    // dialog.
    WhenModalOpens<FontColorDialog>([&shownAtFirst](FontColorDialog *fonts) {
        shownAtFirst = fonts->SelectedColor();
        // The colour button opens the colour dialog on top of it.
        WhenModalOpens<QColorDialog>([](QColorDialog *colors) { colors->setCurrentColor(QColor(0, 128, 255)); });
        fonts->ColorButton()->click();
        EXPECT_EQ(fonts->SelectedColor(), QColor(0, 128, 255));
        EXPECT_EQ(fonts->ColorButton()->accessibleName(), "Font Color:");
    });
    Click("ButtonWatermarkFont");
    EXPECT_EQ(shownAtFirst, ColorOfNumber(OutputFormatSettings().watermark.fontColor));
    // The number holds blue in the high byte and red in the low one: red 0, green 128 and blue 255
    // give FF, 80, 00.
    EXPECT_EQ(settings.watermark.fontColor, 0xFF8000);
    // Cancel keeps the colour as it was.
    WhenModalOpens<FontColorDialog>([](FontColorDialog *fonts) {
        // The colour dialog itself is accepted and only the font dialog around it is cancelled, so
        // green reaches the font dialog but not the settings.
        WhenModalOpens<QColorDialog>([](QColorDialog *colors) { colors->setCurrentColor(Qt::green); });
        fonts->ColorButton()->click();
    }, false);
    Click("ButtonWatermarkFont");
    EXPECT_EQ(settings.watermark.fontColor, 0xFF8000);
}

TEST_F(FormatDialog, ColorDialogSetsThePanelColorAndCancelKeepsIt)
{
    Open(OutputDevice::PNG);
    // Here the colour button on the watermark page opens the colour dialog directly, without the
    // font dialog in between.
    WhenModalOpens<QColorDialog>([](QColorDialog *colors) { colors->setCurrentColor(QColor(0, 128, 255)); });
    Click("PanelWatermarkFontColor");
    EXPECT_EQ(settings.watermark.fontColor, 0xFF8000);
    // The second round picks green but rejects the dialog, so the first colour has to remain.
    WhenModalOpens<QColorDialog>([](QColorDialog *colors) { colors->setCurrentColor(Qt::green); }, false);
    Click("PanelWatermarkFontColor");
    EXPECT_EQ(settings.watermark.fontColor, 0xFF8000);
}

TEST_F(FormatDialog, PreviewDrawsTheStampInItsColourAlongTheDiagonal)
{
    Open(OutputDevice::PNG);
    // Brings the watermark page to the front, where the preview lies, before it is measured.
    Find<QTabWidget>("PageControl")->setCurrentIndex(1);
    QWidget *preview = Find<QWidget>("WatermarkPreview");
    preview->resize(300, 420);
    // grab() renders the widget anew on each call, so every use of this lambda sees the current
    // settings. It returns the positions of the pixels that match.
    auto colouredPixels = [preview](auto isColour) {
        const QImage image = preview->grab().toImage();
        QList<QPoint> found;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                if (isColour(image.pixelColor(x, y)))
                    found << QPoint(x, y);
            }
        }
        return found;
    };
    // Wide limits instead of an exact colour, because smoothed letter edges mix the stamp colour
    // with the background.
    auto red = [](const QColor &c) { return c.red() > 180 && c.green() < 90 && c.blue() < 90; };
    auto blue = [](const QColor &c) { return c.blue() > 180 && c.red() < 90 && c.green() < 90; };
    // Without a watermark text nothing red may be drawn, so the red pixels found later can only
    // come from the stamp.
    EXPECT_TRUE(colouredPixels(red).isEmpty());

    Find<QComboBox>("ComboBoxWatermarkString")->setCurrentText("CONFIDENTIAL");
    Find<QSpinBox>("SpinEditWatermarkFontSize")->setValue(72);
    const QList<QPoint> stamp = colouredPixels(red);
    ASSERT_GT(stamp.size(), 50);
    // Lower left to upper right: the stamp's left half lies lower than its right half.
    QPoint left, right;
    int leftCount = 0, rightCount = 0;
    for (const QPoint &p : stamp) {
        if (p.x() < preview->width() / 2) {
            left += p;
            ++leftCount;
        } else {
            right += p;
            ++rightCount;
        }
    }
    ASSERT_GT(leftCount, 0);
    ASSERT_GT(rightCount, 0);
    // y grows downward, so a larger mean on the left means the text rises to the right. The margin
    // of 40 pixels rules out a stamp that is nearly level.
    EXPECT_GT(left.y() / leftCount, right.y() / rightCount + 40);

    settings.watermark.fontColor = 0xFF0000; // blue
    // The colour was set in the settings directly, which the dialog doesn't notice. The change of
    // size from 72 to 48 goes through a control, and the preview then has to show the stamp in
    // blue with no red left.
    Find<QSpinBox>("SpinEditWatermarkFontSize")->setValue(48);
    EXPECT_TRUE(colouredPixels(red).isEmpty());
    EXPECT_FALSE(colouredPixels(blue).isEmpty());
}

TEST_F(FormatDialog, SaveAsWritesAFileThatReadsBackToTheDialogsValues)
{
    const ScratchFolder folder;
    const QString path = folder.Path() + "pdf-secret.ini";
    Open(OutputDevice::PDF);
    Find<QCheckBox>("CheckBoxUseSecurity")->setChecked(true);
    Find<QSpinBox>("SpinEditPDFResolution")->setValue(300);
    // The file dialog opens from the button's click, so its answer is queued first. selectFile()
    // names the target and the handler then accepts the dialog.
    WhenModalOpens<QFileDialog>([&path](QFileDialog *files) { files->selectFile(path); });
    Click("BitBtnSaveAs");
    OutputFormatSettings read;
    ASSERT_EQ(ReadOutputSettingsFile(path, read), QString());
    // Compares the complete settings as text. OK was never pressed, so the file must hold the
    // values as edited in the dialog and not those last applied.
    EXPECT_EQ(OutputSettingsText(read), OutputSettingsText(settings));
    EXPECT_TRUE(read.pdf.useSecurity);
    EXPECT_EQ(read.pdf.resolution, 300);
}

TEST_F(FormatDialog, ALanguageChangeTranslatesTheDialogAgain)
{
    InitTranslation(QStringLiteral(QARVO_PROGRAM_DIR "/locale"));
    Open(OutputDevice::PDF);
    SetInterfaceLanguage("de");
    QApplication::processEvents(); // windows hear of the change through their event queue
    // The German texts are stored and checked after the language is back to English. The language
    // applies to the whole program, so it is restored before anything is compared.
    const QString germanTitle = dialog.windowTitle();
    const QString germanCheck = Find<QCheckBox>("CheckBoxUseSecurity")->text();
    // Searched for within the first tab page, because several format pages have a group with this
    // same name. The expected title shows that it is the PNG page.
    const QString germanColorGroup = FormatTabs()->widget(0)->findChild<QGroupBox *>("GroupBoxColorType")->title();
    SetInterfaceLanguage("en");
    QApplication::processEvents();
    EXPECT_EQ(germanTitle, "Einstellungen der Ausgabeformate");
    EXPECT_EQ(germanCheck, "Sicherheit verwenden");
    EXPECT_EQ(germanColorGroup, "Bitte PNG-Farbtyp wählen");
    EXPECT_EQ(dialog.windowTitle(), "Output Format Setting Dialog");
    EXPECT_EQ(Find<QCheckBox>("CheckBoxUseSecurity")->text(), "Use Security");
}
