#include "core/pdfclaim.h"

#include "support/translation.h"

#include <array>

namespace {
constexpr std::array<std::pair<PdfaLevel, const char *>, 4> kPdfaLevelTexts{{
    {PdfaLevel::None, "None"},
    {PdfaLevel::A1B, "1B"},
    {PdfaLevel::A2B, "2B"},
    {PdfaLevel::A3B, "3B"},
}};
} // namespace

QString PdfaLevelText(PdfaLevel level)
{
    for (const auto &[candidate, text] : kPdfaLevelTexts) {
        if (candidate == level)
            return QString::fromLatin1(text);
    }
    return QString();
}

std::optional<PdfaLevel> PdfaLevelFromText(const QString &text)
{
    for (const auto &[level, candidate] : kPdfaLevelTexts) {
        if (text.trimmed().compare(QLatin1String(candidate), Qt::CaseInsensitive) == 0)
            return level;
    }
    return std::nullopt;
}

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
    return Tr("%1 was made as %2, but the check of the file found: %3").arg(path, claim.Name(), missing.join(QStringLiteral("; ")));
}
