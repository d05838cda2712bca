#pragma once
// An X.509 certificate read from a card, and the items the card middleware reads from it.

#include "platform/pkcs11/certificaterules.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <ctime>
#include <memory>

typedef struct x509_st X509;

namespace casedesk::pkcs11 {

class Certificate {
public:
    // Null when the bytes are not a DER certificate.
    static std::unique_ptr<Certificate> fromDer(const QByteArray& der);
    ~Certificate();
    Certificate(const Certificate&) = delete;
    Certificate& operator=(const Certificate&) = delete;

    const QByteArray& der() const { return m_der; }

    // The serial number's bytes, most significant first (at least one byte).
    QByteArray serialNumber() const;
    // The subject name items in certificate order, each "type=value" with the type's short name
    // (or its dotted identifier) and the value as text.
    QStringList subjectItems() const;
    // The value the rule finds; empty when none of its sources gives one.
    QString valueByRule(const CertificateRule& rule) const;

    // Start and end of validity in universal time.
    bool notBefore(std::tm& out) const;
    bool notAfter(std::tm& out) const;

    // How well the certificate suits signing by its key usage: 0 not at all (a CA certificate,
    // a key that is not RSA, or a key usage without digital signature and non-repudiation),
    // 1 no key usage given, 2 non-repudiation only, 3 digital signature.
    int signingRank() const;
    // The RSA public key's modulus, most significant byte first, and the signature size in bytes.
    QByteArray rsaModulus() const;
    int signatureSize() const;
    // True when signature is the certificate key's RSA PKCS #1 v1.5 signature over the SHA-1
    // digest of data (what the cards make with CKM_SHA1_RSA_PKCS).
    bool verifiesSha1RsaSignature(const QByteArray& data, const QByteArray& signature) const;

private:
    Certificate(X509* x509, QByteArray der);
    QString directoryAttribute(const QString& oid) const;
    QString subjectItem(const QString& type) const;
    QString policyStartingWith(const QString& prefix) const;

    X509* m_x509;
    QByteArray m_der;
};

}  // namespace casedesk::pkcs11
