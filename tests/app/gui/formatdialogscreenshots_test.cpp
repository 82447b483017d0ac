/*
 * Opens the output format dialog on an X display, page by page, and saves a picture of each under
 * the screenshot folder. One dialog is reused and switched between pages, with its settings filled
 * in beforehand so that optional groups show. The checks tell a drawn dialog from a blank or
 * missing picture by width and number of colours; they don't judge the layout.
 */
#include "app/gui/settings/formatpages.h"
#include "app/gui/settings/ghostscriptsettingform.h"
#include "postscript/settings/outputformatsettings.h"

#include <QApplication>
#include <QCheckBox>
#include <QDeadlineTimer>
#include <QDir>
#include <QImage>
#include <QPixmap>
#include <QScreen>
#include <QSet>
#include <QTabWidget>
#include <QWindow>
#include <gtest/gtest.h>

namespace {
const QString kScreenshotDir = QStringLiteral(QARVO_SCREENSHOT_DIR);

// Lets the X server draw the dialog; bounded, so a display that never shows
// it fails below on an empty picture rather than hanging.
void WaitUntilDrawn(QWidget &window)
{
    const QDeadlineTimer deadline(10000);
    // windowHandle() is null until the native window exists, so it is tested before isExposed().
    // The loop gives up after ten seconds.
    while (!(window.windowHandle() && window.windowHandle()->isExposed()) && !deadline.hasExpired())
        QApplication::processEvents(QEventLoop::AllEvents, 50);
    // Exposure only means the window may be painted. These extra rounds let the paint events be
    // handled before the picture is taken.
    for (int i = 0; i < 20; ++i)
        QApplication::processEvents(QEventLoop::AllEvents, 10);
}

// Takes the window as the X display shows it and saves it.
QImage SaveScreenshot(QWidget &window, const QString &name)
{
    WaitUntilDrawn(window);
    // Grabs the pixels from the screen instead of rendering the widget, so the picture holds what
    // the display really shows.
    const QImage image = window.screen()->grabWindow(window.winId()).toImage();
    QDir().mkpath(kScreenshotDir);
    EXPECT_TRUE(image.save(kScreenshotDir + "/format-dialog-" + name + ".png")) << name.toStdString();
    return image;
}

// Looks at every second pixel in both directions, a quarter of them: 760 by 560 gives 380 * 280 =
// 106400 samples. A blank picture counts 1 colour and an empty one 0.
int DistinctColours(const QImage &image)
{
    QSet<QRgb> colours;
    for (int y = 0; y < image.height(); y += 2) {
        for (int x = 0; x < image.width(); x += 2)
            colours.insert(image.pixel(x, y));
    }
    return int(colours.size());
}
} // namespace

TEST(FormatDialogScreenshots, EveryPageUnderTheDisplay)
{
    if (QGuiApplication::platformName() != "xcb")
        GTEST_SKIP() << "needs an X display (run under xvfb-run)";
    OutputFormatSettings settings;
    // Security and the open password are switched on so that the security page shows its groups,
    // which stay hidden otherwise.
    settings.pdf.useSecurity = true;
    settings.pdf.openPasswordEnabled = true;
    settings.watermark.text = QStringLiteral("CONFIDENTIAL");
    GhostscriptSettingForm dialog(settings);
    dialog.resize(760, 560);
    const OutputDevice devices[] = {
        OutputDevice::PNG, OutputDevice::TIFF, OutputDevice::FAX, OutputDevice::JPEG, OutputDevice::BMP,
        OutputDevice::PCX, OutputDevice::PNM,  OutputDevice::PSD, OutputDevice::PDF,  OutputDevice::PS,
        OutputDevice::PS2, OutputDevice::EPS,  OutputDevice::PXL, OutputDevice::ImageWord,
    };
    for (OutputDevice device : devices) {
        // The caption goes into the file name, so its blanks are dropped: "Image Word" becomes
        // "ImageWord".
        const QString name = FormatPageCaption(device).remove(' ');
        SCOPED_TRACE(name.toStdString());
        dialog.PrepareFormatPage(device);
        dialog.show();
        const QImage shot = SaveScreenshot(dialog, name);
        EXPECT_GE(shot.width(), 700);
        EXPECT_GT(DistinctColours(shot), 8);
    }
    dialog.PrepareDirectPdfPage();
    dialog.show();
    EXPECT_GT(DistinctColours(SaveScreenshot(dialog, "DirectPDF")), 8);
    dialog.PrepareFormatPage(OutputDevice::PDF);
    // PrepareFormatPage has put the PDF page in front; this turns its inner tabs to the second
    // one, which is saved as the security picture.
    dialog.findChild<QTabWidget *>("PageControlPDF")->setCurrentIndex(1);
    EXPECT_GT(DistinctColours(SaveScreenshot(dialog, "PDF-Security")), 8);
    dialog.findChild<QTabWidget *>("PageControl")->setCurrentIndex(1);
    EXPECT_GT(DistinctColours(SaveScreenshot(dialog, "Watermark")), 8);
}
