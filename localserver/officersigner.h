#pragma once
// A signing key for the admin commands (the authority officer's; for the seeded filings also the
// demo cards' own keys, see demosignatures.h): an RSA private key read from a PEM file
// (unencrypted: the command runs unattended) and its holder's certificate (DER or PEM).
// Signatures are what the cards make: RSA PKCS #1 v1.5 over the SHA-1 digest.

#include <QByteArray>
#include <QString>

#include <memory>

typedef struct evp_pkey_st EVP_PKEY;

namespace casedesk::localserver {

class OfficerSigner {
public:
    // AdminError when a file cannot be read, is not an RSA key or a certificate, or the two do
    // not belong together.
    static OfficerSigner fromFiles(const QString& keyPath, const QString& certificatePath);
    ~OfficerSigner();
    OfficerSigner(OfficerSigner&&) noexcept;
    OfficerSigner& operator=(OfficerSigner&&) = delete;

    const QByteArray& certificateDer() const { return m_certificate; }
    QByteArray sign(const QByteArray& content) const;

private:
    struct KeyFree {
        void operator()(EVP_PKEY* key) const;
    };
    OfficerSigner(std::unique_ptr<EVP_PKEY, KeyFree> key, QByteArray certificate);

    std::unique_ptr<EVP_PKEY, KeyFree> m_key;
    QByteArray m_certificate;
};

}  // namespace casedesk::localserver
