#include "tests/support/signingkey.h"

#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/rsa.h>
#include <openssl/x509.h>

namespace casedesk::test {

void SigningKey::KeyFree::operator()(EVP_PKEY* key) const
{
    EVP_PKEY_free(key);
}

SigningKey::SigningKey(Kind kind)
    : m_key(kind == Kind::Rsa2048 ? EVP_RSA_gen(2048) : EVP_PKEY_Q_keygen(nullptr, nullptr, "EC", "P-256"))
{
}

SigningKey::~SigningKey() = default;

QByteArray SigningKey::publicPem() const
{
    BIO* bio = BIO_new(BIO_s_mem());
    PEM_write_bio_PUBKEY(bio, m_key.get());
    char* data = nullptr;
    const long size = BIO_get_mem_data(bio, &data);
    QByteArray pem(data, int(size));
    BIO_free(bio);
    return pem;
}

QByteArray SigningKey::privatePem() const
{
    BIO* bio = BIO_new(BIO_s_mem());
    PEM_write_bio_PrivateKey(bio, m_key.get(), nullptr, nullptr, 0, nullptr, nullptr);
    char* data = nullptr;
    const long size = BIO_get_mem_data(bio, &data);
    QByteArray pem(data, int(size));
    BIO_free(bio);
    return pem;
}

QByteArray SigningKey::sign(const QByteArray& bytes) const
{
    return signWith(bytes, false);
}

QByteArray SigningKey::signSha1(const QByteArray& bytes) const
{
    return signWith(bytes, true);
}

QByteArray SigningKey::signWith(const QByteArray& bytes, bool sha1) const
{
    EVP_MD_CTX* context = EVP_MD_CTX_new();
    std::size_t size = 0;
    EVP_DigestSignInit(context, nullptr, sha1 ? EVP_sha1() : EVP_sha256(), nullptr, m_key.get());
    EVP_DigestSign(context, nullptr, &size, reinterpret_cast<const unsigned char*>(bytes.constData()),
                   std::size_t(bytes.size()));
    QByteArray signature(qsizetype(size), '\0');
    EVP_DigestSign(context, reinterpret_cast<unsigned char*>(signature.data()), &size,
                   reinterpret_cast<const unsigned char*>(bytes.constData()), std::size_t(bytes.size()));
    EVP_MD_CTX_free(context);
    signature.resize(qsizetype(size));
    return signature;
}

QByteArray SigningKey::certificateDer(const QString& commonName) const
{
    X509* cert = X509_new();
    X509_set_version(cert, 2);
    ASN1_INTEGER_set(X509_get_serialNumber(cert), 1);
    X509_gmtime_adj(X509_getm_notBefore(cert), 0);
    X509_gmtime_adj(X509_getm_notAfter(cert), 3600);
    const QByteArray name = commonName.toUtf8();
    X509_NAME_add_entry_by_txt(X509_get_subject_name(cert), "CN", MBSTRING_UTF8,
                               reinterpret_cast<const unsigned char*>(name.constData()), int(name.size()), -1,
                               0);
    X509_set_issuer_name(cert, X509_get_subject_name(cert));
    X509_set_pubkey(cert, m_key.get());
    X509_sign(cert, m_key.get(), EVP_sha256());
    unsigned char* der = nullptr;
    const int size = i2d_X509(cert, &der);
    QByteArray bytes(reinterpret_cast<const char*>(der), size);
    OPENSSL_free(der);
    X509_free(cert);
    return bytes;
}

}  // namespace casedesk::test
