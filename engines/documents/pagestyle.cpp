#include "engines/documents/pagestyle.h"

#include "engines/bridge/unohelpers.h"

#include <com/sun/star/container/XNameAccess.hpp>
#include <com/sun/star/style/XStyleFamiliesSupplier.hpp>
#include <com/sun/star/text/XTextDocument.hpp>

using namespace css;

uno::Reference<beans::XPropertySet> FirstPageStyle(const uno::Reference<frame::XModel> &model)
{
    uno::Reference<text::XTextDocument> document(model, uno::UNO_QUERY_THROW);
    uno::Reference<beans::XPropertySet> start(document->getText()->createTextCursor(), uno::UNO_QUERY_THROW);
    OUString styleName;
    start->getPropertyValue("PageStyleName") >>= styleName;
    uno::Reference<style::XStyleFamiliesSupplier> families(model, uno::UNO_QUERY_THROW);
    uno::Reference<container::XNameAccess> pageStyles(families->getStyleFamilies()->getByName("PageStyles"),
                                                      uno::UNO_QUERY_THROW);
    return uno::Reference<beans::XPropertySet>(pageStyles->getByName(styleName), uno::UNO_QUERY_THROW);
}

awt::Size FirstPageTextArea(const uno::Reference<frame::XModel> &model)
{
    const auto style = FirstPageStyle(model);
    auto value = [&](const char *name) {
        sal_Int32 number = 0;
        style->getPropertyValue(OUString::createFromAscii(name)) >>= number;
        return number;
    };
    return awt::Size(value("Width") - value("LeftMargin") - value("RightMargin"),
                     value("Height") - value("TopMargin") - value("BottomMargin"));
}
