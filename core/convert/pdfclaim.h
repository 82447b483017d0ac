#pragma once

#include "support/text/settingwords.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

// The PDF/A levels our PDF routes make: parts 1, 2 and 3, conformance B
// (the look of every page kept, no tags required).
enum class PdfaLevel { None, A1B, A2B, A3B };

// "None", "1B", "2B", "3B": how the settings files and the dialogs write a level.
inline constexpr SettingWords<PdfaLevel, 4> kPdfaLevelWords{{
    {PdfaLevel::None, "None"},
    {PdfaLevel::A1B, "1B"},
    {PdfaLevel::A2B, "2B"},
    {PdfaLevel::A3B, "3B"},
}};
inline QString PdfaLevelText(PdfaLevel level) { return SettingWord(kPdfaLevelWords, level); }
// The level a settings text names, in any letter case; none for another text.
inline std::optional<PdfaLevel> PdfaLevelFromText(const QString &text) { return SettingValue(kPdfaLevelWords, text); }
// The PDF/A part, 1 to 3; 0 for none.
int PdfaPart(PdfaLevel level);

// What a PDF output claims to be. An output with a claim is checked before
// it counts as converted, so no route says more than its file holds.
struct PdfClaim
{
    PdfaLevel pdfa = PdfaLevel::None;
    bool pdfua = false;

    bool Any() const { return pdfa != PdfaLevel::None || pdfua; }
    // "PDF/A-2B", "PDF/UA" or "PDF/A-2B and PDF/UA"; empty without a claim.
    QString Name() const;

    bool operator==(const PdfClaim &) const = default;
};

// Reads the PDF at path and answers what it lacks of what claim says it
// is, one short text each; none when it holds every part of the claim.
using PdfClaimCheck = std::function<QStringList(const QString &path, const PdfClaim &claim)>;

// The error line of an output that lacks what it claims: the file, the
// claim and everything missing.
QString PdfClaimError(const QString &path, const PdfClaim &claim, const QStringList &missing);
