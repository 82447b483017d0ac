#include "postscript/pdfwriteprelude.h"

#include "postscript/ghostscriptarguments.h"
#include "postscript/qpdfdocument.h"


#include <optional>

namespace {
// A hex string keeps every byte as it is (PDFDocEncoding or UTF-16 alike).
QByteArray HexString(const QByteArray &bytes)
{
    return '<' + bytes.toHex() + '>';
}

// A string value of the dictionary, as its bytes, when it holds one.
std::optional<QByteArray> StringOf(qpdf_data pdf, qpdf_oh dictionary, const char *key)
{
    if (!qpdf_oh_is_dictionary(pdf, dictionary))
        return std::nullopt;
    const qpdf_oh value = qpdf_oh_get_key(pdf, dictionary, key);
    if (!qpdf_oh_is_string(pdf, value))
        return std::nullopt;
    size_t length = 0;
    const char *bytes = qpdf_oh_get_binary_string_value(pdf, value, &length);
    return QByteArray(bytes, qsizetype(length));
}
} // namespace

PdfDocumentFacts ReadPdfDocumentFacts(const QString &path)
{
    PdfDocumentFacts facts;
    const QpdfDocument pdf = OpenPdf(path);
    // Not a PDF qpdf can read (a password, damage): Ghostscript's run says what is wrong.
    if (!pdf)
        return facts;
    if (const auto language = StringOf(pdf.get(), qpdf_get_root(pdf.get()), "/Lang"))
        facts.language = *language;
    const qpdf_oh information = qpdf_oh_get_key(pdf.get(), qpdf_get_trailer(pdf.get()), "/Info");
    for (const char *key : {"/Title", "/Author", "/Subject", "/Keywords"}) {
        if (const auto value = StringOf(pdf.get(), information, key))
            facts.information.append({QByteArray(key), *value});
    }
    return facts;
}

QByteArray PdfwritePrelude(const QStringList &deviceArguments, const PdfDocumentFacts &facts)
{
    if (!WritesPdf(deviceArguments))
        return {};
    QByteArray prelude;
    if (deviceArguments.contains(QLatin1String("-dEmbedAllFonts=true")))
        prelude += "<< /NeverEmbed [ ] >> setdistillerparams\n";
    if (!facts.language.isEmpty())
        prelude += "[ {Catalog} << /Lang " + HexString(facts.language) + " >> /PUT pdfmark\n";
    if (!facts.information.isEmpty()) {
        prelude += "[";
        for (const auto &[key, value] : facts.information)
            prelude += ' ' + key + ' ' + HexString(value);
        prelude += " /DOCINFO pdfmark\n";
    }
    return prelude.isEmpty() ? prelude : "%!PS\n" + prelude;
}
