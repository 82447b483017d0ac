/*
 * Saves documents through the real office in each listed format and checks the files from outside:
 * by file type, package content type, raw bytes or MIME parts. Most formats are also opened again
 * and printed to PDF, which shows that the text survived and not just that a file appeared.
 * Further tests cover text encodings and line breaks, the parts of a web archive, and save numbers
 * that belong to converters or to nothing.
 */
#include "tests/engines/officefixture.h"

#include "engines/formats/zippackage.h"

#include <QFile>

namespace {

// Each row fills either fileType or mainPartType and leaves the other empty; the empty one decides
// which check the test makes.
struct SaveCase
{
    int saveFormat;
    WordTextVariant variant;
    const char *fileName;
    const char *fileType;     // what file(1) says begins so; empty for packages
    const char *mainPartType; // packages: content type of /word/document.xml
};

const SaveCase kSaveCases[] = {
    {wdFormatDocument, WordTextVariant::Unicode, "out.doc", "Composite Document File V2", ""},
    {wdFormatTemplate, WordTextVariant::Unicode, "out.dot", "Composite Document File V2", ""},
    {wdFormatText, WordTextVariant::Unicode, "text.txt", "Unicode text, UTF-8 text", ""},
    {wdFormatTextLineBreaks, WordTextVariant::Unicode, "lines.txt", "Unicode text, UTF-8 text", ""},
    {wdFormatDOSText, WordTextVariant::Unicode, "dos.txt", "Non-ISO extended-ASCII text", ""},
    {wdFormatDOSTextLineBreaks, WordTextVariant::Unicode, "doslines.txt", "Non-ISO extended-ASCII text", ""},
    {wdFormatRTF, WordTextVariant::Unicode, "out.rtf", "Rich Text Format data", ""},
    {wdFormatUnicodeText, WordTextVariant::Unicode, "unicode.txt", "Unicode text, UTF-16, little-endian text", ""},
    {wdFormatUnicodeText, WordTextVariant::EncodedUtf8, "encoded.txt", "Unicode text, UTF-8 (with BOM) text", ""},
    {wdFormatHTML, WordTextVariant::Unicode, "out.htm", "HTML document", ""},
    {wdFormatWebArchive, WordTextVariant::Unicode, "out.mht", "MIME entity", ""},
    {wdFormatFilteredHTML, WordTextVariant::Unicode, "filtered.html", "XML 1.0 document", ""},
    {wdFormatXML, WordTextVariant::Unicode, "out.xml", "XML 1.0 document", ""},
    {wdFormatXMLDocument, WordTextVariant::Unicode, "out.docx", "",
     "application/vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml"},
    {wdFormatXMLDocumentMacroEnabled, WordTextVariant::Unicode, "out.docm", "",
     "application/vnd.ms-word.document.macroEnabled.main+xml"},
    {wdFormatXMLTemplate, WordTextVariant::Unicode, "out.dotx", "",
     "application/vnd.openxmlformats-officedocument.wordprocessingml.template.main+xml"},
    {wdFormatXMLTemplateMacroEnabled, WordTextVariant::Unicode, "out.dotm", "",
     "application/vnd.ms-word.template.macroEnabledTemplate.main+xml"},
};

// A paragraph long enough to be laid out on several lines, with a letter
// outside ASCII.
QByteArray LongParagraph()
{
    // Each of the 40 repeats holds exactly one "Q", so counting that letter in a line tells how
    // much of the paragraph the line carries. The escape \'e9 is an e with acute accent.
    QByteArray words;
    for (int i = 0; i < 40; ++i)
        words += "caf\\'e9 Qarvo ";
    return words;
}

} // namespace

TEST_F(OfficeTest, EveryWordSaveFormatWritesAFileTheOfficeReads)
{
    const QString source = MakeDocument("source.docx", "Qarvo words\\par " + LongParagraph(), wdFormatXMLDocument);
    auto document = OpenOrFail(source);
    ASSERT_TRUE(document);
    // The same open document is saved again and again, so a save in one format must not spoil the
    // next.
    for (const SaveCase &item : kSaveCases) {
        SCOPED_TRACE(item.fileName);
        const QString path = m_folder.Path() + item.fileName;
        ASSERT_EQ(document->SaveAs(path, item.saveFormat, {item.variant}), QString());
        // All four package kinds get the same answer from file(1); only the content type of the
        // main part tells a document from a template and shows whether macros are enabled.
        if (*item.mainPartType) {
            EXPECT_EQ(FileType(path), "Microsoft Word 2007+");
            EXPECT_EQ(MainPartType(ReadZipEntry(path, "[Content_Types].xml").value), item.mainPartType);
        } else {
            EXPECT_TRUE(FileType(path).startsWith(item.fileType)) << FileType(path).toStdString();
        }
        if (item.saveFormat == wdFormatWebArchive)
            continue; // the office has no web archive import: checked on its own below
        auto reopened = OpenOrFail(path);
        ASSERT_TRUE(reopened);
        const QString pdf = path + ".pdf";
        EXPECT_EQ(reopened->PrintOut(pdf), QString());
        EXPECT_TRUE(PdfText(pdf).contains("Qarvo words")) << PdfText(pdf).toStdString();
    }
}

TEST_F(OfficeTest, TextFormatsHaveTheirEncodingsAndLineEnds)
{
    // Each part serves a check: the short first line pins the encoding, the long paragraph shows
    // whether lines were laid out, and the table with text after it shows that neither is lost.
    const QString source = MakeDocument("source.rtf",
                                        "Qarvo caf\\'e9\\par " + LongParagraph()
                                            + "\\par\\trowd\\cellx2000\\cellx4000\\pard\\intbl cell one\\cell\\pard\\intbl "
                                              "cell two\\cell\\row\\pard After the table",
                                        wdFormatRTF);
    auto document = OpenOrFail(source);
    ASSERT_TRUE(document);
    struct TextCase
    {
        int saveFormat;
        WordTextVariant variant;
        QByteArray start; // the first line, encoded
        QByteArray lineEnd;
        bool laidOutLines;
    };
    // The accented letter tells the encodings apart: C3 A9 in UTF-8, 82 in the DOS code page, E9
    // 00 in UTF-16 little-endian. The UTF-16 start needs its length spelled out because it holds
    // zero bytes: 2 for the byte order mark, 20 for ten characters and 4 for the line end make 26.
    const TextCase cases[] = {
        {wdFormatText, WordTextVariant::Unicode, "Qarvo caf\xC3\xA9\n", "\n", false},
        {wdFormatTextLineBreaks, WordTextVariant::Unicode, "Qarvo caf\xC3\xA9\n", "\n", true},
        {wdFormatDOSText, WordTextVariant::Unicode, "Qarvo caf\x82\r\n", "\r\n", false},
        {wdFormatDOSTextLineBreaks, WordTextVariant::Unicode, "Qarvo caf\x82\r\n", "\r\n", true},
        {wdFormatUnicodeText, WordTextVariant::Unicode,
         QByteArray("\xFF\xFEQ\0a\0r\0v\0o\0 \0c\0a\0f\0\xE9\0\r\0\n\0", 26), QByteArray("\r\0\n\0", 4), false},
        {wdFormatUnicodeText, WordTextVariant::EncodedUtf8, "\xEF\xBB\xBFQarvo caf\xC3\xA9\r\n", "\r\n", false},
    };
    for (const TextCase &item : cases) {
        SCOPED_TRACE(item.saveFormat);
        const QString path = m_folder.Path() + "text.txt";
        ASSERT_EQ(document->SaveAs(path, item.saveFormat, {item.variant}), QString());
        const QByteArray bytes = m_folder.Read("text.txt");
        EXPECT_TRUE(bytes.startsWith(item.start)) << bytes.left(40).toHex().toStdString();
        // The long paragraph is one line, or several when laid out.
        qsizetype longestLine = 0;
        // Splitting at the single byte works for UTF-16 too, as "Q" and the line feed each keep
        // their ASCII byte there. An unbroken paragraph gives 40, and a laid out one must stay
        // below 20 on every line.
        for (const QByteArray &line : bytes.split('\n'))
            longestLine = std::max(longestLine, line.count("Q"));
        EXPECT_EQ(longestLine < 20, item.laidOutLines) << longestLine;
        if (item.lineEnd == "\n")
            EXPECT_FALSE(bytes.contains('\r'));
        // Line breaks go between the words, never into them.
        if (item.saveFormat != wdFormatUnicodeText) {
            // One from the first line and 40 from the long paragraph; a break inside a word would
            // lower the count. The Unicode format is left out because zero bytes stand between its
            // UTF-16 letters.
            EXPECT_EQ(bytes.count("Qarvo"), 41);
            EXPECT_TRUE(bytes.contains("cell two")) << bytes.toStdString();
            EXPECT_TRUE(bytes.contains("After the table"));
        }
    }
}

TEST_F(OfficeTest, WebArchiveHoldsThePageAndItsPictures)
{
    m_folder.Write("pic.png", PngPicture());
    const QString html = m_folder.Write("pictured.html", "<html><body><p>Qarvo archive <img src=\"pic.png\" "
                                                         "width=\"16\" height=\"16\"></p></body></html>");
    auto document = OpenOrFail(html);
    ASSERT_TRUE(document);
    // The page only links to its picture. The link is broken before saving, and the archive must
    // then carry the picture as a part of its own.
    ASSERT_EQ(document->BreakInlineShapeLink(1), QString());
    const QString mht = m_folder.Path() + "archive.mhtml";
    ASSERT_EQ(document->SaveAs(mht, wdFormatWebArchive), QString());
    const QByteArray archive = m_folder.Read("archive.mhtml");
    EXPECT_TRUE(archive.startsWith("MIME-Version: 1.0\r\nContent-Type: multipart/related;"));
    EXPECT_EQ(archive.count("Content-Type: text/html"), 1);
    EXPECT_EQ(archive.count("Content-Type: image/png"), 1);
    // Ten is the length of the searched text up to and including the opening quote, so the split
    // ends at the closing one.
    const QByteArray boundary = archive.mid(archive.indexOf("boundary=\"") + 10).split('"').first();
    // MIME marks the end of the last part with the boundary between two pairs of dashes, so this
    // shows the archive was finished.
    EXPECT_TRUE(archive.trimmed().endsWith("--" + boundary + "--"));
    // An empty line ends the part's headers; adding 4 steps over its two CR LF pairs to the first
    // byte of the body.
    const qsizetype pageStart = archive.indexOf("\r\n\r\n", archive.indexOf("Content-Type: text/html")) + 4;
    // The body runs up to the next boundary. Decoding skips the line breaks within the base64
    // text.
    const QByteArray page = QByteArray::fromBase64(archive.mid(pageStart, archive.indexOf("--" + boundary, pageStart) - pageStart));
    EXPECT_TRUE(page.simplified().contains("Qarvo archive")) << page.toStdString();
    // The search starts at the picture part, so the page's own location is not taken. The prefix
    // is 26 characters long, and what follows it up to the line end must be the very name the page
    // uses as its src.
    const qsizetype imageAt = archive.indexOf("Content-Location: file:///", archive.indexOf("Content-Type: image/png"));
    const QByteArray imageName = archive.mid(imageAt + 26).split('\r').first();
    EXPECT_TRUE(page.contains("src=\"" + imageName + "\"")) << imageName.toStdString();
}

TEST_F(OfficeTest, ConverterFormatsAndUnknownNumbers)
{
    auto document = OpenOrFail(MakeDocument("source.rtf", "Qarvo words", wdFormatRTF));
    ASSERT_TRUE(document);
    const auto converters = Office().FileConverters();
    ASSERT_TRUE(converters.Ok()) << converters.error.toStdString();
    ASSERT_FALSE(converters.value.isEmpty());
    for (const WordFileConverter &converter : converters.value) {
        SCOPED_TRACE(converter.formatName.toStdString());
        // Converter numbers start at 100, which keeps them apart from the built-in formats.
        EXPECT_GE(converter.saveFormat, 100);
        EXPECT_TRUE(converter.canSave);
        const QString path = m_folder.Path() + "converted." + converter.extensions;
        EXPECT_EQ(document->SaveAs(path, converter.saveFormat), QString());
        EXPECT_GT(QFile(path).size(), 0);
    }
    // Numbers of no format, and of a converter this installation lacks.
    for (const int unknown : {16, 99, 107, 1000}) {
        SCOPED_TRACE(unknown);
        // A number such as 107 may belong to a converter on another installation, so it counts as
        // unknown only if the list just read lacks it.
        if (std::none_of(converters.value.begin(), converters.value.end(),
                         [&](const WordFileConverter &converter) { return converter.saveFormat == unknown; }))
            EXPECT_EQ(document->SaveAs(m_folder.Path() + "x.bin", unknown),
                      QStringLiteral("The save format %1 is unknown").arg(unknown));
    }
    // A refused number must be turned down before anything is written to the target.
    EXPECT_FALSE(QFile::exists(m_folder.Path() + "x.bin"));
}
