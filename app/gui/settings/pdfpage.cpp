/*
 * Builds the PDF page as two inner tabs, general and security, whose controls the binder ties to
 * the fields of settings.pdf. The conditions for showing a control and the default buttons are
 * lambdas that hold the settings by reference, so the settings must outlive the controls. Those
 * conditions read the settings, not the widgets. Code that changes the settings directly, as the
 * compatibility handler does, has to call binder.Load afterwards so that the controls show the new
 * values.
 */
#include "app/gui/settings/formatpages.h"

#include "app/gui/settings/pagelayout.h"
#include "app/gui/widgets/settingsbinder.h"
#include "postscript/settings/outputformatsettings.h"
#include "support/translation/translation.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {
QWidget *GeneralPage(SettingsBinder &binder, OutputFormatSettings &settings)
{
    PdfSettings &pdf = settings.pdf;
    auto *fields = new QWidget;
    auto *form = new QFormLayout(fields);
    form->addRow(binder.Label(TR_NOOP("Optimize PDF for:")), binder.Choice(pdf.optimize, "ComboBoxPDFOptimize"));
    QComboBox *compatibility = binder.Choice(pdf.compatibility, "ComboBoxPDFCompatibility");
    // ComboBoxPDFCompatibilityChange: 1.2 and 1.3 know no 128-bit keys.
    QObject::connect(compatibility, &QComboBox::currentTextChanged, &binder, [&binder, &settings] {
        // This handler is connected after Choice has built the box, so whatever Choice itself
        // connected to the same signal runs before it. The rule may change other settings, and
        // Load comes second so that the controls show what the rule left. With the binder as
        // context object, the connection ends when the binder or the box is destroyed.
        settings.ApplyCompatibilityRule();
        binder.Load();
    });
    // Ghostscript flattens transparency for these levels: the pages become pictures.
    compatibility->setToolTip(Tr("Compatibility 1.2 and 1.3 know no transparency: every page becomes a picture "
                                 "at the resolution below, its text can no longer be searched or copied, its links "
                                 "are gone and the file grows many times. 1.4 and above keep the text."));
    form->addRow(binder.Label(TR_NOOP("Compatibility:")), compatibility);
    form->addRow(binder.Label(TR_NOOP("Auto rotation:")), binder.Choice(pdf.autoRotation, "ComboBoxPDFAutoRotation"));
    form->addRow(binder.Label(TR_NOOP("Resolution:")),
                 Row({binder.Number(pdf.resolution, kPdfResolutionRange, "SpinEditPDFResolution"),
                      binder.Label(TR_NOOP("dpi"))}));
    form->addRow(binder.Check(pdf.embedAllFonts, TR_NOOP("Embed all fonts"), "CheckBoxPDFEmbedAllFonts"));
    QComboBox *pdfa = binder.Choice(pdf.pdfa, "ComboBoxPDFA");
    pdfa->setToolTip(Tr("PDF/A for archives: every font embedded, colours in sRGB, the title in the XMP metadata, "
                        "links kept, no encryption. Before the file counts as converted it is checked for the "
                        "PDF/A identification in its XMP metadata, the output intent, every font embedded, no "
                        "encryption and, for 1b, no transparency."));
    form->addRow(binder.Label(TR_NOOP("PDF/A:")), pdfa);
    return SettingsPage({fields}, binder.ActionButton(TR_NOOP("Set PDF General Default"), "SetPDFGeneralDefault",
                                                      [&settings] { settings.SetPDFGeneralDefault(); }));
}

// Both radio buttons are bound to the one flag key128: the low choice stands for false, the high
// choice for true. Only the high one has a condition, so the 40-bit choice remains when
// Key128Available says no.
QGroupBox *KeyLengthGroup(SettingsBinder &binder, OutputFormatSettings &settings)
{
    QGroupBox *group = binder.Group(TR_NOOP("Please Set Encryption Key Length (in bits)"), "GroupBoxKeyLength");
    auto *layout = new QVBoxLayout(group);
    layout->addWidget(binder.Radio(settings.pdf.key128, false, TR_NOOP("Low (40 Bit - Adobe Acrobat 3.0 and above)"),
                                   "RadioButtonPDFEncryption40"));
    QRadioButton *high = binder.Radio(settings.pdf.key128, true,
                                      TR_NOOP("High (128 Bit - Adobe Acrobat 5.0 and above)"),
                                      "RadioButtonPDFEncryption128");
    binder.VisibleWhen(high, [&settings] { return settings.Key128Available(); });
    layout->addWidget(high);
    return group;
}

// Each password has two separate fields, a flag and a text. Unticking a check box hides its
// password box through the flag, and nothing here empties the text. The check boxes fill column 0,
// the password boxes column 1 of the same row.
QGroupBox *PasswordGroup(SettingsBinder &binder, PdfSettings &pdf)
{
    QGroupBox *group = binder.Group(TR_NOOP("Please Set Password"), "GroupBoxPassword");
    auto *grid = new QGridLayout(group);
    QComboBox *open = binder.FreeText(pdf.openPassword, "ComboBoxPDFOpenPassword");
    QComboBox *change = binder.FreeText(pdf.changePassword, "ComboBoxPDFChangePassword");
    // CheckBoxPDFOpenPasswordClick: each password box shows while its check box is ticked.
    binder.VisibleWhen(open, [&pdf] { return pdf.openPasswordEnabled; });
    binder.VisibleWhen(change, [&pdf] { return pdf.changePasswordEnabled; });
    grid->addWidget(binder.Check(pdf.openPasswordEnabled, TR_NOOP("Password required to open document"),
                                 "CheckBoxPDFOpenPassword"),
                    0, 0);
    grid->addWidget(open, 0, 1);
    grid->addWidget(binder.Check(pdf.changePasswordEnabled,
                                 TR_NOOP("Password required to change permissions and passwords"),
                                 "CheckBoxPDFChangePassword"),
                    1, 0);
    grid->addWidget(change, 1, 1);
    // The password boxes take the spare width; the check boxes keep the width of their captions.
    grid->setColumnStretch(1, 1);
    return group;
}

// Check boxes two to a line.
QGroupBox *CheckGroup(QGroupBox *group, const QList<QCheckBox *> &boxes)
{
    auto *grid = new QGridLayout(group);
    // The index gives the cell: box 0 goes to row 0, column 0, box 1 to row 0, column 1, and box 2
    // to row 1, column 0. An odd count leaves the last cell at the right empty.
    for (int i = 0; i < boxes.size(); ++i)
        grid->addWidget(boxes.at(i), i / 2, i % 2);
    return group;
}

// The "Use Security" box stays outside the list of groups, because it must remain visible to bring
// them back. A password box is seen only when both useSecurity and its own flag are set, since Qt
// hides children along with their group.
QWidget *SecurityPage(SettingsBinder &binder, OutputFormatSettings &settings)
{
    PdfSettings &pdf = settings.pdf;
    QGroupBox *disallow = binder.Group(TR_NOOP("Disallow User to"), "GroupBoxDisallow");
    CheckGroup(disallow,
               {binder.Check(pdf.noPrint, TR_NOOP("Print the document"), "CheckBoxPDFNoPrintDoc"),
                binder.Check(pdf.noModify, TR_NOOP("Modify the document"), "CheckBoxPDFNoModifyDoc"),
                binder.Check(pdf.noCopy, TR_NOOP("Copy text and images"), "CheckBoxPDFNoCopy"),
                binder.Check(pdf.noModifyComments, TR_NOOP("Modify comments"), "CheckBoxPDFNoModifyComment")});
    // The flags of this group run the opposite way to those above: a tick here grants a right
    // (allowFill), while a tick in the other group takes one away (noPrint).
    QGroupBox *enhanced = binder.Group(TR_NOOP("Enhanced Permissions (128 Bit only)"), "GroupBoxEnhanced");
    CheckGroup(enhanced,
               {binder.Check(pdf.allowFill, TR_NOOP("Allow filling in form fields"), "CheckBoxPDFAllowFill"),
                binder.Check(pdf.allowScreenReaders, TR_NOOP("Allow screen readers"), "CheckBoxPDFAllowScreen"),
                binder.Check(pdf.allowAssembly, TR_NOOP("Allow changes to the assembly"), "CheckBoxPDFAllowChange"),
                binder.Check(pdf.allowLowResPrint, TR_NOOP("Allow Printing in low resolution"),
                             "CheckBoxPDFAllowPrint")});
    // The order here is the order on the page from the top. A group added to this list gets its
    // place and its visibility condition together.
    const QList<QWidget *> securityGroups = {KeyLengthGroup(binder, settings), PasswordGroup(binder, pdf), disallow,
                                             enhanced};
    // CheckBoxUseSecurityClick: the groups show while "Use Security" is ticked.
    for (QWidget *group : securityGroups)
        binder.VisibleWhen(group, [&pdf] { return pdf.useSecurity; });
    return SettingsPage(QList<QWidget *>{binder.Check(pdf.useSecurity, TR_NOOP("Use Security"), "CheckBoxUseSecurity")}
                            + securityGroups,
                        binder.ActionButton(TR_NOOP("Set PDF Security Default"), "SetPDFSecurityDefault",
                                            [&settings] { settings.SetPDFSecurityDefault(); }));
}
} // namespace

QWidget *BuildPdfPage(SettingsBinder &binder, OutputFormatSettings &settings)
{
    // This action is registered by name alone, with no button placed here. The buttons on the two
    // tabs have names of their own and reset just their own part.
    binder.Action("SetPDFDefault", [&settings] { settings.SetPDFDefault(); });
    auto *pages = new QTabWidget;
    pages->setObjectName("PageControlPDF");
    QWidget *general = GeneralPage(binder, settings);
    general->setObjectName("TabSheetPDFGeneral");
    QWidget *security = SecurityPage(binder, settings);
    security->setObjectName("TabSheetPDFSecurity");
    // The tabs start without titles, and the lambda below supplies them in the current language.
    // It addresses them by position, so 0 and 1 there must follow the order of these two calls.
    pages->addTab(general, QString());
    pages->addTab(security, QString());
    binder.Translated([pages] {
        pages->setTabText(0, Tr("General"));
        pages->setTabText(1, Tr("Security"));
    });
    return SettingsPage({pages}, nullptr);
}
