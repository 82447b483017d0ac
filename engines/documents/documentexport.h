#pragma once

#include "core/interfaces/wordapplication.h"

#include <com/sun/star/beans/PropertyValue.hpp>
#include <com/sun/star/container/XNameAccess.hpp>
#include <com/sun/star/frame/XModel.hpp>

#include <QString>

// Writes the document in a Word save format or a converter's format; may
// throw UNO exceptions. A file written by a filter that the office also
// loads (as its filter factory tells) becomes the document's own, as after a
// save under a new name: the document's own store() then writes that file.
// filterData goes to the filter as it stands; empty for none.
QString ExportDocument(const css::uno::Reference<css::frame::XModel> &model, const QString &path,
                       int saveFormat, WordTextVariant textVariant,
                       const css::uno::Reference<css::container::XNameAccess> &ownFileFilters,
                       const css::uno::Sequence<css::beans::PropertyValue> &filterData = {});

// Prints the document (or a page range of it) into a PDF file.
QString PrintToPdf(const css::uno::Reference<css::frame::XModel> &model, const QString &path,
                   const WordPageRange &range);

// Page count of the print layout.
int LayoutPageCount(const css::uno::Reference<css::frame::XModel> &model);
