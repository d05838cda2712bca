#pragma once
// A fresh signing key for the tests of signed program files: its public half as PEM, and SHA-256
// signatures by its private half (as "openssl dgst -sha256 -sign" writes them).

#include <QByteArray>

#include <memory>

typedef struct evp_pkey_st EVP_PKEY;

namespace casedesk::test {

class SigningKey {
public:
    SigningKey();
    ~SigningKey();
    SigningKey(const SigningKey&) = delete;
    SigningKey& operator=(const SigningKey&) = delete;

    QByteArray publicPem() const;
    QByteArray sign(const QByteArray& bytes) const;

private:
    struct KeyFree {
        void operator()(EVP_PKEY* key) const;
    };
    std::unique_ptr<EVP_PKEY, KeyFree> m_key;
};

}  // namespace casedesk::test
