#pragma once

#include <com/sun/star/container/XIndexAccess.hpp>
#include <com/sun/star/frame/XModel.hpp>
#include <com/sun/star/uno/XComponentContext.hpp>

#include <QString>

// The document's pictures as Word's inline shapes; items count from 1. The
// collection stays current while the document is open, so a document asks
// for it once. Each may throw UNO exceptions and returns an error text.
css::uno::Reference<css::container::XIndexAccess> DocumentPictures(const css::uno::Reference<css::frame::XModel> &model);
QString PictureType(const css::uno::Reference<css::container::XIndexAccess> &pictures, int item, int &type);
// Loads a linked picture into the document and drops its link.
QString EmbedLinkedPicture(const css::uno::Reference<css::uno::XComponentContext> &context,
                           const css::uno::Reference<css::container::XIndexAccess> &pictures, int item);
// Inserts a picture, embedded and anchored as a character, at the start of the
// document; a zero size keeps the picture's own, scaled down to fit inside
// the page margins (hundredths of a millimetre).
QString InsertPictureAtStart(const css::uno::Reference<css::uno::XComponentContext> &context,
                             const css::uno::Reference<css::frame::XModel> &model, const QString &path,
                             sal_Int32 width, sal_Int32 height);
