/*
 * Shows the folder watches in a list with a tool bar, a log and a status line, and turns the
 * user's commands into calls on the WatchList. That list is also the view's model, so its changes
 * come back as model signals; together with the selection signals they run UpdateActions, which
 * enables Edit, Start and Stop. What the user must be asked or told goes through m_questions,
 * which SetQuestions can replace without touching the commands. Starting is left to the callback
 * given to the constructor.
 */
#include "app/gui/watch/folderwatchertab.h"

#include "app/gui/mainwindow/logpanel.h"
#include "app/gui/watch/setwatchdialog.h"
#include "app/gui/watch/watchquestions.h"
#include "app/gui/widgets/columnwidthsharing.h"
#include "app/gui/widgets/elidedlabel.h"
#include "app/gui/widgets/filemasks.h"
#include "app/gui/widgets/spacetogglescheckbox.h"
#include "app/gui/widgets/toolbarcaption.h"
#include "core/state/destinationformatlist.h"
#include "support/translation/translation.h"
#include "watch/watchlist.h"

#include <QAction>
#include <QEvent>
#include <QItemSelection>
#include <QMenu>
#include <QSplitter>
#include <QStatusBar>
#include <QStyle>
#include <QToolBar>
#include <QTreeView>
#include <QVBoxLayout>

namespace {
// What sets one command apart. The text and hint are source strings marked for translation;
// RetranslateUi looks them up, so they can change with the language while the program runs.
struct CommandText
{
    const char *objectName;
    const char *text;
    const char *hint;
    QKeySequence shortcut;
    QStyle::StandardPixmap icon;
};

// In the order of Commands(). The tool bar's Check, Uncheck and Delete have
// no shortcut of their own: F5, F6 and Del reach them through the Edit menu.
const CommandText kCommands[] = {
    {"ToolButtonAddWatch", TR_NOOP("Add Watch"), TR_NOOP("You can add file watch to list"),
     QKeySequence(Qt::CTRL | Qt::Key_F1), QStyle::SP_FileDialogNewFolder},
    {"ToolButtonEditWatch", TR_NOOP("Edit Watch"), TR_NOOP("You can edit file watch in list"),
     QKeySequence(Qt::CTRL | Qt::Key_F2), QStyle::SP_FileDialogDetailedView},
    {"ToolButtonStartWatch", TR_NOOP("Start Watch"), TR_NOOP("Start file watch in list"),
     QKeySequence(Qt::CTRL | Qt::Key_F5), QStyle::SP_MediaPlay},
    {"ToolButtonStopWatch", TR_NOOP("Stop Watch"), TR_NOOP("Stop running file watch in list."),
     QKeySequence(Qt::CTRL | Qt::Key_F6), QStyle::SP_MediaStop},
    {"ToolButtonWatchCheck", TR_NOOP("Check"), TR_NOOP("The file watch selected will be checked"), {},
     QStyle::SP_DialogYesButton},
    {"ToolButtonWatchUncheck", TR_NOOP("Uncheck"), TR_NOOP("The file watch selected will be unchecked"), {},
     QStyle::SP_DialogNoButton},
    {"ToolButtonWatchClear", TR_NOOP("Delete"), TR_NOOP("The file watch selected will be deleted from list"), {},
     QStyle::SP_TrashIcon},
};

// Column widths of the list, in the order of the model's columns.
constexpr int kColumnWidths[WatchList::ColumnCount] = {190, 250, 150, 70, 100, 128};
} // namespace

// Builds the widgets, then connects them, and calls RetranslateUi and UpdateActions last, because
// those two use the actions, the view and its selection model.
FolderWatcherTab::FolderWatcherTab(WatchList &list, const DestinationFormatList &formats,
                                   std::function<void()> startWatches, QWidget *parent)
    : QWidget(parent)
    , m_list(list)
    , m_formats(formats)
    , m_startWatches(std::move(startWatches))
{
    setObjectName("TabSheetWatcher");
    // The actions must exist before Commands() is called, since it copies the pointers into a
    // list.
    for (QAction **command : {&m_add, &m_edit, &m_start, &m_stop, &m_check, &m_uncheck, &m_delete})
        *command = new QAction(this);
    const QList<QAction *> commands = Commands();
    for (int i = 0; i < commands.size(); ++i) {
        commands[i]->setObjectName(kCommands[i].objectName);
        commands[i]->setShortcut(kCommands[i].shortcut);
        commands[i]->setIcon(style()->standardIcon(kCommands[i].icon));
    }
    m_toolBar = new QToolBar(this);
    m_toolBar->setObjectName("ToolBarWatch");
    m_toolBar->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    m_toolBar->setIconSize(QSize(32, 32));
    m_toolBar->addActions({m_add, m_edit, m_start, m_stop});
    m_toolBar->addSeparator();
    m_toolBar->addActions({m_check, m_uncheck, m_delete});
    m_menu = new QMenu(this);
    m_menu->addActions({m_add, m_edit});
    m_menu->addSeparator();
    m_menu->addActions({m_start, m_stop});

    m_view = new QTreeView(this);
    m_view->setObjectName("ListViewWatcher");
    // setModel gives the view a new selection model, so the connections to selectionModel()
    // further down must come after it and would be lost with another setModel.
    m_view->setModel(&m_list);
    m_view->setRootIsDecorated(false);
    m_view->setUniformRowHeights(true);
    m_view->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_view->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    new SpaceTogglesCheckBox(m_view);
    // The array is sized by ColumnCount, so a column added to the model without a width here would
    // get 0.
    new ColumnWidthSharing(m_view, QList<int>(std::begin(kColumnWidths), std::end(kColumnWidths)));
    m_log = new LogPanel(QStringLiteral("MemoWatchLog"), this);
    auto *splitter = new QSplitter(Qt::Vertical, this);
    splitter->setChildrenCollapsible(false);
    splitter->addWidget(m_view);
    splitter->addWidget(m_log);
    splitter->setStretchFactor(0, 3);
    splitter->setStretchFactor(1, 1);
    auto *statusBar = new QStatusBar(this);
    statusBar->setObjectName("StatusBarWatchProcess");
    statusBar->setSizeGripEnabled(false);
    m_status = new ElidedLabel(statusBar);
    statusBar->addWidget(m_status, 1);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_toolBar);
    layout->addWidget(splitter, 1);
    layout->addWidget(statusBar);

    // The dialog lives as long as the tab, so it keeps its last values.
    m_dialog = new SetWatchDialog(this);
    // The questions object uses the dialog, so the dialog is created first. At the end the order
    // is right as well: this member goes before QWidget deletes the tab's children, the dialog
    // among them.
    m_windowQuestions = std::make_unique<WindowWatchQuestions>(this, *m_dialog);
    m_questions = m_windowQuestions.get();

    // Commands that open dialogs start once the event that asked for them
    // has returned, so an assistive tool that pressed the button gets its answer.
    connect(m_add, &QAction::triggered, this, &FolderWatcherTab::AddWatch, Qt::QueuedConnection);
    connect(m_edit, &QAction::triggered, this, &FolderWatcherTab::EditWatch, Qt::QueuedConnection);
    connect(m_view, &QTreeView::doubleClicked, this, &FolderWatcherTab::EditWatch, Qt::QueuedConnection);
    connect(m_start, &QAction::triggered, this, &FolderWatcherTab::StartWatches);
    connect(m_stop, &QAction::triggered, this, &FolderWatcherTab::StopWatches);
    connect(m_check, &QAction::triggered, this, &FolderWatcherTab::Check);
    connect(m_uncheck, &QAction::triggered, this, &FolderWatcherTab::Uncheck);
    connect(m_delete, &QAction::triggered, this, &FolderWatcherTab::DeleteSelected);
    connect(m_dialog, &SetWatchDialog::FormatSettingRequested, this, &FolderWatcherTab::FormatSettingRequested);
    // The row is kept so that RetranslateUi can fetch the same status in another language. The
    // label is the context object, so the connection ends with it even if the list lives on.
    connect(&m_list, &WatchList::StatusChanged, m_status, [this](int row, const QString &text) {
        m_statusRow = row;
        m_status->SetFullText(text);
    });

    // The commands that have nothing to act on are disabled.
    connect(m_view->selectionModel(), &QItemSelectionModel::selectionChanged, this, &FolderWatcherTab::UpdateActions);
    connect(m_view->selectionModel(), &QItemSelectionModel::currentChanged, this, &FolderWatcherTab::UpdateActions);
    // Start and Stop depend on the tick and the running state of the rows, so changes in the model
    // count here as much as changes in the selection.
    connect(&m_list, &QAbstractItemModel::dataChanged, this, &FolderWatcherTab::UpdateActions);
    connect(&m_list, &QAbstractItemModel::rowsInserted, this, &FolderWatcherTab::UpdateActions);
    connect(&m_list, &QAbstractItemModel::rowsRemoved, this, &FolderWatcherTab::UpdateActions);
    connect(&m_list, &QAbstractItemModel::modelReset, this, &FolderWatcherTab::UpdateActions);
    RetranslateUi();
    UpdateActions();
}

// Defined where watchquestions.h is included, since unique_ptr needs the complete type to delete
// the object.
FolderWatcherTab::~FolderWatcherTab() = default;

// The position in this list is the index into kCommands: m_start at 2 takes its name, icon and
// texts from "ToolButtonStartWatch". A new command needs the same place in both, and creation in
// the constructor.
QList<QAction *> FolderWatcherTab::Commands() const
{
    return {m_add, m_edit, m_start, m_stop, m_check, m_uncheck, m_delete};
}

// The caption under each icon is made from the translated text, so setText comes first. The
// remembered status row is compared with rowCount because rows may have been deleted since; if it
// is out of range, the shown text stays.
void FolderWatcherTab::RetranslateUi()
{
    const QList<QAction *> commands = Commands();
    for (int i = 0; i < commands.size(); ++i) {
        commands[i]->setText(tr(kCommands[i].text));
        commands[i]->setIconText(ToolBarCaption(commands[i]->text()));
        commands[i]->setToolTip(tr(kCommands[i].hint));
    }
    m_menu->setTitle(tr("&Watch"));
    m_view->setAccessibleName(tr("Folder Watcher"));
    // The status shown is said again in the new language.
    if (m_statusRow >= 0 && m_statusRow < m_list.rowCount())
        m_status->SetFullText(m_list.index(m_statusRow, WatchList::Status).data().toString());
}

void FolderWatcherTab::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange)
        RetranslateUi();
    QWidget::changeEvent(event);
}

// Null brings back the tab's own dialogs. The tab does not take ownership, so the object passed in
// must live until it is replaced or the tab is gone.
void FolderWatcherTab::SetQuestions(WatchQuestions *questions)
{
    m_questions = questions ? questions : m_windowQuestions.get();
}

// Hands the dialog the file masks, the formats and the selected format as they stand at the time
// of the call.
void FolderWatcherTab::CopyChoicesToDialog()
{
    m_dialog->SetFileMaskChoices(FileMaskChoices());
    m_dialog->SetFormatChoices(m_formats.Formats(), m_formats.SelectedPosition());
}

// Each selected row appears once, in the order the selection model gives, which need not be
// ascending. Without a selection the list is empty.
QList<int> FolderWatcherTab::SelectedRows() const
{
    QList<int> rows;
    for (const QModelIndex &index : m_view->selectionModel()->selectedRows())
        rows << index.row();
    return rows;
}

// Moves the focus and replaces the selection in one call, so Edit, which goes by the current row,
// and Stop, which goes by the selection, both act on this row.
void FolderWatcherTab::SelectOnly(int row)
{
    m_view->selectionModel()->setCurrentIndex(m_list.index(row, 0),
                                              QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

// Edit needs a focused row; Stop a selected row that runs and is checked
// (an unchecked one keeps running); Start a checked row that is idle.
void FolderWatcherTab::UpdateActions()
{
    m_edit->setEnabled(m_view->selectionModel()->currentIndex().isValid());
    // One fitting row is enough: with an idle and a running row selected, both checked, Stop is
    // enabled.
    bool stoppable = false;
    for (const int row : SelectedRows())
        stoppable = stoppable || (m_list.Record(row).enabled && m_list.IsRunning(row));
    m_stop->setEnabled(stoppable);
    // Start looks through the whole list, so the selection plays no part; an empty list leaves it
    // disabled.
    bool startable = false;
    for (int row = 0; row < m_list.Count(); ++row)
        startable = startable || (m_list.Record(row).enabled && !m_list.IsRunning(row));
    m_start->setEnabled(startable);
}

// A new watch is saved, becomes the only selected row, and every checked
// watch that is idle starts, not only the new one.
void FolderWatcherTab::AddWatch()
{
    WatchRecord record;
    if (!m_questions->AskNewWatch(record))
        return;
    // Set whatever the questions left in the record, because only checked watches are started
    // below. The row must be in the list before the callback runs.
    record.enabled = true;
    SelectOnly(m_list.AddWatchRow(record));
    m_startWatches();
}

// An edited watch stays stopped; a running one cannot be edited.
void FolderWatcherTab::EditWatch()
{
    // A double click gets here without passing the Edit action, and the call is queued, so the
    // current row and its running state are checked again instead of relying on the disabled
    // button.
    const QModelIndex current = m_view->selectionModel()->currentIndex();
    if (!current.isValid())
        return;
    const int row = current.row();
    if (m_list.IsRunning(row)) {
        m_questions->ShowError(Tr("Error, Before you edit this folder watcher, you must stop this folder watcher"));
        return;
    }
    // The questions work on a copy, and the list sees the changes only if they were accepted.
    WatchRecord record = m_list.Record(row);
    if (m_questions->AskEditedWatch(record))
        m_list.UpdateWatchRow(row, record);
}

void FolderWatcherTab::StartWatches()
{
    m_startWatches();
}

void FolderWatcherTab::StopWatches()
{
    m_list.StopWatches(SelectedRows());
}

void FolderWatcherTab::SelectAll()
{
    m_view->selectAll();
}

void FolderWatcherTab::InvertSelection()
{
    // An empty list has no last row to build the range from.
    if (m_list.Count() == 0)
        return;
    const QItemSelection all(m_list.index(0, 0), m_list.index(m_list.Count() - 1, WatchList::ColumnCount - 1));
    // Toggling the whole range inverts it: of five rows with 1 and 3 selected, 0, 2 and 4 are
    // selected afterwards. The current row does not move, so Edit keeps its target.
    m_view->selectionModel()->select(all, QItemSelectionModel::Toggle | QItemSelectionModel::Rows);
}

// Check, Uncheck and Delete go by the selection, not the focused row. UpdateActions does not touch
// them, so with nothing selected the list receives no rows.
void FolderWatcherTab::Check()
{
    m_list.SetChecked(SelectedRows(), true);
}

void FolderWatcherTab::Uncheck()
{
    m_list.SetChecked(SelectedRows(), false);
}

void FolderWatcherTab::DeleteSelected()
{
    // The rows go over in one call, since their numbers hold only until the first removal: once
    // row 2 is gone, the former row 3 is row 2.
    m_list.Remove(SelectedRows());
}
