#pragma once

#include "core/state/conversionoptions.h"

#include <QString>
#include <functional>

// Where a Ghostscript input comes from: a source file given by the user (the
// direct route; only ".ps" sources are stamped) or the print file of the
// print route (always stamped when a watermark is set).
enum class GhostscriptInput { SourceFile, PrintFile };

// Renders PostScript and PDF files into the Ghostscript destination formats.
// The dispatcher reaches Ghostscript only through this interface.
class PostScriptRenderer
{
public:
    virtual ~PostScriptRenderer() = default;
    // Full path of the console program, or empty when none is installed.
    virtual QString LocateGhostscript() = 0;
    // Error text, empty on success. A run still going when stopRequested
    // answers true is ended at once and fails.
    virtual QString RunGhostscript(const QString &program, const QString &input, const QString &output,
                                   const GhostscriptOutput &settings, GhostscriptInput inputKind,
                                   const std::function<bool()> &stopRequested) = 0;
};
