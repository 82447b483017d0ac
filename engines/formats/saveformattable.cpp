#include "engines/formats/saveformattable.h"

const char *const kDocxMainPartType =
    "application/vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml";
const char *const kDocmMainPartType = "application/vnd.ms-word.document.macroEnabled.main+xml";
const char *const kDotxMainPartType =
    "application/vnd.openxmlformats-officedocument.wordprocessingml.template.main+xml";
const char *const kDotmMainPartType = "application/vnd.ms-word.template.macroEnabledTemplate.main+xml";

namespace {

using Finish = SaveFormatRecipe::Finish;

// Text export options of "Text (encoded)": charset, line end, font, language,
// byte-order mark. The office spells UTF-8 "UTF8"; "UNICODE" is UTF-16LE.
// Plain text is UTF-8 with the platform's line ends; MS-DOS text is the
// Western European OEM code page with CR LF, as Word writes it.
const char *const kUtf8Text = "UTF8,LF,,,false";
const char *const kDosText = "IBM_850,CRLF,,,false";
const char *const kUnicodeText = "UNICODE,CRLF,,,true";
const char *const kEncodedText = "UTF8,CRLF,,,true";

} // namespace

std::optional<SaveFormatRecipe> WordSaveFormatRecipe(int saveFormat, WordTextVariant textVariant)
{
    switch (saveFormat) {
    case wdFormatDocument:
        return SaveFormatRecipe{"MS Word 97", {}, Finish::None, {}};
    case wdFormatTemplate:
        return SaveFormatRecipe{"MS Word 97 Vorlage", {}, Finish::None, {}};
    case wdFormatText:
        return SaveFormatRecipe{"Text (encoded)", kUtf8Text, Finish::None, {}};
    case wdFormatTextLineBreaks:
        return SaveFormatRecipe{"Text (encoded)", kUtf8Text, Finish::TextLineBreaks, {}};
    case wdFormatDOSText:
        return SaveFormatRecipe{"Text (encoded)", kDosText, Finish::None, {}};
    case wdFormatDOSTextLineBreaks:
        return SaveFormatRecipe{"Text (encoded)", kDosText, Finish::TextLineBreaks, {}};
    case wdFormatRTF:
        return SaveFormatRecipe{"Rich Text Format", {}, Finish::None, {}};
    case wdFormatUnicodeText:
        return SaveFormatRecipe{"Text (encoded)",
                              textVariant == WordTextVariant::EncodedUtf8 ? kEncodedText : kUnicodeText,
                              Finish::None, {}};
    case wdFormatHTML:
        return SaveFormatRecipe{"HTML (StarWriter)", {}, Finish::None, {}};
    case wdFormatWebArchive:
        return SaveFormatRecipe{"HTML (StarWriter)", {}, Finish::WebArchive, {}};
    case wdFormatFilteredHTML:
        return SaveFormatRecipe{"XHTML Writer File", {}, Finish::None, {}};
    case wdFormatXML:
        return SaveFormatRecipe{"MS Word 2003 XML", {}, Finish::None, {}};
    case wdFormatXMLDocument:
        return SaveFormatRecipe{"MS Word 2007 XML", {}, Finish::PackageType, kDocxMainPartType};
    case wdFormatXMLDocumentMacroEnabled:
        return SaveFormatRecipe{"MS Word 2007 XML VBA", {}, Finish::PackageType, kDocmMainPartType};
    case wdFormatXMLTemplate:
        return SaveFormatRecipe{"MS Word 2007 XML Template", {}, Finish::PackageType, kDotxMainPartType};
    case wdFormatXMLTemplateMacroEnabled:
        // No filter writes a macro-enabled template: the macro-enabled
        // document package with the template's main part type is one.
        return SaveFormatRecipe{"MS Word 2007 XML VBA", {}, Finish::PackageType, kDotmMainPartType};
    default:
        return std::nullopt;
    }
}
