#pragma once

#include <com/sun/star/frame/XModel.hpp>

#include <QString>

// Word's VBComponents.Import and Application.Run for a document: the module
// file goes into the document's "Standard" Basic library; may throw UNO
// exceptions. Empty on success.
QString ImportBasicModule(const css::uno::Reference<css::frame::XModel> &model, const QString &path);
// Runs a Sub or Function of the document's modules; a run-time error, or a
// macro that cannot be compiled or found, is the error text.
QString RunBasicMacro(const css::uno::Reference<css::frame::XModel> &model, const QString &name);
