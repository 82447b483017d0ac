#pragma once

// Conversions between Qt and UNO values, for the engines' own sources only.

#include <com/sun/star/beans/NamedValue.hpp>
#include <com/sun/star/beans/PropertyValue.hpp>
#include <com/sun/star/uno/Sequence.hxx>
#include <rtl/ustring.hxx>

#include <QString>
#include <initializer_list>
#include <utility>

using rtl::OUString;

inline OUString ToOUString(const QString &text)
{
    return OUString(reinterpret_cast<const sal_Unicode *>(text.utf16()), text.size());
}

inline QString ToQString(const OUString &text)
{
    return QString(reinterpret_cast<const QChar *>(text.getStr()), text.getLength());
}

// "file:///..." with every reserved character escaped.
OUString ToFileUrl(const QString &path);

using PropertyList = std::initializer_list<std::pair<const char *, css::uno::Any>>;

css::uno::Sequence<css::beans::PropertyValue> Properties(PropertyList list);
css::uno::Sequence<css::beans::NamedValue> NamedValues(PropertyList list);

// The value of a named entry of a property sequence; void when missing.
css::uno::Any PropertyOf(const css::uno::Sequence<css::beans::PropertyValue> &properties,
                         const char *name);

// The exception being handled, worded for an error text.
QString DescribeCaughtException();
