#include "platform/rpc/crypto.h"

#include "platform/rpc/errors.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>
#include <openssl/sha.h>

#include <QString>

#include <algorithm>
#include <climits>
#include <memory>

namespace casedesk::rpc {
namespace {

using CipherContext = std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)>;

CipherContext newContext()
{
    CipherContext ctx(EVP_CIPHER_CTX_new(), &EVP_CIPHER_CTX_free);
    if (!ctx)
        throw std::bad_alloc();
    return ctx;
}

int hexDigit(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= u'0' && u <= u'9')
        return u - u'0';
    if (u >= u'a' && u <= u'f')
        return u - u'a' + 10;
    if (u >= u'A' && u <= u'F')
        return u - u'A' + 10;
    return -1;
}

[[noreturn]] void cryptoFailure(const char* step)
{
    throw RpcError(QStringLiteral("加密元件發生錯誤 (%1)").arg(QLatin1String(step)));
}

void checkLength(qsizetype size)
{
    if (size > INT_MAX - kNonceSize - kTagSize)
        throw RpcError(QStringLiteral("訊息過大, 無法加密"));
}

}  // namespace

AesKey AesKey::fromHex(QStringView hex, QStringView settingName)
{
    const QString name = settingName.isEmpty() ? QStringLiteral("訊息金鑰") : settingName.toString();
    std::array<unsigned char, kSize> bytes{};
    bool ok = hex.size() == 2 * kSize;
    for (int i = 0; ok && i < kSize; ++i) {
        const int hi = hexDigit(hex[2 * i]);
        const int lo = hexDigit(hex[2 * i + 1]);
        ok = hi >= 0 && lo >= 0;
        bytes[static_cast<size_t>(i)] = static_cast<unsigned char>(hi << 4 | lo);
    }
    if (!ok) {
        OPENSSL_cleanse(bytes.data(), bytes.size());
        throw KeyError(QStringLiteral("%1 必須是 64 位十六進位數字").arg(name));
    }
    AesKey key(bytes);
    OPENSSL_cleanse(bytes.data(), bytes.size());
    return key;
}

AesKey::~AesKey()
{
    OPENSSL_cleanse(m_bytes.data(), m_bytes.size());
}

QByteArray SealAesGcm(const AesKey& key, QByteArrayView plain, QByteArrayView associatedData,
                      QByteArrayView prefix)
{
    checkLength(plain.size());
    QByteArray out(prefix.size() + kNonceSize + plain.size() + kTagSize, Qt::Uninitialized);
    std::copy(prefix.begin(), prefix.end(), out.begin());
    auto* nonce = reinterpret_cast<unsigned char*>(out.data() + prefix.size());
    if (RAND_bytes(nonce, kNonceSize) != 1)
        cryptoFailure("RAND_bytes");

    CipherContext ctx = newContext();
    int len = 0;
    if (EVP_EncryptInit_ex(ctx.get(), EVP_aes_256_gcm(), nullptr, nullptr, nullptr) != 1 ||
        EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_SET_IVLEN, kNonceSize, nullptr) != 1 ||
        EVP_EncryptInit_ex(ctx.get(), nullptr, nullptr, key.data(), nonce) != 1)
        cryptoFailure("EncryptInit");
    if (!associatedData.isEmpty() &&
        EVP_EncryptUpdate(ctx.get(), nullptr, &len,
                          reinterpret_cast<const unsigned char*>(associatedData.data()),
                          static_cast<int>(associatedData.size())) != 1)
        cryptoFailure("EncryptUpdate(aad)");
    auto* cipher = nonce + kNonceSize;
    int written = 0;
    if (!plain.isEmpty()) {
        if (EVP_EncryptUpdate(ctx.get(), cipher, &len, reinterpret_cast<const unsigned char*>(plain.data()),
                              static_cast<int>(plain.size())) != 1)
            cryptoFailure("EncryptUpdate");
        written = len;
    }
    if (EVP_EncryptFinal_ex(ctx.get(), cipher + written, &len) != 1)
        cryptoFailure("EncryptFinal");
    written += len;
    if (EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_GET_TAG, kTagSize, cipher + written) != 1)
        cryptoFailure("GetTag");
    return out;
}

std::optional<QByteArray> OpenAesGcm(const AesKey& key, QByteArrayView sealed, QByteArrayView associatedData)
{
    if (sealed.size() < kNonceSize + kTagSize)
        return std::nullopt;
    checkLength(sealed.size());
    const auto* nonce = reinterpret_cast<const unsigned char*>(sealed.data());
    const auto* cipher = nonce + kNonceSize;
    const int cipherSize = static_cast<int>(sealed.size()) - kNonceSize - kTagSize;
    QByteArray tag(reinterpret_cast<const char*>(cipher + cipherSize), kTagSize);

    CipherContext ctx = newContext();
    int len = 0;
    if (EVP_DecryptInit_ex(ctx.get(), EVP_aes_256_gcm(), nullptr, nullptr, nullptr) != 1 ||
        EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_SET_IVLEN, kNonceSize, nullptr) != 1 ||
        EVP_DecryptInit_ex(ctx.get(), nullptr, nullptr, key.data(), nonce) != 1)
        cryptoFailure("DecryptInit");
    if (!associatedData.isEmpty() &&
        EVP_DecryptUpdate(ctx.get(), nullptr, &len,
                          reinterpret_cast<const unsigned char*>(associatedData.data()),
                          static_cast<int>(associatedData.size())) != 1)
        return std::nullopt;
    QByteArray plain(cipherSize, Qt::Uninitialized);
    auto* out = reinterpret_cast<unsigned char*>(plain.data());
    int written = 0;
    if (cipherSize > 0) {
        if (EVP_DecryptUpdate(ctx.get(), out, &len, cipher, cipherSize) != 1)
            return std::nullopt;
        written = len;
    }
    if (EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_SET_TAG, kTagSize, tag.data()) != 1)
        cryptoFailure("SetTag");
    if (EVP_DecryptFinal_ex(ctx.get(), out + written, &len) != 1)
        return std::nullopt;
    return plain;
}

QByteArray RandomBytes(qsizetype size)
{
    QByteArray bytes(size, Qt::Uninitialized);
    if (size > 0 && RAND_bytes(reinterpret_cast<unsigned char*>(bytes.data()), static_cast<int>(size)) != 1)
        cryptoFailure("RAND_bytes");
    return bytes;
}

QByteArray Sha256(QByteArrayView bytes)
{
    QByteArray digest(SHA256_DIGEST_LENGTH, Qt::Uninitialized);
    SHA256(reinterpret_cast<const unsigned char*>(bytes.data()), static_cast<size_t>(bytes.size()),
           reinterpret_cast<unsigned char*>(digest.data()));
    return digest;
}

bool SameBytes(QByteArrayView a, QByteArrayView b)
{
    return a.size() == b.size() && CRYPTO_memcmp(a.data(), b.data(), static_cast<size_t>(a.size())) == 0;
}

}  // namespace casedesk::rpc
