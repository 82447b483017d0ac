/*
 * Puts a PDF's claimed PDF/A level and PDF/UA flag into numbers and words, down to the error line
 * for a file that failed its check.
 */
#include "core/convert/pdfclaim.h"

#include "support/translation/translation.h"

int PdfaPart(PdfaLevel level)
{
    switch (level) {
    case PdfaLevel::A1B: return 1;
    case PdfaLevel::A2B: return 2;
    case PdfaLevel::A3B: return 3;
    case PdfaLevel::None: break;
    }
    return 0;
}

QString PdfClaim::Name() const
{
    QStringList parts;
    if (pdfa != PdfaLevel::None)
        parts << QStringLiteral("PDF/A-") + PdfaLevelText(pdfa);
    if (pdfua)
        parts << QStringLiteral("PDF/UA");
    return parts.join(Tr(" and "));
}

QString PdfClaimError(const QString &path, const PdfClaim &claim, const QStringList &missing)
{
    // One arg call with three texts fills them together, so a "%2" inside the path is not taken
    // for a placeholder.
    return Tr("%1 was made as %2, but the check of the file found: %3").arg(path, claim.Name(), missing.join(QStringLiteral("; ")));
}
