/*
 * Builds the settings page for the direct PDF export, each control bound by the binder to a field
 * of the direct PDF settings. Choosing a PDF/A level or switching PDF/UA can change other fields,
 * so those two controls apply the implied choices and then load all controls again. Which controls
 * are enabled follows from the same fields.
 */
#include "app/gui/settings/directpdfpage.h"

#include "app/gui/settings/pagelayout.h"
#include "app/gui/widgets/settingsbinder.h"
#include "postscript/settings/outputformatsettings.h"
#include "support/translation/translation.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QLabel>
#include <QSpinBox>

QWidget *BuildDirectPdfPage(SettingsBinder &binder, OutputFormatSettings &settings)
{
    DirectPdfSettings &direct = settings.directPdf;
    // The settings are changed first and loaded second, or the controls would show the values from
    // before. Both captures refer to the caller's objects, not to locals, so the lambda stays
    // valid after this function returns, as long as those objects live.
    const auto implied = [&binder, &direct] {
        direct.ApplyImpliedChoices();
        binder.Load();
    };
    auto *fields = new QWidget;
    auto *form = new QFormLayout(fields);
    QComboBox *pdfa = binder.Word(direct.pdfa, kPdfaLevelWords, "ComboBoxDirectPDFA");
    // Connected after the binder has made the box: Qt calls slots in the order of connection, so a
    // handler connected during that call runs before this one.
    QObject::connect(pdfa, &QComboBox::currentIndexChanged, &binder, implied);
    form->addRow(binder.Label(TR_NOOP("PDF/A:")), pdfa);
    QCheckBox *tagged = binder.Check(direct.tagged, TR_NOOP("Tagged PDF (structure for screen readers)"),
                                     "CheckBoxDirectPDFTagged");
    QCheckBox *pdfua = binder.Check(direct.pdfua, TR_NOOP("PDF/UA (accessible; tagged, with title and language)"),
                                    "CheckBoxDirectPDFUA");
    QObject::connect(pdfua, &QCheckBox::toggled, &binder, implied);
    form->addRow(tagged);
    form->addRow(pdfua);
    form->addRow(binder.Check(direct.exportBookmarks, TR_NOOP("Export bookmarks"), "CheckBoxDirectPDFBookmarks"));
    form->addRow(binder.Check(direct.exportComments, TR_NOOP("Export comments"), "CheckBoxDirectPDFComments"));
    form->addRow(binder.Label(TR_NOOP("Image quality:")),
                 Row({binder.Number(direct.imageQuality, kImageQualityRange, "SpinEditDirectPDFImageQuality"),
                      binder.Label(TR_NOOP("%"))}));
    QSpinBox *resolution =
        binder.Number(direct.maxImageResolution, kMaxImageResolutionRange, "SpinEditDirectPDFMaxImageResolution");
    form->addRow(binder.Label(TR_NOOP("Reduce images to:")), Row({resolution, binder.Label(TR_NOOP("dpi"))}));
    QComboBox *version = binder.Word(direct.version, kDirectPdfVersionWords, "ComboBoxDirectPDFVersion");
    form->addRow(binder.Label(TR_NOOP("PDF version:")), version);
    // A PDF/UA file is always tagged, and a PDF/A level sets its own version.
    binder.Shows([tagged, version, &direct] {
        tagged->setEnabled(!direct.pdfua);
        version->setEnabled(direct.pdfa == PdfaLevel::None);
    });
    // QSpinBox shows its special text instead of the number at its minimum, so the range has to
    // start at 0 for the text and the tool tip to agree.
    binder.Translated([resolution] {
        resolution->setSpecialValueText(Tr("keep every image"));
        resolution->setToolTip(Tr("Images above this resolution are scaled down to it; 0 keeps every image as it is"));
    });
    auto *note = new QLabel;
    note->setWordWrap(true);
    binder.Translated([note] {
        note->setText(Tr("These settings are for the office's own PDF export, \"PDF (direct export)\". A file made as "
                         "PDF/A or PDF/UA is checked for their marks before it counts as converted."));
    });
    return SettingsPage({fields, note}, binder.ActionButton(TR_NOOP("Set Direct PDF Default"), "SetDirectPDFDefault",
                                                            [&settings] { settings.SetDirectPDFDefault(); }));
}
