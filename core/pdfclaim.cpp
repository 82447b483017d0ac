/*
 * Turns PDF/A levels into their setting words and back, and words a claim for messages. One table
 * serves both directions and the list of choices, so a new level needs a row there and a case in
 * PdfaPart.
 */
#include "core/pdfclaim.h"

#include "support/settingwords.h"
#include "support/translation.h"

namespace {
constexpr SettingWords<PdfaLevel, 4> kPdfaLevelWords{{
    {PdfaLevel::None, "None"},
    {PdfaLevel::A1B, "1B"},
    {PdfaLevel::A2B, "2B"},
    {PdfaLevel::A3B, "3B"},
}};
} // namespace

QString PdfaLevelText(PdfaLevel level)
{
    return SettingWord(kPdfaLevelWords, level);
}

std::optional<PdfaLevel> PdfaLevelFromText(const QString &text)
{
    return SettingValue(kPdfaLevelWords, text);
}

QStringList PdfaLevelTexts()
{
    return SettingWordList(kPdfaLevelWords);
}

int PdfaPart(PdfaLevel level)
{
    switch (level) {
    case PdfaLevel::A1B: return 1;
    case PdfaLevel::A2B: return 2;
    case PdfaLevel::A3B: return 3;
    case PdfaLevel::None: break;
    }
    // None has no part; 0 stands for it.
    return 0;
}

// Level A2B with pdfua set gives "PDF/A-2B and PDF/UA" (the joining word is translated); a claim
// of neither gives an empty text.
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
    return Tr("%1 was made as %2, but the check of the file found: %3").arg(path, claim.Name(), missing.join(QStringLiteral("; ")));
}
