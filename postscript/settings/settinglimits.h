#pragma once

// The ranges that the dialog's number fields and the settings file accept.
struct NumberRange
{
    int minimum;
    int maximum;
};

inline constexpr NumberRange kPdfResolutionRange{72, 4000};
inline constexpr NumberRange kJpegQualityRange{0, 100};
// Page images have no resolution limit of their own; Ghostscript needs a positive one.
inline constexpr NumberRange kImageResolutionRange{1, 100000};
inline constexpr NumberRange kWatermarkFontSizeRange{1, 10000};
// Red in the low byte, green in the second, blue in the third.
inline constexpr NumberRange kColorNumberRange{0, 0xFFFFFF};
// The direct PDF export: the quality of the pictures it compresses, and the
// resolution above which it scales them down (0: never).
inline constexpr NumberRange kImageQualityRange{1, 100};
inline constexpr NumberRange kMaxImageResolutionRange{0, 10000};
