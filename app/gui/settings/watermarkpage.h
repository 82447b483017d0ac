#pragma once

#include <QWidget>

class OutputFormatSettings;
class SettingsBinder;

// The "Watermark" page: the stamp's text, font, size and colour, the Qt font
// and colour dialogs that pick them, and a live preview.
class WatermarkPage : public QWidget
{
    Q_OBJECT
public:
    WatermarkPage(SettingsBinder &binder, OutputFormatSettings &settings, QWidget *parent = nullptr);

private:
    void ButtonWatermarkFontClick();
    void PanelWatermarkFontColorClick();

    SettingsBinder &m_binder;
    OutputFormatSettings &m_settings;
};
