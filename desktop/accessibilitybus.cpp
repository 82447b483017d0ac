/*
 * Reads and operates the controls of other programs through blocking D-Bus calls. The session bus
 * is asked for the address of the accessibility bus, and the connection made to it is kept by name
 * and reused. The public functions go through Call, which looks up that connection afresh each
 * time and turns any failure into an invalid value; this then converts to an empty text, 0, false
 * or an empty list. The named connections are the only shared state, and their lookup and creation
 * are guarded by one mutex.
 */
#include "desktop/accessibilitybus.h"

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusVariant>
#include <functional>
#include <mutex>
#include <optional>

namespace {

// Private names keep these connections apart from Qt's default session connection, so
// disconnecting them does not cut off other users of that bus.
const QString kSessionConnection = QStringLiteral("qarvo-accessibility-session");
const QString kAccessibilityConnection = QStringLiteral("qarvo-accessibility");
const QString kAccessibleInterface = QStringLiteral("org.a11y.atspi.Accessible");
// The path that stands for "no object" in a reply; ReadObjects drops it.
const QString kNullPath = QStringLiteral("/org/a11y/atspi/null");
// An application that takes longer than this to answer counts as showing nothing.
constexpr int kCallTimeoutMs = 2000;

// Held while a connection is looked up or made, not during the call that then uses it, so a slow
// application does not block other threads here. ConnectedBus must not lock it itself, as it is
// entered again from inside its own callback.
std::mutex connectionMutex;

// A named connection, made again when it was lost (a bus started later is found).
std::optional<QDBusConnection> ConnectedBus(const QString &name, const std::function<QDBusConnection()> &connect)
{
    // This only looks the name up; it opens nothing.
    QDBusConnection bus(name);
    if (bus.isConnected())
        return bus;
    // The dead connection has to give up its name first, since connecting under a name in use
    // returns the existing connection.
    QDBusConnection::disconnectFromBus(name);
    bus = connect();
    if (bus.isConnected())
        return bus;
    // A failed attempt is forgotten as well, so the next call starts anew.
    QDBusConnection::disconnectFromBus(name);
    return std::nullopt;
}

std::optional<QDBusConnection> AccessibilityConnection()
{
    std::lock_guard lock(connectionMutex);
    return ConnectedBus(kAccessibilityConnection, [] {
        const std::optional<QDBusConnection> session = ConnectedBus(kSessionConnection, [] {
            return QDBusConnection::connectToBus(QDBusConnection::SessionBus, kSessionConnection);
        });
        // The name was released just before, so this is an unconnected object, which ConnectedBus
        // reports as no bus.
        if (!session)
            return QDBusConnection(kAccessibilityConnection);
        QDBusMessage request = QDBusMessage::createMethodCall(QStringLiteral("org.a11y.Bus"), QStringLiteral("/org/a11y/bus"),
                                                             QStringLiteral("org.a11y.Bus"), QStringLiteral("GetAddress"));
        // Only a running accessibility bus counts: asking must not start one.
        request.setAutoStartService(false);
        // This wait happens under the mutex, so other threads needing the bus may wait for it too,
        // up to the time limit.
        const QDBusMessage reply = session->call(request, QDBus::Block, kCallTimeoutMs);
        if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
            return QDBusConnection(kAccessibilityConnection);
        return QDBusConnection::connectToBus(reply.arguments().constFirst().toString(), kAccessibilityConnection);
    });
}

// The first value of the reply, or an invalid one when the call failed.
QVariant Call(const QString &service, const QString &path, const QString &interface, const QString &method,
              const QVariantList &arguments = {})
{
    const std::optional<QDBusConnection> bus = AccessibilityConnection();
    // A null object ends here without any message being sent.
    if (!bus || service.isEmpty())
        return {};
    QDBusMessage request = QDBusMessage::createMethodCall(service, path, interface, method);
    request.setArguments(arguments);
    const QDBusMessage reply = bus->call(request, QDBus::Block, kCallTimeoutMs);
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
        return {};
    return reply.arguments().constFirst();
}

QVariant Call(const AccessibleObject &object, const QString &interface, const QString &method,
              const QVariantList &arguments = {})
{
    return Call(object.service, object.path, interface, method, arguments);
}

QVariant Property(const AccessibleObject &object, const QString &interface, const QString &name)
{
    // The reply to Get wraps the value in a D-Bus variant, which is unwrapped here. After a failed
    // call both steps give empty defaults, so the caller sees an invalid value.
    return Call(object, QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Get"), {interface, name})
        .value<QDBusVariant>()
        .variant();
}

// An "a(so)" list of object references; null references are left out.
QList<AccessibleObject> ReadObjects(const QVariant &value)
{
    QList<AccessibleObject> objects;
    // Qt delivers a structured reply as a QDBusArgument still to be read. Anything else, including
    // the invalid value of a failed call, means no objects.
    if (value.userType() != qMetaTypeId<QDBusArgument>())
        return objects;
    const QDBusArgument argument = value.value<QDBusArgument>();
    argument.beginArray();
    while (!argument.atEnd()) {
        AccessibleObject object;
        QDBusObjectPath path;
        // Both fields are read before the null check, because the structure must be consumed even
        // when its object is left out.
        argument.beginStructure();
        argument >> object.service >> path;
        argument.endStructure();
        object.path = path.path();
        if (!object.service.isEmpty() && object.path != kNullPath)
            objects.append(object);
    }
    argument.endArray();
    return objects;
}

} // namespace

namespace AccessibilityBus {

QList<AccessibleObject> Applications()
{
    // The registry's root is an ordinary accessible object whose children are the registered
    // programs.
    const AccessibleObject registry{QStringLiteral("org.a11y.atspi.Registry"),
                                    QStringLiteral("/org/a11y/atspi/accessible/root")};
    return Children(registry);
}

QList<AccessibleObject> Children(const AccessibleObject &object)
{
    return ReadObjects(Call(object, kAccessibleInterface, QStringLiteral("GetChildren")));
}

QString RoleName(const AccessibleObject &object)
{
    return Call(object, kAccessibleInterface, QStringLiteral("GetRoleName")).toString();
}

QString Name(const AccessibleObject &object)
{
    return Property(object, kAccessibleInterface, QStringLiteral("Name")).toString();
}

qint64 ProcessId(const AccessibleObject &object)
{
    // The bus itself is asked, over the accessibility connection: the service name was handed out
    // there and need not exist on the session bus.
    return Call(QStringLiteral("org.freedesktop.DBus"), QStringLiteral("/org/freedesktop/DBus"),
                QStringLiteral("org.freedesktop.DBus"), QStringLiteral("GetConnectionUnixProcessID"), {object.service})
        .toLongLong();
}

bool DoDefaultAction(const AccessibleObject &object)
{
    // Actions are numbered from 0. The result is the application's own answer, or false when the
    // call failed.
    return Call(object, QStringLiteral("org.a11y.atspi.Action"), QStringLiteral("DoAction"), {0}).toBool();
}

bool InsertText(const AccessibleObject &object, const QString &text)
{
    // An unreadable caret gives 0, and a negative one is raised to 0 below, so the text then goes
    // in at the start.
    const int caret = Property(object, QStringLiteral("org.a11y.atspi.Text"), QStringLiteral("CaretOffset")).toInt();
    return Call(object, QStringLiteral("org.a11y.atspi.EditableText"), QStringLiteral("InsertText"),
                {qMax(caret, 0), text, int(text.size())})
        .toBool();
}

} // namespace AccessibilityBus
