#pragma once

#include <com/sun/star/frame/XModel.hpp>

#include <QString>

// Word's UnProtect: removes read-only, forms and tracked-changes protection;
// may throw UNO exceptions. Empty on success.
QString RemoveDocumentProtection(const css::uno::Reference<css::frame::XModel> &model, const QString &password);
