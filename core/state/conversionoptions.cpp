#include "core/state/conversionoptions.h"

#include "core/state/formatgroups.h"

namespace {
std::optional<int> PageBound(bool pagesFromTo, int page)
{
    return pagesFromTo && page > 0 ? std::optional<int>(page) : std::nullopt;
}
} // namespace

std::optional<int> ConversionOptionsState::FirstPage() const
{
    return PageBound(pagesFromTo, pageFrom);
}

std::optional<int> ConversionOptionsState::LastPage() const
{
    return PageBound(pagesFromTo, pageTo);
}

PdfClaim OutputClaim(const ConversionOptions &options, int formatNumber)
{
    // Only a file Ghostscript writes follows its arguments, only one the direct export writes its settings.
    if (formatNumber == kDirectPdfFormat)
        return options.directPdf.Claim();
    return IsGhostscriptFormat(formatNumber) ? options.ghostscript.pdfClaim : PdfClaim{};
}
