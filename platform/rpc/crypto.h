#pragma once
// Message keys and the AES-256-GCM seal that protects a message body towards the application
// server (OpenSSL EVP). A sealed payload is a 12-byte random nonce, the ciphertext and the
// 16-byte tag; the associated data (the envelope header) is authenticated with it. Also the
// random bytes, digest and comparison that session secrets need.

#include <QByteArray>
#include <QByteArrayView>
#include <QStringView>

#include <array>
#include <optional>

namespace casedesk::rpc {

class AesKey {
public:
    static constexpr int kSize = 32;

    // A key from its 64 hexadecimal digits (either case); anything else raises KeyError.
    // settingName names the setting in the error text.
    static AesKey fromHex(QStringView hex, QStringView settingName = {});
    explicit AesKey(const std::array<unsigned char, kSize>& bytes) : m_bytes(bytes) {}
    AesKey(const AesKey&) = default;
    AesKey& operator=(const AesKey&) = default;
    ~AesKey();  // wipes the key bytes

    const unsigned char* data() const { return m_bytes.data(); }
    bool operator==(const AesKey& other) const { return m_bytes == other.m_bytes; }

private:
    std::array<unsigned char, kSize> m_bytes;
};

// The two keys of a message channel as the client names them: it seals with the send key and
// opens with the receive key; the server does the reverse.
struct MessageKeys {
    AesKey sendKey;
    AesKey receiveKey;
    bool operator==(const MessageKeys& other) const = default;
};

inline constexpr int kNonceSize = 12;
inline constexpr int kTagSize = 16;

// prefix + nonce + ciphertext + tag, in one allocation.
QByteArray SealAesGcm(const AesKey& key, QByteArrayView plain, QByteArrayView associatedData,
                      QByteArrayView prefix = {});
// The plain bytes, or nothing when the payload does not authenticate under this key
// (another key, altered bytes, or cut short).
std::optional<QByteArray> OpenAesGcm(const AesKey& key, QByteArrayView sealed, QByteArrayView associatedData);

// Bytes from the system's cryptographic random source.
QByteArray RandomBytes(qsizetype size);
// The SHA-256 digest.
QByteArray Sha256(QByteArrayView bytes);
// Equal bytes, compared in a time that does not depend on where they differ.
bool SameBytes(QByteArrayView a, QByteArrayView b);

}  // namespace casedesk::rpc
