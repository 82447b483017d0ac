#pragma once

#include <QDBusConnection>
#include <QString>

class ConvertApplication;

inline constexpr char kAutomationServiceName[] = "qarvodocumentconverter.ConvertApplication";
inline constexpr char kAutomationObjectPath[] = "/ConvertApplication";

// Exports the object at /ConvertApplication and then claims the service name,
// so a client that sees the name finds the object. An error text when the
// bus cannot be reached or another program owns the name.
QString PublishConvertApplication(ConvertApplication &object, QDBusConnection bus = QDBusConnection::sessionBus());
