#pragma once

#include <QByteArray>

// A PDF text string (UTF-16BE after its byte order mark, or PDFDocEncoding)
// in PDFDocEncoding when every character has a code there; otherwise its
// bytes as they are. Ghostscript's PDF/A output drops a UTF-16 DOCINFO
// value ("cannot be represented in XMP"), so a title in Latin letters is
// handed over in PDFDocEncoding, which it writes into the XMP as well.
QByteArray PdfDocEncodedText(const QByteArray &pdfText);
