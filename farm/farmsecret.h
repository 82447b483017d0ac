#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <optional>

// The secret every submitter and worker of a farm shares ("Farm Secret"):
// jobs and results are signed under it (HMAC-SHA-256), so that whoever can
// reach the server but lacks it can neither make a worker convert nor a
// submitter believe a result, and the document password travels sealed under
// it (AES-256-GCM). The keys are derived from the text with HKDF-SHA-256, one
// for each use; the text itself is kept nowhere else.
class FarmSecret
{
public:
    FarmSecret() = default;
    explicit FarmSecret(const QString &text);

    bool IsSet() const { return !m_signingKey.isEmpty(); }
    // Hex HMAC of the parts, each length-prefixed so that no two lists of
    // parts give one text.
    QByteArray Sign(const QList<QByteArray> &parts) const;
    // Compares in constant time.
    bool Verifies(const QList<QByteArray> &parts, const QByteArray &signature) const;
    // Base64 of nonce, ciphertext and tag; context is authenticated too, so
    // that a sealed value copied into another job does not open there.
    QByteArray Seal(const QByteArray &plain, const QByteArray &context) const;
    std::optional<QByteArray> Open(const QByteArray &sealed, const QByteArray &context) const;

private:
    QByteArray m_signingKey;
    QByteArray m_sealingKey;
};
