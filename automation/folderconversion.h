#pragma once

#include <QString>
#include <functional>

// The arguments of one ConvertFolder call that matter to the conversion (the
// caller's option text is accepted and not used).
struct FolderConversionRequest
{
    QString srcFilePath;
    QString destFilePath;
    QString destFileFormat;
    bool isSubFolder = false;
};

// How a call ended: the error lines (empty when every file converted), or the
// message of a failure that escaped the conversion.
struct FolderConversionResult
{
    QString errorLines;
    QString failure;
};

using FolderConversionDone = std::function<void(const FolderConversionResult &)>;

// Takes a request and reports its result exactly once, later, on the thread
// that submitted it; it never runs the conversion inside the submitting call.
using FolderConversion = std::function<void(const FolderConversionRequest &, FolderConversionDone)>;
