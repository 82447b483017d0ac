#pragma once

#include "core/wordapplication.h"

#include <com/sun/star/frame/XModel.hpp>

#include <QString>

// Writes the document in a Word save format or a converter's format; may throw UNO exceptions.
QString ExportDocument(const css::uno::Reference<css::frame::XModel> &model, const QString &path,
                       int saveFormat, WordTextVariant textVariant);

// Prints the document (or a page range of it) into a PDF file.
QString PrintToPdf(const css::uno::Reference<css::frame::XModel> &model, const QString &path,
                   const WordPageRange &range);

// Page count of the print layout.
int LayoutPageCount(const css::uno::Reference<css::frame::XModel> &model);
