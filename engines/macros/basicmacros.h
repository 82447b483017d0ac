#pragma once

#include <com/sun/star/container/XNameContainer.hpp>
#include <com/sun/star/frame/XModel.hpp>
#include <com/sun/star/script/XLibraryContainer.hpp>

#include <QString>

// The "Standard" library of a Basic library container, made when missing, loaded.
css::uno::Reference<css::container::XNameContainer>
StandardBasicLibrary(const css::uno::Reference<css::script::XLibraryContainer> &libraries);
// Adds a module of Basic source to a library, or replaces the one of that name.
void PutBasicModule(const css::uno::Reference<css::container::XNameContainer> &library, const QString &name,
                    const QString &source);
// Word's VBComponents.Import and Application.Run for a document: the module
// file goes into the document's "Standard" Basic library; may throw UNO
// exceptions. Empty on success.
QString ImportBasicModule(const css::uno::Reference<css::frame::XModel> &model, const QString &path);
// Runs a Sub or Function of the document's modules; a run-time error, or a
// macro that cannot be compiled or found, is the error text.
QString RunBasicMacro(const css::uno::Reference<css::frame::XModel> &model, const QString &name);
