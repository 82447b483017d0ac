/*
 * Finds the converters of an installation by the cheapest way that works: the process cache, then
 * the stored filter list, then a running office. Each later source fills the ones before it, so
 * the office is asked once as long as the stored list can be read. What is stored is the raw
 * filter list, and FileConvertersFrom is applied after reading.
 */
#include "engines/formats/officefilters.h"

#include "engines/formats/converterscache.h"
#include "engines/formats/storedexportfilters.h"

#include <com/sun/star/beans/NamedValue.hpp>
#include <com/sun/star/container/XContainerQuery.hpp>
#include <com/sun/star/container/XEnumeration.hpp>
#include <com/sun/star/container/XNameAccess.hpp>

using namespace css;

namespace {

constexpr sal_Int32 kExportFlag = 0x2;

// Follows a filter's type to its first file extension, such as "odt". An unknown type or one
// without extensions gives an empty string, which makes FileConvertersFrom drop the filter.
QString FirstExtension(const uno::Reference<container::XNameAccess> &types, const OUString &type)
{
    uno::Sequence<beans::PropertyValue> properties;
    if (type.isEmpty() || !types->hasByName(type) || !(types->getByName(type) >>= properties))
        return {};
    uno::Sequence<OUString> extensions;
    PropertyOf(properties, "Extensions") >>= extensions;
    return extensions.hasElements() ? ToQString(extensions[0]) : QString();
}

} // namespace

WordResult<QList<WriterExportFilter>> ReadWriterExportFilters(OfficeConnection &connection)
{
    QList<WriterExportFilter> filters;
    const QString error = connection.Call([&] {
        uno::Reference<container::XContainerQuery> query(connection.CreateService("com.sun.star.document.FilterFactory"),
                                                         uno::UNO_QUERY_THROW);
        uno::Reference<container::XNameAccess> types(connection.CreateService("com.sun.star.document.TypeDetection"),
                                                     uno::UNO_QUERY_THROW);
        const auto entries = query->createSubSetEnumerationByProperties(
            NamedValues({{"DocumentService", uno::Any(OUString("com.sun.star.text.TextDocument"))}}));
        while (entries->hasMoreElements()) {
            uno::Sequence<beans::PropertyValue> properties;
            entries->nextElement() >>= properties;
            // Stays 0 when the entry has no flags, so such a filter counts as one that cannot
            // export.
            sal_Int32 flags = 0;
            PropertyOf(properties, "Flags") >>= flags;
            if (!(flags & kExportFlag))
                continue;
            OUString name, uiName, type;
            PropertyOf(properties, "Name") >>= name;
            PropertyOf(properties, "UIName") >>= uiName;
            PropertyOf(properties, "Type") >>= type;
            filters.append({ToQString(name), ToQString(uiName), FirstExtension(types, type)});
        }
        return QString();
    });
    // Filters read before an error stay in the list: check the error before using it.
    return {filters, error};
}

std::optional<QList<WordFileConverter>> KnownFileConverters()
{
    if (auto cached = CachedFileConverters())
        return cached;
    const auto stored = StoredWriterExportFilters();
    if (!stored)
        return std::nullopt;
    const QList<WordFileConverter> converters = FileConvertersFrom(*stored);
    CacheFileConverters(converters);
    return converters;
}

WordResult<QList<WordFileConverter>> InstalledFileConverters(OfficeConnection &connection)
{
    if (const auto known = KnownFileConverters())
        return {*known, {}};
    // Failure returns before anything is stored or cached, so the next call asks the office again.
    const auto filters = ReadWriterExportFilters(connection);
    if (!filters.Ok())
        return WordResult<QList<WordFileConverter>>::Failure(filters.error);
    // Stored unfiltered, so a later change to the converter table also takes effect on lists kept
    // by earlier runs.
    StoreWriterExportFilters(filters.value);
    const QList<WordFileConverter> converters = FileConvertersFrom(filters.value);
    CacheFileConverters(converters);
    return {converters, {}};
}
