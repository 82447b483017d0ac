/*
 * Opens PDFs through qpdf and hands out decoded stream data.
 */
#include "postscript/pdf/qpdfdocument.h"

#include <QFile>

#include <cstdlib>

QpdfDocument OpenPdf(const QString &path)
{
    // qpdf would take any file for a damaged PDF: a PostScript source is none.
    QFile file(path);
    // The marker counts anywhere in the first 1024 bytes, so bytes before the header do no harm.
    if (!file.open(QIODevice::ReadOnly) || !file.read(1024).contains("%PDF-"))
        return nullptr;
    file.close();
    QpdfDocument pdf(qpdf_init());
    qpdf_set_suppress_warnings(pdf.get(), QPDF_TRUE);
    qpdf_set_attempt_recovery(pdf.get(), QPDF_FALSE);
    if (qpdf_read(pdf.get(), QFile::encodeName(path).constData(), "") & QPDF_ERRORS)
        return nullptr;
    return pdf;
}

QByteArray PdfStreamBytes(qpdf_data pdf, qpdf_oh stream)
{
    unsigned char *bytes = nullptr;
    size_t length = 0;
    QPDF_BOOL filtered = QPDF_FALSE;
    QByteArray data;
    // The call can succeed without decoding, so the filtered flag decides too.
    if (!(qpdf_oh_get_stream_data(pdf, stream, qpdf_dl_generalized, &filtered, &bytes, &length) & QPDF_ERRORS) &&
        filtered)
        data = QByteArray(reinterpret_cast<const char *>(bytes), qsizetype(length));
    // The caller owns qpdf's malloc buffer; freeing null after a failed call is harmless.
    std::free(bytes);
    return data;
}
