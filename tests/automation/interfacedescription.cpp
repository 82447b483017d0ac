/*
 * Reduces D-Bus introspection XML to plain text that can be compared line by line, and gets such
 * XML either from a file in the program folder or from a running service. A service is asked
 * through a call whose answer is awaited while events run, so one thread can be both caller and
 * service.
 */
#include "tests/automation/interfacedescription.h"

#include "tests/common/eventwait.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCall>
#include <QFile>
#include <QXmlStreamReader>
#include <algorithm>

QString InterfaceDescription(const QString &introspectionXml, const QString &interfaceName)
{
    QXmlStreamReader reader(introspectionXml);
    QStringList lines;
    int depth = 0;
    while (!reader.atEnd()) {
        reader.readNext();
        if (reader.isStartElement()) {
            const bool wanted = reader.name() == QLatin1String("interface") &&
                                reader.attributes().value("name") == interfaceName;
            // At depth 0 everything but the wanted interface is passed over; below it each element
            // is taken, whatever its name.
            if (depth == 0 && !wanted)
                continue;
            // Raised before the line is written, so the interface is indented by 2 spaces, its
            // direct children by 4, and depth returns to 0 at its end tag.
            ++depth;
            QStringList attributes;
            for (const QXmlStreamAttribute &attribute : reader.attributes())
                attributes << attribute.name().toString() + "=" + attribute.value().toString();
            std::sort(attributes.begin(), attributes.end());
            lines << QString(depth * 2, ' ') + reader.name().toString() + " " + attributes.join(' ');
        } else if (reader.isEndElement() && depth > 0) {
            --depth;
        }
    }
    return lines.join('\n');
}

QString ShippedTypeLibrary()
{
    QFile file(QStringLiteral(QARVO_PROGRAM_DIR "/qarvodocumentconverter.IConvertApplication.xml"));
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

QDBusMessage CallAndWait(const QDBusConnection &bus, const QDBusMessage &call)
{
    using namespace std::chrono_literals;
    // The call itself gives up after 600 s, before the 610 s wait does, so a silent service still
    // yields an error reply.
    const QDBusPendingCall pending = bus.asyncCall(call, 600000);
    RunEventsUntil([&pending] { return pending.isFinished(); }, 610s);
    return pending.reply();
}

QString IntrospectService(const QDBusConnection &bus, const QString &service, const QString &path)
{
    const QDBusMessage reply = CallAndWait(
        bus, QDBusMessage::createMethodCall(service, path, "org.freedesktop.DBus.Introspectable", "Introspect"));
    // A failed call returns its error text in place of XML.
    return reply.type() == QDBusMessage::ReplyMessage ? reply.arguments().value(0).toString() : reply.errorMessage();
}
