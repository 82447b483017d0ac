#include "engines/documents/documentexport.h"

#include "engines/bridge/unohelpers.h"
#include "engines/documents/textlines.h"
#include "engines/formats/fileconverters.h"
#include "engines/formats/saveformattable.h"
#include "engines/formats/textfilewriter.h"
#include "engines/formats/webarchivewriter.h"
#include "engines/formats/zippackage.h"
#include "support/files/filelib.h"
#include "support/files/programtempfolder.h"
#include "support/translation/translation.h"

#include <com/sun/star/beans/XPropertySet.hpp>
#include <com/sun/star/container/XNameAccess.hpp>
#include <com/sun/star/frame/XController.hpp>
#include <com/sun/star/frame/XDispatch.hpp>
#include <com/sun/star/frame/XDispatchProvider.hpp>
#include <com/sun/star/frame/XFrame.hpp>
#include <com/sun/star/frame/XStorable.hpp>
#include <com/sun/star/util/URL.hpp>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

using namespace css;

namespace {

constexpr sal_Int32 kImportFlag = 0x1;

// Whether the office also loads documents through the filter: only a file
// such a filter wrote can become the document's own.
bool FilterLoads(const uno::Reference<container::XNameAccess> &filters, const QString &filterName)
{
    uno::Sequence<beans::PropertyValue> properties;
    const OUString name = ToOUString(filterName);
    if (!filters.is() || !filters->hasByName(name) || !(filters->getByName(name) >>= properties))
        return false;
    sal_Int32 flags = 0;
    PropertyOf(properties, "Flags") >>= flags;
    return (flags & kImportFlag) != 0;
}

// A source opened read-only leaves the document read-only; once its own file
// is the one just written, it may be written again, as after "Save As" in
// the office's window. Stays read-only when the office refuses.
void AllowStoreAgain(const uno::Reference<frame::XModel> &model)
{
    // The new file takes over the read-only state of the source's.
    const beans::PropertyValue writable("ReadOnly", 0, uno::Any(false), beans::PropertyState_DIRECT_VALUE);
    model->attachResource(model->getURL(), uno::Sequence<beans::PropertyValue>(&writable, 1));
    if (!uno::Reference<frame::XStorable>(model, uno::UNO_QUERY_THROW)->isReadonly())
        return;
    // The view is still read-only: edit mode, which reloads nothing for a
    // file that is not read-only itself.
    const uno::Reference<frame::XController> controller = model->getCurrentController();
    if (!controller.is())
        return;
    uno::Reference<frame::XDispatchProvider> provider(controller->getFrame(), uno::UNO_QUERY);
    util::URL command;
    command.Complete = command.Main = ".uno:EditDoc";
    command.Protocol = ".uno:";
    command.Path = "EditDoc";
    const uno::Reference<frame::XDispatch> dispatch =
        provider.is() ? provider->queryDispatch(command, "_self", 0) : uno::Reference<frame::XDispatch>();
    const beans::PropertyValue synchronous("SynchronMode", 0, uno::Any(true), beans::PropertyState_DIRECT_VALUE);
    if (dispatch.is())
        dispatch->dispatch(command, uno::Sequence<beans::PropertyValue>(&synchronous, 1));
}

// The office locks a file while it writes it. Every file stored here is in
// a folder of this program's own (a staging or a work folder), so a lock
// there was left by one of its offices that died: another office would
// take it for a file in use and abort the store.
void RemoveLeftLock(const QString &path)
{
    const QFileInfo target(path);
    RemoveFileIfPresent(target.dir().filePath(".~lock." + target.fileName() + '#'));
}

void Store(const uno::Reference<frame::XModel> &model, const QString &path, const QString &filterName,
           const QString &filterOptions, const uno::Sequence<beans::PropertyValue> &filterData = {},
           bool ownFile = false)
{
    RemoveLeftLock(path);
    uno::Reference<frame::XStorable> storable(model, uno::UNO_QUERY_THROW);
    std::vector<beans::PropertyValue> arguments{
        beans::PropertyValue("FilterName", 0, uno::Any(ToOUString(filterName)), beans::PropertyState_DIRECT_VALUE),
        beans::PropertyValue("Overwrite", 0, uno::Any(true), beans::PropertyState_DIRECT_VALUE),
    };
    if (!filterOptions.isEmpty())
        arguments.emplace_back("FilterOptions", 0, uno::Any(ToOUString(filterOptions)),
                               beans::PropertyState_DIRECT_VALUE);
    if (filterData.hasElements())
        arguments.emplace_back("FilterData", 0, uno::Any(filterData), beans::PropertyState_DIRECT_VALUE);
    const uno::Sequence<beans::PropertyValue> descriptor(arguments.data(), static_cast<sal_Int32>(arguments.size()));
    if (ownFile) {
        storable->storeAsURL(ToFileUrl(path), descriptor);
        AllowStoreAgain(model);
    } else
        storable->storeToURL(ToFileUrl(path), descriptor);
}

// The HTML export writes its pictures beside the page; the archive takes both.
QString ExportWebArchive(const uno::Reference<frame::XModel> &model, const QString &path,
                         const QString &filterName)
{
    QTemporaryDir work(TempFolder() + "mht-XXXXXX");
    if (!work.isValid())
        return Tr("Can't create a temporary folder in %1").arg(TempFolder());
    const QString page = work.filePath(QFileInfo(path).completeBaseName() + ".htm");
    Store(model, page, filterName, {});
    return WriteWebArchive(page, path);
}

QString ExportLaidOutText(const uno::Reference<frame::XModel> &model, const QString &path,
                          const QString &filterOptions)
{
    QStringList lines;
    const QString error = LaidOutLines(model, lines);
    return error.isEmpty() ? WriteTextFile(path, lines, filterOptions) : error;
}

} // namespace

QString ExportDocument(const uno::Reference<frame::XModel> &model, const QString &path, int saveFormat,
                       WordTextVariant textVariant, const uno::Reference<container::XNameAccess> &ownFileFilters,
                       const uno::Sequence<beans::PropertyValue> &filterData)
{
    SaveFormatRecipe recipe;
    if (const auto wordFormat = WordSaveFormatRecipe(saveFormat, textVariant))
        recipe = *wordFormat;
    else
        recipe.filterName = ConverterFilterName(saveFormat);
    if (recipe.filterName.isEmpty())
        return Tr("The save format %1 is unknown").arg(saveFormat);

    const bool ownFile = FilterLoads(ownFileFilters, recipe.filterName);
    switch (recipe.finish) {
    case SaveFormatRecipe::Finish::None:
        Store(model, path, recipe.filterName, recipe.filterOptions, filterData, ownFile);
        return {};
    case SaveFormatRecipe::Finish::PackageType:
        Store(model, path, recipe.filterName, recipe.filterOptions, {}, ownFile);
        return SetPackageMainPartType(path, recipe.mainPartType);
    case SaveFormatRecipe::Finish::WebArchive:
        return ExportWebArchive(model, path, recipe.filterName);
    case SaveFormatRecipe::Finish::TextLineBreaks:
        return ExportLaidOutText(model, path, recipe.filterOptions);
    }
    return {};
}

int LayoutPageCount(const uno::Reference<frame::XModel> &model)
{
    sal_Int32 pages = 0;
    uno::Reference<beans::XPropertySet> view(model->getCurrentController(), uno::UNO_QUERY_THROW);
    view->getPropertyValue("PageCount") >>= pages;
    return pages;
}

QString PrintToPdf(const uno::Reference<frame::XModel> &model, const QString &path, const WordPageRange &range)
{
    uno::Sequence<beans::PropertyValue> filterData;
    if (range.from || range.to) {
        const int pages = LayoutPageCount(model);
        const int from = range.from.value_or(1);
        const int to = std::min(range.to.value_or(pages), pages);
        // A bound left open is the document's first or last page.
        if ((from < 1 || from > to) && range.to)
            return Tr("The page range %1 to %2 does not fit the document's %3 pages")
                .arg(from)
                .arg(*range.to)
                .arg(pages);
        if (from < 1 || from > to)
            return Tr("The page range from page %1 to the end does not fit the document's %2 pages")
                .arg(from)
                .arg(pages);
        filterData = Properties({{"PageRange", uno::Any(ToOUString(QStringLiteral("%1-%2").arg(from).arg(to)))}});
    }
    Store(model, path, "writer_pdf_Export", {}, filterData);
    return {};
}
