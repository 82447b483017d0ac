/*
 * Checks how the PDF settings of a direct export become the list of named entries that the
 * office's filter receives. Entries builds the expected list from plain values, and a table
 * changes one setting at a time from the defaults. The lists are compared element by element, so
 * the order of the entries counts as well as their names and values.
 */
#include "engines/formats/directpdffilter.h"

#include <gtest/gtest.h>

namespace {
// The entries every changed setting sends, with the office's defaults.
QList<PdfFilterSetting> Entries(int version, bool tagged, bool pdfua, bool bookmarks, bool notes, int quality,
                                int resolution)
{
    // The resolution decides two things: above zero it switches the reduction on and adds the
    // limit, at zero the switch is sent as false and no limit follows.
    QList<PdfFilterSetting> entries{{"SelectPdfVersion", version}, {"UseTaggedPDF", tagged},
                                    {"PDFUACompliance", pdfua},    {"ExportBookmarks", bookmarks},
                                    {"ExportNotes", notes},        {"Quality", quality},
                                    {"ReduceImageResolution", resolution > 0}};
    if (resolution > 0)
        entries.append({"MaxImageResolution", resolution});
    // The title entry goes last, after the resolution limit, because the comparison depends on the
    // order.
    if (pdfua)
        entries.append({"DisplayPDFDocumentTitle", true});
    return entries;
}
} // namespace

// The defaults send nothing, so the office exports as it does by itself; a
// changed setting sends all of them, each as the office names it.
TEST(DirectPdfFilter, EachSettingMapsToTheOfficesFilterData)
{
    // Each call starts from fresh default settings and returns them by value, so a change in one
    // row cannot reach another.
    const auto with = [](auto change) {
        DirectPdfSettings settings;
        change(settings);
        return settings;
    };
    // The first row alone expects an empty list. In the others the first argument of Entries is
    // the version number: 0 where none is chosen, 1 to 3 for the PDF/A levels, 15 and 16 for the
    // plain versions. PDF/UA sets only its own flag but expects tagging too, so its row has both
    // as true.
    const struct
    {
        const char *name;
        DirectPdfSettings settings;
        QList<PdfFilterSetting> entries;
    } cases[] = {
        {"defaults", {}, {}},
        {"PDF/A-1B", with([](DirectPdfSettings &s) { s.pdfa = PdfaLevel::A1B; }),
         Entries(1, false, false, true, false, 90, 300)},
        {"PDF/A-2B", with([](DirectPdfSettings &s) { s.pdfa = PdfaLevel::A2B; }),
         Entries(2, false, false, true, false, 90, 300)},
        {"PDF/A-3B", with([](DirectPdfSettings &s) { s.pdfa = PdfaLevel::A3B; }),
         Entries(3, false, false, true, false, 90, 300)},
        {"tagged", with([](DirectPdfSettings &s) { s.tagged = true; }), Entries(0, true, false, true, false, 90, 300)},
        {"PDF/UA tags and shows the title", with([](DirectPdfSettings &s) { s.pdfua = true; }),
         Entries(0, true, true, true, false, 90, 300)},
        {"no bookmarks", with([](DirectPdfSettings &s) { s.exportBookmarks = false; }),
         Entries(0, false, false, false, false, 90, 300)},
        {"comments", with([](DirectPdfSettings &s) { s.exportComments = true; }),
         Entries(0, false, false, true, true, 90, 300)},
        {"quality", with([](DirectPdfSettings &s) { s.imageQuality = 40; }),
         Entries(0, false, false, true, false, 40, 300)},
        {"resolution", with([](DirectPdfSettings &s) { s.maxImageResolution = 75; }),
         Entries(0, false, false, true, false, 90, 75)},
        {"pictures kept", with([](DirectPdfSettings &s) { s.maxImageResolution = 0; }),
         Entries(0, false, false, true, false, 90, 0)},
        {"version 1.5", with([](DirectPdfSettings &s) { s.version = DirectPdfVersion::V15; }),
         Entries(15, false, false, true, false, 90, 300)},
        {"version 1.6", with([](DirectPdfSettings &s) { s.version = DirectPdfVersion::V16; }),
         Entries(16, false, false, true, false, 90, 300)},
        {"a PDF/A level chooses the version",
         with([](DirectPdfSettings &s) {
             // With both set, the PDF/A level wins: the expected number is 2, not 15.
             s.pdfa = PdfaLevel::A2B;
             s.version = DirectPdfVersion::V15;
         }),
         Entries(2, false, false, true, false, 90, 300)},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(DirectPdfFilterSettings(c.settings), c.entries);
    }
}
