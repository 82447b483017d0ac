#include "postscript/ghostscript/ghostscriptrenderer.h"
#include "postscript/ghostscript/ghostscriptrunner.h"
#include "postscript/settings/outputformatsettings.h"
#include "support/processes/processrunner.h"
#include "tests/common/scratchfolder.h"
#include "tests/postscript/ghostscriptfixtures.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

namespace {
// A portrait page with one short line: less text than the diagonal stamp.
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
        return m_renderer.RunGhostscript(m_gs, input, output, m_settings.GhostscriptOutputOf(formatNumber), kind, {});
    }

    // The first page image of a source.
    PpmImage FirstPageImage(const QString &source)
    {
        m_settings.pnm.colorType.text = "ppmraw";
        m_settings.pnm.resolution = "36";
        m_settings.Apply();
        const QString error = Convert(source, m_folder.Path() + "page.pnm", -9);
        EXPECT_EQ(error, "");
        return ReadPpm(m_folder.Path() + "page-01.pnm");
    }

    ScratchFolder m_folder;
    const QString m_gs = LocateGhostscript();
    OutputFormatSettings m_settings;
    GhostscriptRenderer m_renderer;
};

// The rotation pdfinfo reads for each page.
QList<int> PageRotations(const QString &pdf)
{
    const Result<CapturedRun> run = RunAndCapture("pdfinfo", {"-f", "1", "-l", "999", pdf}, 60);
    QList<int> rotations;
    static const QRegularExpression rotation(QStringLiteral("Page +\\d+ rot: +(\\d+)"));
    for (QRegularExpressionMatchIterator it = rotation.globalMatch(run.value.text); it.hasNext();)
        rotations << it.next().captured(1).toInt();
    return rotations;
}

// The words of a PDF in reading order, whatever their line breaks.
QString PdfWords(const QString &pdf)
{
    return PdfText(pdf).simplified().remove(' ');
}
} // namespace

TEST_F(StampedPages, APageIsNeverTurnedByTheStamp)
{
    ASSERT_EQ(m_settings.pdf.autoRotation.Value(), "PageByPage");
    const QString source = m_folder.Write("short.ps", kShortLinePage);
    const QString pdf = m_folder.Path() + "short.pdf";
    ASSERT_EQ(Convert(source, pdf, -1), "");
    EXPECT_EQ(PageRotations(pdf), QList<int>{0});
    // The print route: the office's PDF print file, stamped on its way through.
    const QString again = m_folder.Path() + "again.pdf";
    ASSERT_EQ(Convert(pdf, again, -1, GhostscriptInput::PrintFile), "");
    EXPECT_EQ(PageRotations(again), QList<int>{0});
    EXPECT_TRUE(PdfWords(again).contains("Shortline")) << PdfText(again).toStdString();

    // Text that runs up the page still turns it: only the stamp is left out.
    const QString sideways = m_folder.Write("sideways.ps", "%!PS\n/Helvetica findfont 12 scalefont setfont\n"
                                                           "300 100 moveto 90 rotate\n"
                                                           "(A long line of text that runs up the page) show\n"
                                                           "showpage\n");
    ASSERT_EQ(Convert(sideways, m_folder.Path() + "sideways.pdf", -1), "");
    EXPECT_EQ(PageRotations(m_folder.Path() + "sideways.pdf"), QList<int>{90});
}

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
    const RedPixels red = CountRedPixels(FirstPageImage(source), 0.12);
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
        // In no font with glyph names: drawn with a CIDFont through a Unicode CMap.
        QString::fromUtf8("机密"),
        QString::fromUtf8("社外秘 Draft"),
        // Each letter from the first CIDFont that has it: the Chinese ones lack Hangul.
        QString::fromUtf8("ひみつ"),
        QString::fromUtf8("비밀"),
    };
    for (const QString &text : texts) {
        SCOPED_TRACE(text.toStdString());
        m_settings.watermark.text = text;
        m_settings.Apply();
        const PpmImage stamped = FirstPageImage(source);
        const RedPixels red = CountRedPixels(stamped, 0.12);
        EXPECT_GT(red.onDiagonal, 150);
        EXPECT_LT(red.elsewhere * 20, red.onDiagonal);
        // Not question marks in their place.
        m_settings.watermark.text = QString(text.size(), '?');
        m_settings.Apply();
        EXPECT_NE(FirstPageImage(source).rgb, stamped.rgb);
    }
}
