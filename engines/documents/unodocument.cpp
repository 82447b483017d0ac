#include "engines/documents/unodocument.h"

#include "core/state/formatgroups.h"
#include "engines/documents/documentexport.h"
#include "engines/documents/documentpictures.h"
#include "engines/documents/documentprotection.h"
#include "engines/documents/pagestyle.h"
#include "engines/formats/directpdffilter.h"
#include "engines/formats/officefilters.h"
#include "engines/formats/saveformattable.h"
#include "engines/macros/basicmacros.h"
#include "engines/macros/officescripts.h"

#include <com/sun/star/beans/XPropertySet.hpp>
#include <com/sun/star/frame/XStorable.hpp>
#include <com/sun/star/lang/XComponent.hpp>
#include <com/sun/star/util/CloseVetoException.hpp>
#include <com/sun/star/util/XCloseable.hpp>

#include <algorithm>
#include <cmath>

using namespace css;

namespace {

// Word measures in points, the office in hundredths of a millimetre.
sal_Int32 PointsTo100thMm(double points)
{
    return static_cast<sal_Int32>(std::lround(points * 2540.0 / 72.0));
}

} // namespace

UnoDocument::UnoDocument(std::shared_ptr<OfficeConnection> connection, LoadedDocument loaded,
                         const QString &location, bool readOnly)
    : m_connection(std::move(connection))
    , m_model(std::move(loaded.model))
    , m_interfaces(std::move(loaded.interfaces))
    , m_linkedPictures(std::move(loaded.linkedPictures))
    , m_location(location)
    , m_readOnly(readOnly)
{
    m_connection->Documents().Add(this);
}

UnoDocument::~UnoDocument()
{
    Close();
}

QString UnoDocument::Close()
{
    if (!m_model.is())
        return {};
    m_connection->Documents().Remove(this);
    // Read from its source and never made a file's own, the document holds no
    // lock: the next load closes it, within its own call into the office.
    if (m_readOnly && m_locationFormat < 0 && m_connection->Scripts().CloseLater(m_model)) {
        Forget();
        return {};
    }
    const QString error = m_connection->Call([this] {
        uno::Reference<util::XCloseable> closeable(m_model, uno::UNO_QUERY);
        try {
            if (closeable.is())
                closeable->close(true);
            else
                uno::Reference<lang::XComponent>(m_model, uno::UNO_QUERY_THROW)->dispose();
        } catch (const util::CloseVetoException &) {
            uno::Reference<lang::XComponent>(m_model, uno::UNO_QUERY_THROW)->dispose();
        }
        return QString();
    });
    Forget();
    return error;
}

void UnoDocument::Forget()
{
    m_interfaces = {};
    m_linkedPictures.reset();
    m_pictures.clear();
    m_model.clear();
}

QString UnoDocument::UnProtect(const QString &password)
{
    return Call([&] { return RemoveDocumentProtection(m_model, password); });
}

QString UnoDocument::Export(const QString &path, int saveFormat, const WordSaveChoices &choices, bool takeName)
{
    if (!WordSaveFormatRecipe(saveFormat, choices.textVariant)) {
        const auto converters = InstalledFileConverters(*m_connection);
        if (!converters.Ok())
            return converters.error;
        if (std::none_of(converters.value.begin(), converters.value.end(),
                         [&](const WordFileConverter &converter) { return converter.saveFormat == saveFormat; }))
            return Tr("The save format %1 is unknown").arg(saveFormat);
    }
    return Call([&] {
        uno::Reference<container::XNameAccess> filters;
        if (takeName)
            filters.set(m_connection->CreateService("com.sun.star.document.FilterFactory"), uno::UNO_QUERY);
        const uno::Sequence<beans::PropertyValue> filterData =
            saveFormat == kDirectPdfFormat ? DirectPdfFilterData(*m_connection, choices.directPdf)
                                           : uno::Sequence<beans::PropertyValue>();
        return ExportDocument(m_model, path, saveFormat, choices.textVariant, filters, filterData);
    });
}

// As a save under a new name: the destination becomes the document's file,
// so a macro that stores the document afterwards writes the destination,
// never the source.
QString UnoDocument::SaveAs(const QString &path, int saveFormat, const WordSaveChoices &choices)
{
    const QString error = Export(path, saveFormat, choices, true);
    if (error.isEmpty()) {
        m_location = path;
        m_locationFormat = saveFormat;
        m_locationChoices = choices;
    }
    return error;
}

// Leaves out the office's round trips that make the file the document's own.
QString UnoDocument::SaveCopyAs(const QString &path, int saveFormat, const WordSaveChoices &choices)
{
    return Export(path, saveFormat, choices, false);
}

QString UnoDocument::Save()
{
    if (m_locationFormat >= 0)
        return Export(m_location, m_locationFormat, m_locationChoices, true);
    if (m_readOnly)
        return Tr("The document %1 was opened read-only and can't be saved").arg(m_location);
    return Call([this] {
        uno::Reference<frame::XStorable>(m_model, uno::UNO_QUERY_THROW)->store();
        return QString();
    });
}

QString UnoDocument::PrintOut(const QString &outputFile, const WordPageRange &range)
{
    return Call([&] { return PrintToPdf(m_model, outputFile, range); });
}

const uno::Reference<container::XIndexAccess> &UnoDocument::Pictures()
{
    if (!m_pictures.is())
        m_pictures = DocumentPictures(m_model);
    return m_pictures;
}

QString UnoDocument::SetModelFlag(const char *property, bool on)
{
    return Call([&] {
        uno::Reference<beans::XPropertySet>(m_model, uno::UNO_QUERY_THROW)
            ->setPropertyValue(OUString::createFromAscii(property), uno::Any(on));
        return QString();
    });
}

QString UnoDocument::SetTrackRevisions(bool on)
{
    return SetModelFlag("RecordChanges", on);
}

// The office prints revisions as it shows them.
QString UnoDocument::SetPrintRevisions(bool on)
{
    return SetModelFlag("ShowChanges", on);
}

QString UnoDocument::SetShowRevisions(bool on)
{
    return SetModelFlag("ShowChanges", on);
}

WordResult<int> UnoDocument::InlineShapeCount()
{
    if (m_linkedPictures)
        return {int(m_linkedPictures->size()), {}};
    int count = 0;
    const QString error = Call([&] {
        count = Pictures()->getCount();
        return QString();
    });
    return {count, error};
}

WordResult<int> UnoDocument::InlineShapeType(int item)
{
    if (m_linkedPictures && item >= 1 && item <= int(m_linkedPictures->size()))
        return {m_linkedPictures->at(item - 1) ? wdInlineShapeLinkedPicture : wdInlineShapePicture, {}};
    int type = 0;
    const QString error = Call([&] { return PictureType(Pictures(), item, type); });
    return {type, error};
}

QString UnoDocument::BreakInlineShapeLink(int item)
{
    m_linkedPictures.reset();
    return Call([&] { return EmbedLinkedPicture(m_connection->Context(), Pictures(), item); });
}

QString UnoDocument::AddPicture(const QString &path, double widthPoints, double heightPoints)
{
    m_linkedPictures.reset();
    return Call([&] {
        return InsertPictureAtStart(m_connection->Context(), m_model, path, PointsTo100thMm(widthPoints),
                                    PointsTo100thMm(heightPoints));
    });
}

WordResult<int> UnoDocument::PageCount()
{
    int pages = 0;
    const QString error = Call([&] {
        const std::optional<int> counted = m_connection->Scripts().PageCount(*m_connection, m_model);
        pages = counted ? *counted : LayoutPageCount(m_model);
        return QString();
    });
    return {pages, error};
}

QString UnoDocument::SetMargins(double top, double bottom, double left, double right)
{
    return Call([&] {
        const auto style = FirstPageStyle(m_model);
        style->setPropertyValue("TopMargin", uno::Any(PointsTo100thMm(top)));
        style->setPropertyValue("BottomMargin", uno::Any(PointsTo100thMm(bottom)));
        style->setPropertyValue("LeftMargin", uno::Any(PointsTo100thMm(left)));
        style->setPropertyValue("RightMargin", uno::Any(PointsTo100thMm(right)));
        return QString();
    });
}

QString UnoDocument::ImportMacroModule(const QString &path)
{
    return Call([&] { return ImportBasicModule(m_model, path); });
}

QString UnoDocument::RunMacro(const QString &name)
{
    m_linkedPictures.reset();
    return Call([&] { return RunBasicMacro(m_model, name); });
}
