/*
 * Joins a fixed table of save-format numbers to the export filters an office reports, and turns
 * such a number back into its filter name. FileConvertersFrom offers an entry when its filter is
 * installed with a file extension. ConverterFilterName reads the table alone, so it also names a
 * filter that this installation lacks.
 */
#include "engines/formats/fileconverters.h"

#include "core/state/formatgroups.h"

#include <iterator>

namespace {

struct ConverterEntry
{
    int saveFormat;
    const char *filterName;
    const char *caption; // nullptr: the filter's own name
};

// Append only: a number, once given, keeps its filter. Filters that Word's
// own numbers already write, and the office's developer dumps, are left out.
const ConverterEntry kConverters[] = {
    {100, "writer8", nullptr},
    {101, "writer8_template", nullptr},
    {102, "OpenDocument Text Flat XML", nullptr},
    {kDirectPdfFormat, "writer_pdf_Export", "PDF (direct export)"},
    {104, "EPUB", nullptr},
    {105, "DocBook File", nullptr},
    {106, "Office Open XML Text", nullptr},
    {107, "writer_png_Export", nullptr},
    {108, "writer_jpg_Export", nullptr},
    {109, "writer_svg_Export", nullptr},
    {110, "MediaWiki", nullptr},
    {111, "StarOffice XML (Writer)", nullptr},
    {112, "writer_StarOffice_XML_Writer_Template", nullptr},
    {113, "UOF text", nullptr},
};

} // namespace

QList<WordFileConverter> FileConvertersFrom(const QList<WriterExportFilter> &installed)
{
    QList<WordFileConverter> converters;
    // The table drives the outer loop, so the converters come out in its order, however the office
    // lists its filters.
    for (const ConverterEntry &entry : kConverters) {
        for (const WriterExportFilter &filter : installed) {
            if (filter.name != QLatin1String(entry.filterName) || filter.extension.isEmpty())
                continue;
            converters.append({true, entry.saveFormat,
                               entry.caption ? QString::fromUtf8(entry.caption) : filter.uiName,
                               filter.extension});
            // One match is enough: a second installed filter of the same name would offer the
            // number twice.
            break;
        }
    }
    return converters;
}

QString ConverterFilterName(int saveFormat)
{
    for (const ConverterEntry &entry : kConverters) {
        if (entry.saveFormat == saveFormat)
            return QString::fromUtf8(entry.filterName);
    }
    return {};
}
