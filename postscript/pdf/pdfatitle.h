#pragma once

#include <QByteArray>
#include <QString>

// Ghostscript's PDF/A output keeps a DOCINFO value only when it is ASCII
// ("cannot be represented in XMP", gs 10.00), so a title with other letters
// would be lost and the XMP would say "Untitled". This writes such a title
// (a PDF text string's bytes) into the document information and the XMP
// dc:title of the written PDF with qpdf; an ASCII or empty title, which
// Ghostscript keeps itself, leaves the file as it is. An error text, empty
// on success.
QString CarryTitleIntoPdfa(const QString &pdf, const QByteArray &title);
