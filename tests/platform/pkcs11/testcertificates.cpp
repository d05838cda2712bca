#include "tests/platform/pkcs11/testcertificates.h"

#include <openssl/asn1.h>
#include <openssl/bn.h>
#include <openssl/evp.h>
#include <openssl/objects.h>
#include <openssl/rsa.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <cstring>
#include <stdexcept>

namespace casedesk::test {
namespace {

void check(bool ok, const char* what)
{
    if (!ok)
        throw std::runtime_error(what);
}

ASN1_OBJECT* object(const QString& text)
{
    ASN1_OBJECT* o = OBJ_txt2obj(text.toLatin1().constData(), 0);
    check(o != nullptr, "bad object identifier");
    return o;
}

void addExtension(X509* x, ASN1_OBJECT* type, bool critical, const QByteArray& der)
{
    ASN1_OCTET_STRING* value = ASN1_OCTET_STRING_new();
    ASN1_OCTET_STRING_set(value, reinterpret_cast<const unsigned char*>(der.constData()), int(der.size()));
    X509_EXTENSION* ext = X509_EXTENSION_create_by_OBJ(nullptr, type, critical ? 1 : 0, value);
    check(ext && X509_add_ext(x, ext, -1), "extension");
    X509_EXTENSION_free(ext);
    ASN1_OCTET_STRING_free(value);
}

QByteArray sequenceOf(const QByteArray& content)
{
    const int total = ASN1_object_size(1, int(content.size()), V_ASN1_SEQUENCE);
    QByteArray out(total, '\0');
    unsigned char* p = reinterpret_cast<unsigned char*>(out.data());
    ASN1_put_object(&p, 1, int(content.size()), V_ASN1_SEQUENCE, V_ASN1_UNIVERSAL);
    std::memcpy(p, content.constData(), content.size());
    return out;
}

QByteArray directoryAttributesDer(const std::vector<std::pair<QString, QString>>& attributes)
{
    QByteArray content;
    for (const auto& [oid, value] : attributes) {
        ASN1_OBJECT* type = object(oid);
        X509_ATTRIBUTE* attribute = nullptr;
        if (value.startsWith(QStringLiteral("oid:"))) {
            ASN1_OBJECT* v = object(value.mid(4));
            attribute = X509_ATTRIBUTE_create_by_OBJ(nullptr, type, V_ASN1_OBJECT, v, -1);
            ASN1_OBJECT_free(v);
        } else {
            const QByteArray utf8 = value.toUtf8();
            attribute = X509_ATTRIBUTE_create_by_OBJ(nullptr, type, V_ASN1_UTF8STRING,
                                                     reinterpret_cast<const unsigned char*>(utf8.constData()),
                                                     int(utf8.size()));
        }
        ASN1_OBJECT_free(type);
        check(attribute != nullptr, "attribute");
        unsigned char* der = nullptr;
        const int n = i2d_X509_ATTRIBUTE(attribute, &der);
        content.append(reinterpret_cast<const char*>(der), n);
        OPENSSL_free(der);
        X509_ATTRIBUTE_free(attribute);
    }
    return sequenceOf(content);
}

QByteArray toDer(X509* x)
{
    unsigned char* der = nullptr;
    const int n = i2d_X509(x, &der);
    check(n > 0, "encode certificate");
    QByteArray out(reinterpret_cast<const char*>(der), n);
    OPENSSL_free(der);
    return out;
}

}  // namespace

TestKey TestKey::generate(int bits)
{
    TestKey key;
    key.m_key.reset(EVP_RSA_gen(unsigned(bits)), EVP_PKEY_free);
    check(key.m_key != nullptr, "key generation");
    return key;
}

QByteArray TestKey::privateDer() const
{
    unsigned char* der = nullptr;
    PKCS8_PRIV_KEY_INFO* info = EVP_PKEY2PKCS8(m_key.get());
    const int n = i2d_PKCS8_PRIV_KEY_INFO(info, &der);
    PKCS8_PRIV_KEY_INFO_free(info);
    QByteArray out(reinterpret_cast<const char*>(der), n);
    OPENSSL_clear_free(der, size_t(n));
    return out;
}

QByteArray makeCertificate(const CertificateRecipe& recipe, const TestKey& key)
{
    X509* x = X509_new();
    X509_set_version(x, X509_VERSION_3);
    BIGNUM* serial = BN_bin2bn(reinterpret_cast<const unsigned char*>(recipe.serial.constData()),
                               int(recipe.serial.size()), nullptr);
    BN_to_ASN1_INTEGER(serial, X509_get_serialNumber(x));
    BN_free(serial);
    ASN1_TIME_set(X509_getm_notBefore(x), time_t(recipe.notBefore.toSecsSinceEpoch()));
    ASN1_TIME_set(X509_getm_notAfter(x), time_t(recipe.notAfter.toSecsSinceEpoch()));
    X509_NAME* name = X509_NAME_new();
    for (const auto& [type, value] : recipe.subject) {
        const QByteArray utf8 = value.toUtf8();
        ASN1_OBJECT* o = object(type);
        check(X509_NAME_add_entry_by_OBJ(name, o, MBSTRING_UTF8,
                                         reinterpret_cast<const unsigned char*>(utf8.constData()),
                                         int(utf8.size()), -1, 0),
              "subject item");
        ASN1_OBJECT_free(o);
    }
    X509_set_subject_name(x, name);
    X509_set_issuer_name(x, name);
    X509_NAME_free(name);
    X509_set_pubkey(x, key.get());

    if (recipe.ca) {
        BASIC_CONSTRAINTS* bc = BASIC_CONSTRAINTS_new();
        bc->ca = 1;
        X509_add1_ext_i2d(x, NID_basic_constraints, bc, 1, 0);
        BASIC_CONSTRAINTS_free(bc);
    }
    if (recipe.keyUsage) {
        ASN1_BIT_STRING* usage = ASN1_BIT_STRING_new();
        for (int bit = 0; bit < 9; ++bit) {
            // KU_ bits are numbered from the most significant bit of the first byte.
            const unsigned mask = bit < 8 ? (0x80u >> bit) : 0x8000u;
            if (*recipe.keyUsage & mask)
                ASN1_BIT_STRING_set_bit(usage, bit, 1);
        }
        X509_add1_ext_i2d(x, NID_key_usage, usage, 1, 0);
        ASN1_BIT_STRING_free(usage);
    }
    if (!recipe.policies.isEmpty()) {
        CERTIFICATEPOLICIES* policies = sk_POLICYINFO_new_null();
        for (const QString& id : recipe.policies) {
            POLICYINFO* info = POLICYINFO_new();
            ASN1_OBJECT_free(info->policyid);
            info->policyid = object(id);
            sk_POLICYINFO_push(policies, info);
        }
        X509_add1_ext_i2d(x, NID_certificate_policies, policies, 0, 0);
        CERTIFICATEPOLICIES_free(policies);
    }
    if (!recipe.directoryAttributes.empty()) {
        ASN1_OBJECT* type = object(QStringLiteral("2.5.29.9"));
        addExtension(x, type, false, directoryAttributesDer(recipe.directoryAttributes));
        ASN1_OBJECT_free(type);
    }
    if (recipe.paddingBytes > 0) {
        ASN1_OCTET_STRING* filler = ASN1_OCTET_STRING_new();
        const QByteArray bytes(recipe.paddingBytes, 'x');
        ASN1_OCTET_STRING_set(filler, reinterpret_cast<const unsigned char*>(bytes.constData()),
                              int(bytes.size()));
        unsigned char* der = nullptr;
        const int n = i2d_ASN1_OCTET_STRING(filler, &der);
        ASN1_OBJECT* type = object(QStringLiteral("1.3.6.1.4.1.55555.1"));
        addExtension(x, type, false, QByteArray(reinterpret_cast<const char*>(der), n));
        ASN1_OBJECT_free(type);
        OPENSSL_free(der);
        ASN1_OCTET_STRING_free(filler);
    }
    check(X509_sign(x, key.get(), EVP_sha256()) > 0, "sign certificate");
    const QByteArray der = toDer(x);
    X509_free(x);
    return der;
}

bool verifySha1Signature(const QByteArray& certificateDer, const QByteArray& data,
                         const QByteArray& signature)
{
    const unsigned char* p = reinterpret_cast<const unsigned char*>(certificateDer.constData());
    X509* x = d2i_X509(nullptr, &p, certificateDer.size());
    if (!x)
        return false;
    EVP_MD_CTX* md = EVP_MD_CTX_new();
    const bool ok =
        EVP_DigestVerifyInit(md, nullptr, EVP_sha1(), nullptr, X509_get0_pubkey(x)) == 1 &&
        EVP_DigestVerify(md, reinterpret_cast<const unsigned char*>(signature.constData()), signature.size(),
                         reinterpret_cast<const unsigned char*>(data.constData()), data.size()) == 1;
    EVP_MD_CTX_free(md);
    X509_free(x);
    return ok;
}

QByteArray opensslSha1Signature(EVP_PKEY* key, const QByteArray& data)
{
    EVP_MD_CTX* md = EVP_MD_CTX_new();
    QByteArray signature(EVP_PKEY_get_size(key), '\0');
    std::size_t length = std::size_t(signature.size());
    const bool ok =
        EVP_DigestSignInit(md, nullptr, EVP_sha1(), nullptr, key) == 1 &&
        EVP_DigestSign(md, reinterpret_cast<unsigned char*>(signature.data()), &length,
                       reinterpret_cast<const unsigned char*>(data.constData()), data.size()) == 1;
    EVP_MD_CTX_free(md);
    check(ok, "openssl sign");
    signature.resize(qsizetype(length));
    return signature;
}

}  // namespace casedesk::test
