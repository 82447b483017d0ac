/*
 * Builds the destination and file-name pattern controls and converts their state to and from one
 * line of text through DestinationChoice. The style decides at construction which controls exist:
 * m_sameTree may be null, and just one of m_folderCombo and m_folderEdit is set. FolderBox,
 * FolderText and SetFolderText hide that second difference from the other methods. Text that code
 * puts into the folder box raises the same change signal as typing, so browsing and typing select
 * the folder choice by the same path.
 */
#include "app/gui/widgets/destinationeditor.h"

#include "app/gui/widgets/browseforfolder.h"
#include "app/gui/widgets/filenamepatternhelp.h"
#include "app/gui/widgets/historycombobox.h"
#include "app/gui/widgets/tabstopradios.h"
#include "files/datetimeformat.h"

#include <QCheckBox>
#include <QDateTime>
#include <QEvent>
#include <QFontDatabase>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
// The last choice reads "dir1"\yyyy\mm\dd\*-hh-nn-ss in the box, once the C++ escapes are
// resolved.
const char *const kPatternChoices[] = {"*", "mmddyy*", "*mmddyy", "mmddyyyy*", "*mmddyyyy", "*mm_dd_yyyy",
                                       "\"dir1\"\\yyyy\\mm\\dd\\*-hh-nn-ss"};
constexpr int kHelpHeight = 220;

QFont Bold(QFont font)
{
    font.setBold(true);
    return font;
}
} // namespace

DestinationGroupStyle DestinationGroupStyle::AddFolder()
{
    return {};
}

DestinationGroupStyle DestinationGroupStyle::SetDestPath()
{
    DestinationGroupStyle style;
    style.sameTreeBox = false;
    style.historyFolderBox = false;
    style.selectionEnablesFolder = true;
    style.typingSelectsFolder = true;
    // RetranslateUi passes this text to tr, so its doubled blanks are part of the lookup key;
    // changing them here alone would lose the translation.
    style.specifiedCaption = TR_NOOP("Specified  File  Path:");
    return style;
}

DestinationGroupStyle DestinationGroupStyle::Watch()
{
    DestinationGroupStyle style;
    style.selectionEnablesFolder = true;
    style.typingSelectsFolder = true;
    return style;
}

DestinationEditor::DestinationEditor(const DestinationGroupStyle &style, QWidget *parent)
    : QWidget(parent)
    , m_style(style)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // Both groups must exist before RetranslateUi, which writes to their widgets.
    // BuildPatternGroup also makes m_help, which belongs to the editor and not to the group, so
    // that it can be laid out below it.
    BuildDestinationGroup();
    BuildPatternGroup();
    layout->addWidget(m_destinationGroup);
    layout->addWidget(m_patternGroup);
    layout->addWidget(m_help);
    RetranslateUi();
    UpdatePreview();
}

void DestinationEditor::BuildDestinationGroup()
{
    m_destinationGroup = new QGroupBox(this);
    m_sameFilePath = new QRadioButton(m_destinationGroup);
    m_sameFilePath->setObjectName("RadioButtonSourceFilePath");
    m_sameFilePath->setChecked(true);
    m_specifiedPath = new QRadioButton(m_destinationGroup);
    m_specifiedPath->setObjectName("RadioButtonAppointedFilePath");
    MakeTabStopRadios({m_sameFilePath, m_specifiedPath});
    m_browse = new QToolButton(m_destinationGroup);
    m_browse->setObjectName("BitBtnDestPath");
    m_browse->setIcon(style()->standardIcon(QStyle::SP_DirOpenIcon));

    auto *grid = new QGridLayout(m_destinationGroup);
    grid->addWidget(m_sameFilePath, 0, 0, 1, 3);
    grid->addWidget(m_specifiedPath, 1, 0);
    QWidget *folderBox = nullptr;
    if (m_style.historyFolderBox) {
        m_folderCombo = new HistoryComboBox(m_destinationGroup);
        folderBox = m_folderCombo;
        // Reports a picked history entry as well as typing, since both change the edit text.
        connect(m_folderCombo, &QComboBox::editTextChanged, this, &DestinationEditor::FolderTextChanged);
    } else {
        m_folderEdit = new QLineEdit(m_destinationGroup);
        folderBox = m_folderEdit;
        connect(m_folderEdit, &QLineEdit::textChanged, this, &DestinationEditor::FolderTextChanged);
    }
    folderBox->setObjectName("EditDestPath");
    folderBox->setMinimumWidth(320);
    grid->addWidget(folderBox, 1, 1);
    grid->addWidget(m_browse, 1, 2);
    if (m_style.sameTreeBox) {
        m_sameTree = new QCheckBox(m_destinationGroup);
        m_sameTree->setObjectName("CheckBoxSameTree");
        grid->addWidget(m_sameTree, 2, 1, 1, 2);
        connect(m_sameTree, &QCheckBox::clicked, this, &DestinationEditor::SelectSpecifiedPath);
    }
    // The clicked signal comes from the user only, not from setChecked. Code that checks a radio
    // button must therefore call UpdateFolderEnabled itself, as SelectSpecifiedPath and
    // SetDestinationText do.
    connect(m_sameFilePath, &QRadioButton::clicked, this, &DestinationEditor::UpdateFolderEnabled);
    connect(m_specifiedPath, &QRadioButton::clicked, this, &DestinationEditor::UpdateFolderEnabled);
    connect(m_browse, &QToolButton::clicked, this, &DestinationEditor::BrowseDestination);
}

void DestinationEditor::BuildPatternGroup()
{
    m_patternGroup = new QGroupBox(this);
    m_pattern = new QComboBox(m_patternGroup);
    m_pattern->setObjectName("ComboBoxSpecialDestFileName");
    m_pattern->setEditable(true);
    // Pressing Enter must not add the typed pattern to the fixed choices.
    m_pattern->setInsertPolicy(QComboBox::NoInsert);
    m_pattern->setFont(Bold(m_pattern->font()));
    for (const char *choice : kPatternChoices)
        m_pattern->addItem(QString::fromUtf8(choice));
    m_pattern->setCurrentText(QStringLiteral("*"));
    m_preview = new QLabel(m_patternGroup);
    m_preview->setObjectName("LabelSpecialDestFileName");
    m_preview->setFont(Bold(m_preview->font()));
    auto *row = new QHBoxLayout(m_patternGroup);
    row->addWidget(m_pattern, 1);
    row->addWidget(m_preview, 1);
    // Connected once m_preview exists, because UpdatePreview writes to it. The changes made while
    // filling the box above would otherwise reach a null label.
    connect(m_pattern, &QComboBox::editTextChanged, this, &DestinationEditor::UpdatePreview);

    m_helpButton = new QToolButton(m_patternGroup);
    m_helpButton->setObjectName("ButtonDestFileNameHelp");
    m_helpButton->setIcon(style()->standardIcon(QStyle::SP_MessageBoxQuestion));
    m_helpButton->setCheckable(true);
    row->addWidget(m_helpButton);

    m_help = new QPlainTextEdit(this);
    m_help->setObjectName("MemoDestFileNameHelp");
    m_help->setReadOnly(true);
    m_help->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_help->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    m_help->setLineWrapMode(QPlainTextEdit::NoWrap);
    m_help->setFixedHeight(kHelpHeight);
    // Lets the Tab key leave the help text for the next control.
    m_help->setTabChangesFocus(true);
    m_help->hide();
    // The button starts unchecked and the help hidden; from then on the button's new state goes
    // straight to setVisible, so the two stay in step.
    connect(m_helpButton, &QToolButton::toggled, m_help, &QWidget::setVisible);
}

void DestinationEditor::RetranslateUi()
{
    m_destinationGroup->setTitle(tr("Convert Files to:"));
    m_sameFilePath->setText(tr("Same File Path"));
    m_specifiedPath->setText(tr(m_style.specifiedCaption));
    if (m_sameTree)
        m_sameTree->setText(tr("With Same Tree as Source File Path"));
    m_browse->setToolTip(tr("Browse for a folder"));
    m_browse->setAccessibleName(tr("Browse for a folder"));
    m_patternGroup->setTitle(tr("You can specify destination file name with date and time and directory"));
    m_helpButton->setToolTip(tr("Show the date and time specifiers of the file name"));
    m_helpButton->setAccessibleName(m_helpButton->toolTip());
    m_help->setPlainText(FileNamePatternHelpText());
    m_help->setAccessibleName(m_patternGroup->title());
    // The preview for "*" is translated text too, so it is made again with the labels.
    UpdatePreview();
}

void DestinationEditor::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange)
        RetranslateUi();
    QWidget::changeEvent(event);
}

QList<QWidget *> DestinationEditor::FocusOrder() const
{
    QList<QWidget *> order{m_sameFilePath, m_specifiedPath, FolderBox(), m_browse};
    if (m_sameTree)
        order << m_sameTree;
    return order << m_pattern << m_helpButton << m_help;
}

QWidget *DestinationEditor::FolderBox() const
{
    // The cast gives both branches a common pointer type, as the two boxes are of different widget
    // classes.
    return m_folderCombo ? static_cast<QWidget *>(m_folderCombo) : m_folderEdit;
}

QString DestinationEditor::FolderText() const
{
    return m_folderCombo ? m_folderCombo->currentText() : m_folderEdit->text();
}

void DestinationEditor::SetFolderText(const QString &text)
{
    if (m_folderCombo)
        m_folderCombo->setCurrentText(text);
    else
        m_folderEdit->setText(text);
}

QString DestinationEditor::GetDestinationText() const
{
    DestinationChoice choice;
    choice.sameFilePath = m_sameFilePath->isChecked();
    // A style without the same-tree box always yields false.
    choice.sameTree = m_sameTree && m_sameTree->isChecked();
    choice.folder = FolderText();
    choice.pattern = m_pattern->currentText();
    return DestinationChoiceText(choice);
}

void DestinationEditor::SetDestinationText(const QString &text)
{
    const DestinationChoice choice = ParseDestinationChoice(text);
    m_pattern->setCurrentText(choice.pattern);
    if (choice.sameFilePath) {
        m_sameFilePath->setChecked(true);
    } else {
        // The two radio buttons share a parent, so Qt unchecks the other one. Checking this one
        // before the text is set means that a FolderTextChanged raised by SetFolderText finds the
        // folder choice already made.
        m_specifiedPath->setChecked(true);
        SetFolderText(choice.folder);
        if (m_sameTree)
            m_sameTree->setChecked(choice.sameTree);
    }
    // Needed for "Same File Path", and for a folder text equal to the present one, where no change
    // signal refreshes the enabled states.
    UpdateFolderEnabled();
}

void DestinationEditor::FolderTextChanged()
{
    if (m_style.typingSelectsFolder)
        SelectSpecifiedPath();
}

void DestinationEditor::SelectSpecifiedPath()
{
    m_specifiedPath->setChecked(true);
    UpdateFolderEnabled();
}

void DestinationEditor::UpdateFolderEnabled()
{
    // Without this option the folder controls are left as they are under either choice.
    if (!m_style.selectionEnablesFolder)
        return;
    const bool enabled = m_specifiedPath->isChecked();
    // With the Watch style, for example, choosing "Same File Path" disables the folder box, the
    // browse button and the same-tree box. Their values stay, and GetDestinationText still reads
    // them.
    FolderBox()->setEnabled(enabled);
    m_browse->setEnabled(enabled);
    if (m_sameTree)
        m_sameTree->setEnabled(enabled);
}

void DestinationEditor::UpdatePreview()
{
    // The time is taken at the moment of the call, so a pattern with seconds shows a sample and
    // does not tick.
    const QString text = m_pattern->currentText();
    if (text == QLatin1String("*"))
        m_preview->setText(tr("=the file name without file extension"));
    else
        m_preview->setText('=' + FormatDateTime(text, QDateTime::currentDateTime(), QLocale()));
}

void DestinationEditor::BrowseDestination()
{
    // The chooser starts from the present text, and Cancel returns before the box or the radio
    // choice is touched.
    QString path = FolderText();
    if (!BrowseForFolder(window(), path))
        return;
    // A different folder raises the change signal, so with typingSelectsFolder it also selects the
    // folder choice.
    SetFolderText(path);
    window()->activateWindow();
}
