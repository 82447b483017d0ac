#pragma once

#include "core/interfaces/wordapplication.h"

#include <QString>
#include <optional>

// How a Word save-format number is written by the office.
struct SaveFormatRecipe
{
    enum class Finish {
        None,           // the filter's file is the result
        TextLineBreaks, // text with a line end after every laid-out line
        WebArchive,     // the HTML export and its images as one MIME file
        PackageType,    // an OOXML package whose main part type is set below
    };

    QString filterName;
    QString filterOptions; // text filters: charset,line end,font,language,BOM
    Finish finish = Finish::None;
    QString mainPartType;  // PackageType: content type of /word/document.xml
};

std::optional<SaveFormatRecipe> WordSaveFormatRecipe(int saveFormat, WordTextVariant textVariant);

// Content types of the main part of the Word packages.
extern const char *const kDocxMainPartType;
extern const char *const kDocmMainPartType;
extern const char *const kDotxMainPartType;
extern const char *const kDotmMainPartType;
