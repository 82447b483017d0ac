#include "postscript/pdf/pdfwriteinput.h"

#include "postscript/ghostscript/jobfile.h"
#include "postscript/pdf/qpdfdocument.h"
#include "postscript/pdf/tounicodemend.h"

#include <QFile>
#include <QList>
#include <QSet>
#include <QTemporaryFile>

namespace {
// The annotation flag "Print" of the PDF standard.
constexpr int kPrintFlag = 4;

// The values of a dictionary, taken before any is looked into: qpdf
// iterates one dictionary at a time.
QList<qpdf_oh> ValuesOf(qpdf_data pdf, qpdf_oh dictionary)
{
    QList<qpdf_oh> values;
    if (!qpdf_oh_is_dictionary(pdf, dictionary))
        return values;
    qpdf_oh_begin_dict_key_iter(pdf, dictionary);
    while (qpdf_oh_dict_more_keys(pdf))
        values << qpdf_oh_get_key(pdf, dictionary, qpdf_oh_dict_next_key(pdf));
    return values;
}

// Sets the print flag of the page's annotations; true when one changed.
bool MakeAnnotationsPrintable(qpdf_data pdf, qpdf_oh page)
{
    const qpdf_oh annotations = qpdf_oh_get_key(pdf, page, "/Annots");
    const int count = qpdf_oh_is_array(pdf, annotations) ? qpdf_oh_get_array_n_items(pdf, annotations) : 0;
    bool changed = false;
    for (int index = 0; index < count; ++index) {
        const qpdf_oh annotation = qpdf_oh_get_array_item(pdf, annotations, index);
        // A pop-up shows another annotation's text on screen; PDF/A leaves it out of the rule.
        if (!qpdf_oh_is_dictionary(pdf, annotation) ||
            qpdf_oh_is_name_and_equals(pdf, qpdf_oh_get_key(pdf, annotation, "/Subtype"), "/Popup"))
            continue;
        const qpdf_oh flags = qpdf_oh_get_key(pdf, annotation, "/F");
        const int value = qpdf_oh_is_integer(pdf, flags) ? qpdf_oh_get_int_value_as_int(pdf, flags) : 0;
        if (value & kPrintFlag)
            continue;
        qpdf_oh_replace_key(pdf, annotation, "/F", qpdf_oh_new_integer(pdf, value | kPrintFlag));
        changed = true;
    }
    return changed;
}
} // namespace

std::unique_ptr<QTemporaryFile> PdfwriteInputCopy(const QString &pdf, bool pdfa)
{
    const QpdfDocument document = OpenPdf(pdf);
    qpdf_data q = document.get();
    // An encrypted file is left as it is rather than written again under its keys.
    if (!q || qpdf_is_encrypted(q))
        return nullptr;
    QSet<int> seen;
    bool changed = false;
    const int pages = qpdf_get_num_pages(q);
    for (int index = 0; index < pages; ++index) {
        const qpdf_oh page = qpdf_get_page_n(q, size_t(index));
        if (pdfa)
            changed = MakeAnnotationsPrintable(q, page) || changed;
        const qpdf_oh resources = qpdf_oh_get_key(q, page, "/Resources");
        for (const qpdf_oh font : ValuesOf(q, qpdf_oh_get_key(q, resources, "/Font"))) {
            const int id = qpdf_oh_get_object_id(q, font);
            if (id != 0 && seen.contains(id))
                continue;
            seen.insert(id);
            changed = MendToUnicodeOf(q, font) || changed;
        }
    }
    std::unique_ptr<QTemporaryFile> copy;
    if (!changed || !SaveJobFile(QStringLiteral("mended-XXXXXX.pdf"), {}, copy).isEmpty())
        return nullptr;
    if ((qpdf_init_write(q, QFile::encodeName(copy->fileName()).constData()) & QPDF_ERRORS) ||
        (qpdf_write(q) & QPDF_ERRORS))
        return nullptr;
    return copy;
}
