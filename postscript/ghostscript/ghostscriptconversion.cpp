/*
 * Refuses a format or source file that Ghostscript is not meant to handle, with an error text and
 * before the renderer is called, then hands the run over.
 */
#include "postscript/ghostscript/ghostscriptconversion.h"

#include "core/state/formatgroups.h"
#include "postscript/settings/outputformatsettings.h"
#include "support/translation/translation.h"

QString ConvertWithGhostscript(PostScriptRenderer &renderer, const QString &program, const QString &input,
                               const QString &output, int formatNumber, const OutputFormatSettings &settings,
                               GhostscriptInput inputKind)
{
    if (!IsGhostscriptFormat(formatNumber))
        return Tr("Format %1 is not made by Ghostscript").arg(formatNumber);
    // Print files skip this test of the input.
    if (inputKind == GhostscriptInput::SourceFile && !IsPrintFileSource(input))
        return Tr("%1 is not a PostScript, PDF or print file").arg(input);
    // The empty last argument is the stop test, so a caller can't cancel this run.
    return renderer.RunGhostscript(program, input, output, settings.GhostscriptOutputOf(formatNumber), inputKind, {});
}
