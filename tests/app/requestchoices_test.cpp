#include "app/start/applicationcore.h"
#include "postscript/settings/outputsettingsfile.h"

#include <gtest/gtest.h>

// Every route makes its requests from choices of its own: the window's
// applied settings, or a copy changed by /ofs:. The direct export takes the
// direct PDF settings, every other format the office's defaults.
TEST(RequestChoices, TheDirectExportCarriesTheDirectPdfSettingsOfItsOwnChoices)
{
    ApplicationCore core;
    core.Formats().Build("16.0", {{103, "PDF (direct export)", "pdf", true}}, "103");
    const int direct = core.Formats().PositionOfNumber("103").value;
    const int ghostscriptPdf = core.Formats().PositionOfNumber("-1").value;
    ASSERT_GE(direct, 0);
    ASSERT_GE(ghostscriptPdf, 0);
    const auto directPdfOf = [&core](const RequestChoices &choices) {
        return core.MakeRequest(ConversionSource{"/in/report.odt"}, "/out", choices).Options().directPdf;
    };

    OutputFormatSettings &window = core.OutputSettings();
    window.directPdf.pdfua = true;
    EXPECT_EQ(directPdfOf(core.ChoicesAt(direct)), DirectPdfSettings{}) << "taken before OK";
    window.Apply();
    EXPECT_TRUE(directPdfOf(core.ChoicesAt(direct)).pdfua);
    EXPECT_EQ(directPdfOf(core.ChoicesAt(ghostscriptPdf)), DirectPdfSettings{});

    // A command line's settings file changes its own copy only.
    RequestChoices run = core.ChoicesAt(direct);
    ASSERT_EQ(ReadOutputSettingsText("[DirectPDF]\nPDFA=2B\nPDFUA=false\n", "run.ini", run.outputSettings), QString());
    run.outputSettings.Apply();
    const ConversionRequest fromRun = core.MakeRequest(ConversionSource{"/in/report.odt"}, "/out", run);
    EXPECT_EQ(fromRun.Options().directPdf.pdfa, PdfaLevel::A2B);
    EXPECT_FALSE(fromRun.Options().directPdf.pdfua);
    EXPECT_EQ(directPdfOf(core.ChoicesAt(direct)).pdfa, PdfaLevel::None);
    EXPECT_TRUE(directPdfOf(core.ChoicesAt(direct)).pdfua);
}
