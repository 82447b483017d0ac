/*
 * Asks for a source folder, its filters and a destination in one dialog, either as the AddFolder
 * kind or as another kind with its own destination style and extra rows from AddRow. The
 * constructor lays out the fixed rows; RetranslateUi fills in their texts then and again on a
 * language change. A caller sets the mask choices, then the current choice, runs the dialog and
 * reads the answers back through the getters. ValidationErrors tells which required paths are
 * still empty.
 */
#include "app/gui/manual/selectfolderdialog.h"

#include "app/gui/widgets/browseforfolder.h"
#include "app/gui/widgets/destinationeditor.h"
#include "app/gui/widgets/historycombobox.h"
#include "app/gui/widgets/tabstopradios.h"

#include <QDialogButtonBox>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QRadioButton>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

SelectFolderDialog::SelectFolderDialog(QWidget *parent)
    : SelectFolderDialog(Kind::AddFolder, DestinationGroupStyle::AddFolder(), parent)
{
}

SelectFolderDialog::SelectFolderDialog(Kind kind, const DestinationGroupStyle &destinationStyle, QWidget *parent)
    : ValidatingDialog(parent)
    , m_kind(kind)
{
    setObjectName("FormSelectFolder");
    QFont bold = font();
    bold.setBold(true);
    setFont(bold);

    m_sourceLabel = new QLabel(this);
    m_sourcePath = new HistoryComboBox(this);
    m_sourcePath->setObjectName("EditSourcePath");
    m_sourcePath->setMinimumWidth(360);
    m_browseSource = new QToolButton(this);
    m_browseSource->setObjectName("BitBtnSourcePath");
    m_browseSource->setIcon(style()->standardIcon(QStyle::SP_DirOpenIcon));
    m_fileExtLabel = new QLabel(this);
    m_fileExt = new QComboBox(this);
    m_fileExt->setObjectName("ComboBoxFileExt");
    m_fileExt->setEditable(true);
    // Masks typed by hand count as the current text but are not added to the drop-down list.
    m_fileExt->setInsertPolicy(QComboBox::NoInsert);
    m_excludeLabel = new QLabel(this);
    m_excludeWords = new HistoryComboBox(this);
    m_excludeWords->setObjectName("ComboBoxExcludeWords");
    m_excludeHint = new QLabel(this);
    m_excludeHint->setObjectName("Label3");
    m_subFolderLabel = new QLabel(this);
    m_noSub = new QRadioButton(this);
    m_noSub->setObjectName("RadioButtonNoSub");
    // One of the two is checked from the start, and radio buttons with the same parent exclude
    // each other, so IncludeSubFolders can look at m_noSub alone.
    m_noSub->setChecked(true);
    m_yesSub = new QRadioButton(this);
    m_yesSub->setObjectName("RadioButtonYesSub");
    MakeTabStopRadios({m_noSub, m_yesSub});
    m_destination = new DestinationEditor(destinationStyle, this);
    m_buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);

    auto *grid = m_grid = new QGridLayout;
    grid->addWidget(m_sourceLabel, 0, 0);
    grid->addWidget(m_sourcePath, 0, 1);
    grid->addWidget(m_browseSource, 0, 2);
    grid->addWidget(m_fileExtLabel, 1, 0);
    grid->addWidget(m_fileExt, 1, 1, 1, 2);
    grid->addWidget(m_excludeLabel, 2, 0);
    grid->addWidget(m_excludeWords, 2, 1, 1, 2);
    grid->addWidget(m_excludeHint, 3, 1, 1, 2);
    auto *subFolders = new QHBoxLayout;
    subFolders->addWidget(m_noSub);
    subFolders->addWidget(m_yesSub);
    subFolders->addStretch();
    grid->addWidget(m_subFolderLabel, 4, 0);
    grid->addLayout(subFolders, 4, 1, 1, 2);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addWidget(m_destination);
    layout->addWidget(m_buttons);
    // The dialog keeps to its size hint: it grows by itself when AddRow adds a row, and cannot be
    // resized by hand.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    connect(m_buttons, &QDialogButtonBox::accepted, this, &SelectFolderDialog::accept);
    connect(m_buttons, &QDialogButtonBox::rejected, this, &SelectFolderDialog::reject);
    connect(m_browseSource, &QToolButton::clicked, this, [this] {
        QString path = SourcePath();
        if (BrowseForFolder(this, path)) {
            SetSourcePath(path);
            activateWindow();
        }
    });
    UpdateTabOrder();
    RetranslateUi();
}

void SelectFolderDialog::AddRow(QWidget *label, QWidget *field, const QList<QWidget *> &controls)
{
    // The fixed rows take 0 to 4, so the first added row lands in row 5, below them and above the
    // destination.
    const int row = m_grid->rowCount();
    m_grid->addWidget(label, row, 0);
    m_grid->addWidget(field, row, 1, 1, 2);
    // Kept for UpdateTabOrder, which sets the whole order anew each time, as the new controls
    // belong between the radio buttons and the destination.
    m_rowControls << controls;
    UpdateTabOrder();
}

// Row by row from the top, then the destination, then OK and Cancel.
void SelectFolderDialog::UpdateTabOrder()
{
    SetTabOrder(QList<QWidget *>{m_sourcePath, m_browseSource, m_fileExt, m_excludeWords, m_noSub, m_yesSub}
                + m_rowControls + m_destination->FocusOrder(), m_buttons);
}

void SelectFolderDialog::RetranslateUi()
{
    if (m_kind == Kind::AddFolder)
        setWindowTitle(tr("Add Sub-Folders"));
    m_sourceLabel->setText(tr("Source File Path:"));
    m_browseSource->setToolTip(tr("Browse for a folder"));
    m_browseSource->setAccessibleName(tr("Browse for a folder"));
    m_fileExtLabel->setText(tr("Source File Filters:"));
    m_excludeLabel->setText(tr("Exclude Words In File Name Or File Path:"));
    const QString wildcards =
        tr("supports wildcards (just * and ?), for example *_?_*.xls matchs test_2_sdsd.xls");
    const QString hint = tr("Hint: use ; as multi words's delmited char, for example this;test") + '\n' + wildcards;
    m_excludeHint->setText(hint);
    m_excludeHint->setVisible(m_kind == Kind::AddFolder);
    // The AddFolder kind shows the hint both as a label and as a tool tip. For another kind the
    // label is hidden, so the tool tip alone explains the separator and the wildcards, and it goes
    // without the word "Hint".
    const QString tip = m_kind == Kind::AddFolder
                            ? hint
                            : tr("use ; as multi words's delmited char, for example this;test") + '\n' + wildcards;
    m_excludeLabel->setToolTip(tip);
    m_excludeWords->setToolTip(tip);
    m_subFolderLabel->setText(tr("Include Sub-folder:"));
    m_noSub->setText(tr("No"));
    m_yesSub->setText(tr("Yes"));
    m_sourcePath->setAccessibleName(m_sourceLabel->text());
    m_fileExt->setAccessibleName(m_fileExtLabel->text());
    m_excludeWords->setAccessibleName(m_excludeLabel->text());
}

void SelectFolderDialog::changeEvent(QEvent *event)
{
    // Only a language change may go on to RetranslateUi: setFont in the constructor can already
    // raise a change event, before the labels exist.
    if (event->type() == QEvent::LanguageChange)
        RetranslateUi();
    ValidatingDialog::changeEvent(event);
}

void SelectFolderDialog::showEvent(QShowEvent *event)
{
    ValidatingDialog::showEvent(event);
    // Done on each show, so a dialog that is used again starts at the source path too.
    m_sourcePath->setFocus();
}

QString SelectFolderDialog::SourcePath() const
{
    return m_sourcePath->currentText();
}

void SelectFolderDialog::SetSourcePath(const QString &path)
{
    m_sourcePath->setCurrentText(path);
}

QString SelectFolderDialog::FileMasks() const
{
    return m_fileExt->currentText();
}

QString SelectFolderDialog::ExcludeWords() const
{
    return m_excludeWords->currentText();
}

bool SelectFolderDialog::IncludeSubFolders() const
{
    return !m_noSub->isChecked();
}

QString SelectFolderDialog::GetDestinationText() const
{
    return m_destination->GetDestinationText();
}

// Call this after SetFileMaskChoices, which makes its own first entry the current mask. The wanted
// radio button is checked, rather than the other one unchecked, because exclusive buttons do not
// let the checked one be switched off that way.
void SelectFolderDialog::SetChoice(const QString &folder, const QString &masks, const QString &excludeWords,
                                   bool includeSubFolders, const QString &destination)
{
    SetSourcePath(folder);
    m_fileExt->setCurrentText(masks);
    m_excludeWords->setCurrentText(excludeWords);
    (includeSubFolders ? m_yesSub : m_noSub)->setChecked(true);
    m_destination->SetDestinationText(destination);
}

void SelectFolderDialog::SetFileMaskChoices(const QStringList &masks)
{
    m_fileExt->clear();
    m_fileExt->addItems(masks);
    m_fileExt->setCurrentIndex(0);
}

QStringList SelectFolderDialog::ValidationErrors() const
{
    QStringList errors;
    // Both checks run, so a dialog with two empty paths reports two messages.
    if (SourcePath().isEmpty())
        errors << tr("Source File Path can not be empty!");
    const QString destination = GetDestinationText();
    // kWithSameFileTree on its own, with nothing else in the text, counts as an empty destination.
    if (destination.isEmpty() || destination == kWithSameFileTree)
        errors << tr("Destination File Path can not be empty!");
    return errors;
}
