#pragma once
// Keys and certificates made in the tests, and the OpenSSL check of a card's signature.

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>
#include <utility>
#include <vector>

typedef struct evp_pkey_st EVP_PKEY;

namespace casedesk::test {

class TestKey {
public:
    // A new RSA key (slow: make one per test program).
    static TestKey generate(int bits = 2048);
    EVP_PKEY* get() const { return m_key.get(); }
    // PKCS#8 DER of the private key.
    QByteArray privateDer() const;

private:
    std::shared_ptr<EVP_PKEY> m_key;
};

struct CertificateRecipe {
    // Subject items in order: type (short name or dotted oid) and value.
    std::vector<std::pair<QString, QString>> subject;
    // Subject directory attributes: oid and value; a value "oid:x.y.z" is an object identifier,
    // any other a UTF8String.
    std::vector<std::pair<QString, QString>> directoryAttributes;
    QStringList policies;
    std::optional<unsigned> keyUsage;  // KU_* bits; none: no key usage extension
    bool ca = false;
    QDateTime notBefore = QDateTime::currentDateTimeUtc().addDays(-1);
    QDateTime notAfter = QDateTime::currentDateTimeUtc().addYears(1);
    QByteArray serial = QByteArray::fromHex("0a1b2c3d4e");
    int paddingBytes = 0;  // an extra extension of that size, for large certificates
};

// A certificate for the key, signed by itself with SHA-256.
QByteArray makeCertificate(const CertificateRecipe& recipe, const TestKey& key);

// True when the signature is the SHA-1 RSA PKCS #1 v1.5 signature of data by the certificate's key.
bool verifySha1Signature(const QByteArray& certificateDer, const QByteArray& data,
                         const QByteArray& signature);

// The SHA-1 RSA PKCS #1 v1.5 signature of data by the key, made by OpenSSL.
QByteArray opensslSha1Signature(EVP_PKEY* key, const QByteArray& data);

}  // namespace casedesk::test
