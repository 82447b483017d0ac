/*
 * Checks whether a PDF carries the marks of the PDF/A or PDF/UA standard it claims, and returns a
 * text for each one it lacks. CheckPdfClaim opens the file once and reads the XMP metadata into
 * XmpFacts; for PDF/A it also walks the object graph into ObjectFacts. MissingPdfa and
 * MissingPdfua then compare these facts, and some catalog entries read directly, with the claim.
 * The order of their checks is the order of the texts the caller gets.
 */
#include "postscript/pdf/pdfclaimcheck.h"

#include "postscript/pdf/qpdfdocument.h"
#include "support/translation/translation.h"

#include <QSet>
#include <QXmlStreamReader>

#include <utility>

namespace {
constexpr char kPdfaNamespace[] = "http://www.aiim.org/pdfa/ns/id/";
constexpr char kPdfuaNamespace[] = "http://www.aiim.org/pdfua/ns/id/";
constexpr char kDublinCoreNamespace[] = "http://purl.org/dc/elements/1.1/";

// The identification and title fields of the document's XMP metadata.
struct XmpFacts
{
    // These strings stay empty when the XMP lacks the property, which then fails the comparison
    // with the claimed value.
    QString pdfaPart;
    QString pdfaConformance;
    QString pdfuaPart;
    bool hasTitle = false;
};

// What the walk over every object the file uses found.
struct ObjectFacts
{
    // Names without the leading slash, each listed once however many font objects share it.
    QStringList unembeddedFonts;
    bool transparency = false;
};

// XMP writes a property as an attribute of rdf:Description or as an element.
XmpFacts ReadXmp(const QByteArray &xml)
{
    XmpFacts facts;
    QXmlStreamReader reader(xml);
    // The reader also counts as at its end after an XML error, so broken metadata ends the loop
    // and keeps what was found before the error.
    while (!reader.atEnd()) {
        if (reader.readNext() != QXmlStreamReader::StartElement)
            continue;
        // Attributes come first because readElementText below moves the reader on to the end of
        // the element.
        for (const QXmlStreamAttribute &attribute : reader.attributes()) {
            if (attribute.namespaceUri() == QLatin1String(kPdfaNamespace) && attribute.name() == QLatin1String("part"))
                facts.pdfaPart = attribute.value().trimmed().toString();
            else if (attribute.namespaceUri() == QLatin1String(kPdfaNamespace) &&
                     attribute.name() == QLatin1String("conformance"))
                facts.pdfaConformance = attribute.value().trimmed().toString();
            else if (attribute.namespaceUri() == QLatin1String(kPdfuaNamespace) &&
                     attribute.name() == QLatin1String("part"))
                facts.pdfuaPart = attribute.value().trimmed().toString();
        }
        // Properties are matched by namespace address rather than by prefix, so a file may bind
        // another prefix than pdfaid or dc.
        const QStringView uri = reader.namespaceUri();
        const QStringView name = reader.name();
        if (uri == QLatin1String(kPdfaNamespace) && name == QLatin1String("part"))
            facts.pdfaPart = reader.readElementText(QXmlStreamReader::IncludeChildElements).trimmed();
        else if (uri == QLatin1String(kPdfaNamespace) && name == QLatin1String("conformance"))
            facts.pdfaConformance = reader.readElementText(QXmlStreamReader::IncludeChildElements).trimmed();
        else if (uri == QLatin1String(kPdfuaNamespace) && name == QLatin1String("part"))
            facts.pdfuaPart = reader.readElementText(QXmlStreamReader::IncludeChildElements).trimmed();
        else if (uri == QLatin1String(kDublinCoreNamespace) && name == QLatin1String("title"))
            facts.hasTitle = !reader.readElementText(QXmlStreamReader::IncludeChildElements).trimmed().isEmpty();
    }
    return facts;
}

QString NameOf(qpdf_data pdf, qpdf_oh value)
{
    // qpdf gives names with their slash, such as "/Type0", so comparisons have to include it.
    return qpdf_oh_is_name(pdf, value) ? QString::fromUtf8(qpdf_oh_get_name(pdf, value)) : QString();
}

// A font whose glyphs the file does not carry: a simple font without a
// font program in its descriptor. Type 3 fonts draw their glyphs with PDF
// itself; a composite font is embedded through its descendant, itself a font.
bool IsUnembeddedFont(qpdf_data pdf, qpdf_oh dictionary)
{
    if (!qpdf_oh_is_name_and_equals(pdf, qpdf_oh_get_key(pdf, dictionary, "/Type"), "/Font"))
        return false;
    const QString subtype = NameOf(pdf, qpdf_oh_get_key(pdf, dictionary, "/Subtype"));
    if (subtype == QLatin1String("/Type3") || subtype == QLatin1String("/Type0"))
        return false;
    // A simple font without any descriptor counts as unembedded too, as is usual for the 14
    // standard fonts. Otherwise one of the three keys is enough; they hold Type 1, TrueType and
    // other font programs respectively.
    const qpdf_oh descriptor = qpdf_oh_get_key(pdf, dictionary, "/FontDescriptor");
    return !qpdf_oh_is_dictionary(pdf, descriptor) ||
           !(qpdf_oh_has_key(pdf, descriptor, "/FontFile") || qpdf_oh_has_key(pdf, descriptor, "/FontFile2") ||
             qpdf_oh_has_key(pdf, descriptor, "/FontFile3"));
}

// Transparency as PDF/A-1 forbids it: a soft mask, a constant alpha below
// one, a blend mode other than the normal one, a transparency group.
bool IsTransparent(qpdf_data pdf, qpdf_oh dictionary)
{
    // An absent key reads as null. /None is how a graphics state switches the soft mask off, so
    // neither counts as transparency.
    const qpdf_oh softMask = qpdf_oh_get_key(pdf, dictionary, "/SMask");
    if (!qpdf_oh_is_null(pdf, softMask) && !qpdf_oh_is_name_and_equals(pdf, softMask, "/None"))
        return true;
    // /CA is the alpha for strokes and /ca the one for fills. A value of 0.5 in either counts as
    // transparency, while 1 is opaque.
    for (const char *alpha : {"/CA", "/ca"}) {
        const qpdf_oh value = qpdf_oh_get_key(pdf, dictionary, alpha);
        if (qpdf_oh_is_number(pdf, value) && qpdf_oh_get_numeric_value(pdf, value) < 1.0)
            return true;
    }
    const qpdf_oh blend = qpdf_oh_get_key(pdf, dictionary, "/BM");
    // /Compatible is an older name for the same effect as /Normal, so it passes as well.
    if (!qpdf_oh_is_null(pdf, blend) && !qpdf_oh_is_name_and_equals(pdf, blend, "/Normal") &&
        !qpdf_oh_is_name_and_equals(pdf, blend, "/Compatible"))
        return true;
    // A page or a form may have a group; only the subtype /Transparency makes it a transparency
    // group.
    const qpdf_oh group = qpdf_oh_get_key(pdf, dictionary, "/Group");
    return qpdf_oh_is_dictionary(pdf, group) &&
           qpdf_oh_is_name_and_equals(pdf, qpdf_oh_get_key(pdf, group, "/S"), "/Transparency");
}

// Every object reachable from the trailer, each indirect one once.
ObjectFacts WalkObjects(qpdf_data pdf)
{
    ObjectFacts facts;
    // Object and generation number of the indirect objects visited. PDF objects point back at each
    // other, as a page does to its /Parent, so without this set the walk would not end.
    QSet<std::pair<int, int>> seen;
    // A list of work instead of recursion, so that deeply nested files do not use up the call
    // stack.
    QList<qpdf_oh> pending{qpdf_get_trailer(pdf)};
    while (!pending.isEmpty()) {
        qpdf_oh object = pending.takeLast();
        const int id = qpdf_oh_get_object_id(pdf, object);
        // Direct objects have the id 0 and cannot be told apart by it. They are not recorded, as
        // each lies inside one container and cannot close a loop by itself.
        if (id != 0) {
            const std::pair<int, int> key{id, qpdf_oh_get_generation(pdf, object)};
            if (seen.contains(key))
                continue;
            seen.insert(key);
        }
        // A stream's keys, such as /SMask of an image or /Group of a form, are in its dictionary,
        // so the walk goes on with that.
        if (qpdf_oh_is_stream(pdf, object))
            object = qpdf_oh_get_dict(pdf, object);
        if (qpdf_oh_is_array(pdf, object)) {
            const int count = qpdf_oh_get_array_n_items(pdf, object);
            for (int index = 0; index < count; ++index)
                pending << qpdf_oh_get_array_item(pdf, object, index);
        } else if (qpdf_oh_is_dictionary(pdf, object)) {
            if (IsUnembeddedFont(pdf, object)) {
                // Takes the slash off: "/Helvetica" is reported as "Helvetica".
                const QString font = NameOf(pdf, qpdf_oh_get_key(pdf, object, "/BaseFont")).mid(1);
                if (!facts.unembeddedFonts.contains(font))
                    facts.unembeddedFonts << font;
            }
            // Once transparency is found, the test is skipped for the remaining objects.
            facts.transparency = facts.transparency || IsTransparent(pdf, object);
            // The iteration is one per document: the values are taken before any is looked into.
            qpdf_oh_begin_dict_key_iter(pdf, object);
            while (qpdf_oh_dict_more_keys(pdf))
                pending << qpdf_oh_get_key(pdf, object, qpdf_oh_dict_next_key(pdf));
        }
    }
    return facts;
}

bool HasOutputIntent(qpdf_data pdf, qpdf_oh root, const char *subtype)
{
    const qpdf_oh intents = qpdf_oh_get_key(pdf, root, "/OutputIntents");
    // An absent or malformed entry gives a count of zero, and so no output intent.
    const int count = qpdf_oh_is_array(pdf, intents) ? qpdf_oh_get_array_n_items(pdf, intents) : 0;
    for (int index = 0; index < count; ++index) {
        const qpdf_oh intent = qpdf_oh_get_array_item(pdf, intents, index);
        // Both must hold for the same intent: the wanted subtype and a profile embedded as a
        // stream. An intent that only names its output condition does not pass.
        if (qpdf_oh_is_name_and_equals(pdf, qpdf_oh_get_key(pdf, intent, "/S"), subtype) &&
            qpdf_oh_is_stream(pdf, qpdf_oh_get_key(pdf, intent, "/DestOutputProfile")))
            return true;
    }
    return false;
}

bool HasInformationTitle(qpdf_data pdf)
{
    const qpdf_oh title = qpdf_oh_get_key(pdf, qpdf_oh_get_key(pdf, qpdf_get_trailer(pdf), "/Info"), "/Title");
    // A title of blanks only counts as none, as in the XMP.
    return qpdf_oh_is_string(pdf, title) && !QString::fromUtf8(qpdf_oh_get_utf8_value(pdf, title)).trimmed().isEmpty();
}

QStringList MissingPdfa(qpdf_data pdf, PdfaLevel level, const XmpFacts &xmp, const ObjectFacts &objects)
{
    QStringList missing;
    const QString part = QString::number(PdfaPart(level));
    // Conformance A (a tagged file, which the office writes for PDF/A-1) meets every demand of B.
    const bool conformanceB = xmp.pdfaConformance.compare(QLatin1String("B"), Qt::CaseInsensitive) == 0
                              || xmp.pdfaConformance.compare(QLatin1String("A"), Qt::CaseInsensitive) == 0;
    // One text covers both fields, so a wrong part and a wrong conformance together give a single
    // entry.
    if (xmp.pdfaPart != part || !conformanceB)
        missing << Tr("no PDF/A identification pdfaid:part %1 with pdfaid:conformance B in the XMP metadata").arg(part);
    if (!HasOutputIntent(pdf, qpdf_get_root(pdf), "/GTS_PDFA1"))
        missing << Tr("no PDF/A output intent with an ICC profile");
    for (const QString &font : objects.unembeddedFonts)
        missing << Tr("the font %1 is not embedded").arg(font);
    if (qpdf_is_encrypted(pdf))
        missing << Tr("the file is encrypted");
    // Later PDF/A parts permit transparency, so the finding matters only for this level.
    if (level == PdfaLevel::A1B && objects.transparency)
        missing << Tr("transparency, which PDF/A-1 does not allow");
    return missing;
}

QStringList MissingPdfua(qpdf_data pdf, const XmpFacts &xmp)
{
    QStringList missing;
    const qpdf_oh root = qpdf_get_root(pdf);
    const qpdf_oh marked = qpdf_oh_get_key(pdf, qpdf_oh_get_key(pdf, root, "/MarkInfo"), "/Marked");
    // Both are needed: a structure tree without /Marked true, or the mark without a tree, counts
    // as untagged.
    if (!(qpdf_oh_is_bool(pdf, marked) && qpdf_oh_get_bool_value(pdf, marked)) ||
        !qpdf_oh_is_dictionary(pdf, qpdf_oh_get_key(pdf, root, "/StructTreeRoot")))
        missing << Tr("no tags (/MarkInfo /Marked true and a structure tree)");
    if (xmp.pdfuaPart != QLatin1String("1"))
        missing << Tr("no PDF/UA identification pdfuaid:part 1 in the XMP metadata");
    const qpdf_oh language = qpdf_oh_get_key(pdf, root, "/Lang");
    if (!qpdf_oh_is_string(pdf, language) ||
        QString::fromUtf8(qpdf_oh_get_utf8_value(pdf, language)).trimmed().isEmpty())
        missing << Tr("no document language (/Lang)");
    const qpdf_oh shown =
        qpdf_oh_get_key(pdf, qpdf_oh_get_key(pdf, root, "/ViewerPreferences"), "/DisplayDocTitle");
    // A title from either source will do, but the viewer must also be told to show it. If
    // /DisplayDocTitle is absent or false, the text is added even for a file with a title.
    if (!(xmp.hasTitle || HasInformationTitle(pdf)) ||
        !(qpdf_oh_is_bool(pdf, shown) && qpdf_oh_get_bool_value(pdf, shown)))
        missing << Tr("no title shown in the window (a title and /DisplayDocTitle true)");
    return missing;
}
} // namespace

QStringList CheckPdfClaim(const QString &path, const PdfClaim &claim)
{
    // With nothing claimed the file is not even opened, so an unreadable one gives no text here.
    if (!claim.Any())
        return {};
    const QpdfDocument document = OpenPdf(path);
    if (!document)
        return {Tr("the file cannot be read as a PDF")};
    qpdf_data pdf = document.get();
    const qpdf_oh metadata = qpdf_oh_get_key(pdf, qpdf_get_root(pdf), "/Metadata");
    // Without a metadata stream the facts stay empty, so the identification checks report their
    // marks as missing instead of being skipped.
    const XmpFacts xmp = qpdf_oh_is_stream(pdf, metadata) ? ReadXmp(PdfStreamBytes(pdf, metadata)) : XmpFacts{};
    QStringList missing;
    // The walk over the objects is made for PDF/A alone, as the PDF/UA checks use none of its
    // findings.
    if (claim.pdfa != PdfaLevel::None)
        missing << MissingPdfa(pdf, claim.pdfa, xmp, WalkObjects(pdf));
    if (claim.pdfua)
        missing << MissingPdfua(pdf, xmp);
    return missing;
}
