#include "engines/formats/directpdffilter.h"

#include "engines/bridge/officeconnection.h"
#include "engines/bridge/unohelpers.h"

#include <com/sun/star/beans/NamedValue.hpp>
#include <com/sun/star/container/XNameAccess.hpp>
#include <com/sun/star/lang/XMultiServiceFactory.hpp>

#include <algorithm>
#include <vector>

using namespace css;

namespace {
// Where the office keeps the settings its PDF export uses without filter data.
constexpr char kPdfExportSettings[] = "/org.openoffice.Office.Common/Filter/PDF/Export";

// SelectPdfVersion: 1 to 3 are the PDF/A parts, 15 and 16 the PDF versions, 0 the office's default.
int SelectPdfVersion(const DirectPdfSettings &settings)
{
    if (const int part = PdfaPart(settings.pdfa); part > 0)
        return part;
    switch (settings.version) {
    case DirectPdfVersion::V15: return 15;
    case DirectPdfVersion::V16: return 16;
    case DirectPdfVersion::Default: break;
    }
    return 0;
}

uno::Any AnyOf(const std::variant<bool, int> &value)
{
    if (const bool *flag = std::get_if<bool>(&value))
        return uno::Any(*flag);
    return uno::Any(static_cast<sal_Int32>(std::get<int>(value)));
}

// The office's PDF export settings as filter data entries.
std::vector<beans::PropertyValue> OfficeExportSettings(OfficeConnection &connection)
{
    const uno::Reference<lang::XMultiServiceFactory> provider(
        connection.CreateService("com.sun.star.configuration.ConfigurationProvider"), uno::UNO_QUERY_THROW);
    const uno::Any node(beans::NamedValue("nodepath", uno::Any(OUString::createFromAscii(kPdfExportSettings))));
    const uno::Reference<container::XNameAccess> settings(
        provider->createInstanceWithArguments("com.sun.star.configuration.ConfigurationAccess",
                                             uno::Sequence<uno::Any>(&node, 1)),
        uno::UNO_QUERY_THROW);
    std::vector<beans::PropertyValue> entries;
    for (const OUString &name : settings->getElementNames()) {
        const uno::Any value = settings->getByName(name);
        if (value.hasValue())
            entries.emplace_back(name, 0, value, beans::PropertyState_DIRECT_VALUE);
    }
    return entries;
}
} // namespace

QList<PdfFilterSetting> DirectPdfFilterSettings(const DirectPdfSettings &settings)
{
    if (settings.IsDefault())
        return {};
    const bool reduce = settings.maxImageResolution > 0;
    QList<PdfFilterSetting> entries{
        {"SelectPdfVersion", SelectPdfVersion(settings)},
        {"UseTaggedPDF", settings.tagged || settings.pdfua},
        {"PDFUACompliance", settings.pdfua},
        {"ExportBookmarks", settings.exportBookmarks},
        {"ExportNotes", settings.exportComments},
        {"Quality", settings.imageQuality},
        {"ReduceImageResolution", reduce},
    };
    if (reduce)
        entries.append({"MaxImageResolution", settings.maxImageResolution});
    if (settings.pdfua)
        entries.append({"DisplayPDFDocumentTitle", true});
    return entries;
}

uno::Sequence<beans::PropertyValue> DirectPdfFilterData(OfficeConnection &connection,
                                                       const DirectPdfSettings &settings)
{
    const QList<PdfFilterSetting> chosen = DirectPdfFilterSettings(settings);
    if (chosen.isEmpty())
        return {};
    std::vector<beans::PropertyValue> entries = OfficeExportSettings(connection);
    for (const PdfFilterSetting &setting : chosen) {
        const OUString name = ToOUString(setting.name);
        const auto same = std::find_if(entries.begin(), entries.end(),
                                       [&name](const beans::PropertyValue &entry) { return entry.Name == name; });
        if (same != entries.end())
            same->Value = AnyOf(setting.value);
        else
            entries.emplace_back(name, 0, AnyOf(setting.value), beans::PropertyState_DIRECT_VALUE);
    }
    return uno::Sequence<beans::PropertyValue>(entries.data(), static_cast<sal_Int32>(entries.size()));
}
