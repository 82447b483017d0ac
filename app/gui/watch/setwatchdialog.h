#pragma once

#include "app/gui/manual/selectfolderdialog.h"
#include "core/state/destinationformatlist.h"
#include "watch/watcherini.h"

class QComboBox;
class QLabel;
class QPushButton;

// The watch definition dialog ("Add Watch", "Edit Watch": the caller sets
// the caption): the add-folder dialog's boxes with a destination format, a
// destination group whose "Same File Path" disables the folder controls and
// whose same-tree box may stand without a folder. Created once and kept, so
// its boxes keep the values of their last use.
class SetWatchDialog : public SelectFolderDialog
{
    Q_OBJECT
public:
    explicit SetWatchDialog(QWidget *parent = nullptr);

    // The main window's formats and its choice, replacing the previous ones.
    void SetFormatChoices(const QList<DestinationFormat> &formats, int selected);
    // Fills the boxes from a watch, for "Edit Watch".
    void SetRecord(const WatchRecord &record);
    // The watch the boxes describe (enabled).
    WatchRecord Record() const;

    QComboBox *FormatBox() const { return m_format; }
    QPushButton *FormatSettingButton() const { return m_formatSetting; }

    QStringList ValidationErrors() const override;

Q_SIGNALS:
    // "Format Setting" for the chosen format's number.
    void FormatSettingRequested(int formatNumber);

protected:
    void changeEvent(QEvent *event) override;

private:
    void RetranslateUi();
    int ChosenFormatNumber(bool *ok) const;
    void ShowFormatSetting();

    QList<DestinationFormat> m_formats;
    QLabel *m_formatLabel = nullptr;
    QComboBox *m_format = nullptr;
    QPushButton *m_formatSetting = nullptr;
};
