/*
 * Checks what a Ghostscript job is given ahead of its input: the arguments that depend on the
 * version, and the PostScript prelude that carries settings and document facts into the PDF. The
 * expected texts are complete, so a change in order or spacing fails as well. The last test covers
 * on its own the PDFDocEncoding conversion whose result the PDF/A prelude shows in its title.
 */
#include "postscript/ghostscript/ghostscriptversion.h"
#include "postscript/pdf/pdfdocencoding.h"
#include "postscript/pdf/pdfwriteprelude.h"

#include <gtest/gtest.h>

// Only Ghostscript 10.00 runs its former PDF interpreter, and only to write PDF.
TEST(GhostscriptVersionArguments, TheFormerPdfInterpreterOnTenZeroForPdfOnly)
{
    const QStringList pdf{"-sDEVICE=pdfwrite", "-r720"};
    const QStringList png{"-sDEVICE=png16m", "-r150"};
    const struct
    {
        // Read as numbers, not as text: "10.00.0" and "10.0.1" both count as 10.00, while
        // "10.01.2" does not. An empty version adds no argument.
        const char *version;
        QStringList device;
        QStringList arguments;
    } cases[] = {
        {"10.00.0", pdf, {"-dNEWPDF=false"}}, {"10.0.1", pdf, {"-dNEWPDF=false"}}, {"10.00.0", png, {}},
        {"10.01.2", pdf, {}},                 {"10.02.1", pdf, {}},                {"9.56.1", pdf, {}},
        {"", pdf, {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.version) + " " + c.device.first().toStdString());
        EXPECT_EQ(GhostscriptVersionArguments(QString::fromLatin1(c.version), c.device), c.arguments);
    }
}

// (device arguments, the input's facts) -> the PostScript run before the input.
TEST(PdfwritePrelude, EmptiesTheNeverEmbedListAndCarriesTheFactsOver)
{
    const QStringList embedding{"-sDEVICE=pdfwrite", "-dEmbedAllFonts=true"};
    const QStringList notEmbedding{"-sDEVICE=pdfwrite", "-dEmbedAllFonts=false"};
    // The author is UTF-16 with a byte order mark; its length is given because the zero byte would
    // end the literal early. The prelude writes such values in hexadecimal, "de-DE" as 64652d4445,
    // so no byte needs escaping.
    const PdfDocumentFacts facts{"de-DE", {{"/Title", "B\xe4r"}, {"/Author", QByteArray("\xfe\xff\x00\x41", 4)}}};
    const struct
    {
        const char *name;
        QStringList arguments;
        PdfDocumentFacts facts;
        // Empty when there is nothing to add or the device is not pdfwrite; even the %!PS line is
        // left out then.
        QByteArray prelude;
    } cases[] = {
        {"all fonts, no facts", embedding, {}, "%!PS\n<< /NeverEmbed [ ] >> setdistillerparams\n"},
        {"all fonts and facts", embedding, facts,
         "%!PS\n<< /NeverEmbed [ ] >> setdistillerparams\n[ {Catalog} << /Lang <64652d4445> >> /PUT pdfmark\n"
         "[ /Title <42e472> /Author <feff0041> /DOCINFO pdfmark\n"},
        {"facts only", notEmbedding, {"en", {}}, "%!PS\n[ {Catalog} << /Lang <656e> >> /PUT pdfmark\n"},
        {"nothing to add", notEmbedding, {}, ""},
        {"another device", {"-sDEVICE=ps2write", "-dEmbedAllFonts=true"}, facts, ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(PdfwritePrelude(c.arguments, c.facts).toStdString(), c.prelude.toStdString());
    }
}

// A PDF/A job gets its output intent with the profile's bytes, and its
// information in PDFDocEncoding where every letter has a code there.
TEST(PdfwritePrelude, APdfaJobGetsItsOutputIntentAndPdfDocEncodedInformation)
{
    const QStringList pdfa{"-sDEVICE=pdfwrite", "-dEmbedAllFonts=false", "-dPDFA=2"};
    // B, a-umlaut and an en dash in UTF-16. PDFDocEncoding has the codes 42, e4 and 85 for them,
    // hence <42e485> below.
    const PdfDocumentFacts facts{{}, {{"/Title", QByteArray("\xfe\xff\x00\x42\x00\xe4\x20\x13", 8)}}};
    // The bytes of "ICC" appear as <494343>. The profile is defined before the output intent that
    // names it, and the intent before the catalog entry.
    EXPECT_EQ(PdfwritePrelude(pdfa, facts, "ICC").toStdString(),
              "%!PS\n[ /_objdef {OutputIntentProfile} /type /stream /OBJ pdfmark\n"
              "[ {OutputIntentProfile} << /N 3 >> /PUT pdfmark\n"
              "[ {OutputIntentProfile} <494343> /PUT pdfmark\n"
              "[ /_objdef {OutputIntent} /type /dict /OBJ pdfmark\n"
              "[ {OutputIntent} << /Type /OutputIntent /S /GTS_PDFA1 /DestOutputProfile {OutputIntentProfile} "
              "/OutputConditionIdentifier (sRGB) /Info (sRGB IEC61966-2.1) >> /PUT pdfmark\n"
              "[ {Catalog} << /OutputIntents [ {OutputIntent} ] >> /PUT pdfmark\n"
              "[ /Title <42e485> /DOCINFO pdfmark\n");
    // Without PDF/A the information keeps its bytes and no output intent is added.
    EXPECT_EQ(PdfwritePrelude({"-sDEVICE=pdfwrite"}, facts, "ICC").toStdString(),
              "%!PS\n[ /Title <feff004200e42013> /DOCINFO pdfmark\n");
}

// The choice is made for the whole text: one letter without a code leaves all of it in UTF-16,
// even an A beside it. Text without a byte order mark, or with half a code unit at its end, comes
// back unchanged.
TEST(PdfDocEncodedText, LettersWithACodeTakeItOthersKeepUtf16)
{
    // In the second row U+2014, U+20AC and U+0141 become 84, a0 and 95.
    const std::pair<QByteArray, QByteArray> cases[] = {
        {QByteArray("\xfe\xff\x00\x41\x00\xe4", 6), "A\xe4"},
        {QByteArray("\xfe\xff\x20\x14\x20\xac\x01\x41", 8), "\x84\xa0\x95"},
        // Cyrillic has no code in PDFDocEncoding.
        {QByteArray("\xfe\xff\x00\x41\x04\x1f", 6), QByteArray("\xfe\xff\x00\x41\x04\x1f", 6)},
        {"plain", "plain"},
        {QByteArray("\xfe\xff\x00", 3), QByteArray("\xfe\xff\x00", 3)},
    };
    for (const auto &[text, encoded] : cases) {
        SCOPED_TRACE(text.toHex().toStdString());
        EXPECT_EQ(PdfDocEncodedText(text).toHex().toStdString(), encoded.toHex().toStdString());
    }
}
