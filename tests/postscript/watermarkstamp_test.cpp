#include "postscript/ghostscriptconversion.h"
#include "postscript/ghostscriptrenderer.h"
#include "postscript/ghostscriptrunner.h"
#include "postscript/outputformatsettings.h"
#include "tests/common/scratchfolder.h"
#include "tests/postscript/ghostscriptfixtures.h"

#include <gtest/gtest.h>

namespace {
// A portrait page with one short line.
const QByteArray kShortLinePage = "%!PS\n/Helvetica findfont 10 scalefont setfont\n"
                                  "72 720 moveto (Short line) show showpage\n";

class StampedPages : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_FALSE(m_gs.isEmpty()) << "Ghostscript is not installed";
        m_settings.watermark.text = "CONFIDENTIAL DRAFT";
        m_settings.watermark.fontSize = "72";
        m_settings.watermark.fontColor = 255;
        m_settings.Apply();
    }

    QString Convert(const QString &input, const QString &output, int formatNumber,
                    GhostscriptInput kind = GhostscriptInput::SourceFile)
    {
        return ConvertWithGhostscript(m_renderer, m_gs, input, output, formatNumber, m_settings, kind);
    }

    // The stamp's red pixels on the first page image of a source.
    RedPixels StampOfFirstPage(const QString &source)
    {
        m_settings.pnm.colorType.text = "ppmraw";
        m_settings.pnm.resolution = "36";
        m_settings.Apply();
        const QString error = Convert(source, m_folder.Path() + "page.pnm", -9);
        EXPECT_EQ(error, "");
        return CountRedPixels(ReadPpm(m_folder.Path() + "page-01.pnm"), 0.12);
    }

    ScratchFolder m_folder;
    const QString m_gs = LocateGhostscript();
    OutputFormatSettings m_settings;
    GhostscriptRenderer m_renderer;
};

// The words of a PDF in reading order, whatever their line breaks.
QString PdfWords(const QString &pdf)
{
    return PdfText(pdf).simplified().remove(' ');
}
} // namespace

TEST_F(StampedPages, TakesPostScriptThatEndsItsPagesInAReadOnlyDictionary)
{
    // As the PostScript of some printer drivers does: the page ends while
    // the driver's own read-only dictionary is current.
    const QString source = m_folder.Write("driver.ps", "%!PS\n/Helvetica findfont 14 scalefont setfont\n"
                                                       "72 720 moveto (Driver page) show\n"
                                                       "1 dict readonly begin showpage end\n");
    const QString pdf = m_folder.Path() + "driver.pdf";
    ASSERT_EQ(Convert(source, pdf, -1), "");
    EXPECT_TRUE(PdfWords(pdf).contains("Driverpage")) << PdfText(pdf).toStdString();
    const RedPixels red = StampOfFirstPage(source);
    EXPECT_GT(red.onDiagonal, 200);
    EXPECT_LT(red.elsewhere * 20, red.onDiagonal);
}

TEST_F(StampedPages, LettersBeyondLatin1AreDrawnWithAFontThatHasThem)
{
    const QString source = m_folder.Write("short.ps", kShortLinePage);
    const QString texts[] = {
        QString::fromUtf8("Секретно Черновик"),
        QString::fromUtf8("Εμπιστευτικό"),
        // Not in the chosen font: taken from a fallback font.
        QString::fromUtf8("Գաղտնի"),
        QString::fromUtf8("Entwurf (v2) für Müller €"),
    };
    for (const QString &text : texts) {
        SCOPED_TRACE(text.toStdString());
        m_settings.watermark.text = text;
        m_settings.Apply();
        const RedPixels red = StampOfFirstPage(source);
        EXPECT_GT(red.onDiagonal, 150);
        EXPECT_LT(red.elsewhere * 20, red.onDiagonal);
    }
}
