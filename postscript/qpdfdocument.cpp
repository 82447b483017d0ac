#include "postscript/qpdfdocument.h"

#include <QFile>

QpdfDocument OpenPdf(const QString &path)
{
    // qpdf would take any file for a damaged PDF: a PostScript source is none.
    QFile file(path);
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
