/*
 * Shows the output format and watermark settings in one dialog, with a tab for each output device
 * and one for the direct PDF export. All pages are built once and bound to one settings object
 * through one binder. A caller asks for a format by number or device; the form finds its tab,
 * hides the other format tabs, loads the controls from the settings and runs. OK applies the
 * settings if they do not conflict, and "Save as" writes them to a file without closing the
 * dialog.
 */
#include "app/gui/settings/ghostscriptsettingform.h"

#include "app/gui/settings/directpdfpage.h"
#include "app/gui/settings/formatpages.h"
#include "app/gui/settings/watermarkpage.h"
#include "app/gui/widgets/settingsbinder.h"
#include "core/state/formatgroups.h"
#include "postscript/settings/outputformatsettings.h"
#include "postscript/settings/outputsettingsfile.h"
#include "support/translation/translation.h"

#include <QAction>
#include <QEvent>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QMessageBox>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>
#include <algorithm>

namespace {
// This order is the tab order. The Direct PDF tab is not a device and is put in after PDF, so
// devices after PDF sit one tab further than their place here: PS is entry 9 but tab 10.
constexpr OutputDevice kPageOrder[] = {
    OutputDevice::PNG, OutputDevice::TIFF, OutputDevice::FAX, OutputDevice::JPEG, OutputDevice::BMP,
    OutputDevice::PCX, OutputDevice::PNM,  OutputDevice::PSD, OutputDevice::PDF,  OutputDevice::PS,
    OutputDevice::PS2, OutputDevice::EPS,  OutputDevice::PXL, OutputDevice::ImageWord,
};

QPushButton *BottomButton(const QString &objectName)
{
    auto *button = new QPushButton;
    button->setObjectName(objectName);
    return button;
}
} // namespace

GhostscriptSettingForm::GhostscriptSettingForm(OutputFormatSettings &settings, QWidget *parent)
    : ValidatingDialog(parent)
    , m_settings(settings)
    , m_binder(new SettingsBinder(this))
{
    setObjectName("FormGhostScriptSetting");
    m_binder->Translated([this] { setWindowTitle(Tr("Output Format Setting Dialog")); });

    m_pageControl = new QTabWidget;
    m_pageControl->setObjectName("PageControl");
    QWidget *formatTab = BuildFormatTabs();
    formatTab->setObjectName("TabSheetFormat");
    auto *watermarkTab = new WatermarkPage(*m_binder, m_settings);
    watermarkTab->setObjectName("TabSheetWatermark");
    m_pageControl->addTab(formatTab, QString());
    m_pageControl->addTab(watermarkTab, QString());
    m_binder->Translated([this] {
        m_pageControl->setTabText(0, Tr("Output Format Settings"));
        m_pageControl->setTabText(1, Tr("Watermark"));
    });

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_pageControl);
    layout->addWidget(BuildButtonRow());
    // Loading comes last, when every page has bound its controls; a control bound later would miss
    // it.
    m_binder->Load();
}

QWidget *GhostscriptSettingForm::BuildFormatTabs()
{
    m_formatPages = new QTabWidget;
    m_formatPages->setObjectName("PageControlFormat");
    m_formatPages->setDocumentMode(true);
    for (OutputDevice device : kPageOrder) {
        QWidget *page = BuildFormatPage(*m_binder, m_settings, device);
        // The space is taken out for the object name, so "Image Word" becomes "TabSheetImageWord".
        page->setObjectName("TabSheet" + FormatPageCaption(device).remove(' '));
        m_formatPages->addTab(page, QString());
        // Entry i describes tab i. Every addTab needs its entry here, or the tab captions and the
        // page search would be off by one from there on.
        m_pageDevices.emplace_back(device);
        // Both ways to a PDF side by side.
        if (device == OutputDevice::PDF) {
            QWidget *direct = BuildDirectPdfPage(*m_binder, m_settings);
            direct->setObjectName("TabSheetDirectPDF");
            m_formatPages->addTab(direct, QString());
            // An empty entry marks the one tab without an output device.
            m_pageDevices.emplace_back(std::nullopt);
        }
    }
    m_binder->Translated([this] {
        for (std::size_t index = 0; index < m_pageDevices.size(); ++index) {
            const std::optional<OutputDevice> device = m_pageDevices.at(index);
            m_formatPages->setTabText(int(index), device ? FormatPageCaption(*device) : Tr("Direct PDF"));
        }
    });
    auto *holder = new QWidget;
    auto *layout = new QVBoxLayout(holder);
    layout->addWidget(m_formatPages);
    return holder;
}

QWidget *GhostscriptSettingForm::BuildButtonRow()
{
    // The button triggers the named action instead of calling the settings directly, so both ways
    // run the same code.
    QAction *setAllDefaultAction = m_binder->Action("SetAllDefault", [this] { m_settings.SetAllDefault(); });
    QPushButton *ok = BottomButton("BitBtnOK");
    QPushButton *cancel = BottomButton("BitBtnCancel");
    QPushButton *setAllDefault = BottomButton("BitBtnDefault");
    QPushButton *saveAs = BottomButton("BitBtnSaveAs");
    ok->setDefault(true);
    // Buttons in a dialog are auto-default, so Enter would press the one with focus; without that,
    // Enter stays with OK.
    for (QPushButton *button : {cancel, setAllDefault, saveAs})
        button->setAutoDefault(false);
    m_binder->Translated([ok, cancel, setAllDefault, saveAs] {
        ok->setText(Tr("OK"));
        cancel->setText(Tr("Cancel"));
        setAllDefault->setText(Tr("Set All Default"));
        saveAs->setText(Tr("Save as..."));
        saveAs->setToolTip(Tr("Saves these settings into a file that a command-line run uses with /ofs:FILE"));
    });
    connect(ok, &QPushButton::clicked, this, &GhostscriptSettingForm::BitBtnOKClick);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(setAllDefault, &QPushButton::clicked, setAllDefaultAction, &QAction::trigger);
    connect(saveAs, &QPushButton::clicked, this, &GhostscriptSettingForm::BitBtnSaveAsClick);

    auto *row = new QWidget;
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(saveAs);
    layout->addStretch();
    layout->addWidget(ok);
    layout->addWidget(cancel);
    layout->addWidget(setAllDefault);
    return row;
}

void GhostscriptSettingForm::PrepareFormatPage(OutputDevice page)
{
    // An empty entry equals no device, so the Direct PDF tab is never found here. PDF gives 8, as
    // eight devices stand before it. The page has to be one of kPageOrder for the index to name a
    // tab.
    PreparePage(int(std::find(m_pageDevices.begin(), m_pageDevices.end(), page) - m_pageDevices.begin()));
}

void GhostscriptSettingForm::PrepareDirectPdfPage()
{
    // Comparing with nullopt finds the entry without a device, tab 9.
    PreparePage(int(std::find(m_pageDevices.begin(), m_pageDevices.end(), std::nullopt) - m_pageDevices.begin()));
}

bool GhostscriptSettingForm::HasPageOf(int formatNumber)
{
    // Accepts the same numbers for which ShowPageOf opens a page.
    return OutputDeviceOf(formatNumber).has_value() || formatNumber == kDirectPdfFormat;
}

void GhostscriptSettingForm::ShowPageOf(int formatNumber)
{
    if (const std::optional<OutputDevice> device = OutputDeviceOf(formatNumber))
        return ShowFormatPage(*device);
    // A number without a page opens nothing.
    if (formatNumber != kDirectPdfFormat)
        return;
    PrepareDirectPdfPage();
    exec();
}

// Leaves a single format tab visible and makes it current. Hidden tabs still count in the index,
// so EPS is 12 even when shown alone.
void GhostscriptSettingForm::PreparePage(int index)
{
    for (int i = 0; i < m_formatPages->count(); ++i)
        m_formatPages->setTabVisible(i, i == index);
    // The dialog is reused, so it may still stand on the watermark tab from its last use.
    m_pageControl->setCurrentIndex(0);
    m_formatPages->setCurrentIndex(index);
    // Fills the controls from the settings again before each showing, replacing what they last
    // displayed.
    m_binder->Load();
}

void GhostscriptSettingForm::ShowFormatPage(OutputDevice page)
{
    PrepareFormatPage(page);
    // The result is not needed: OK has applied the settings, Cancel has left them.
    exec();
}

void GhostscriptSettingForm::BitBtnOKClick()
{
    // Settings with a conflict are not applied here, and accept() is called in both cases.
    if (ValidationErrors().isEmpty())
        m_settings.Apply();
    accept();
}

QStringList GhostscriptSettingForm::ValidationErrors() const
{
    // The conflict text, if there is one, becomes the only error.
    const QString conflict = m_settings.PdfaSecurityConflict();
    return conflict.isEmpty() ? QStringList() : QStringList{conflict};
}

void GhostscriptSettingForm::BitBtnSaveAsClick()
{
    const QString path = QFileDialog::getSaveFileName(this, Tr("Save Output Format Settings"), QString(),
                                                      Tr("Settings files (*.ini);;All files (*)"));
    // Cancelling the file choice gives an empty path.
    if (path.isEmpty())
        return;
    // An empty result means the file was written; otherwise it is the text to show.
    const QString error = WriteOutputSettingsFile(m_settings, path);
    if (!error.isEmpty())
        QMessageBox::warning(this, windowTitle(), error);
}

void GhostscriptSettingForm::changeEvent(QEvent *event)
{
    // One call sets the texts of all pages again, since they share this binder.
    if (event->type() == QEvent::LanguageChange)
        m_binder->Retranslate();
    ValidatingDialog::changeEvent(event);
}
