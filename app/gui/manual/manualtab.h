#pragma once

#include "app/gui/mainwindow/tablistcommands.h"

#include <QWidget>

class ApplicationCore;
class LogPanel;
class ManualListView;
class QCheckBox;
class QComboBox;
class ElidedLabel;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QStatusBar;
class QTimer;
class QToolBar;
class QWidget;

// The "Manual Conversion" tab: the tool bar, the option rows, the manual
// list, its log and the progress of a batch. Every control shows and edits
// state that the application core owns.
class ManualTab : public QWidget, public TabListCommands
{
    Q_OBJECT
public:
    explicit ManualTab(ApplicationCore &core, QWidget *parent = nullptr);

    QToolBar *ToolBar() const { return m_toolBar; }
    ManualListView *ListView() const { return m_list; }
    LogPanel *Log() const { return m_log; }
    QComboBox *DestinationFormatBox() const { return m_destFormat; }
    QPushButton *FormatSettingButton() const { return m_formatSetting; }
    QWidget *DestinationRow() const { return m_destinationRow; }
    QProgressBar *Progress() const { return m_progress; }
    QLabel *TotalsPanel() const { return m_totals; }
    ElidedLabel *CurrentPanel() const { return m_current; }

    // Fills the format box from the core's list, its selection included.
    void ShowDestinationFormats();
    // "Total %1 files, %2 selected" in status panel 0.
    void ShowTotals();
    // "%1 of %2 files" on the progress bar; 0 of 0 between batches.
    void ShowProgress(int filesDone, int filesFound);

    // Check, Uncheck and Delete act on the selected rows and then show the totals.
    void SelectAll() override;
    void InvertSelection() override;
    void Check() override;
    void Uncheck() override;
    void DeleteSelected() override;

Q_SIGNALS:
    // "Format Setting" for the selected format's number.
    void FormatSettingRequested(int formatNumber);

protected:
    void changeEvent(QEvent *event) override;

private:
    QWidget *BuildOptionRows();
    void RetranslateUi();
    void ChooseDestinationFormat(int position);
    template<typename Change> void ChangeSelectedRows(Change change);

    ApplicationCore &m_core;
    QToolBar *m_toolBar = nullptr;
    QLabel *m_passwordLabel = nullptr;
    QLineEdit *m_password = nullptr;
    QWidget *m_destinationRow = nullptr;
    QLabel *m_destFormatLabel = nullptr;
    QComboBox *m_destFormat = nullptr;
    QPushButton *m_formatSetting = nullptr;
    QCheckBox *m_runPlugin = nullptr;
    QCheckBox *m_pluginSave = nullptr;
    ManualListView *m_list = nullptr;
    LogPanel *m_log = nullptr;
    QProgressBar *m_progress = nullptr;
    QStatusBar *m_statusBar = nullptr;
    QLabel *m_totals = nullptr;
    ElidedLabel *m_current = nullptr;
    QTimer *m_totalsTimer = nullptr;
};
