/*
 * Converts between Qt or plain C++ values and the UNO types that calls into the office take, and
 * turns a caught UNO exception into text for an error message.
 */
#include "engines/bridge/unohelpers.h"

#include "support/translation/translation.h"

#include <com/sun/star/lang/DisposedException.hpp>
#include <cppuhelper/exc_hlp.hxx>

#include <QUrl>
#include <vector>

using namespace css;

OUString ToFileUrl(const QString &path)
{
    return ToOUString(QUrl::fromLocalFile(path).toString(QUrl::FullyEncoded));
}

uno::Sequence<beans::PropertyValue> Properties(PropertyList list)
{
    std::vector<beans::PropertyValue> values;
    for (const auto &[name, value] : list)
        values.emplace_back(OUString::createFromAscii(name), 0, value, beans::PropertyState_DIRECT_VALUE);
    return uno::Sequence<beans::PropertyValue>(values.data(), static_cast<sal_Int32>(values.size()));
}

uno::Sequence<beans::NamedValue> NamedValues(PropertyList list)
{
    std::vector<beans::NamedValue> values;
    for (const auto &[name, value] : list)
        values.emplace_back(OUString::createFromAscii(name), value);
    return uno::Sequence<beans::NamedValue>(values.data(), static_cast<sal_Int32>(values.size()));
}

// The first property of that name wins. An empty Any means none was found, or that its value is
// itself empty.
uno::Any PropertyOf(const uno::Sequence<beans::PropertyValue> &properties, const char *name)
{
    for (const beans::PropertyValue &property : properties) {
        if (property.Name.equalsAscii(name))
            return property.Value;
    }
    return {};
}

QString DescribeCaughtException()
{
    // Works only inside a catch block, as it looks at the exception being handled.
    const uno::Any caught = cppu::getCaughtException();
    if (caught.getValueType() == cppu::UnoType<lang::DisposedException>::get())
        return Tr("the office process has ended");
    uno::Exception exception;
    caught >>= exception;
    // Keeps the last part of the type name: "com.sun.star.io.IOException" becomes "IOException",
    // which stands alone when the message is blank.
    const QString type = ToQString(caught.getValueTypeName()).section('.', -1);
    const QString message = ToQString(exception.Message).trimmed();
    return message.isEmpty() ? type : type + ": " + message;
}
