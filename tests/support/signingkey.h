#pragma once
// A fresh signing key for the tests of signed program files: its public half as PEM, and SHA-256
// signatures by its private half (as "openssl dgst -sha256 -sign" writes them). As an RSA key it
// also signs as the cards do (SHA-1, PKCS #1 v1.5) and has a self-signed certificate.

#include <QByteArray>
#include <QString>

#include <memory>

typedef struct evp_pkey_st EVP_PKEY;

namespace casedesk::test {

class SigningKey {
public:
    enum class Kind { EcP256, Rsa2048 };
    explicit SigningKey(Kind kind = Kind::EcP256);
    ~SigningKey();
    SigningKey(const SigningKey&) = delete;
    SigningKey& operator=(const SigningKey&) = delete;

    QByteArray publicPem() const;
    // The private half as unencrypted PEM (what a key file of an authority's officer holds).
    QByteArray privatePem() const;
    QByteArray sign(const QByteArray& bytes) const;
    QByteArray signSha1(const QByteArray& bytes) const;
    // A self-signed X.509 certificate of the key (DER), valid for an hour from now.
    QByteArray certificateDer(const QString& commonName) const;

private:
    QByteArray signWith(const QByteArray& bytes, bool sha1) const;
    struct KeyFree {
        void operator()(EVP_PKEY* key) const;
    };
    std::unique_ptr<EVP_PKEY, KeyFree> m_key;
};

}  // namespace casedesk::test
