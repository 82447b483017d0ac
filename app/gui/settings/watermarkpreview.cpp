#include "app/gui/settings/watermarkpreview.h"

#include "postscript/settings/outputformatsettings.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <cmath>

namespace {
// An A4 page in points, the unit of the font size.
constexpr double kPageWidth = 595;
constexpr double kPageHeight = 842;
constexpr double kMargin = 6;
} // namespace

QColor ColorOfNumber(int colorNumber)
{
    return QColor(colorNumber & 0xFF, (colorNumber >> 8) & 0xFF, (colorNumber >> 16) & 0xFF);
}

int NumberOfColor(const QColor &color)
{
    return color.red() | (color.green() << 8) | (color.blue() << 16);
}

WatermarkPreview::WatermarkPreview(const WatermarkSettings &settings, QWidget *parent)
    : QWidget(parent)
    , m_settings(settings)
{
    setObjectName("WatermarkPreview");
    setMinimumSize(120, 170);
}

void WatermarkPreview::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const double scale =
        std::min((width() - 2 * kMargin) / kPageWidth, (height() - 2 * kMargin) / kPageHeight);
    const QSizeF pageSize(kPageWidth * scale, kPageHeight * scale);
    const QRectF page(QPointF((width() - pageSize.width()) / 2, (height() - pageSize.height()) / 2), pageSize);
    painter.fillRect(page.translated(2, 2), palette().color(QPalette::Shadow));
    painter.fillRect(page, Qt::white);
    painter.setPen(palette().color(QPalette::Mid));
    painter.drawRect(page);
    const int fontSize = m_settings.fontSize.toInt();
    if (m_settings.text.isEmpty() || fontSize <= 0)
        return;

    painter.setClipRect(page);
    // From here on the unit is the point and the origin the lower left corner,
    // turned to the diagonal as the watermark program turns it.
    painter.translate(page.bottomLeft());
    painter.scale(scale, scale);
    painter.rotate(-std::atan2(kPageHeight, kPageWidth) * 180 / M_PI);
    QFont font(m_settings.fontName.text);
    font.setPixelSize(fontSize);
    const double diagonal = std::hypot(kPageWidth, kPageHeight);
    const double textWidth = QFontMetricsF(font).horizontalAdvance(m_settings.text);
    QPainterPath outline;
    // The baseline lies 0.35 font sizes below the diagonal.
    outline.addText(QPointF((diagonal - textWidth) / 2, fontSize * 0.35), font, m_settings.text);
    painter.strokePath(outline, QPen(ColorOfNumber(m_settings.fontColor), 0));
}
