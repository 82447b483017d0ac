/*
 * Writes small PDFs with qpdf that carry or lack chosen marks, and compares the list CheckPdfClaim
 * returns for them with the list a claim should give. With changes a default Marks, WritePdf turns
 * the result into a file in a scratch folder, and the check reads that file back from disk. The
 * defaults satisfy a PDF/A-2B and a PDF/UA claim together, so a case states only what differs. The
 * remaining tests cover input that is no readable PDF and the conversion of levels and claims to
 * and from text.
 */
#include "postscript/pdf/pdfclaimcheck.h"
#include "tests/common/scratchfolder.h"

#include <QFile>

#include <qpdf/qpdf-c.h>

#include <gtest/gtest.h>

namespace {
// What a small PDF written with qpdf holds of the marks the check reads.
struct Marks
{
    // Only the part varies, as Xmp writes conformance B in both of its forms. A case for PDF/A-1B
    // therefore needs "1" here.
    QByteArray pdfaPart = "2";
    // RDF allows a simple property as an attribute or as a child element with the same meaning, so
    // the check has to accept both.
    bool xmpAsElements = false;
    bool outputIntent = true;
    bool fontEmbedded = true;
    // Adds a graphics state with /ca 0.5 to the page's resources. The page content never selects
    // it, so the check has to report it from the resources alone.
    bool transparency = false;
    bool encrypted = false;
    bool tagged = true;
    bool pdfuaPart = true;
    QByteArray language = "de-DE";
    bool title = true;
    bool displayTitle = true;
};

QByteArray Xmp(const Marks &marks)
{
    const QByteArray pdfa = marks.xmpAsElements
                                ? "<rdf:Description rdf:about=\"\" xmlns:pdfaid=\"http://www.aiim.org/pdfa/ns/id/\">"
                                  "<pdfaid:part>" + marks.pdfaPart + "</pdfaid:part>"
                                  "<pdfaid:conformance>B</pdfaid:conformance></rdf:Description>"
                                : "<rdf:Description rdf:about=\"\" xmlns:pdfaid=\"http://www.aiim.org/pdfa/ns/id/\" "
                                  "pdfaid:part=\"" + marks.pdfaPart + "\" pdfaid:conformance=\"B\"/>";
    const QByteArray pdfua = marks.pdfuaPart ? "<rdf:Description rdf:about=\"\" "
                                               "xmlns:pdfuaid=\"http://www.aiim.org/pdfua/ns/id/\">"
                                               "<pdfuaid:part>1</pdfuaid:part></rdf:Description>"
                                             : "";
    return "<?xpacket begin=\"\" id=\"W5M0MpCehiHzreSzNTczkc9d\"?><x:xmpmeta xmlns:x=\"adobe:ns:meta/\">"
           "<rdf:RDF xmlns:rdf=\"http://www.w3.org/1999/02/22-rdf-syntax-ns#\">" +
           pdfa + pdfua + "</rdf:RDF></x:xmpmeta><?xpacket end=\"w\"?>";
}

// Makes a stream of the bytes and copies the keys of the parsed dictionary into the stream's own
// one by one, which leaves the entries qpdf keeps there in place. The two nulls stand for the
// filter and its parameters: the bytes are stored as they are.
qpdf_oh Stream(qpdf_data pdf, const QByteArray &bytes, const char *dictionary)
{
    const qpdf_oh stream = qpdf_oh_new_stream(pdf);
    qpdf_oh_replace_stream_data(pdf, stream, reinterpret_cast<const unsigned char *>(bytes.constData()),
                                size_t(bytes.size()), qpdf_oh_new_null(pdf), qpdf_oh_new_null(pdf));
    const qpdf_oh keys = qpdf_oh_parse(pdf, dictionary);
    const qpdf_oh target = qpdf_oh_get_dict(pdf, stream);
    // qpdf keeps the state of this iteration in the document handle, so the loop must not start a
    // second one on the same document.
    qpdf_oh_begin_dict_key_iter(pdf, keys);
    while (qpdf_oh_dict_more_keys(pdf)) {
        const char *key = qpdf_oh_dict_next_key(pdf);
        qpdf_oh_replace_key(pdf, target, key, qpdf_oh_get_key(pdf, keys, key));
    }
    return stream;
}

// The value is parsed as PDF syntax: a name needs its slash and a string its parentheses. Plain
// text such as the language goes through qpdf_oh_new_string instead.
void Put(qpdf_data pdf, qpdf_oh dictionary, const char *key, const char *value)
{
    qpdf_oh_replace_key(pdf, dictionary, key, qpdf_oh_parse(pdf, value));
}

// A one-page PDF with a font on its page and the marks asked for.
QString WritePdf(const QString &path, const Marks &marks)
{
    qpdf_data pdf = qpdf_init();
    qpdf_empty_pdf(pdf);
    const qpdf_oh root = qpdf_get_root(pdf);
    const qpdf_oh font = qpdf_make_indirect_object(
        pdf, qpdf_oh_parse(pdf, "<< /Type /Font /Subtype /TrueType /BaseFont /LiberationSerif >>"));
    if (marks.fontEmbedded) {
        // The stream holds the word "glyphs" and no font program. Cases with this font expect no
        // complaint, so the check goes by the presence of the font file, not by its content.
        const qpdf_oh descriptor = qpdf_oh_parse(pdf, "<< /Type /FontDescriptor /FontName /LiberationSerif >>");
        qpdf_oh_replace_key(pdf, descriptor, "/FontFile2", Stream(pdf, "glyphs", "<< >>"));
        qpdf_oh_replace_key(pdf, font, "/FontDescriptor", descriptor);
    }
    const qpdf_oh resources = qpdf_oh_parse(pdf, "<< /Font << >> >>");
    // The handle from qpdf_oh_get_key refers to the dictionary inside the resources, not to a
    // copy, so the font added here shows up in them.
    qpdf_oh_replace_key(pdf, qpdf_oh_get_key(pdf, resources, "/Font"), "/F1", font);
    if (marks.transparency)
        Put(pdf, resources, "/ExtGState", "<< /G1 << /Type /ExtGState /ca 0.5 >> >>");
    const qpdf_oh page = qpdf_oh_parse(pdf, "<< /Type /Page /MediaBox [0 0 200 200] >>");
    qpdf_oh_replace_key(pdf, page, "/Resources", resources);
    qpdf_oh_replace_key(pdf, page, "/Contents", Stream(pdf, "BT /F1 12 Tf 10 10 Td (Rhubarb) Tj ET", "<< >>"));
    qpdf_add_page(pdf, pdf, qpdf_make_indirect_object(pdf, page), QPDF_FALSE);

    qpdf_oh_replace_key(pdf, root, "/Metadata", Stream(pdf, Xmp(marks), "<< /Type /Metadata /Subtype /XML >>"));
    if (marks.outputIntent) {
        // PDF/A-2 and PDF/A-3 use the subtype GTS_PDFA1 as well, so it does not follow pdfaPart.
        const qpdf_oh intent =
            qpdf_oh_parse(pdf, "<< /Type /OutputIntent /S /GTS_PDFA1 /OutputConditionIdentifier (sRGB) >>");
        qpdf_oh_replace_key(pdf, intent, "/DestOutputProfile", Stream(pdf, "profile", "<< /N 3 >>"));
        qpdf_oh_replace_key(pdf, root, "/OutputIntents", qpdf_oh_wrap_in_array(pdf, intent));
    }
    if (marks.tagged) {
        Put(pdf, root, "/MarkInfo", "<< /Marked true >>");
        Put(pdf, root, "/StructTreeRoot", "<< /Type /StructTreeRoot >>");
    }
    if (!marks.language.isEmpty())
        qpdf_oh_replace_key(pdf, root, "/Lang", qpdf_oh_new_string(pdf, marks.language.constData()));
    if (marks.displayTitle)
        Put(pdf, root, "/ViewerPreferences", "<< /DisplayDocTitle true >>");
    // The title goes into the document information only; Xmp writes none.
    if (marks.title)
        qpdf_set_info_key(pdf, "/Title", "Rhubarb report");

    // qpdf keeps the name until the write.
    const QByteArray name = QFile::encodeName(path);
    qpdf_init_write(pdf, name.constData());
    // Encryption is a setting of the writer, so it has to come between qpdf_init_write and
    // qpdf_write.
    if (marks.encrypted)
        qpdf_set_r6_encryption_parameters2(pdf, "", "owner", QPDF_TRUE, QPDF_TRUE, QPDF_TRUE, QPDF_TRUE, QPDF_TRUE,
                                           QPDF_TRUE, qpdf_r3p_full, QPDF_TRUE);
    // The result is a set of bits: warnings alone still count as written. Cleanup releases the
    // document and its handles, so it comes last, and an empty path tells the caller of a failure.
    const bool written = !(qpdf_write(pdf) & QPDF_ERRORS);
    qpdf_cleanup(&pdf);
    return written ? path : QString();
}

// Lets a table row build its Marks within one expression, starting from the defaults.
template <typename Change>
Marks With(Change change)
{
    Marks marks;
    change(marks);
    return marks;
}
} // namespace

// A PDF claimed as PDF/A or PDF/UA lacks exactly the marks left out of it.
TEST(CheckPdfClaim, NamesEveryMarkTheFileLacks)
{
    const PdfClaim a1b{PdfaLevel::A1B, false};
    const PdfClaim a2b{PdfaLevel::A2B, false};
    const PdfClaim a3b{PdfaLevel::A3B, false};
    const PdfClaim ua{PdfaLevel::None, true};
    const struct
    {
        const char *name;
        Marks marks;
        PdfClaim claim;
        // Compared as a list, so the order of the messages counts as well as their wording.
        QStringList missing;
    } cases[] = {
        {"all PDF/A-2B marks", {}, a2b, {}},
        {"identification as elements", With([](Marks &m) { m.xmpAsElements = true; }), a2b, {}},
        {"all marks, PDF/A-2B and PDF/UA", {}, {PdfaLevel::A2B, true}, {}},
        {"another part", With([](Marks &m) { m.pdfaPart = "1"; }), a3b,
         {"no PDF/A identification pdfaid:part 3 with pdfaid:conformance B in the XMP metadata"}},
        {"no output intent", With([](Marks &m) { m.outputIntent = false; }), a2b,
         {"no PDF/A output intent with an ICC profile"}},
        {"a font not embedded", With([](Marks &m) { m.fontEmbedded = false; }), a2b,
         {"the font LiberationSerif is not embedded"}},
        {"encrypted", With([](Marks &m) { m.encrypted = true; }), a2b, {"the file is encrypted"}},
        {"transparency in PDF/A-1", With([](Marks &m) {
             // Without part 1 the claim of PDF/A-1B would also miss its identification, and the
             // row would expect two messages.
             m.pdfaPart = "1";
             m.transparency = true;
         }),
         a1b, {"transparency, which PDF/A-1 does not allow"}},
        {"transparency in PDF/A-2", With([](Marks &m) { m.transparency = true; }), a2b, {}},
        {"no tags", With([](Marks &m) { m.tagged = false; }), ua,
         {"no tags (/MarkInfo /Marked true and a structure tree)"}},
        {"no PDF/UA identification", With([](Marks &m) { m.pdfuaPart = false; }), ua,
         {"no PDF/UA identification pdfuaid:part 1 in the XMP metadata"}},
        {"no language", With([](Marks &m) { m.language.clear(); }), ua, {"no document language (/Lang)"}},
        {"no title", With([](Marks &m) { m.title = false; }), ua,
         {"no title shown in the window (a title and /DisplayDocTitle true)"}},
        {"title not shown", With([](Marks &m) { m.displayTitle = false; }), ua,
         {"no title shown in the window (a title and /DisplayDocTitle true)"}},
        {"several at once", With([](Marks &m) {
             // Two marks of PDF/A and one of PDF/UA: a double claim gives one list, with the PDF/A
             // messages first.
             m.outputIntent = false;
             m.fontEmbedded = false;
             m.language.clear();
         }),
         {PdfaLevel::A2B, true},
         {"no PDF/A output intent with an ICC profile", "the font LiberationSerif is not embedded",
          "no document language (/Lang)"}},
        {"no claim, nothing looked for", With([](Marks &m) {
             m.outputIntent = false;
             m.tagged = false;
         }),
         {}, {}},
    };
    const ScratchFolder folder;
    // The rows share one file name, so each file replaces the one before and has to be checked
    // before the next is written.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const QString pdf = WritePdf(folder.Path() + "claim.pdf", c.marks);
        ASSERT_FALSE(pdf.isEmpty());
        EXPECT_EQ(CheckPdfClaim(pdf, c.claim), c.missing);
    }
}

// A file that cannot be read gives this single message in place of a list of marks, whether it has
// other content or does not exist, and for either kind of claim.
TEST(CheckPdfClaim, AFileThatIsNoPdfLacksEverything)
{
    const ScratchFolder folder;
    const QString text = folder.Write("claim.pdf", "Plain meadow text\n");
    EXPECT_EQ(CheckPdfClaim(text, {PdfaLevel::A2B, false}), QStringList{"the file cannot be read as a PDF"});
    EXPECT_EQ(CheckPdfClaim(folder.Path() + "missing.pdf", {PdfaLevel::None, true}),
              QStringList{"the file cannot be read as a PDF"});
}

// The levels as the settings files write them.
TEST(PdfClaim, LevelsReadAsTheSettingsWriteThem)
{
    for (const PdfaLevel level : {PdfaLevel::None, PdfaLevel::A1B, PdfaLevel::A2B, PdfaLevel::A3B}) {
        SCOPED_TRACE(PdfaLevelText(level).toStdString());
        EXPECT_EQ(PdfaLevelFromText(PdfaLevelText(level)), level);
        // Reading ignores case and surrounding spaces.
        EXPECT_EQ(PdfaLevelFromText(' ' + PdfaLevelText(level).toLower() + ' '), level);
    }
    // Text that names no level gives no value rather than PdfaLevel::None, so a caller can tell a
    // mistyped level from a wish for no PDF/A.
    EXPECT_EQ(PdfaLevelFromText("2A"), std::nullopt);
    EXPECT_EQ(PdfaLevelFromText(""), std::nullopt);
    EXPECT_EQ((PdfClaim{PdfaLevel::A2B, true}).Name(), "PDF/A-2B and PDF/UA");
    EXPECT_EQ((PdfClaim{PdfaLevel::A1B, false}).Name(), "PDF/A-1B");
    EXPECT_EQ((PdfClaim{}).Name(), "");
}
