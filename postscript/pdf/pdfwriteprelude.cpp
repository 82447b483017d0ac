/*
 * Reads the language and document information of a PDF input and writes the PostScript that hands
 * them to pdfwrite. ReadPdfDocumentFacts collects the raw bytes with qpdf, ReadOutputIntentProfile
 * loads the colour profile, and PdfwritePrelude joins both into pdfmarks according to the device
 * arguments.
 */
#include "postscript/pdf/pdfwriteprelude.h"

#include "postscript/ghostscript/ghostscriptarguments.h"
#include "postscript/pdf/pdfdocencoding.h"
#include "postscript/pdf/qpdfdocument.h"
#include "support/translation/translation.h"

#include <QFile>

#include <optional>

namespace {
// A hex string keeps every byte as it is (PDFDocEncoding or UTF-16 alike).
QByteArray HexString(const QByteArray &bytes)
{
    // "Ab" becomes <4162>. Parentheses and backslashes in a value thus need no escaping and cannot
    // end the string early.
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
    // The length comes from qpdf, since UTF-16 text holds zero bytes that would cut a C string
    // short.
    const char *bytes = qpdf_oh_get_binary_string_value(pdf, value, &length);
    return QByteArray(bytes, qsizetype(length));
}
} // namespace

QByteArray PdfDocumentFacts::Title() const
{
    for (const auto &[key, value] : information) {
        if (key == "/Title")
            return value;
    }
    return {};
}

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
    // Keys that are absent or hold no string are left out, so the list has entries only for values
    // the input really has.
    for (const char *key : {"/Title", "/Author", "/Subject", "/Keywords"}) {
        if (const auto value = StringOf(pdf.get(), information, key))
            facts.information.append({QByteArray(key), *value});
    }
    return facts;
}

Result<QByteArray> ReadOutputIntentProfile(const QString &path)
{
    QFile profile(path);
    if (!profile.open(QIODevice::ReadOnly))
        return Result<QByteArray>::Failure(
            Tr("PDF/A needs the colour profile %1 (Debian package icc-profiles-free): %2").arg(path, profile.errorString()));
    return {profile.readAll(), QString()};
}

QByteArray PdfwritePrelude(const QStringList &deviceArguments, const PdfDocumentFacts &facts,
                           const QByteArray &outputIntentProfile)
{
    if (!WritesPdf(deviceArguments))
        return {};
    QByteArray prelude;
    const bool pdfa = PdfaPartOf(deviceArguments) > 0;
    // An empty profile leaves the output intent out, even for a PDF/A job.
    if (pdfa && !outputIntentProfile.isEmpty()) {
        // The order matters: each object is defined under its name before it is filled, and the
        // catalog refers to the intent last. /N 3 is the number of colour components, three for
        // RGB.
        prelude += "[ /_objdef {OutputIntentProfile} /type /stream /OBJ pdfmark\n"
                   "[ {OutputIntentProfile} << /N 3 >> /PUT pdfmark\n"
                   "[ {OutputIntentProfile} " + HexString(outputIntentProfile) + " /PUT pdfmark\n"
                   "[ /_objdef {OutputIntent} /type /dict /OBJ pdfmark\n"
                   "[ {OutputIntent} << /Type /OutputIntent /S /GTS_PDFA1 /DestOutputProfile {OutputIntentProfile} "
                   "/OutputConditionIdentifier (sRGB) /Info (sRGB IEC61966-2.1) >> /PUT pdfmark\n"
                   "[ {Catalog} << /OutputIntents [ {OutputIntent} ] >> /PUT pdfmark\n";
    }
    if (deviceArguments.contains(QLatin1String("-dEmbedAllFonts=true")))
        prelude += "<< /NeverEmbed [ ] >> setdistillerparams\n";
    if (!facts.language.isEmpty())
        prelude += "[ {Catalog} << /Lang " + HexString(facts.language) + " >> /PUT pdfmark\n";
    if (!facts.information.isEmpty()) {
        prelude += "[";
        // Gives, for example, "[ /Title <4162> /DOCINFO pdfmark". Only PDF/A needs the values
        // re-encoded; other jobs pass on the input's bytes.
        for (const auto &[key, value] : facts.information)
            prelude += ' ' + key + ' ' + HexString(pdfa ? PdfDocEncodedText(value) : value);
        prelude += " /DOCINFO pdfmark\n";
    }
    // The header goes in front only when something follows it, so that an empty result still means
    // there is nothing to run.
    return prelude.isEmpty() ? prelude : "%!PS\n" + prelude;
}
