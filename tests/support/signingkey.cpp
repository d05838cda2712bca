#include "tests/support/signingkey.h"

#include <openssl/evp.h>
#include <openssl/pem.h>

namespace casedesk::test {

void SigningKey::KeyFree::operator()(EVP_PKEY* key) const
{
    EVP_PKEY_free(key);
}

SigningKey::SigningKey() : m_key(EVP_PKEY_Q_keygen(nullptr, nullptr, "EC", "P-256")) {}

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

QByteArray SigningKey::sign(const QByteArray& bytes) const
{
    EVP_MD_CTX* context = EVP_MD_CTX_new();
    std::size_t size = 0;
    EVP_DigestSignInit(context, nullptr, EVP_sha256(), nullptr, m_key.get());
    EVP_DigestSign(context, nullptr, &size, reinterpret_cast<const unsigned char*>(bytes.constData()),
                   std::size_t(bytes.size()));
    QByteArray signature(qsizetype(size), '\0');
    EVP_DigestSign(context, reinterpret_cast<unsigned char*>(signature.data()), &size,
                   reinterpret_cast<const unsigned char*>(bytes.constData()), std::size_t(bytes.size()));
    EVP_MD_CTX_free(context);
    signature.resize(qsizetype(size));
    return signature;
}

}  // namespace casedesk::test
