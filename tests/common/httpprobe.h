#pragma once

#include <QString>

// A loopback port that nothing listens on (a port the kernel handed out and
// took back at once).
int FreeLoopbackPort();

// One answer of an HTTP server, as curl received it.
struct HttpAnswer
{
    int status = 0; // 0 when no answer came
    QString body;
};

// GET url with curl, with "Authorization: Bearer TOKEN" when a token is given.
HttpAnswer HttpGet(const QString &url, const QString &token = QString());
