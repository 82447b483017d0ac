#pragma once

#include "app/gui/widgets/validatingdialog.h"
#include "postscript/settings/outputdevice.h"

#include <optional>
#include <vector>

class OutputFormatSettings;
class SettingsBinder;
class QTabWidget;

// The "Output Format Setting Dialog": one page per Ghostscript output device,
// the "Direct PDF" page of the office's own PDF export beside the PDF page,
// and the "Watermark" page, editing the output format settings that the core
// owns. Its controls write the settings' values as the user edits; OK
// recomputes the derived texts that conversions use (OutputFormatSettings::
// Apply), Cancel and the close box leave those texts as they were. Values
// edited before a Cancel stay and are shown, and applied, by a later OK.
//
// Created once beside the main window and kept, hidden, for the whole run.
// The main window's "Format Setting" button calls ShowPageOf(formatNumber).
class GhostscriptSettingForm : public ValidatingDialog
{
    Q_OBJECT
public:
    explicit GhostscriptSettingForm(OutputFormatSettings &settings, QWidget *parent = nullptr);

    // Shows the dialog modally on one format page: the other format pages'
    // tabs are hidden, the "Watermark" page stays beside it.
    void ShowFormatPage(OutputDevice page);
    // ShowFormatPage without the modal loop: the page is made current and the
    // controls show the settings. For callers that show the dialog themselves.
    void PrepareFormatPage(OutputDevice page);
    void PrepareDirectPdfPage();
    // Whether a destination format has a page: the Ghostscript formats and the direct PDF export.
    static bool HasPageOf(int formatNumber);
    // Shows the dialog modally on the page of a destination format; nothing for one without a page.
    void ShowPageOf(int formatNumber);

    // OK: recomputes the derived texts from the settings and closes, unless
    // the settings contradict each other (PDF/A with encryption): then the
    // message shows and nothing is applied.
    void BitBtnOKClick();
    QStringList ValidationErrors() const override;

protected:
    void changeEvent(QEvent *event) override;

private:
    QWidget *BuildFormatTabs();
    QWidget *BuildButtonRow();
    void BitBtnSaveAsClick();
    // Shows only the tab of the page at index, and makes it current.
    void PreparePage(int index);

    OutputFormatSettings &m_settings;
    SettingsBinder *m_binder;
    QTabWidget *m_pageControl = nullptr;
    QTabWidget *m_formatPages = nullptr;
    // The device of each page in tab order; none for the direct PDF page.
    std::vector<std::optional<OutputDevice>> m_pageDevices;
};
