/*
 * Adds a destination format row to the folder dialog and turns the boxes into a WatchRecord and
 * back. The formats must come through SetFormatChoices before SetRecord is called, since SetRecord
 * can only select a format that the box already lists. The box and m_formats share their
 * positions, so the box's index finds a format's number and extension. ValidationErrors makes its
 * loop check on Record, so it judges the same values that a caller receives.
 */
#include "app/gui/watch/setwatchdialog.h"

#include "app/gui/settings/ghostscriptsettingform.h"
#include "app/gui/widgets/destinationeditor.h"
#include "app/gui/widgets/historycombobox.h"
#include "watch/watchfeedback.h"

#include <QComboBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

SetWatchDialog::SetWatchDialog(QWidget *parent)
    : SelectFolderDialog(Kind::Watch, DestinationGroupStyle::Watch(), parent)
{
    setObjectName("FormSetWatch");
    FileMaskBox()->setObjectName("ComboBoxFileFilter");
    m_formatLabel = new QLabel(this);
    auto *formatRow = new QWidget(this);
    m_format = new QComboBox(formatRow);
    m_format->setObjectName("ComboBoxDestFormat");
    m_format->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    m_formatSetting = new QPushButton(formatRow);
    m_formatSetting->setObjectName("ButtonFormatSetting");
    auto *row = new QHBoxLayout(formatRow);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(m_format);
    row->addWidget(m_formatSetting);
    row->addStretch();
    AddRow(m_formatLabel, formatRow, {m_format, m_formatSetting});
    // Fires for changes made by code as well as by the user, so the button follows the format
    // without further calls.
    connect(m_format, &QComboBox::currentIndexChanged, this, &SetWatchDialog::ShowFormatSetting);
    connect(m_formatSetting, &QPushButton::clicked, this, [this] {
        bool ok = false;
        const int number = ChosenFormatNumber(&ok);
        if (ok)
            Q_EMIT FormatSettingRequested(number);
    });
    RetranslateUi();
    // The box is still empty here, so no number is found and the button starts hidden.
    ShowFormatSetting();
}

void SetWatchDialog::RetranslateUi()
{
    m_formatLabel->setText(tr("Destination File Format:"));
    m_format->setAccessibleName(m_formatLabel->text());
    m_formatSetting->setText(tr("Format Setting"));
}

void SetWatchDialog::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange)
        RetranslateUi();
    SelectFolderDialog::changeEvent(event);
}

void SetWatchDialog::SetFormatChoices(const QList<DestinationFormat> &formats, int selected)
{
    // Stored before the box is refilled: the first addItem already makes index 0 current, and
    // ShowFormatSetting then looks up that position in m_formats.
    m_formats = formats;
    m_format->clear();
    for (const DestinationFormat &format : formats)
        m_format->addItem(format.displayText);
    m_format->setCurrentIndex(selected);
}

int SetWatchDialog::ChosenFormatNumber(bool *ok) const
{
    const int position = m_format->currentIndex();
    *ok = position >= 0 && position < m_formats.size();
    // An empty box has index -1, hence the range check first. toInt then overwrites ok, so a
    // number text that is no integer also counts as no choice.
    return *ok ? m_formats[position].number.toInt(ok) : 0;
}

// As in the main window, the button serves the formats that have settings:
// those Ghostscript makes and the office's direct PDF export.
void SetWatchDialog::ShowFormatSetting()
{
    bool ok = false;
    const int number = ChosenFormatNumber(&ok);
    m_formatSetting->setVisible(ok && GhostscriptSettingForm::HasPageOf(number));
}

void SetWatchDialog::SetRecord(const WatchRecord &record)
{
    // Any text but "No" (an old file may hold none) means sub-folders.
    SetChoice(record.sourcePath, FilterFileMasks(record.filter), FilterExcludeWords(record.filter),
              record.subFolder != QLatin1String("No"), record.destination);
    // The match ignores case. An unknown format gives -1, which clears the choice instead of
    // leaving the format of the previous watch.
    m_format->setCurrentIndex(m_format->findText(record.destinationFormat, Qt::MatchFixedString));
}

WatchRecord SetWatchDialog::Record() const
{
    // Starts from WatchRecord's defaults, so a field not assigned below does not carry over from a
    // record passed to SetRecord.
    WatchRecord record;
    record.sourcePath = SourcePath();
    record.destination = GetDestinationText();
    record.filter = FilterColumn(ExcludeWords(), FileMasks());
    record.subFolder = IncludeSubFolders() ? QStringLiteral("Yes") : QStringLiteral("No");
    record.destinationFormat = m_format->currentText();
    return record;
}

// Unlike the add-folder dialog, the same-tree box without a folder is a destination here.
QStringList SetWatchDialog::ValidationErrors() const
{
    QStringList errors;
    if (SourcePath().isEmpty())
        errors << tr("Source File Path can not be empty!");
    if (GetDestinationText().isEmpty())
        errors << tr("Destination File Path can not be empty!");
    // The loop check needs the chosen format's extension, so without a choice it is skipped and
    // adds no error.
    const int position = m_format->currentIndex();
    if (const QString loop = position >= 0 && position < m_formats.size()
                                 ? FeedbackLoopError(Record(), m_formats[position].extension)
                                 : QString();
        !loop.isEmpty())
        errors << loop;
    return errors;
}
