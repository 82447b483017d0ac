#pragma once

#include "core/convert/pdfclaim.h"

#include <QString>
#include <QStringList>

// The marks of a PDF/A or PDF/UA claim, read with qpdf: what the file at
// path lacks of what claim says it is, one short text each, in the order
// below; none when it holds the claim. No full validator is packaged for
// Debian, so these are the marks a reader of the file can see:
// PDF/A: the XMP identification (pdfaid:part and pdfaid:conformance B, or A, which holds B), an
// output intent with its ICC profile, every font embedded, no encryption,
// and for PDF/A-1 no transparency. PDF/UA: tags (/MarkInfo /Marked true and
// a structure tree), the XMP identification pdfuaid:part 1, a document
// language (/Lang), a title the window shows (/ViewerPreferences
// /DisplayDocTitle true). A file qpdf cannot read lacks everything.
QStringList CheckPdfClaim(const QString &path, const PdfClaim &claim);
