#include "postscript/outputformatsettings.h"
#include "postscript/watermark.h"
#include "tests/common/scratchfolder.h"

#include <QFile>
#include <QLocale>
#include <QTemporaryFile>

#include <gtest/gtest.h>

namespace {
WatermarkStamp Watermark(const QString &text, const QString &font, const QString &size, int color)
{
    OutputFormatSettings settings;
    settings.watermark.text = text;
    settings.watermark.fontName.text = font;
    settings.watermark.fontSize = size;
    settings.watermark.fontColor = color;
    settings.Apply();
    return settings.GhostscriptOutputOf(-1).watermark;
}

QStringList Lines(const QByteArray &text)
{
    return QString::fromLatin1(text).split("\r\n");
}
} // namespace

TEST(Watermark, ColorToRgbFractionsUsesAFullStopInEveryLocale)
{
    const QLocale previous;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    const std::pair<int, const char *> cases[] = {
        {255, "1.00 0.00 0.00"},
        {16711680, "0.00 0.00 1.00"},
        {8421504, "0.50 0.50 0.50"},
        {0, "0.00 0.00 0.00"},
        {65280, "0.00 1.00 0.00"},
    };
    for (const auto &[number, fractions] : cases) {
        SCOPED_TRACE(number);
        EXPECT_EQ(ColorToRgbFractions(number), QString(fractions));
    }
    QLocale::setDefault(previous);
}

TEST(Watermark, TemplateHasItsSeventyFourLines)
{
    const QString text = WatermarkTemplate();
    ASSERT_TRUE(text.endsWith("\r\n"));
    const QStringList lines = text.chopped(2).split("\r\n");
    ASSERT_EQ(lines.size(), 74);
    EXPECT_EQ(lines[0], "%!PS");
    EXPECT_EQ(lines[1], "/stampstring ([STAMPSTRING]) def");
    EXPECT_EQ(lines[2], "/fontname /[FONTNAME] def");
    EXPECT_EQ(lines[3], "/fontsize [FONTSIZE] def");
    EXPECT_EQ(lines[4], "/fontcolor {[FONTCOLOR]} def");
    EXPECT_EQ(lines[5], "/ISOLatin1Encoding [");
    EXPECT_EQ(lines[35], "] def");
    EXPECT_EQ(lines[44], " /stamp {");
    EXPECT_EQ(lines[59], " [STAMPOUTLINEFONTTHICKNESS] setlinewidth");
    EXPECT_EQ(lines[64], " [USEOUTLINEFONT]");
    EXPECT_EQ(lines[67], "10 dict begin");
    EXPECT_EQ(lines[73], "end");
    EXPECT_FALSE(text.contains('\n' + QString('\n')));
}

TEST(Watermark, NoWatermarkTextMeansNoProgram)
{
    EXPECT_TRUE(FillWatermarkTemplate(Watermark("", "Arial", "48", 255)).isEmpty());
    std::unique_ptr<QTemporaryFile> stampFile;
    EXPECT_TRUE(StampWatermark(Watermark("", "Arial", "48", 255), stampFile).isEmpty());
    EXPECT_EQ(stampFile, nullptr);
}

TEST(Watermark, FillsEveryPlaceholder)
{
    const QByteArray program = FillWatermarkTemplate(Watermark("DRAFT", "Arial", "36", 0xFF8000));
    const QStringList lines = Lines(program);
    EXPECT_EQ(lines[1], "/stampstring (DRAFT) def");
    EXPECT_EQ(lines[2], "/fontname /Arial def");
    EXPECT_EQ(lines[3], "/fontsize 36 def");
    EXPECT_EQ(lines[4], "/fontcolor {0.00 0.50 1.00} def");
    EXPECT_EQ(lines[59], " 0 setlinewidth");
    EXPECT_EQ(lines[64], " true charpath stroke");
    EXPECT_FALSE(program.contains("[STAMP"));
    EXPECT_FALSE(program.contains("[FONT"));
    EXPECT_FALSE(program.contains("[USEOUTLINEFONT]"));
}

TEST(Watermark, TextAndFontNameCannotBreakThePostScript)
{
    const QStringList lines = Lines(FillWatermarkTemplate(
        Watermark(QString::fromUtf8("Entwurf (v2\\ \xC3\xA9)) \xE2\x82\xAC"), "Times New Roman", "48", 255)));
    EXPECT_EQ(lines[1], R"(/stampstring (Entwurf \(v2\\ \351\)\) ?) def)");
    EXPECT_EQ(lines[2], "/fontname /TimesNewRoman def");
}

TEST(Watermark, StampFileIsPrivateAndGoesAway)
{
    const WatermarkStamp stamp = Watermark("DRAFT", "Arial", "48", 255);
    std::unique_ptr<QTemporaryFile> stampFile;
    ASSERT_TRUE(StampWatermark(stamp, stampFile).isEmpty());
    ASSERT_NE(stampFile, nullptr);
    const QString path = stampFile->fileName();
    QFile written(path);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    EXPECT_EQ(written.readAll(), FillWatermarkTemplate(stamp));
    EXPECT_EQ(written.permissions() & (QFileDevice::ReadGroup | QFileDevice::ReadOther | QFileDevice::WriteGroup
                                       | QFileDevice::WriteOther),
              QFileDevice::Permissions());
    stampFile.reset();
    EXPECT_FALSE(QFile::exists(path));
}
