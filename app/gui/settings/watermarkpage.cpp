/*
 * Edits the watermark settings beside a preview that follows them. Text, font name and size use
 * controls made by the binder, while the colour button and the preview register Shows callbacks
 * that read the settings again. The two picking dialogs write their result straight into the
 * settings and then call Load on the binder to bring the page up to date. Page, callbacks and
 * preview refer to the same settings object, which must outlive them.
 */
#include "app/gui/settings/watermarkpage.h"

#include "app/gui/settings/fontcolordialog.h"
#include "app/gui/settings/pagelayout.h"
#include "app/gui/settings/watermarkpreview.h"
#include "app/gui/widgets/settingsbinder.h"
#include "postscript/settings/outputformatsettings.h"
#include "support/translation/translation.h"

#include <QColorDialog>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>

WatermarkPage::WatermarkPage(SettingsBinder &binder, OutputFormatSettings &settings, QWidget *parent)
    : QWidget(parent)
    , m_binder(binder)
    , m_settings(settings)
{
    WatermarkSettings &watermark = settings.watermark;
    auto *fontButton = new QPushButton(QStringLiteral("..."));
    fontButton->setObjectName("ButtonWatermarkFont");
    // Qt makes push buttons in a dialog auto-default, so without this Enter could open the font
    // dialog instead of pressing OK.
    fontButton->setAutoDefault(false);
    connect(fontButton, &QPushButton::clicked, this, &WatermarkPage::ButtonWatermarkFontClick);
    auto *colorPanel = new QPushButton;
    colorPanel->setObjectName("PanelWatermarkFontColor");
    colorPanel->setAutoDefault(false);
    colorPanel->setFixedSize(64, 24);
    connect(colorPanel, &QPushButton::clicked, this, &WatermarkPage::PanelWatermarkFontColorClick);
    // The button shows a colour and no text, so a screen reader depends on this name.
    binder.Translated([colorPanel] { colorPanel->setAccessibleName(Tr("Font Color:")); });
    // The colour number has red in the low byte: 255 becomes "#ff0000" in the style sheet.
    binder.Shows([colorPanel, &watermark] {
        colorPanel->setStyleSheet(QStringLiteral("background-color: %1; border: 1px solid palette(dark);")
                                      .arg(ColorOfNumber(watermark.fontColor).name()));
    });

    auto *fields = new QWidget;
    auto *grid = new QGridLayout(fields);
    grid->addWidget(binder.Label(TR_NOOP("Watermark String:")), 0, 0);
    grid->addWidget(binder.FreeText(watermark.text, "ComboBoxWatermarkString"), 0, 1, 1, 2);
    grid->addWidget(binder.Label(TR_NOOP("Font Name:")), 1, 0);
    grid->addWidget(binder.Choice(watermark.fontName, "ComboBoxWaterFontName"), 1, 1);
    grid->addWidget(fontButton, 1, 2);
    grid->addWidget(binder.Label(TR_NOOP("Font Size:")), 2, 0);
    grid->addWidget(Row({binder.Number(watermark.fontSize, kWatermarkFontSizeRange, "SpinEditWatermarkFontSize")}), 2,
                    1);
    grid->addWidget(binder.Label(TR_NOOP("Font Color:")), 3, 0);
    grid->addWidget(Row({colorPanel}), 3, 1);
    grid->setColumnStretch(1, 1);
    // Row 4 is empty and takes the spare height, which keeps the four rows of fields together at
    // the top.
    grid->setRowStretch(4, 1);

    auto *preview = new WatermarkPreview(watermark);
    // update() only schedules a repaint; the preview reads the settings when Qt paints it.
    binder.Shows([preview] { preview->update(); });

    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(SettingsPage({fields}, binder.ActionButton(TR_NOOP("Set Watermark Default"),
                                                                 "SetWatermarkDefault",
                                                                 [&settings] { settings.SetWatermarkDefault(); })),
                      1);
    layout->addWidget(preview);
}

void WatermarkPage::ButtonWatermarkFontClick()
{
    WatermarkSettings &watermark = m_settings.watermark;
    FontColorDialog dialog(QFont(watermark.fontName.text, watermark.fontSize.toInt()),
                           ColorOfNumber(watermark.fontColor), this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    const QFont font = dialog.SelectedFont();
    // The picked font is added even when the list holds it already.
    watermark.fontName.items << font.family();
    // The new entry is the last one: a list of 12 names grows to 13, and position 12 is chosen.
    watermark.fontName.Choose(int(watermark.fontName.items.size()) - 1);
    // A font whose size is set in pixels reports a point size of -1; the old size then stays.
    if (font.pointSize() > 0)
        watermark.fontSize = QString::number(font.pointSize());
    watermark.fontColor = NumberOfColor(dialog.SelectedColor());
    m_binder.Load();
}

void WatermarkPage::PanelWatermarkFontColorClick()
{
    WatermarkSettings &watermark = m_settings.watermark;
    const QColor color = QColorDialog::getColor(ColorOfNumber(watermark.fontColor), this, QString(),
                                                QColorDialog::DontUseNativeDialog);
    // Cancelling the colour dialog returns an invalid colour, and the settings stay as they were.
    if (!color.isValid())
        return;
    watermark.fontColor = NumberOfColor(color);
    m_binder.Load();
}
