/*
 * Runs qpdf and pdfinfo on a PDF and gathers what they print into one PdfMarks. The qpdf JSON goes
 * into an Objects table, through which the catalog and the entries it refers to are looked up; the
 * XMP text from pdfinfo is searched with regular expressions. If qpdf gives no usable JSON, the
 * marks keep their defaults and pdfinfo is not run, while a failing pdfinfo only leaves the XMP
 * strings empty.
 */
#include "tests/common/pdfmarks.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>

namespace {
// A timeout, a crash and a nonzero exit all give an empty array. qpdf exits with 3 for mere
// warnings, which counts as a failure here too.
QByteArray Output(const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        return {};
    return process.readAllStandardOutput();
}

// qpdf's JSON writes references as "N 0 R", text strings as "u:text".
class Objects
{
public:
    explicit Objects(const QJsonObject &objects) : m_objects(objects) {}

    // Follows one reference: "5 0 R" is looked up under "obj:5 0 R" and gives the object's value
    // or, for a stream, its dictionary. Other values come back unchanged; a missing object gives
    // an undefined value, which reads as an empty object further on.
    QJsonValue Resolved(const QJsonValue &value) const
    {
        const QString text = value.toString();
        if (!text.endsWith(QLatin1String(" R")))
            return value;
        const QJsonObject object = m_objects.value("obj:" + text).toObject();
        return object.contains("value") ? object.value("value") : object.value("stream").toObject().value("dict");
    }
    QJsonObject Dictionary(const QJsonValue &value) const { return Resolved(value).toObject(); }
    const QJsonObject &All() const { return m_objects; }

private:
    QJsonObject m_objects;
};

QString XmpValue(const QString &xmp, const QString &name)
{
    // Written as an element or as an attribute of a description.
    const QRegularExpression element("<" + QRegularExpression::escape(name) + ">\\s*([^<]*?)\\s*</");
    // XML quotes an attribute with either mark (Ghostscript writes single ones).
    const QRegularExpression attribute(QRegularExpression::escape(name) + "=([\"'])(.*?)\\1");
    // The element form wins. In the attribute form group 1 is the quote mark and group 2 the
    // value, so pdfaid:part='2' gives 2.
    if (const QRegularExpressionMatch match = element.match(xmp); match.hasMatch())
        return match.captured(1);
    const QRegularExpressionMatch match = attribute.match(xmp);
    return match.hasMatch() ? match.captured(2) : QString();
}

QString TextOf(const QJsonValue &value)
{
    const QString text = value.toString();
    return text.startsWith(QLatin1String("u:")) ? text.mid(2) : text;
}
} // namespace

PdfMarks ReadPdfMarks(const QString &pdf)
{
    PdfMarks marks;
    const QJsonArray qpdf =
        QJsonDocument::fromJson(Output("qpdf", {"--json=2", "--json-key=qpdf", pdf})).object().value("qpdf").toArray();
    // Entry 0 is the header, entry 1 the map of objects; output that did not parse gives an empty
    // array.
    if (qpdf.size() < 2)
        return marks;
    marks.readable = true;
    marks.version = qpdf.at(0).toObject().value("pdfversion").toString();
    const Objects objects(qpdf.at(1).toObject());
    const QJsonObject root = objects.Dictionary(objects.Dictionary(objects.All().value("trailer").toObject().value(
                                                                       "value"))
                                                    .value("/Root"));
    marks.outputIntent = !objects.Resolved(root.value("/OutputIntents")).toArray().isEmpty();
    marks.marked = objects.Dictionary(root.value("/MarkInfo")).value("/Marked").toBool();
    marks.structureTree = root.contains("/StructTreeRoot");
    marks.language = TextOf(objects.Resolved(root.value("/Lang")));
    marks.displayDocTitle = objects.Dictionary(root.value("/ViewerPreferences")).value("/DisplayDocTitle").toBool();
    // Each object comes up once, so a picture drawn on several pages adds one size. Annotations
    // are plain dictionaries under "value" while images are streams, hence the two lookups.
    for (const QJsonValue &entry : objects.All()) {
        const QJsonObject object = entry.toObject();
        const QJsonObject value = object.value("value").toObject();
        if (value.value("/Subtype").toString() == QLatin1String("/Text"))
            ++marks.comments;
        const QJsonObject dictionary = object.value("stream").toObject().value("dict").toObject();
        if (dictionary.value("/Subtype").toString() == QLatin1String("/Image"))
            marks.pictures << QSize(objects.Resolved(dictionary.value("/Width")).toInt(),
                                    objects.Resolved(dictionary.value("/Height")).toInt());
    }
    const QString xmp = QString::fromUtf8(Output("pdfinfo", {"-meta", pdf}));
    marks.pdfaPart = XmpValue(xmp, "pdfaid:part");
    marks.pdfaConformance = XmpValue(xmp, "pdfaid:conformance");
    marks.pdfuaPart = XmpValue(xmp, "pdfuaid:part");
    // The title is a list item inside dc:title, usually on a line of its own, so the dot must
    // match line breaks too; the first item is taken.
    static const QRegularExpression title(QStringLiteral("<dc:title>.*?<rdf:li[^>]*>([^<]*)</rdf:li>"),
                                          QRegularExpression::DotMatchesEverythingOption);
    marks.xmpTitle = title.match(xmp).captured(1);
    return marks;
}
