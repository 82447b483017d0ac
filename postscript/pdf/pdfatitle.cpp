/*
 * Puts a non-ASCII title into a finished PDF, in both the document information and the XMP
 * metadata, so that the two agree. The changes are made on qpdf's objects, written to memory and
 * only then put in place of the file.
 */
#include "postscript/pdf/pdfatitle.h"

#include "postscript/pdf/qpdfdocument.h"
#include "support/translation/translation.h"

#include <QFile>
#include <QRegularExpression>
#include <QSaveFile>

#include <algorithm>

namespace {
// The XMP with the text of its dc:title's default entry replaced; the same
// bytes when it has none.
QByteArray WithTitle(const QByteArray &xmp, const QString &title)
{
    // Group 1 ends right before the old title and group 2 starts right after it, so only the text
    // between them is exchanged.
    static const QRegularExpression entry(
        QStringLiteral("(<dc:title>\\s*<rdf:Alt>\\s*<rdf:li[^>]*>)[^<]*(</rdf:li>)"));
    const QString text = QString::fromUtf8(xmp);
    const QRegularExpressionMatch match = entry.match(text);
    if (!match.hasMatch())
        return xmp;
    // The title becomes XML text here, so it is escaped: "A & B" goes in as "A &amp; B".
    return (text.left(match.capturedEnd(1)) + title.toHtmlEscaped() + text.mid(match.capturedStart(2))).toUtf8();
}
} // namespace

QString CarryTitleIntoPdfa(const QString &pdf, const QByteArray &title)
{
    const QpdfDocument document = OpenPdf(pdf);
    qpdf_data q = document.get();
    if (!q)
        return Tr("%1 cannot be read as a PDF").arg(pdf);
    // A detour through a qpdf string object lets qpdf decode the title, be it UTF-16 or
    // PDFDocEncoding.
    const QString text = QString::fromUtf8(
        qpdf_oh_get_utf8_value(q, qpdf_oh_new_binary_string(q, title.constData(), size_t(title.size()))));
    // Also true for an empty title, which therefore returns here with the file untouched.
    if (std::all_of(text.cbegin(), text.cend(), [](QChar c) { return c.unicode() < 0x80; }))
        return QString();
    const qpdf_oh trailer = qpdf_get_trailer(q);
    qpdf_oh information = qpdf_oh_get_key(q, trailer, "/Info");
    if (!qpdf_oh_is_dictionary(q, information)) {
        information = qpdf_make_indirect_object(q, qpdf_oh_new_dictionary(q));
        qpdf_oh_replace_key(q, trailer, "/Info", information);
    }
    qpdf_oh_replace_key(q, information, "/Title", qpdf_oh_new_unicode_string(q, text.toUtf8().constData()));
    const qpdf_oh metadata = qpdf_oh_get_key(q, qpdf_get_root(q), "/Metadata");
    if (qpdf_oh_is_stream(q, metadata)) {
        // PDF/A keeps the metadata unfiltered, so that any reader finds it.
        const QByteArray xmp = WithTitle(PdfStreamBytes(q, metadata), text);
        // The two nulls stand for no filter and no decode parameters, matching the plain bytes
        // given.
        qpdf_oh_replace_stream_data(q, metadata, reinterpret_cast<const unsigned char *>(xmp.constData()),
                                    size_t(xmp.size()), qpdf_oh_new_null(q), qpdf_oh_new_null(q));
    }
    // QSaveFile replaces the PDF only on commit, so a failure before that leaves the old file
    // whole.
    QSaveFile file(pdf);
    if ((qpdf_init_write_memory(q) & QPDF_ERRORS) || (qpdf_write(q) & QPDF_ERRORS) ||
        !file.open(QIODevice::WriteOnly) ||
        file.write(reinterpret_cast<const char *>(qpdf_get_buffer(q)), qint64(qpdf_get_buffer_length(q))) < 0 ||
        !file.commit())
        return Tr("Can't write the title into %1").arg(pdf);
    return QString();
}
