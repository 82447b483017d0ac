#include "tests/common/documentfixtures.h"
#include "tests/common/pdfstructure.h"
#include "tests/common/programsandbox.h"

#include <QProcess>

#include <algorithm>
#include <gtest/gtest.h>

namespace {
// A user's PDF as other programs write them: two bookmark levels, a web link,
// a document language and its information, and the standard fonts unembedded.
const QByteArray kKeptPostScript = R"(%!PS
[ /Title (Jahresbericht B\344ckerei) /Author (Ada Lovelace) /Subject (Flour prices) /Keywords (rye; spelt) /DOCINFO pdfmark
[ {Catalog} << /Lang (de-DE) >> /PUT pdfmark
[ /Title (Harvest) /Count 1 /Page 1 /View [/XYZ 0 792 0] /OUT pdfmark
[ /Title (Rye fields) /Page 2 /View [/XYZ 0 792 0] /OUT pdfmark
[ /Rect [72 640 300 680] /Border [0 0 0] /Action << /Subtype /URI /URI (https://example.org/flour) >> /Subtype /Link /ANN pdfmark
/Helvetica findfont 24 scalefont setfont 72 650 moveto (Harvest almanac) show showpage
/Times-Roman findfont 24 scalefont setfont 72 650 moveto (Rye fields notes) show showpage
)";

// Carlito, as most office documents' Calibri, joins "ft", "tt", "ti" and "fl"
// into ligatures, which pdfwrite must read back as their letters.
const QByteArray kLigatureRtf = "{\\rtf1\\ansi{\\fonttbl{\\f0 Carlito;}}\\f0\\fs24 "
                                "The left margin at the Bottom of the article, fifty offices afloat\\par}";

// Chinese plain text: the office sets "――" as one glyph of its CJK font,
// whose map then gives that code two characters.
const QByteArray kChineseText = "需要知道哪些密钥是可绝对信任的――通常是您自己的密钥。\n"
                                "这个值完全由您自己决定――别人不会知道。\n";

// The CJK ideographs of a text, sorted, and the control characters beyond line and page ends.
std::pair<QString, QString> IdeographsAndControls(const QString &text)
{
    QString ideographs;
    QString controls;
    for (const QChar c : text) {
        if (c.unicode() >= 0x4E00 && c.unicode() <= 0x9FFF)
            ideographs += c;
        else if (c.unicode() < 0x20 && c != '\n' && c != '\f' && c != '\r')
            controls += QString::number(c.unicode()) + ' ';
    }
    std::sort(ideographs.begin(), ideographs.end());
    return {ideographs, controls};
}

// The source through the direct export (103) and through Ghostscript (-1),
// into folders named after the formats.
testing::AssertionResult ConvertedToBothPdfs(const ProgramSandbox &sandbox, const QString &source)
{
    for (const QString format : {"103", "-1"}) {
        const ProgramSandbox::Result result = sandbox.Run({"/f:" + format, "/d:" + sandbox.Work() + format, source});
        if (result.exitCode != 0)
            return testing::AssertionFailure() << "/f:" << format.toStdString() << " " << result.standardError.toStdString();
    }
    return testing::AssertionSuccess();
}

QString MakePdf(const QString &postScript, const QString &pdf)
{
    QProcess gs;
    gs.start(QStringLiteral("gs"), {"-q", "-dNOPAUSE", "-dBATCH", "-dSAFER", "-sDEVICE=pdfwrite",
                                    "-sOutputFile=" + pdf, postScript});
    gs.waitForFinished(60000);
    return QString::fromUtf8(gs.readAllStandardOutput() + gs.readAllStandardError());
}
} // namespace

// A user's PDF keeps its bookmarks, links, language and information through -1.
TEST(PdfKeepsProgram, AUsersPdfKeepsItsBookmarksLinksLanguageAndInformation)
{
    const ProgramSandbox sandbox;
    const QString source = sandbox.Work() + "in/almanac.pdf";
    MakePdf(sandbox.Folder().Write("work/in/almanac.ps", kKeptPostScript), source);
    const PdfStructure input = ReadPdfStructure(source);
    ASSERT_EQ(input.bookmarks, QStringList({"Harvest", "  Rye fields"}));
    ASSERT_EQ(input.links, QStringList{"https://example.org/flour"});
    ASSERT_EQ(input.language, "de-DE");

    const ProgramSandbox::Result result = sandbox.Run({"/f:-1", "/d:" + sandbox.Work() + "out", source});
    ASSERT_EQ(result.exitCode, 0) << result.standardError.toStdString();
    const PdfStructure output = ReadPdfStructure(sandbox.Work() + "out/almanac.pdf");
    ASSERT_TRUE(output.readable);
    EXPECT_EQ(output.bookmarks, input.bookmarks);
    EXPECT_EQ(output.links, input.links);
    EXPECT_EQ(output.language, "de-DE");
    EXPECT_EQ(output.information, QStringList({"Title=Jahresbericht Bäckerei", "Author=Ada Lovelace",
                                               "Subject=Flour prices", "Keywords=rye; spelt"}));
}

// With "Embed all fonts" (the default) every font is embedded, the 14
// standard fonts too, from a PostScript source and from a PDF alike; with it
// off they stay as they are.
TEST(PdfKeepsProgram, EmbedAllFontsEmbedsTheStandardFonts)
{
    const ProgramSandbox sandbox;
    const QString postScript = sandbox.Folder().Write("work/in/almanac.ps", kKeptPostScript);
    const QString pdf = sandbox.Work() + "in/almanac-pdf.pdf";
    MakePdf(postScript, pdf);
    ASSERT_EQ(ReadPdfStructure(pdf).unembeddedFonts, QStringList({"Helvetica", "Times-Roman"}));
    const QString notEmbedding = sandbox.Folder().Write("work/plain.ini", "[PDF]\nEmbedAllFonts=false\n");

    struct Case
    {
        QStringList settings;
        QStringList unembedded;
    };
    const Case cases[] = {{{}, {}}, {{"/ofs:" + notEmbedding}, {"Helvetica", "Times-Roman"}}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.settings.join(' ').toStdString());
        const QString out = sandbox.Work() + (c.settings.isEmpty() ? "all/" : "plain/");
        for (const QString &source : {postScript, pdf}) {
            SCOPED_TRACE(source.toStdString());
            const ProgramSandbox::Result result = sandbox.Run(c.settings + QStringList{"/f:-1", "/d:" + out, source});
            ASSERT_EQ(result.exitCode, 0) << result.standardError.toStdString();
            const QString output = out + QFileInfo(source).completeBaseName() + ".pdf";
            QStringList unembedded = ReadPdfStructure(output).unembeddedFonts;
            unembedded.sort();
            EXPECT_EQ(unembedded, c.unembedded);
            EXPECT_TRUE(PdfText(output).contains("Rye fields notes"));
        }
    }
}

// The words pdftotext reads from -1 are those of the direct export (103), ligatures and all.
TEST(PdfKeepsProgram, LigaturesReadBackAsTheirLetters)
{
    const ProgramSandbox sandbox;
    const QString source = sandbox.Folder().Write("work/in/margins.rtf", kLigatureRtf);
    ASSERT_TRUE(ConvertedToBothPdfs(sandbox, source));
    const QStringList direct = PdfWords(sandbox.Work() + "103/margins.pdf");
    ASSERT_TRUE(direct.contains("Bottom"));
    EXPECT_EQ(FirstDifferingWords(direct, PdfWords(sandbox.Work() + "-1/margins.pdf")), QStringList());
}

// A damaged PDF that Ghostscript repairs still becomes a PDF: the former
// interpreter's words for each repair are no error when pages follow.
TEST(PdfKeepsProgram, ARepairedPdfStillConverts)
{
    const ProgramSandbox sandbox;
    // No cross-reference table.
    const QString source = sandbox.Folder().Write(
        "work/in/sketch.pdf", "%PDF-1.4\n1 0 obj<</Type/Catalog/Pages 2 0 R>>endobj\n"
                              "2 0 obj<</Type/Pages/Kids[3 0 R]/Count 1>>endobj\n"
                              "3 0 obj<</Type/Page/Parent 2 0 R/MediaBox[0 0 200 200]>>endobj\n"
                              "trailer<</Root 1 0 R>>\n%%EOF\n");
    const ProgramSandbox::Result result = sandbox.Run({"/f:-1", "/d:" + sandbox.Work() + "out", source});
    EXPECT_EQ(result.exitCode, 0) << result.standardError.toStdString();
    EXPECT_EQ(PdfPageCount(sandbox.Work() + "out/sketch.pdf"), 1);
}

// Chinese plain text through -1 reads back its characters, not control characters.
TEST(PdfKeepsProgram, ChinesePlainTextReadsBackItsCharacters)
{
    const ProgramSandbox sandbox;
    const QString source = sandbox.Folder().Write("work/in/trust.txt", kChineseText);
    ASSERT_TRUE(ConvertedToBothPdfs(sandbox, source));
    const auto [expected, none] = IdeographsAndControls(PdfText(sandbox.Work() + "103/trust.pdf"));
    ASSERT_EQ(expected.size(), 41);
    const auto [ideographs, controls] = IdeographsAndControls(PdfText(sandbox.Work() + "-1/trust.pdf"));
    EXPECT_EQ(ideographs, expected);
    EXPECT_EQ(controls, QString());
}
