#include "core/conversionoptions.h"
#include "postscript/outputformatsettings.h"
#include "postscript/watermark.h"
#include "tests/common/scratchfolder.h"

#include <QFile>
#include <QLocale>
#include <QTemporaryFile>

#include <gtest/gtest.h>

namespace {
QString OptionsWithWatermark(const QString &text, const QString &font, const QString &size, int color)
{
    OutputFormatSettings settings;
    settings.watermark.text = text;
    settings.watermark.fontName.text = font;
    settings.watermark.fontSize = size;
    settings.watermark.fontColor = color;
    settings.Apply();
    return BuildConversionOptions(ConversionOptionsState{}, settings.OutputSettingsBlock(-1));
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
    const std::pair<const char *, const char *> cases[] = {
        {"255", "1.00 0.00 0.00"},
        {"16711680", "0.00 0.00 1.00"},
        {"8421504", "0.50 0.50 0.50"},
        {"0", "0.00 0.00 0.00"},
        {"65280", "0.00 1.00 0.00"},
    };
    for (const auto &[number, fractions] : cases) {
        SCOPED_TRACE(number);
        EXPECT_EQ(ColorToRgbFractions(number), QString(fractions));
    }
    for (const char *notNumber : {"", "red", "12.5", "0xFF"})
        EXPECT_FALSE(ColorToRgbFractions(notNumber).has_value()) << notNumber;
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
    const WatermarkProgram program = FillWatermarkTemplate(OptionsWithWatermark("", "Arial", "48", 255));
    EXPECT_TRUE(program.text.isEmpty());
    EXPECT_TRUE(program.error.isEmpty());
    std::unique_ptr<QTemporaryFile> stampFile;
    EXPECT_TRUE(StampWatermark(OptionsWithWatermark("", "Arial", "48", 255), stampFile).isEmpty());
    EXPECT_EQ(stampFile, nullptr);
}

TEST(Watermark, FillsEveryPlaceholder)
{
    const WatermarkProgram program = FillWatermarkTemplate(OptionsWithWatermark("DRAFT", "Arial", "36", 0xFF8000));
    ASSERT_TRUE(program.error.isEmpty());
    const QStringList lines = Lines(program.text);
    EXPECT_EQ(lines[1], "/stampstring (DRAFT) def");
    EXPECT_EQ(lines[2], "/fontname /Arial def");
    EXPECT_EQ(lines[3], "/fontsize 36 def");
    EXPECT_EQ(lines[4], "/fontcolor {0.00 0.50 1.00} def");
    EXPECT_EQ(lines[59], " 0 setlinewidth");
    EXPECT_EQ(lines[64], " true charpath stroke");
    EXPECT_FALSE(program.text.contains("[STAMP"));
    EXPECT_FALSE(program.text.contains("[FONT"));
    EXPECT_FALSE(program.text.contains("[USEOUTLINEFONT]"));
}

TEST(Watermark, TextAndFontNameCannotBreakThePostScript)
{
    const WatermarkProgram program = FillWatermarkTemplate(
        OptionsWithWatermark(QString::fromUtf8("Entwurf (v2\\ \xC3\xA9)) \xE2\x82\xAC"), "Times New Roman", "48", 255));
    const QStringList lines = Lines(program.text);
    EXPECT_EQ(lines[1], R"(/stampstring (Entwurf \(v2\\ \351\)\) ?) def)");
    EXPECT_EQ(lines[2], "/fontname /TimesNewRoman def");
}

TEST(Watermark, ColourThatIsNotANumberIsAnError)
{
    const QString options = "\r\nwatermarkstring=DRAFT\r\nwatermarkfontname=Arial\r\nwatermarkfontsize=48\r\n"
                            "watermarkfontcolor=red\r\n";
    const WatermarkProgram program = FillWatermarkTemplate(options);
    EXPECT_TRUE(program.text.isEmpty());
    EXPECT_TRUE(program.error.contains("'red'")) << program.error.toStdString();
    std::unique_ptr<QTemporaryFile> stampFile;
    EXPECT_EQ(StampWatermark(options, stampFile), program.error);
    EXPECT_EQ(stampFile, nullptr);
}

TEST(Watermark, StampFileIsPrivateAndGoesAway)
{
    const QString options = OptionsWithWatermark("DRAFT", "Arial", "48", 255);
    std::unique_ptr<QTemporaryFile> stampFile;
    ASSERT_TRUE(StampWatermark(options, stampFile).isEmpty());
    ASSERT_NE(stampFile, nullptr);
    const QString path = stampFile->fileName();
    QFile written(path);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    EXPECT_EQ(written.readAll(), FillWatermarkTemplate(options).text);
    EXPECT_EQ(written.permissions() & (QFileDevice::ReadGroup | QFileDevice::ReadOther | QFileDevice::WriteGroup
                                       | QFileDevice::WriteOther),
              QFileDevice::Permissions());
    stampFile.reset();
    EXPECT_FALSE(QFile::exists(path));
}
