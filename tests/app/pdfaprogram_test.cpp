#include "tests/common/documentfixtures.h"
#include "tests/common/pdfmarks.h"
#include "tests/common/pdfstructure.h"
#include "tests/common/programsandbox.h"
#include "tests/common/surveydocument.h"

#include <QFile>
#include <QFileInfo>
#include <QtEndian>
#include <gtest/gtest.h>

namespace {
// A title outside ASCII, which Ghostscript's PDF/A output would drop.
const QString kTitle = QStringLiteral("Hafen – Übersicht Гавань");

// DejaVu Sans with its licence set to "restricted" (OS/2 fsType 2), which
// forbids embedding it; empty when the font is not installed.
QByteArray RestrictedFont()
{
    QFile file(QStringLiteral("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QByteArray font = file.readAll();
    const int tables = qFromBigEndian<quint16>(font.constData() + 4);
    for (int index = 0; index < tables; ++index) {
        const char *entry = font.constData() + 12 + 16 * index;
        if (QByteArray(entry, 4) == "OS/2") {
            const quint32 offset = qFromBigEndian<quint32>(entry + 8);
            qToBigEndian<quint16>(2, font.data() + offset + 8);
            return font;
        }
    }
    return {};
}

// A user's one-page PDF that embeds that font, as another program wrote it.
QByteArray PdfWithRestrictedFont(const QByteArray &font)
{
    const QByteArray content = "BT /F1 24 Tf 72 700 Td (Licensed words) Tj ET";
    const QList<QByteArray> objects{
        "<< /Type /Catalog /Pages 2 0 R >>",
        "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Resources << /Font << /F1 4 0 R >> >> "
        "/Contents 5 0 R >>",
        "<< /Type /Font /Subtype /TrueType /BaseFont /DejaVuSans /FirstChar 32 /LastChar 126 /Widths [" +
            QByteArray("600 ").repeated(95) + "] /Encoding /WinAnsiEncoding /FontDescriptor 6 0 R >>",
        "<< /Length " + QByteArray::number(content.size()) + " >>\nstream\n" + content + "\nendstream",
        "<< /Type /FontDescriptor /FontName /DejaVuSans /Flags 32 /FontBBox [-1021 -463 1793 1232] /ItalicAngle 0 "
        "/Ascent 928 /Descent -236 /CapHeight 729 /StemV 80 /FontFile2 7 0 R >>",
        "<< /Length " + QByteArray::number(font.size()) + " /Length1 " + QByteArray::number(font.size()) +
            " >>\nstream\n" + font + "\nendstream",
    };
    return PdfOfObjects(objects);
}

class PdfaProgram : public ::testing::Test
{
protected:
    // The source into out/NAME/ in the format, with the settings file text
    // when one is given; the run's result.
    ProgramSandbox::Result Convert(const QString &format, const QString &name, const QByteArray &settings,
                                   const QString &source)
    {
        QStringList arguments{"/f:" + format, "/d:" + m_sandbox.Work() + "out/" + name};
        if (!settings.isEmpty())
            arguments << "/ofs:" + m_sandbox.Folder().Write("work/" + name + ".ini", settings);
        return m_sandbox.Run(arguments << source);
    }
    QString Output(const QString &name, const QString &source) const
    {
        return m_sandbox.Work() + "out/" + name + '/' + QFileInfo(source).completeBaseName() + ".pdf";
    }

    ProgramSandbox m_sandbox;
    const QString m_survey = m_sandbox.Folder().Write("work/in/survey.fodt", Survey(kTitle));
};
} // namespace

// Each PDF/A level of -1 carries its marks (the XMP identification, the sRGB
// output intent, every font embedded, the title in the XMP metadata) and
// keeps every link, bookmark, word and the language of the plain direct
// export (103) of the same document.
TEST_F(PdfaProgram, EachLevelCarriesTheMarksAndKeepsWhatThePlainExportHolds)
{
    ASSERT_EQ(Convert("103", "plain", {}, m_survey).exitCode, 0);
    const QString plain = Output("plain", m_survey);
    const PdfStructure expected = ReadPdfStructure(plain);
    ASSERT_EQ(expected.bookmarks, QStringList({"Hafenvermessung", "  Leuchtturm"}));
    ASSERT_EQ(expected.links, QStringList({"https://example.org/tides", "https://example.org/lights"}));

    const struct
    {
        const char *level;
        const char *part;
    } cases[] = {{"1B", "1"}, {"2B", "2"}, {"3B", "3"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.level);
        const QString name = QStringLiteral("pdfa-") + c.level;
        const ProgramSandbox::Result result = Convert("-1", name, QByteArray("[PDF]\nPDFA=") + c.level + '\n', m_survey);
        ASSERT_EQ(result.exitCode, 0) << result.standardError.toStdString();
        const QString pdf = Output(name, m_survey);
        const PdfMarks marks = ReadPdfMarks(pdf);
        ASSERT_TRUE(marks.readable);
        EXPECT_EQ(marks.pdfaPart, c.part);
        EXPECT_EQ(marks.pdfaConformance, "B");
        EXPECT_TRUE(marks.outputIntent);
        EXPECT_EQ(marks.xmpTitle, kTitle);
        EXPECT_EQ(marks.language, "de-DE");
        const PdfStructure actual = ReadPdfStructure(pdf);
        EXPECT_EQ(actual.unembeddedFonts, QStringList());
        EXPECT_EQ(actual.bookmarks, expected.bookmarks);
        EXPECT_EQ(actual.links, expected.links);
        EXPECT_TRUE(actual.information.contains("Title=" + kTitle)) << actual.information.join(", ").toStdString();
        EXPECT_EQ(FirstDifferingWords(PdfWords(plain), PdfWords(pdf)), QStringList());
    }
}

// PDF/A forbids encryption: a settings file that asks for both stops the
// run before any file, with one line that says so.
TEST_F(PdfaProgram, PdfaWithEncryptionIsRefused)
{
    const ProgramSandbox::Result result =
        Convert("-1", "secret", "[PDF]\nPDFA=2B\nUseSecurity=true\nOpenPasswordRequired=true\nOpenPassword=x\n",
                m_survey);
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_TRUE(result.standardError.contains("PDF/A-2B files can't be encrypted")) << result.standardError.toStdString();
    EXPECT_FALSE(QFileInfo::exists(Output("secret", m_survey)));
}

// Ghostscript does not embed a font whose licence forbids it, and still marks
// its file PDF/A: the check finds the font, the file fails with a line that
// names it, no output is left and "Delete Source File After Conversion"
// keeps the source. Without PDF/A the same source converts and goes.
TEST_F(PdfaProgram, AFontThatCannotBeEmbeddedFailsTheFileAndKeepsItsSource)
{
    const QByteArray font = RestrictedFont();
    ASSERT_FALSE(font.isEmpty()) << "fonts-dejavu-core is not installed";
    m_sandbox.Folder().Write("bin/set.ini",
                             "[Tarnwick\\Qarvo Document Converter COM]\r\nDelete Source File After Conversion=1\r\n");
    const QString source = m_sandbox.Folder().Write("work/in/licensed.pdf", PdfWithRestrictedFont(font));

    const ProgramSandbox::Result result = Convert("-1", "archive", "[PDF]\nPDFA=2B\n", source);
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_TRUE(result.standardError.contains("was made as PDF/A-2B")) << result.standardError.toStdString();
    EXPECT_TRUE(result.standardError.contains("the font DejaVuSans is not embedded")) << result.standardError.toStdString();
    EXPECT_TRUE(QFileInfo::exists(source));
    EXPECT_FALSE(QFileInfo::exists(Output("archive", source)));

    const ProgramSandbox::Result plain = Convert("-1", "plain", {}, source);
    EXPECT_EQ(plain.exitCode, 0) << plain.standardError.toStdString();
    // Without a claim nothing is checked: the font stays out as the licence asks.
    EXPECT_EQ(PdfPageCount(Output("plain", source)), 1);
    EXPECT_EQ(ReadPdfStructure(Output("plain", source)).unembeddedFonts, QStringList{"DejaVuSans"});
    EXPECT_FALSE(QFileInfo::exists(source)) << "converted, so deleted";
}
