#pragma once

#include <QList>
#include <QString>

// One object of the accessibility tree: the bus name of its application and
// its object path. Stands for a window or a control of another process.
struct AccessibleObject
{
    QString service;
    QString path;

    bool IsNull() const { return service.isEmpty(); }
    friend bool operator==(const AccessibleObject &, const AccessibleObject &) = default;
};

// The accessibility bus (AT-SPI) of the desktop session, found through the
// session bus. Every call waits for the object's application to answer, for a
// bounded time; a call that fails or times out gives an empty value. Usable
// from any thread. Without a session bus or an accessibility bus (no desktop,
// accessibility off) every call finds nothing.
namespace AccessibilityBus {

// The root object of every program registered on the bus, in the registry's order.
QList<AccessibleObject> Applications();
QList<AccessibleObject> Children(const AccessibleObject &object);
// "frame", "dialog", "push button", "text", ...
QString RoleName(const AccessibleObject &object);
// The caption or title.
QString Name(const AccessibleObject &object);
// The process of the program behind the object; 0 when unknown.
qint64 ProcessId(const AccessibleObject &object);
// The object's first action ("click", "press"), answered before the call returns.
bool DoDefaultAction(const AccessibleObject &object);
// Inserts the text at the caret of an editable text object.
bool InsertText(const AccessibleObject &object, const QString &text);

} // namespace AccessibilityBus
