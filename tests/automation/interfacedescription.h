#pragma once

#include <QString>

class QDBusConnection;
class QDBusMessage;

// The named interface of an introspection XML text as one line per element,
// attributes sorted, without comments or layout: two descriptions of the
// same interface give the same text.
QString InterfaceDescription(const QString &introspectionXml, const QString &interfaceName);

// The text of the type library shipped beside the built program.
QString ShippedTypeLibrary();

// Sends the call and lets events run until its answer is there, so the
// service may live in the calling thread.
QDBusMessage CallAndWait(const QDBusConnection &bus, const QDBusMessage &call);

// What a running service tells about itself.
QString IntrospectService(const QDBusConnection &bus, const QString &service, const QString &path);
