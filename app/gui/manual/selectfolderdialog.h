#pragma once

#include "app/gui/widgets/validatingdialog.h"

class DestinationEditor;
struct DestinationGroupStyle;
class QGridLayout;
class HistoryComboBox;
class QComboBox;
class QDialogButtonBox;
class QLabel;
class QRadioButton;
class QToolButton;

// "Add Sub-Folders": a folder entry of the manual list, with its masks,
// exclude words, sub-folder choice and destination. Created once and kept,
// so every box keeps the value of its last use.
class SelectFolderDialog : public ValidatingDialog
{
    Q_OBJECT
public:
    explicit SelectFolderDialog(QWidget *parent = nullptr);

    QString SourcePath() const;
    void SetSourcePath(const QString &path);
    QString FileMasks() const;
    QString ExcludeWords() const;
    bool IncludeSubFolders() const;
    QString GetDestinationText() const;
    // Every box as a user would set it.
    void SetChoice(const QString &folder, const QString &masks, const QString &excludeWords, bool includeSubFolders,
                   const QString &destination);
    // The main window's mask choices, the first one selected.
    void SetFileMaskChoices(const QStringList &masks);

    DestinationEditor *Destination() const { return m_destination; }
    HistoryComboBox *SourcePathBox() const { return m_sourcePath; }
    QComboBox *FileMaskBox() const { return m_fileExt; }
    HistoryComboBox *ExcludeWordsBox() const { return m_excludeWords; }
    QRadioButton *NoSubFoldersButton() const { return m_noSub; }
    QRadioButton *YesSubFoldersButton() const { return m_yesSub; }

    QStringList ValidationErrors() const override;

protected:
    // The watch dialog: its own destination group, the caption set by its
    // caller, and the exclude-word help as a tool tip only.
    enum class Kind { AddFolder, Watch };
    SelectFolderDialog(Kind kind, const DestinationGroupStyle &destinationStyle, QWidget *parent);
    // A further row below the sub-folder choice, its controls in Tab order.
    void AddRow(QWidget *label, QWidget *field, const QList<QWidget *> &controls);

    void changeEvent(QEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void RetranslateUi();
    void UpdateTabOrder();

    Kind m_kind;
    QGridLayout *m_grid = nullptr;
    HistoryComboBox *m_sourcePath = nullptr;
    QToolButton *m_browseSource = nullptr;
    QComboBox *m_fileExt = nullptr;
    HistoryComboBox *m_excludeWords = nullptr;
    QLabel *m_sourceLabel = nullptr;
    QLabel *m_fileExtLabel = nullptr;
    QLabel *m_excludeLabel = nullptr;
    QLabel *m_excludeHint = nullptr;
    QLabel *m_subFolderLabel = nullptr;
    QRadioButton *m_noSub = nullptr;
    QRadioButton *m_yesSub = nullptr;
    DestinationEditor *m_destination = nullptr;
    QDialogButtonBox *m_buttons = nullptr;
    QList<QWidget *> m_rowControls;
};
