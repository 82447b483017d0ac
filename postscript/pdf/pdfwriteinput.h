#pragma once

#include <QString>

#include <memory>

class QTemporaryFile;

// What pdfwrite reads instead of a PDF input: a private copy, made with
// qpdf, in which the ToUnicode maps of its Type 1 fonts are mended (see
// tounicodemend.h) and, for a PDF/A job, every annotation but a pop-up is
// printable. Ghostscript drops a non-printing annotation from PDF/A ("not
// permitted in PDF/A"), and the office writes its links without the print
// flag. Empty when nothing needs mending (or the file is no PDF that qpdf
// can read and write unencrypted).
std::unique_ptr<QTemporaryFile> PdfwriteInputCopy(const QString &pdf, bool pdfa);
