#pragma once

#include "service/listenaddress.h"
#include "support/result.h"

#include <QByteArray>
#include <QString>

// Who may use an HTTP listener of this program. On a loopback address it
// needs no token; on any other it starts only with "Service Token" set. With
// a token set every request needs "Authorization: Bearer TOKEN". Only a
// digest of the token is kept, so no message or log can show it.
class ServiceAccess
{
public:
    // The access of a listener on this address; the error says why it must
    // not start (a non-loopback address without a token).
    static Result<ServiceAccess> For(const ListenAddress &address, const QString &token);

    bool NeedsToken() const { return !m_tokenDigest.isEmpty(); }
    // The value of a request's Authorization header (empty when it has
    // none): true when no token is needed or it names the token. Compared in
    // constant time.
    bool Admits(const QByteArray &authorization) const;

private:
    QByteArray m_tokenDigest;
};
