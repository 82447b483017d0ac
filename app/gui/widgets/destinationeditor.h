#pragma once

#include "files/destinationchoice.h"
#include "support/translation/translation.h"

#include <QWidget>

class QAbstractButton;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QRadioButton;
class QToolButton;

// How a dialog's destination group behaves; the add-folder, the destination
// and the watch dialogs differ in these points only.
struct DestinationGroupStyle
{
    bool sameTreeBox = true;       // "With Same Tree as Source File Path"
    bool historyFolderBox = true;  // an editable history box, else a plain edit box
    bool selectionEnablesFolder = false; // "Same File Path" disables the folder controls
    bool typingSelectsFolder = false;    // typing a folder selects the folder choice
    const char *specifiedCaption = TR_NOOP("Specified File  Path:");

    static DestinationGroupStyle AddFolder();
    static DestinationGroupStyle SetDestPath();
    static DestinationGroupStyle Watch();
};

// The destination group ("Convert Files to:") and the file-name pattern group
// with its preview and help, shared by the dialogs that ask where converted
// files go. The help opens below the pattern group from the button beside
// the pattern box, so it never covers a control it explains. Its value is a destination choice in its one-line form.
class DestinationEditor : public QWidget
{
    Q_OBJECT
public:
    explicit DestinationEditor(const DestinationGroupStyle &style, QWidget *parent = nullptr);

    QString GetDestinationText() const;
    // Sets the boxes as a user would, with the same reactions; for "Same
    // File Path" the folder box and the same-tree box keep their values.
    void SetDestinationText(const QString &text);

    QRadioButton *SameFilePathButton() const { return m_sameFilePath; }
    QRadioButton *SpecifiedPathButton() const { return m_specifiedPath; }
    QCheckBox *SameTreeBox() const { return m_sameTree; }
    QWidget *FolderBox() const;
    QToolButton *BrowseButton() const { return m_browse; }
    QComboBox *PatternBox() const { return m_pattern; }
    QLabel *PreviewLabel() const { return m_preview; }
    QPlainTextEdit *PatternHelp() const { return m_help; }
    QToolButton *PatternHelpButton() const { return m_helpButton; }
    // Its controls in the order they are seen, for the dialog's Tab order.
    QList<QWidget *> FocusOrder() const;

    QString FolderText() const;
    void SetFolderText(const QString &text);

protected:
    void changeEvent(QEvent *event) override;

private:
    void BuildDestinationGroup();
    void BuildPatternGroup();
    void RetranslateUi();
    void FolderTextChanged();
    void SelectSpecifiedPath();
    void UpdateFolderEnabled();
    void UpdatePreview();
    void BrowseDestination();

    DestinationGroupStyle m_style;
    QGroupBox *m_destinationGroup = nullptr;
    QRadioButton *m_sameFilePath = nullptr;
    QRadioButton *m_specifiedPath = nullptr;
    QCheckBox *m_sameTree = nullptr;
    QComboBox *m_folderCombo = nullptr;
    QLineEdit *m_folderEdit = nullptr;
    QToolButton *m_browse = nullptr;
    QGroupBox *m_patternGroup = nullptr;
    QComboBox *m_pattern = nullptr;
    QLabel *m_preview = nullptr;
    QToolButton *m_helpButton = nullptr;
    QPlainTextEdit *m_help = nullptr;
};
