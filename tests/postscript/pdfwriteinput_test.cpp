#include "postscript/pdf/pdfwriteinput.h"
#include "postscript/pdf/qpdfdocument.h"
#include "tests/common/documentfixtures.h"
#include "tests/common/scratchfolder.h"

#include <QTemporaryFile>

#include <gtest/gtest.h>

namespace {
// A one-page PDF with a link as the office writes it (no flags), a pop-up
// and a link that is printable and hidden already.
QByteArray PdfWithAnnotations()
{
    const QList<QByteArray> objects{
        "<< /Type /Catalog /Pages 2 0 R >>",
        "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] /Annots [4 0 R 5 0 R 6 0 R] >>",
        "<< /Type /Annot /Subtype /Link /Rect [10 10 50 20] /A << /S /URI /URI (https://example.org/a) >> >>",
        "<< /Type /Annot /Subtype /Popup /Rect [10 30 50 40] >>",
        "<< /Type /Annot /Subtype /Link /F 6 /Rect [10 50 50 60] /A << /S /URI /URI (https://example.org/b) >> >>",
    };
    return PdfOfObjects(objects);
}

// The /F value of each annotation of the first page; -1 for none.
QList<int> AnnotationFlags(const QString &path)
{
    QList<int> flags;
    const QpdfDocument document = OpenPdf(path);
    qpdf_data pdf = document.get();
    if (!pdf)
        return flags;
    const qpdf_oh annotations = qpdf_oh_get_key(pdf, qpdf_get_page_n(pdf, 0), "/Annots");
    for (int index = 0; index < qpdf_oh_get_array_n_items(pdf, annotations); ++index) {
        const qpdf_oh value = qpdf_oh_get_key(pdf, qpdf_oh_get_array_item(pdf, annotations, index), "/F");
        flags << (qpdf_oh_is_integer(pdf, value) ? qpdf_oh_get_int_value_as_int(pdf, value) : -1);
    }
    return flags;
}
} // namespace

// For PDF/A every annotation but a pop-up gets the print flag, which
// Ghostscript needs to keep it; other flags stay. Without PDF/A nothing here
// needs a copy.
TEST(PdfwriteInputCopy, APdfaJobReadsItsAnnotationsPrintable)
{
    const ScratchFolder folder;
    const QString source = folder.Write("links.pdf", PdfWithAnnotations());
    ASSERT_EQ(AnnotationFlags(source), QList<int>({-1, -1, 6}));
    EXPECT_EQ(PdfwriteInputCopy(source, false), nullptr);
    const std::unique_ptr<QTemporaryFile> copy = PdfwriteInputCopy(source, true);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(AnnotationFlags(copy->fileName()), QList<int>({4, -1, 6}));
    EXPECT_EQ(AnnotationFlags(source), QList<int>({-1, -1, 6})) << "the source stays as it is";
}
