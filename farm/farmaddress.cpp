/*
 * Parses a Redis queue address into host, port and stream, and prints these back without the
 * scheme.
 */
#include "farm/farmaddress.h"

#include "support/translation/translation.h"

#include <QUrl>

QString FarmAddress::Text() const
{
    return QStringLiteral("%1:%2/%3").arg(host).arg(port).arg(stream);
}

Result<FarmAddress> ParseFarmAddress(const QString &text)
{
    // Checked first, so that a password given by mistake is never repeated in a message.
    if (text.contains('@'))
        return Result<FarmAddress>::Failure(
            Tr("Error, a queue address must not hold a user or password; set \"Farm Password\" in set.ini "
               "instead!"));
    const QUrl url(text, QUrl::StrictMode);
    // The path "/jobs" gives the stream "jobs"; an address without a path gives an empty stream,
    // which is refused below.
    const QString stream = url.path().mid(1);
    if (!url.isValid() || url.scheme() != QLatin1String("redis") || url.host().isEmpty() || stream.isEmpty() ||
        stream.contains('/') || url.hasQuery() || url.hasFragment())
        return Result<FarmAddress>::Failure(
            Tr("Error, \"%1\" is not a queue address like redis://HOST:PORT/STREAM!").arg(text));
    FarmAddress address;
    address.host = url.host();
    // QUrl returns its argument when the address names no port, so the struct's default of 6379
    // stays.
    address.port = url.port(address.port);
    address.stream = stream;
    return {address, QString()};
}
