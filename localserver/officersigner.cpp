/*
 * Loads an RSA private key and its certificate through OpenSSL and signs byte arrays with the key.
 * The constructor is private, so a signer comes from fromFiles, which has by then checked that key
 * and certificate belong together. Failures surface as AdminError.
 */
#include "localserver/officersigner.h"

#include "localserver/admin.h"

#include <QFile>

#include <openssl/bio.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>

namespace casedesk::localserver {
namespace {

// These deleters let unique_ptr release the OpenSSL objects on every way out, the throws included.
struct BioFree {
    void operator()(BIO* bio) const { BIO_free(bio); }
};
struct X509Free {
    void operator()(X509* x) const { X509_free(x); }
};
struct MdContextFree {
    void operator()(EVP_MD_CTX* c) const { EVP_MD_CTX_free(c); }
};

QByteArray ReadFile(const QString& path, const QString& what)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw AdminError(QStringLiteral("無法讀取%1檔案 %2: %3").arg(what, path, file.errorString()));
    return file.readAll();
}

std::unique_ptr<BIO, BioFree> MemoryBio(const QByteArray& bytes)
{
    // The BIO reads the bytes in place without copying them, so the array must outlive it.
    return std::unique_ptr<BIO, BioFree>(BIO_new_mem_buf(bytes.constData(), int(bytes.size())));
}

// A key file asking for a pass phrase is refused rather than prompted for.
int NoPassPhrase(char*, int, int, void*)
{
    // Passing a callback at all matters: without one OpenSSL would ask at the terminal and an
    // unattended command would hang.
    return 0;
}

}  // namespace

void OfficerSigner::KeyFree::operator()(EVP_PKEY* key) const
{
    EVP_PKEY_free(key);
}

OfficerSigner::OfficerSigner(std::unique_ptr<EVP_PKEY, KeyFree> key, QByteArray certificate)
    : m_key(std::move(key)), m_certificate(std::move(certificate))
{
}

OfficerSigner::~OfficerSigner() = default;
OfficerSigner::OfficerSigner(OfficerSigner&&) noexcept = default;

OfficerSigner OfficerSigner::fromFiles(const QString& keyPath, const QString& certificatePath)
{
    const QByteArray keyBytes = ReadFile(keyPath, QStringLiteral("私鑰"));
    std::unique_ptr<EVP_PKEY, KeyFree> key(
        PEM_read_bio_PrivateKey(MemoryBio(keyBytes).get(), nullptr, NoPassPhrase, nullptr));
    // The type is checked as well as the parse, since the PEM reader also accepts other kinds of
    // key, such as EC.
    if (!key || EVP_PKEY_base_id(key.get()) != EVP_PKEY_RSA)
        throw AdminError(QStringLiteral("%1 不是未加密的 RSA 私鑰 (PEM)").arg(keyPath));

    const QByteArray certificateBytes = ReadFile(certificatePath, QStringLiteral("憑證"));
    const auto* der = reinterpret_cast<const unsigned char*>(certificateBytes.constData());
    // DER is tried first. d2i_X509 moves the pointer it is given, so the PEM attempt below starts
    // afresh from the bytes.
    std::unique_ptr<X509, X509Free> certificate(d2i_X509(nullptr, &der, long(certificateBytes.size())));
    if (!certificate)
        certificate.reset(
            PEM_read_bio_X509(MemoryBio(certificateBytes).get(), nullptr, NoPassPhrase, nullptr));
    if (!certificate)
        throw AdminError(QStringLiteral("%1 不是 X.509 憑證 (DER 或 PEM)").arg(certificatePath));
    // Without this check a wrong pair would load, and its signatures would fail against the stored
    // certificate.
    if (X509_check_private_key(certificate.get(), key.get()) != 1)
        throw AdminError(QStringLiteral("私鑰 %1 與憑證 %2 不相符").arg(keyPath, certificatePath));

    // The first call only measures. The second writes and advances its pointer, hence the separate
    // variable. The result is DER even when the file was PEM.
    const int size = i2d_X509(certificate.get(), nullptr);
    QByteArray encoded(size, Qt::Uninitialized);
    auto* out = reinterpret_cast<unsigned char*>(encoded.data());
    i2d_X509(certificate.get(), &out);
    return OfficerSigner(std::move(key), encoded);
}

QByteArray OfficerSigner::sign(const QByteArray& content) const
{
    std::unique_ptr<EVP_MD_CTX, MdContextFree> context(EVP_MD_CTX_new());
    // The key's size is the upper bound of a signature, 256 bytes for a 2048-bit key.
    // EVP_DigestSign reads it as the room available and sets it to the length written.
    size_t length = size_t(EVP_PKEY_get_size(m_key.get()));
    QByteArray signature(qsizetype(length), Qt::Uninitialized);
    if (!context || EVP_DigestSignInit(context.get(), nullptr, EVP_sha1(), nullptr, m_key.get()) != 1 ||
        EVP_DigestSign(context.get(), reinterpret_cast<unsigned char*>(signature.data()), &length,
                       reinterpret_cast<const unsigned char*>(content.constData()),
                       size_t(content.size())) != 1)
        throw AdminError(QStringLiteral("簽章失敗"));
    signature.resize(qsizetype(length));
    return signature;
}

}  // namespace casedesk::localserver
