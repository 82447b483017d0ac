/*
 * Decides once whether a listener may start, then for each request whether its Authorization
 * header lets it in. For keeps the digest of the token, and an empty digest stands for "no token
 * needed", which For grants on loopback addresses only.
 */
#include "service/serviceaccess.h"

#include "support/translation/translation.h"

#include <QCryptographicHash>
#include <openssl/crypto.h>

namespace {
// Digests of equal length, so that the comparison takes the same time
// whatever the lengths of the two texts.
QByteArray DigestOf(const QByteArray &token)
{
    return QCryptographicHash::hash(token, QCryptographicHash::Sha256);
}
} // namespace

Result<ServiceAccess> ServiceAccess::For(const ListenAddress &address, const QString &token)
{
    ServiceAccess access;
    if (!token.isEmpty())
        access.m_tokenDigest = DigestOf(token.toUtf8());
    else if (!address.IsLoopback())
        return Result<ServiceAccess>::Failure(
            Tr("Error, %1 is not a loopback address: other machines could convert through it; set \"Service "
               "Token\" in set.ini, or listen on 127.0.0.1!")
                .arg(address.Text()));
    return {access, QString()};
}

bool ServiceAccess::Admits(const QByteArray &authorization) const
{
    if (!NeedsToken())
        return true;
    // The scheme's name is case-insensitive.
    static const QByteArray kScheme = QByteArrayLiteral("bearer ");
    // A header shorter than the scheme, an empty one included, fails here too.
    if (authorization.left(kScheme.size()).toLower() != kScheme)
        return false;
    const QByteArray given = DigestOf(authorization.mid(kScheme.size()).trimmed());
    // Both digests are 32 bytes: m_tokenDigest is empty only when no token is needed, and that
    // case has returned above.
    return CRYPTO_memcmp(given.constData(), m_tokenDigest.constData(), size_t(given.size())) == 0;
}
