#pragma once

#include "support/result.h"

#include <QString>

// Where an HTTP listener of this program binds, as written on the command
// line: "[ADDRESS:]PORT", an IPv6 address in brackets ("[::1]:3000").
struct ListenAddress
{
    QString host = QStringLiteral("127.0.0.1");
    int port = 3000;

    // True for 127.0.0.0/8 and ::1 (also written as an IPv4-mapped address):
    // only this machine's own programs reach such a listener.
    bool IsLoopback() const;
    // "HOST:PORT" ("[HOST]:PORT" for IPv6), for messages.
    QString Text() const;
};

// An empty text is the default 127.0.0.1:3000. The address must be a
// numeric IPv4 or IPv6 address or "localhost" (127.0.0.1): a host name could
// resolve to another address than the one checked here.
Result<ListenAddress> ParseListenAddress(const QString &text);
