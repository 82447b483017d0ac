#pragma once

#include "core/interfaces/postscriptrenderer.h"

#include <QString>

class OutputFormatSettings;

// Converts a PostScript, PDF or print file (".ps", ".pdf", ".eps", ".ps2",
// ".prn") into a destination format that Ghostscript makes on its own (-1,
// -5 to -12, -15 to -18) with the current output format settings and watermark. The print
// route hands its PDF print files in as GhostscriptInput::PrintFile.
// Returns an error text, empty on success.
QString ConvertWithGhostscript(PostScriptRenderer &renderer, const QString &program, const QString &input,
                               const QString &output, int formatNumber, const OutputFormatSettings &settings,
                               GhostscriptInput inputKind = GhostscriptInput::SourceFile);
