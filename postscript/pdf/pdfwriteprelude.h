#pragma once

#include "support/result.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

// What pdfwrite does not carry over from a PDF input by itself: its catalog's
// document language, and its document information (title, author, subject,
// keywords), each value the input's own bytes. Empty for a file that is no
// readable PDF.
struct PdfDocumentFacts
{
    QByteArray language;
    QList<std::pair<QByteArray, QByteArray>> information;

    // The title's bytes; empty without one.
    QByteArray Title() const;

    bool operator==(const PdfDocumentFacts &) const = default;
};

PdfDocumentFacts ReadPdfDocumentFacts(const QString &path);

// The colour profile of the output intent that PDF/A asks for: the sRGB
// profile of Debian's icc-profiles-free.
inline constexpr char kOutputIntentProfile[] = "/usr/share/color/icc/sRGB.icc";

// The profile's bytes, or an error line naming the file and its package.
Result<QByteArray> ReadOutputIntentProfile(const QString &path = QString::fromLatin1(kOutputIntentProfile));

// The PostScript that a pdfwrite job runs before its input: with every font
// embedded, pdfwrite's list of fonts it never embeds (the 14 standard fonts
// of its default settings) is emptied, which only PostScript can do; the
// input's facts become pdfmarks of the output; a PDF/A job gets its output
// intent, the sRGB profile given, into the catalog (the definitions
// Ghostscript's PDFA_def.ps shows, with the profile's bytes in place, so no
// file is read outside the job's). Empty for other devices and when there
// is nothing to add.
QByteArray PdfwritePrelude(const QStringList &deviceArguments, const PdfDocumentFacts &facts,
                           const QByteArray &outputIntentProfile = {});
