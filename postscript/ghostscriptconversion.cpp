/*
 * Checks that a format number and an input suit Ghostscript, then hands the job to the renderer
 * with options built from the format's settings; a refusal comes back as an error text before
 * anything runs.
 */
#include "ghostscriptconversion.h"

#include "conversionoptions.h"
#include "outputformatsettings.h"
#include "translation.h"

#include <QFileInfo>

namespace {
bool IsPrintFileSource(const QString &path)
{
    static const QStringList extensions{"pdf", "ps", "eps", "ps2", "prn"};
    return extensions.contains(QFileInfo(path).suffix().toLower());
}

bool IsGhostscriptFormat(int formatNumber)
{
    // Accepts -1, -5 to -12 and -15 to -18, so -13 and -14 are refused.
    return formatNumber == -1 || (formatNumber <= -5 && formatNumber >= -12)
           || (formatNumber <= -15 && formatNumber >= -18);
}
} // namespace

QString ConvertWithGhostscript(PostScriptRenderer &renderer, const QString &program, const QString &input,
                               const QString &output, int formatNumber, const OutputFormatSettings &settings,
                               GhostscriptInput inputKind)
{
    if (!IsGhostscriptFormat(formatNumber))
        return Tr("Format %1 is not made by Ghostscript").arg(formatNumber);
    // Only a source file is judged by its extension, in either case ("A.PS" passes); other input
    // kinds skip this check.
    if (inputKind == GhostscriptInput::SourceFile && !IsPrintFileSource(input))
        return Tr("%1 is not a PostScript, PDF or print file").arg(input);
    const QString options = BuildConversionOptions(ConversionOptionsState{}, settings.OutputSettingsBlock(formatNumber));
    return renderer.RunGhostscript(program, input, output, options, inputKind);
}
