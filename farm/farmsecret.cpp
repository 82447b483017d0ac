/*
 * Signs lists of byte strings and seals single ones under keys derived from one configured text.
 * The constructor derives two keys; Sign and Verifies use the first with HMAC-SHA-256, Seal and
 * Open the second with AES-256-GCM. An empty text leaves both keys empty. Failures show as an
 * empty array, false or no value, so callers must check for these.
 */
#include "farm/farmsecret.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/hmac.h>
#include <openssl/kdf.h>
#include <openssl/rand.h>

#include <memory>

namespace {
constexpr int kKeyBytes = 32;
constexpr int kNonceBytes = 12;
constexpr int kTagBytes = 16;

// HKDF with SHA-256: the use label gives each purpose its own key from the same secret. Changing
// the salt or a label changes the keys, and what was signed or sealed before no longer checks.
// Empty when a step fails.
QByteArray DeriveKey(const QByteArray &secret, const QByteArray &use)
{
    std::unique_ptr<EVP_PKEY_CTX, decltype(&EVP_PKEY_CTX_free)> context(EVP_PKEY_CTX_new_id(EVP_PKEY_HKDF, nullptr),
                                                                         EVP_PKEY_CTX_free);
    static const QByteArray salt = "qarvo-converter farm";
    QByteArray key(kKeyBytes, '\0');
    size_t length = size_t(key.size());
    if (!context || EVP_PKEY_derive_init(context.get()) <= 0 ||
        EVP_PKEY_CTX_set_hkdf_md(context.get(), EVP_sha256()) <= 0 ||
        EVP_PKEY_CTX_set1_hkdf_salt(context.get(), reinterpret_cast<const unsigned char *>(salt.constData()),
                                    int(salt.size())) <= 0 ||
        EVP_PKEY_CTX_set1_hkdf_key(context.get(), reinterpret_cast<const unsigned char *>(secret.constData()),
                                   int(secret.size())) <= 0 ||
        EVP_PKEY_CTX_add1_hkdf_info(context.get(), reinterpret_cast<const unsigned char *>(use.constData()),
                                    int(use.size())) <= 0 ||
        EVP_PKEY_derive(context.get(), reinterpret_cast<unsigned char *>(key.data()), &length) <= 0)
        return QByteArray();
    return key;
}

QByteArray Joined(const QList<QByteArray> &parts)
{
    QByteArray text;
    // The length in front keeps parts from running together: "ab", "c" gives 2:ab1:c, but "a",
    // "bc" gives 1:a2:bc.
    for (const QByteArray &part : parts)
        text += QByteArray::number(part.size()) + ':' + part;
    return text;
}

using CipherContext = std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)>;

auto UnsignedData(QByteArray &data)
{
    return reinterpret_cast<unsigned char *>(data.data());
}
auto UnsignedData(const QByteArray &data)
{
    return reinterpret_cast<const unsigned char *>(data.constData());
}
} // namespace

FarmSecret::FarmSecret(const QString &text)
{
    if (text.isEmpty())
        return;
    const QByteArray secret = text.toUtf8();
    m_signingKey = DeriveKey(secret, "signing");
    m_sealingKey = DeriveKey(secret, "sealing");
}

QByteArray FarmSecret::Sign(const QList<QByteArray> &parts) const
{
    const QByteArray text = Joined(parts);
    // Room for the longest digest; SHA-256 fills 32 bytes of it, which become 64 hex characters.
    QByteArray mac(EVP_MAX_MD_SIZE, '\0');
    unsigned int length = 0;
    if (!IsSet() || !HMAC(EVP_sha256(), m_signingKey.constData(), int(m_signingKey.size()), UnsignedData(text),
                          size_t(text.size()), UnsignedData(mac), &length))
        return QByteArray();
    mac.truncate(int(length));
    return mac.toHex();
}

bool FarmSecret::Verifies(const QList<QByteArray> &parts, const QByteArray &signature) const
{
    const QByteArray expected = Sign(parts);
    // An empty expected value means that Sign failed, and it must not match an empty signature.
    // The sizes are compared first because CRYPTO_memcmp reads that many bytes from both; its time
    // does not depend on where they differ.
    return !expected.isEmpty() && signature.size() == expected.size() &&
           CRYPTO_memcmp(expected.constData(), signature.constData(), size_t(expected.size())) == 0;
}

QByteArray FarmSecret::Seal(const QByteArray &plain, const QByteArray &context) const
{
    // Nonce, cipher text and tag in one buffer, turned into Base64 at the end: 10 bytes of plain
    // text take 12 + 10 + 16 = 38 bytes.
    QByteArray sealed(kNonceBytes + plain.size() + kTagBytes, '\0');
    unsigned char *nonce = UnsignedData(sealed);
    unsigned char *cipher = nonce + kNonceBytes;
    CipherContext cipherContext(EVP_CIPHER_CTX_new(), EVP_CIPHER_CTX_free);
    int length = 0;
    int last = 0;
    // Each call draws a new nonce, since GCM breaks when one is used twice under the same key. The
    // context goes in without an output buffer: it is authenticated but not stored, so Open must
    // be given the same bytes.
    if (!IsSet() || !cipherContext || RAND_bytes(nonce, kNonceBytes) != 1 ||
        EVP_EncryptInit_ex(cipherContext.get(), EVP_aes_256_gcm(), nullptr, UnsignedData(m_sealingKey), nonce) != 1 ||
        EVP_EncryptUpdate(cipherContext.get(), nullptr, &length, UnsignedData(context), int(context.size())) != 1 ||
        EVP_EncryptUpdate(cipherContext.get(), cipher, &length, UnsignedData(plain), int(plain.size())) != 1 ||
        EVP_EncryptFinal_ex(cipherContext.get(), cipher + length, &last) != 1 ||
        EVP_CIPHER_CTX_ctrl(cipherContext.get(), EVP_CTRL_GCM_GET_TAG, kTagBytes, cipher + plain.size()) != 1)
        return QByteArray();
    return sealed.toBase64();
}

std::optional<QByteArray> FarmSecret::Open(const QByteArray &sealed, const QByteArray &context) const
{
    const QByteArray raw = QByteArray::fromBase64(sealed);
    // Below 28 bytes there is no room for nonce and tag, and cipherBytes would be negative;
    // exactly 28 is a sealed empty text.
    if (!IsSet() || raw.size() < kNonceBytes + kTagBytes)
        return std::nullopt;
    const qsizetype cipherBytes = raw.size() - kNonceBytes - kTagBytes;
    const unsigned char *nonce = UnsignedData(raw);
    const unsigned char *cipher = nonce + kNonceBytes;
    QByteArray tag = raw.right(kTagBytes);
    QByteArray plain(cipherBytes, '\0');
    CipherContext cipherContext(EVP_CIPHER_CTX_new(), EVP_CIPHER_CTX_free);
    int length = 0;
    int last = 0;
    // The tag must be set before EVP_DecryptFinal_ex, which checks it. A changed byte, another
    // context or another key fails there, so the plain text is returned only after that step.
    if (!cipherContext ||
        EVP_DecryptInit_ex(cipherContext.get(), EVP_aes_256_gcm(), nullptr, UnsignedData(m_sealingKey), nonce) != 1 ||
        EVP_DecryptUpdate(cipherContext.get(), nullptr, &length, UnsignedData(context), int(context.size())) != 1 ||
        EVP_DecryptUpdate(cipherContext.get(), UnsignedData(plain), &length, cipher, int(cipherBytes)) != 1 ||
        EVP_CIPHER_CTX_ctrl(cipherContext.get(), EVP_CTRL_GCM_SET_TAG, kTagBytes, UnsignedData(tag)) != 1 ||
        EVP_DecryptFinal_ex(cipherContext.get(), UnsignedData(plain) + length, &last) != 1)
        return std::nullopt;
    return plain;
}
