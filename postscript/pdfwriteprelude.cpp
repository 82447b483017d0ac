#include "postscript/pdfwriteprelude.h"

#include "postscript/ghostscriptarguments.h"

#include <QFile>

#include <qpdf/qpdf-c.h>

#include <memory>
#include <optional>

namespace {
// A hex string keeps every byte as it is (PDFDocEncoding or UTF-16 alike).
QByteArray HexString(const QByteArray &bytes)
{
    return '<' + bytes.toHex() + '>';
}

// qpdf's C interface: its C++ headers do not build with clang in C++20.
struct QpdfCleanup
{
    void operator()(qpdf_data pdf) const { qpdf_cleanup(&pdf); }
};
using Qpdf = std::unique_ptr<std::remove_pointer_t<qpdf_data>, QpdfCleanup>;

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
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || !file.read(1024).contains("%PDF-"))
        return facts;
    file.close();
    const Qpdf pdf(qpdf_init());
    qpdf_set_suppress_warnings(pdf.get(), QPDF_TRUE);
    // A damaged file is not searched object by object here: Ghostscript mends what it can.
    qpdf_set_attempt_recovery(pdf.get(), QPDF_FALSE);
    // Not a PDF qpdf can read (a password, damage): Ghostscript's run says what is wrong.
    if (qpdf_read(pdf.get(), QFile::encodeName(path).constData(), "") & QPDF_ERRORS)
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
