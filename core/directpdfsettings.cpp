/*
 * Maps PDF versions to their setting words and back through one table, and settles PDF options
 * that depend on each other.
 */
#include "core/directpdfsettings.h"

#include "support/settingwords.h"

namespace {
constexpr SettingWords<DirectPdfVersion, 3> kVersionWords{{
    {DirectPdfVersion::Default, "Default"},
    {DirectPdfVersion::V15, "1.5"},
    {DirectPdfVersion::V16, "1.6"},
}};
} // namespace

QString DirectPdfVersionText(DirectPdfVersion version)
{
    return SettingWord(kVersionWords, version);
}

std::optional<DirectPdfVersion> DirectPdfVersionFromText(const QString &text)
{
    return SettingValue(kVersionWords, text);
}

QStringList DirectPdfVersionTexts()
{
    return SettingWordList(kVersionWords);
}

void DirectPdfSettings::ApplyImpliedChoices()
{
    // PDF/UA requires a tagged file, so its choice overrides an untagged setting; a PDF/A level
    // likewise discards an explicit version.
    if (pdfua)
        tagged = true;
    if (pdfa != PdfaLevel::None)
        version = DirectPdfVersion::Default;
}
