/*
 * Turns the text of a listening address into a host and a port, and tells whether that host is
 * loopback. Hosts are checked as numeric addresses and not looked up by name; a text that does not
 * fit comes back as a failed Result that quotes it. Text() puts back the brackets that parsing
 * took off.
 */
#include "service/listenaddress.h"

#include "support/translation/translation.h"

#include <QHostAddress>
#include <algorithm>

namespace {
constexpr int kHighestPort = 65535;

Result<ListenAddress> Refused(const QString &text)
{
    return Result<ListenAddress>::Failure(
        Tr("Error, \"%1\" is not a listening address like [ADDRESS:]PORT (127.0.0.1:3000, [::1]:3000)!").arg(text));
}
} // namespace

bool ListenAddress::IsLoopback() const
{
    QHostAddress address(host);
    bool mapped = false;
    const quint32 ipv4 = address.toIPv4Address(&mapped);
    if (mapped)
        address = QHostAddress(ipv4);
    return address.isLoopback();
}

QString ListenAddress::Text() const
{
    return (host.contains(':') ? '[' + host + ']' : host) + ':' + QString::number(port);
}

Result<ListenAddress> ParseListenAddress(const QString &text)
{
    ListenAddress address;
    if (text.isEmpty())
        return {address, QString()};
    QString portText = text;
    const qsizetype colon = text.lastIndexOf(':');
    if (text.startsWith('[')) {
        const qsizetype close = text.indexOf(']');
        // In "[::1]:3000" the bracket closes at 4 and the last colon is at 5, so the port starts
        // at 6. "[::1]" has its last colon at 2 and is refused.
        if (close < 0 || colon != close + 1)
            return Refused(text);
        address.host = text.mid(1, close - 1);
        if (QHostAddress(address.host).protocol() != QAbstractSocket::IPv6Protocol)
            return Refused(text);
        portText = text.mid(colon + 1);
    } else if (colon >= 0) {
        address.host = text.left(colon);
        if (address.host.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0)
            address.host = QStringLiteral("127.0.0.1");
        // An IPv6 address without brackets, as in "::1:3000", is refused here.
        if (QHostAddress(address.host).protocol() != QAbstractSocket::IPv4Protocol)
            return Refused(text);
        portText = text.mid(colon + 1);
    }
    bool ok = false;
    address.port = portText.toInt(&ok);
    // Digits only: toInt takes a sign and spaces too.
    if (!ok || portText.isEmpty() || !std::all_of(portText.begin(), portText.end(), [](QChar c) { return c.isDigit(); }) ||
        address.port < 1 || address.port > kHighestPort)
        return Refused(text);
    return {address, QString()};
}
