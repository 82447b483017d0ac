/*
 * Builds the manual conversion page and keeps its controls in step with the application core.
 * Edits are written straight to the core's options or list as they happen, so there is no apply
 * step. In the other direction the options are read once while the rows are built, the formats by
 * ShowDestinationFormats, and the totals by ShowTotals, which the list's change signals trigger
 * through a timer. The core is held by reference and has to outlive the tab.
 */
#include "app/gui/manual/manualtab.h"

#include "app/gui/mainwindow/logpanel.h"
#include "app/gui/manual/manuallistview.h"
#include "app/gui/widgets/elidedlabel.h"
#include "app/start/applicationcore.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSplitter>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>
#include <QVBoxLayout>

namespace {
constexpr int kVisibleFormats = 12;
constexpr int kTotalsPanelWidth = 180;
constexpr int kLeastFormatBoxWidth = 200;
} // namespace

ManualTab::ManualTab(ApplicationCore &core, QWidget *parent)
    : QWidget(parent)
    , m_core(core)
{
    setObjectName("TabSheetManual");
    m_toolBar = new QToolBar(this);
    m_toolBar->setObjectName("ToolBarManual");
    m_toolBar->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    m_toolBar->setIconSize(QSize(32, 32));

    m_list = new ManualListView(this);
    m_list->setModel(&core.List());
    m_log = new LogPanel(QStringLiteral("MemoManualLog"), this);
    auto *splitter = new QSplitter(Qt::Vertical, this);
    splitter->setChildrenCollapsible(false);
    splitter->addWidget(m_list);
    splitter->addWidget(m_log);
    splitter->setStretchFactor(0, 3);
    splitter->setStretchFactor(1, 1);

    m_progress = new QProgressBar(this);
    m_progress->setObjectName("ProgressBarProcess");
    m_progress->setRange(0, 100);
    m_progress->setValue(0);
    m_statusBar = new QStatusBar(this);
    m_statusBar->setObjectName("StatusBarProcess");
    m_statusBar->setSizeGripEnabled(false);
    m_totals = new QLabel(m_statusBar);
    // Wider when a language needs it, never cut.
    m_totals->setMinimumWidth(kTotalsPanelWidth);
    m_current = new ElidedLabel(m_statusBar);
    m_statusBar->addWidget(m_totals);
    m_statusBar->addWidget(m_current, 1);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_toolBar);
    layout->addWidget(BuildOptionRows());
    layout->addWidget(splitter, 1);
    layout->addWidget(m_progress);
    layout->addWidget(m_statusBar);
    // Both calls write to widgets made above, the option rows among them, so they have to stay
    // after that code; RetranslateUi also reads the list for the totals.
    RetranslateUi();
    ShowDestinationFormats();

    // The totals follow the list however it changes (a check box clicked or
    // toggled with Space, rows added), once per turn of the event loop.
    m_totalsTimer = new QTimer(this);
    m_totalsTimer->setSingleShot(true);
    // With an interval of 0 the timer fires once the pending events are handled. A start while it
    // is running only restarts it, so 500 changes in a row lead to one ShowTotals.
    m_totalsTimer->setInterval(0);
    connect(m_totalsTimer, &QTimer::timeout, this, &ManualTab::ShowTotals);
    ManualList *list = &core.List();
    // The timer, a child of the tab, is the receiver in the connections below, so they end when it
    // is deleted, even if the list lives on.
    const auto later = [this] { m_totalsTimer->start(); };
    connect(list, &QAbstractItemModel::dataChanged, m_totalsTimer, later);
    connect(list, &QAbstractItemModel::rowsInserted, m_totalsTimer, later);
    connect(list, &QAbstractItemModel::rowsRemoved, m_totalsTimer, later);
    connect(list, &QAbstractItemModel::modelReset, m_totalsTimer, later);
}

QWidget *ManualTab::BuildOptionRows()
{
    auto *rows = new QWidget(this);
    auto *grid = new QGridLayout(rows);
    grid->setContentsMargins(0, 0, 0, 0);
    m_passwordLabel = new QLabel(rows);
    m_password = new QLineEdit(rows);
    m_password->setObjectName("EditOpenPassword");
    m_password->setEchoMode(QLineEdit::Password);
    // The stored password goes in before the signal is connected, so filling the box does not
    // write back to the options; the check boxes below keep the same order.
    m_password->setText(m_core.Options().openPassword);
    connect(m_password, &QLineEdit::textChanged, this,
            [this](const QString &text) { m_core.Options().openPassword = text; });
    grid->addWidget(m_passwordLabel, 0, 0);
    grid->addWidget(m_password, 0, 1);

    // Label, box and button sit in a widget of their own so that ShowDestinationFormats can hide
    // them together.
    m_destinationRow = new QWidget(rows);
    m_destinationRow->setObjectName("PanelDestFormat");
    auto *destination = new QHBoxLayout(m_destinationRow);
    destination->setContentsMargins(0, 0, 0, 0);
    m_destFormatLabel = new QLabel(m_destinationRow);
    m_destFormat = new QComboBox(m_destinationRow);
    m_destFormat->setObjectName("ComboBoxDestFormat");
    // Styles that open the list over the box as a menu show every format at
    // full screen height; a plain list popup keeps to the visible count.
    m_destFormat->setStyleSheet(QStringLiteral("QComboBox { combobox-popup: 0; }"));
    m_destFormat->setMaxVisibleItems(kVisibleFormats);
    m_destFormat->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    // As wide as its longest format where there is room; narrower, down to
    // this, on a small or scaled-up screen, so the window still fits it.
    m_destFormat->setMinimumWidth(kLeastFormatBoxWidth);
    m_formatSetting = new QPushButton(m_destinationRow);
    m_formatSetting->setObjectName("ButtonFormatSetting");
    destination->addWidget(m_destFormatLabel);
    destination->addWidget(m_destFormat);
    destination->addWidget(m_formatSetting);
    destination->addStretch();
    grid->addWidget(m_destinationRow, 1, 0, 1, 2);
    // activated is sent for the user's choices only, so refilling the box in
    // ShowDestinationFormats does not choose a format in the core.
    connect(m_destFormat, &QComboBox::activated, this, &ManualTab::ChooseDestinationFormat);
    connect(m_formatSetting, &QPushButton::clicked, this,
            [this] { Q_EMIT FormatSettingRequested(m_core.Formats().SelectedNumber().toInt()); });

    m_runPlugin = new QCheckBox(rows);
    m_runPlugin->setObjectName("CheckBoxRunPluginMacro");
    m_runPlugin->setChecked(m_core.Options().runPluginMacro);
    m_pluginSave = new QCheckBox(rows);
    m_pluginSave->setObjectName("CheckBoxPluginSave");
    m_pluginSave->setChecked(m_core.Options().pluginSave);
    connect(m_runPlugin, &QCheckBox::toggled, this, [this](bool on) { m_core.Options().runPluginMacro = on; });
    connect(m_pluginSave, &QCheckBox::toggled, this, [this](bool on) { m_core.Options().pluginSave = on; });
    auto *plugin = new QHBoxLayout;
    plugin->addWidget(m_runPlugin);
    plugin->addWidget(m_pluginSave);
    plugin->addStretch();
    grid->addLayout(plugin, 2, 0, 1, 2);
    grid->setColumnStretch(1, 1);
    return rows;
}

void ManualTab::RetranslateUi()
{
    m_passwordLabel->setText(tr("Document Open Password:"));
    m_password->setToolTip(tr("If opening your document files need password, please input password in here"));
    m_password->setAccessibleName(tr("Document Open Password:"));
    m_destFormatLabel->setText(tr("Destination File Format:"));
    m_destFormat->setToolTip(tr("Please select the destination file format"));
    m_destFormat->setAccessibleName(tr("Destination File Format:"));
    m_formatSetting->setText(tr("Format Setting"));
    m_runPlugin->setText(tr("Run plug-in macro"));
    m_pluginSave->setText(tr("Save the source after the plug-in macro"));
    m_list->setAccessibleName(tr("Manual Conversion"));
    // The totals text comes from the list as a finished string, so it has to be fetched again
    // after a language change.
    ShowTotals();
}

void ManualTab::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange)
        RetranslateUi();
    QWidget::changeEvent(event);
}

void ManualTab::ShowDestinationFormats()
{
    const DestinationFormatList &formats = m_core.Formats();
    m_destFormat->clear();
    for (const DestinationFormat &format : formats.Formats())
        m_destFormat->addItem(format.displayText);
    // The first addItem makes entry 0 current, so the selection is set after the box is filled.
    // Positions in the box match the core's list because the items are added in its order.
    m_destFormat->setCurrentIndex(formats.SelectedPosition());
    m_destinationRow->setVisible(formats.DestinationRowVisible());
    m_formatSetting->setVisible(formats.FormatSettingVisible());
}

void ManualTab::ChooseDestinationFormat(int position)
{
    m_core.ChooseDestinationFormat(position);
    // Whether the button is shown can depend on the format just chosen, so the core is asked after
    // the change.
    m_formatSetting->setVisible(m_core.Formats().FormatSettingVisible());
}

void ManualTab::ShowTotals()
{
    m_totals->setText(m_core.List().TotalsText());
}

void ManualTab::ShowProgress(int filesDone, int filesFound)
{
    // A range of 0 to 0 would turn the bar into a busy indicator, so with no files found it goes
    // back to an empty 0 to 100 scale and drops the last batch's text.
    if (filesFound <= 0) {
        m_progress->setRange(0, 100);
        m_progress->setValue(0);
        m_progress->setFormat(QStringLiteral("%p%"));
        return;
    }
    // The range comes before the value because a value outside the range is ignored. With 3 of 12
    // files done the bar stands at a quarter and reads "3 of 12 files".
    m_progress->setRange(0, filesFound);
    m_progress->setValue(filesDone);
    m_progress->setFormat(tr("%1 of %2 files").arg(filesDone).arg(filesFound));
}

void ManualTab::SelectAll()
{
    m_list->selectAll();
}

void ManualTab::InvertSelection()
{
    m_list->InvertSelection();
}

// With painting suspended and the busy cursor, as large lists take a moment.
template<typename Change> void ManualTab::ChangeSelectedRows(Change change)
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    m_list->setUpdatesEnabled(false);
    // The row numbers are collected before the change runs, so a change that alters the selection,
    // as deleting rows does, still works on the rows the user picked.
    change(m_list->SelectedRows());
    m_list->setUpdatesEnabled(true);
    QApplication::restoreOverrideCursor();
    ShowTotals();
}

void ManualTab::Check()
{
    ChangeSelectedRows([this](const QList<int> &rows) { m_core.List().SetChecked(rows, true); });
}

void ManualTab::Uncheck()
{
    ChangeSelectedRows([this](const QList<int> &rows) { m_core.List().SetChecked(rows, false); });
}

void ManualTab::DeleteSelected()
{
    // The rows go over in one call: removing row 1 on its own would turn row 3 into row 2.
    ChangeSelectedRows([this](const QList<int> &rows) { m_core.List().Remove(rows); });
}
