#pragma once

#include <com/sun/star/frame/XModel.hpp>

#include <QString>
#include <QStringList>

// The document's text as the print layout breaks it into lines (Word's "text
// with line breaks"); may throw UNO exceptions. Empty on success.
QString LaidOutLines(const css::uno::Reference<css::frame::XModel> &model, QStringList &lines);
