/*
 * Puts the object on a D-Bus connection and turns each step that fails into one error text; an
 * empty text means both path and name are held.
 */
#include "automation/automationservice.h"

#include "automation/convertapplication.h"
#include "support/translation/translation.h"

QString PublishConvertApplication(ConvertApplication &object, QDBusConnection bus)
{
    const QString name = QString::fromLatin1(kAutomationServiceName);
    const QString path = QString::fromLatin1(kAutomationObjectPath);
    const auto failure = [&name](const QString &reason) {
        return Tr("Error, can't offer %1 on the session bus: %2").arg(name, reason);
    };
    if (!bus.isConnected())
        return failure(bus.lastError().message());
    // Only adaptors attached to the object are exported, such as the one ConvertApplication
    // creates in its constructor.
    if (!bus.registerObject(path, &object, QDBusConnection::ExportAdaptors))
        return failure(bus.lastError().message());
    if (!bus.registerService(name)) {
        // Takes the path back, so a failed claim does not leave the object reachable on this
        // connection.
        bus.unregisterObject(path);
        return failure(Tr("another program owns the name"));
    }
    return QString();
}
