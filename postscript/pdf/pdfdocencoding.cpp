/*
 * Turns a UTF-16BE text string of a PDF into PDFDocEncoding, one byte for each character. The
 * conversion is all or nothing: one character without a code gives the input back unchanged.
 */
#include "postscript/pdf/pdfdocencoding.h"

#include <QString>

#include <array>
#include <optional>
#include <utility>

namespace {
// The codes where PDFDocEncoding differs from Latin-1.
constexpr std::array<std::pair<char16_t, unsigned char>, 40> kSpecialCodes{{
    {0x02D8, 0x18}, {0x02C7, 0x19}, {0x02C6, 0x1A}, {0x02D9, 0x1B}, {0x02DD, 0x1C}, {0x02DB, 0x1D},
    {0x02DA, 0x1E}, {0x02DC, 0x1F}, {0x2022, 0x80}, {0x2020, 0x81}, {0x2021, 0x82}, {0x2026, 0x83},
    {0x2014, 0x84}, {0x2013, 0x85}, {0x0192, 0x86}, {0x2044, 0x87}, {0x2039, 0x88}, {0x203A, 0x89},
    {0x2212, 0x8A}, {0x2030, 0x8B}, {0x201E, 0x8C}, {0x201C, 0x8D}, {0x201D, 0x8E}, {0x2018, 0x8F},
    {0x2019, 0x90}, {0x201A, 0x91}, {0x2122, 0x92}, {0xFB01, 0x93}, {0xFB02, 0x94}, {0x0141, 0x95},
    {0x0152, 0x96}, {0x0160, 0x97}, {0x0178, 0x98}, {0x017D, 0x99}, {0x0131, 0x9A}, {0x0142, 0x9B},
    {0x0153, 0x9C}, {0x0161, 0x9D}, {0x017E, 0x9E}, {0x20AC, 0xA0},
}};

std::optional<unsigned char> PdfDocCode(char16_t character)
{
    // Latin-1 where PDFDocEncoding keeps it; 0xAD has no character there.
    if ((character >= 0x20 && character <= 0x7E) || (character >= 0xA1 && character <= 0xFF && character != 0xAD))
        return static_cast<unsigned char>(character);
    // A curly apostrophe, U+2019, becomes 0x90 here. The no-break space U+00A0 finds no entry,
    // because code 0xA0 means the euro sign in PDFDocEncoding.
    for (const auto &[unicode, code] : kSpecialCodes) {
        if (unicode == character)
            return code;
    }
    return std::nullopt;
}
} // namespace

QByteArray PdfDocEncodedText(const QByteArray &pdfText)
{
    // Without the byte order mark the text is not UTF-16BE, and an odd length would leave half a
    // character at the end.
    if (!pdfText.startsWith("\xFE\xFF") || pdfText.size() % 2 != 0)
        return pdfText;
    QByteArray encoded;
    // Starts behind the two bytes of the mark. The bytes 20 AC join to U+20AC, which is written as
    // A0.
    for (qsizetype index = 2; index < pdfText.size(); index += 2) {
        const auto character = char16_t((uchar(pdfText.at(index)) << 8) | uchar(pdfText.at(index + 1)));
        const std::optional<unsigned char> code = PdfDocCode(character);
        // Half of a surrogate pair has no code either, so characters beyond U+FFFF end here too.
        if (!code)
            return pdfText;
        encoded += char(*code);
    }
    return encoded;
}
