/*
 * Settles dependent export settings one way: clearing pdfua later leaves tagged set.
 */
#include "core/state/directpdfsettings.h"

void DirectPdfSettings::ApplyImpliedChoices()
{
    if (pdfua)
        tagged = true;
    if (pdfa != PdfaLevel::None)
        version = DirectPdfVersion::Default;
}
