/*
 * Collects what a PDF carries besides its look and compares the words of two PDFs.
 * ReadPdfStructure opens the file through qpdf's C interface, reads the catalog, the document
 * information and the outline, then goes through the pages, and last asks pdffonts about
 * embedding. A file qpdf cannot read returns early with readable still false. PdfWords and
 * FirstDifferingWords work apart from that: the first sorts the words, which the second relies on.
 */
#include "tests/common/pdfstructure.h"

#include "tests/common/documentfixtures.h"

#include <QFile>
#include <QProcess>
#include <QRegularExpression>

#include <qpdf/qpdf-c.h>

#include <memory>

namespace {
// qpdf's C interface: its C++ headers do not build with clang in C++20.
struct QpdfCleanup
{
    // qpdf_cleanup takes the address of the handle because it also nulls it; the by-value
    // parameter supplies one.
    void operator()(qpdf_data pdf) const { qpdf_cleanup(&pdf); }
};
using Qpdf = std::unique_ptr<std::remove_pointer_t<qpdf_data>, QpdfCleanup>;

QString Utf8Of(qpdf_data pdf, qpdf_oh string)
{
    return QString::fromUtf8(qpdf_oh_get_utf8_value(pdf, string));
}

// Outline items in order, each kid list after its parent; a broken chain ends at the bound.
void AddBookmarks(qpdf_data pdf, qpdf_oh first, int level, QStringList &bookmarks)
{
    // The bound counts the shared list, so it limits siblings and nesting together, even where
    // /Next or /First leads back to an earlier item.
    for (qpdf_oh item = first; qpdf_oh_is_dictionary(pdf, item) && bookmarks.size() < 10000;
         item = qpdf_oh_get_key(pdf, item, "/Next")) {
        bookmarks << QString(level * 2, ' ') + Utf8Of(pdf, qpdf_oh_get_key(pdf, item, "/Title"));
        AddBookmarks(pdf, qpdf_oh_get_key(pdf, item, "/First"), level + 1, bookmarks);
    }
}

QString StringValue(qpdf_data pdf, qpdf_oh dictionary, const char *key)
{
    const qpdf_oh value = qpdf_oh_get_key(pdf, dictionary, key);
    return qpdf_oh_is_string(pdf, value) ? Utf8Of(pdf, value) : QString();
}

// pdffonts lists a font a line: name, type (may hold blanks), encoding, then emb sub uni and the object number.
QStringList UnembeddedFonts(const QString &pdf)
{
    QProcess process;
    process.start(QStringLiteral("pdffonts"), {pdf});
    // The failure becomes an entry of the list, so it cannot pass for a file whose fonts are all
    // embedded.
    if (!process.waitForFinished(60000) || process.exitCode() != 0)
        return {QStringLiteral("(pdffonts failed)")};
    QStringList fonts;
    const QStringList lines = QString::fromUtf8(process.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
    static const QRegularExpression blanks(QStringLiteral("\\s+"));
    // The first two lines are the heading and its rule. Counting from the end avoids the blanks in
    // the type: "Foo CID TrueType Identity-H yes yes yes 12 0" has nine columns, which puts emb at
    // index 4.
    for (const QString &line : lines.mid(2)) {
        const QStringList columns = line.split(blanks, Qt::SkipEmptyParts);
        if (columns.size() >= 6 && columns.at(columns.size() - 5) != QLatin1String("yes"))
            fonts << columns.first();
    }
    return fonts;
}
} // namespace

PdfStructure ReadPdfStructure(const QString &pdf)
{
    PdfStructure structure;
    const Qpdf document(qpdf_init());
    qpdf_data q = document.get();
    qpdf_set_suppress_warnings(q, QPDF_TRUE);
    // /Rotate may be set on a parent node of the page tree; pushing it down lets the page loop
    // find it on each page. Warnings alone do not stop the reading.
    if ((qpdf_read(q, QFile::encodeName(pdf).constData(), "") & QPDF_ERRORS) ||
        (qpdf_push_inherited_attributes_to_page(q) & QPDF_ERRORS))
        return structure;
    const qpdf_oh root = qpdf_get_root(q);
    structure.language = StringValue(q, root, "/Lang");
    const qpdf_oh information = qpdf_oh_get_key(q, qpdf_get_trailer(q), "/Info");
    for (const char *key : {"/Title", "/Author", "/Subject", "/Keywords"}) {
        if (qpdf_oh_is_dictionary(q, information) && qpdf_oh_is_string(q, qpdf_oh_get_key(q, information, key)))
            structure.information << QString::fromLatin1(key + 1) + '=' + StringValue(q, information, key);
    }
    AddBookmarks(q, qpdf_oh_get_key(q, qpdf_oh_get_key(q, root, "/Outlines"), "/First"), 0, structure.bookmarks);
    const int pages = qpdf_get_num_pages(q);
    for (int index = 0; index < pages; ++index) {
        const qpdf_oh page = qpdf_get_page_n(q, size_t(index));
        const qpdf_oh rotate = qpdf_oh_get_key(q, page, "/Rotate");
        const int degrees = qpdf_oh_is_integer(q, rotate) ? qpdf_oh_get_int_value_as_int(q, rotate) : 0;
        // The remainder keeps its sign in C++: -90 stays -90 and becomes 270 once 360 is added,
        // while 450 gives 90, then 450 again, and the last remainder brings it back to 90.
        structure.rotations << ((degrees % 360) + 360) % 360;
        const qpdf_oh annotations = qpdf_oh_get_key(q, page, "/Annots");
        for (int n = 0; n < qpdf_oh_get_array_n_items(q, annotations); ++n) {
            const qpdf_oh annotation = qpdf_oh_get_array_item(q, annotations, n);
            // Only an action with a /URI string counts; a link that jumps within the document has
            // none.
            const qpdf_oh action = qpdf_oh_get_key(q, annotation, "/A");
            if (qpdf_oh_is_name_and_equals(q, qpdf_oh_get_key(q, annotation, "/Subtype"), "/Link") &&
                qpdf_oh_is_string(q, qpdf_oh_get_key(q, action, "/URI")))
                structure.links << StringValue(q, action, "/URI");
        }
    }
    structure.unembeddedFonts = UnembeddedFonts(pdf);
    structure.readable = true;
    return structure;
}

QStringList PdfWords(const QString &pdf)
{
    static const QRegularExpression blanks(QStringLiteral("\\s+"));
    QStringList words = PdfText(pdf).split(blanks, Qt::SkipEmptyParts);
    words.sort();
    return words;
}

// Merges the lists in step, so both must be sorted in the same order, as PdfWords returns them.
// {a, b, b} against {b, c} gives -a, drops one b from each, then gives -b and +c.
QStringList FirstDifferingWords(const QStringList &sortedBefore, const QStringList &sortedAfter, int count)
{
    QStringList differing;
    auto before = sortedBefore.cbegin();
    auto after = sortedAfter.cbegin();
    while (differing.size() < count && (before != sortedBefore.cend() || after != sortedAfter.cend())) {
        if (after == sortedAfter.cend() || (before != sortedBefore.cend() && *before < *after))
            differing << '-' + *before++;
        else if (before == sortedBefore.cend() || *after < *before)
            differing << '+' + *after++;
        else
            ++before, ++after;
    }
    return differing;
}
