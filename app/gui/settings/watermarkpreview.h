#pragma once

#include <QColor>
#include <QWidget>

struct WatermarkSettings;

// The colour of a colour number (red in the low byte, green, then blue), and back.
QColor ColorOfNumber(int colorNumber);
int NumberOfColor(const QColor &color);

// A blank A4 page with the stamp drawn as the watermark program draws it:
// outline letters centred on the diagonal from the lower left to the upper
// right corner, at the font, size and colour of the settings, so that a user
// sees angle, colour and size before converting.
class WatermarkPreview : public QWidget
{
    Q_OBJECT
public:
    explicit WatermarkPreview(const WatermarkSettings &settings, QWidget *parent = nullptr);
    QSize sizeHint() const override { return {180, 250}; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    const WatermarkSettings &m_settings;
};
