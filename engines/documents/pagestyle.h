#pragma once

#include <com/sun/star/awt/Size.hpp>
#include <com/sun/star/beans/XPropertySet.hpp>
#include <com/sun/star/frame/XModel.hpp>

// The page style of the document's first page (Word's PageSetup); may throw UNO exceptions.
css::uno::Reference<css::beans::XPropertySet> FirstPageStyle(const css::uno::Reference<css::frame::XModel> &model);

// The room inside the first page's margins, in hundredths of a millimetre.
css::awt::Size FirstPageTextArea(const css::uno::Reference<css::frame::XModel> &model);
