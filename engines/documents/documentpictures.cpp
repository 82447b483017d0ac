/*
 * Lists, classifies, embeds and inserts the pictures of a text document through their UNO
 * properties. Callers fetch the collection with DocumentPictures() and name a picture by its item
 * number, which PictureAt() checks for both the type query and the embedding. Facts about a
 * picture come from the descriptor in its Graphic property, where DescriptorValue() supplies a
 * default for what is missing. Insertion works in 1/100 mm, with the caller's size or a natural
 * size fitted to the page. Expected failures return as error texts, empty on success, while other
 * UNO exceptions reach the caller.
 */
#include "engines/documents/documentpictures.h"

#include "core/interfaces/wordapplication.h"
#include "engines/bridge/unohelpers.h"
#include "engines/documents/pagestyle.h"
#include "support/translation/translation.h"

#include <com/sun/star/awt/Size.hpp>
#include <com/sun/star/beans/XPropertySet.hpp>
#include <com/sun/star/beans/UnknownPropertyException.hpp>
#include <com/sun/star/container/XIndexAccess.hpp>
#include <com/sun/star/graphic/GraphicProvider.hpp>
#include <com/sun/star/graphic/XGraphic.hpp>
#include <com/sun/star/lang/XMultiServiceFactory.hpp>
#include <com/sun/star/text/TextContentAnchorType.hpp>
#include <com/sun/star/text/XTextContent.hpp>
#include <com/sun/star/text/XTextDocument.hpp>
#include <com/sun/star/text/XTextGraphicObjectsSupplier.hpp>

#include <QFileInfo>
#include <algorithm>

using namespace css;

namespace {

// Used where a graphic tells its size in pixels alone; it sets how large such a picture becomes on
// paper.
constexpr double kScreenDpi = 96.0;

// The picture of item (from 1), or an error text.
QString PictureAt(const uno::Reference<container::XIndexAccess> &pictures, int item,
                  uno::Reference<beans::XPropertySet> &picture)
{
    // Items count from 1 and the UNO collection from 0: with three pictures, items 1 to 3 pass and
    // read indexes 0 to 2, while 0 and 4 give the error.
    if (item < 1 || item > pictures->getCount())
        return Tr("The document has no inline shape %1").arg(item);
    picture.set(pictures->getByIndex(item - 1), uno::UNO_QUERY_THROW);
    return {};
}

// A property this office's descriptors lack reads as empty. Asked directly,
// one round trip over the bridge, where a look at the property list first
// would take three.
template <typename T>
T DescriptorValue(const uno::Reference<beans::XPropertySet> &descriptor, const char *name)
{
    // Value-initialised, so a null descriptor, an unknown property or a value of another type
    // yields false, an empty string or a 0 by 0 size.
    T value{};
    if (!descriptor.is())
        return value;
    try {
        descriptor->getPropertyValue(OUString::createFromAscii(name)) >>= value;
    } catch (const beans::UnknownPropertyException &) {
    }
    return value;
}

// Null when the picture's graphic offers no properties; DescriptorValue() accepts that.
uno::Reference<beans::XPropertySet> GraphicDescriptor(const uno::Reference<beans::XPropertySet> &picture)
{
    return uno::Reference<beans::XPropertySet>(picture->getPropertyValue("Graphic"), uno::UNO_QUERY);
}

// LoadAsLink is false so that the picture's data goes into the document instead of a reference to
// the URL. The result may be null, which both callers turn into an error text.
uno::Reference<graphic::XGraphic> LoadGraphic(const uno::Reference<uno::XComponentContext> &context,
                                              const OUString &url)
{
    const auto provider = graphic::GraphicProvider::create(context);
    return provider->queryGraphic(Properties({{"URL", uno::Any(url)}, {"LoadAsLink", uno::Any(false)}}));
}

awt::Size NaturalSize(const uno::Reference<graphic::XGraphic> &graphic)
{
    uno::Reference<beans::XPropertySet> descriptor(graphic, uno::UNO_QUERY);
    const auto size = DescriptorValue<awt::Size>(descriptor, "Size100thMM");
    // Both sides must be positive, as a graphic without a physical size reads as 0 by 0 and would
    // be inserted invisibly small.
    if (size.Width > 0 && size.Height > 0)
        return size;
    // An inch is 2540 hundredths of a millimetre, so 96 pixels become 2540 and 100 pixels become
    // 2645, the fraction being cut off.
    const auto pixels = DescriptorValue<awt::Size>(descriptor, "SizePixel");
    return awt::Size(static_cast<sal_Int32>(pixels.Width * 2540.0 / kScreenDpi),
                     static_cast<sal_Int32>(pixels.Height * 2540.0 / kScreenDpi));
}

// Like Word, a picture larger than the page is scaled down to fit inside the margins.
awt::Size FitInto(const awt::Size &size, const awt::Size &room)
{
    // Guards the divisions below against zero; without usable room the size stays as it is.
    if (size.Width <= 0 || size.Height <= 0 || room.Width <= 0 || room.Height <= 0)
        return size;
    // One factor for both sides keeps the proportions, and the 1.0 keeps small pictures from
    // growing. For 20000 by 10000 in a room of 16000 by 25000 the candidates are 1.0, 0.8 and 2.5,
    // so 0.8 gives 16000 by 8000.
    const double scale = std::min({1.0, double(room.Width) / size.Width, double(room.Height) / size.Height});
    return awt::Size(static_cast<sal_Int32>(size.Width * scale), static_cast<sal_Int32>(size.Height * scale));
}

} // namespace

uno::Reference<container::XIndexAccess> DocumentPictures(const uno::Reference<frame::XModel> &model)
{
    uno::Reference<text::XTextGraphicObjectsSupplier> supplier(model, uno::UNO_QUERY_THROW);
    return uno::Reference<container::XIndexAccess>(supplier->getGraphicObjects(), uno::UNO_QUERY_THROW);
}

QString PictureType(const uno::Reference<container::XIndexAccess> &pictures, int item, int &type)
{
    uno::Reference<beans::XPropertySet> picture;
    if (QString error = PictureAt(pictures, item, picture); !error.isEmpty())
        return error;
    const auto descriptor = GraphicDescriptor(picture);
    // Either sign is enough. A descriptor that lacks one of these properties reads as false or
    // empty there, and the other then decides.
    const bool linked = DescriptorValue<bool>(descriptor, "Linked")
        || !DescriptorValue<OUString>(descriptor, "OriginURL").isEmpty();
    type = linked ? wdInlineShapeLinkedPicture : wdInlineShapePicture;
    return {};
}

QString EmbedLinkedPicture(const uno::Reference<uno::XComponentContext> &context,
                           const uno::Reference<container::XIndexAccess> &pictures, int item)
{
    uno::Reference<beans::XPropertySet> picture;
    if (QString error = PictureAt(pictures, item, picture); !error.isEmpty())
        return error;
    // No origin means there is nothing to load from, so the picture is left alone and the call
    // counts as a success.
    const OUString origin = DescriptorValue<OUString>(GraphicDescriptor(picture), "OriginURL");
    if (origin.isEmpty())
        return {};
    const auto graphic = LoadGraphic(context, origin);
    if (!graphic.is())
        return Tr("Can't load the linked picture %1").arg(ToQString(origin));
    // Replaced after the load has succeeded, so a link that can't be read leaves the picture
    // unchanged.
    picture->setPropertyValue("Graphic", uno::Any(graphic));
    return {};
}

QString InsertPictureAtStart(const uno::Reference<uno::XComponentContext> &context,
                             const uno::Reference<frame::XModel> &model, const QString &path, sal_Int32 width,
                             sal_Int32 height)
{
    if (!QFileInfo(path).isFile())
        return Tr("The picture %1 does not exist").arg(path);
    const auto graphic = LoadGraphic(context, ToFileUrl(path));
    if (!graphic.is())
        return Tr("Can't load the picture %1").arg(path);
    uno::Reference<lang::XMultiServiceFactory> factory(model, uno::UNO_QUERY_THROW);
    // The document's own factory creates the object, which belongs to no text until
    // insertTextContent() below places it.
    uno::Reference<beans::XPropertySet> picture(factory->createInstance("com.sun.star.text.TextGraphicObject"),
                                                uno::UNO_QUERY_THROW);
    picture->setPropertyValue("Graphic", uno::Any(graphic));
    // Anchored as a character, the picture sits in the line like a letter, which matches Word's
    // inline shapes.
    picture->setPropertyValue("AnchorType", uno::Any(text::TextContentAnchorType_AS_CHARACTER));
    // The given size counts when both sides are positive, and is then used without fitting. With
    // one side missing, the natural size is used, scaled down if it exceeds the first page's text
    // area.
    const awt::Size size =
        width > 0 && height > 0 ? awt::Size(width, height) : FitInto(NaturalSize(graphic), FirstPageTextArea(model));
    picture->setPropertyValue("Size", uno::Any(size));
    uno::Reference<text::XTextDocument> document(model, uno::UNO_QUERY_THROW);
    const auto text = document->getText();
    // The start of the text is an empty range, and false means nothing is replaced: existing
    // content moves behind the picture.
    text->insertTextContent(text->getStart(), uno::Reference<text::XTextContent>(picture, uno::UNO_QUERY_THROW),
                            false);
    return {};
}
