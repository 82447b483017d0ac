#include "postscript/ghostscriptversion.h"
#include "postscript/pdfwriteprelude.h"

#include <gtest/gtest.h>

// Only Ghostscript 10.00 runs its former PDF interpreter, and only to write PDF.
TEST(GhostscriptVersionArguments, TheFormerPdfInterpreterOnTenZeroForPdfOnly)
{
    const QStringList pdf{"-sDEVICE=pdfwrite", "-r720"};
    const QStringList png{"-sDEVICE=png16m", "-r150"};
    const struct
    {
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
    const PdfDocumentFacts facts{"de-DE", {{"/Title", "B\xe4r"}, {"/Author", QByteArray("\xfe\xff\x00\x41", 4)}}};
    const struct
    {
        const char *name;
        QStringList arguments;
        PdfDocumentFacts facts;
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
