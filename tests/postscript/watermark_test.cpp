/*
 * Checks how a watermark setting becomes the PostScript program that draws the stamp. The tests
 * take a WatermarkStamp from the settings, fill the template with it and look for whole lines of
 * the result. The last one follows the program into the temporary file and checks its content,
 * permissions and removal.
 */
#include "postscript/settings/outputformatsettings.h"
#include "postscript/watermark/watermark.h"
#include "tests/common/scratchfolder.h"

#include <QFile>
#include <QLocale>
#include <QTemporaryFile>

#include <gtest/gtest.h>

namespace {
// Goes through OutputFormatSettings, so the tests see the stamp as the settings hand it out after
// Apply().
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

// Splits at CR LF only, so a line ending in a bare LF stays joined to the next and matches no
// expected line.
QStringList Lines(const QByteArray &text)
{
    return QString::fromLatin1(text).split("\r\n");
}
} // namespace

// A German locale writes a decimal comma, which PostScript does not read as part of a number.
TEST(Watermark, ColorToRgbFractionsUsesAFullStopInEveryLocale)
{
    const QLocale previous;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    // Red is the lowest byte and blue the highest: 16711680 is 0xFF0000 and gives pure blue.
    // 8421504 is 0x808080, and 128/255 rounds to 0.50.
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
    // The default locale belongs to the whole process. EXPECT_EQ carries on after a mismatch, so
    // this line is still reached.
    QLocale::setDefault(previous);
}

TEST(Watermark, TemplateHoldsEveryPlaceholderInCrLfLines)
{
    const QString text = WatermarkTemplate();
    ASSERT_TRUE(text.endsWith("\r\n"));
    const QStringList lines = text.chopped(2).split("\r\n");
    EXPECT_EQ(lines.first(), "%!PS");
    for (const char *line : {"/stampstring ([STAMPSTRING]) def", "/stampcharacters [[STAMPCHARACTERS]] def",
                             "/fontname /[FONTNAME] def", "/fontsize [FONTSIZE] def", "/fontcolor {[FONTCOLOR]} def",
                             " [STAMPOUTLINEFONTTHICKNESS] setlinewidth"})
        EXPECT_EQ(lines.count(line), 1) << line;
    EXPECT_EQ(lines.last(), "end");
    // Finds doubled line feeds; an empty line in CR LF form has a CR between them and passes.
    EXPECT_FALSE(text.contains('\n' + QString('\n')));
}

// No text is not an error: StampWatermark returns an empty message but also leaves the file
// pointer null, so a caller has to look at both.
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
    // Each character entry holds the code in the string, the Unicode value and the glyph name: D
    // is 68, 68 and /uni0044. The color 0xFF8000 has no red, half green and full blue.
    for (const char *line : {"/stampstring (DRAFT) def",
                             "/stampcharacters [[68 68 /uni0044] [82 82 /uni0052] [65 65 /uni0041] [70 70 /uni0046] "
                             "[84 84 /uni0054]] def",
                             "/fontname /Arial def", "/fontsize 36 def", "/fontcolor {0.00 0.50 1.00} def",
                             " 0 setlinewidth"})
        EXPECT_EQ(lines.count(line), 1) << line;
    EXPECT_FALSE(program.contains("[STAMP"));
    EXPECT_FALSE(program.contains("[FONT"));
}

TEST(Watermark, TextAndFontNameCannotBreakThePostScript)
{
    const QStringList lines = Lines(FillWatermarkTemplate(
        Watermark(QString::fromUtf8("Entwurf (v2\\ \xC3\xA9)) \xE2\x82\xAC"), "Times New Roman", "48", 255)));
    // Parentheses and backslashes are escaped, and U+00E9 becomes octal 351. The euro sign lies
    // beyond Latin-1 and takes the free code 128, octal 200.
    EXPECT_TRUE(lines.contains(R"(/stampstring (Entwurf \(v2\\ \351\)\) \200) def)"));
    EXPECT_TRUE(lines.contains("/fontname /TimesNewRoman def"));
}

// A character beyond Latin-1 takes a code the text leaves free, and the
// stamp is told its Unicode value, to find its glyph in a font that has it.
TEST(Watermark, LettersBeyondLatin1GetFreeCodes)
{
    const QStringList lines =
        Lines(FillWatermarkTemplate(Watermark(QString::fromUtf8("\xC2\x80\xD0\x94\xD0\xB0\xD0\x94 \xF0\x9F\x98\x80"),
                                              "Arial", "48", 255)));
    // U+0080 holds code 128 itself, so the others take 129 on.
    EXPECT_TRUE(lines.contains(R"(/stampstring (\200\201\202\201 \203) def)"));
    // A repeated letter keeps its code and is listed once. The last character is a surrogate pair
    // in the QString but gets one code, 131.
    EXPECT_TRUE(lines.contains("/stampcharacters [[128 128 /uni0080] [129 1044 /uni0414] [130 1072 /uni0430] "
                               "[32 32 /uni0020] [131 128512 /u1F600]] def"));
}

TEST(Watermark, StampFileIsPrivateAndGoesAway)
{
    const WatermarkStamp stamp = Watermark("DRAFT", "Arial", "48", 255);
    std::unique_ptr<QTemporaryFile> stampFile;
    ASSERT_TRUE(StampWatermark(stamp, stampFile).isEmpty());
    ASSERT_NE(stampFile, nullptr);
    const QString path = stampFile->fileName();
    // Read through a second QFile, so a program still waiting in a write buffer would fail here.
    QFile written(path);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    EXPECT_EQ(written.readAll(), FillWatermarkTemplate(stamp));
    EXPECT_EQ(written.permissions() & (QFileDevice::ReadGroup | QFileDevice::ReadOther | QFileDevice::WriteGroup
                                       | QFileDevice::WriteOther),
              QFileDevice::Permissions());
    // Destroying the QTemporaryFile deletes the file, so a caller has to hold the pointer until
    // Ghostscript has read it.
    stampFile.reset();
    EXPECT_FALSE(QFile::exists(path));
}
