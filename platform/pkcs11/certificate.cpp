#include "platform/pkcs11/certificate.h"

#include <openssl/asn1.h>
#include <openssl/bn.h>
#include <openssl/core_names.h>
#include <openssl/evp.h>
#include <openssl/objects.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

namespace casedesk::pkcs11 {
namespace {

struct ObjectFree {
    void operator()(ASN1_OBJECT* o) const { ASN1_OBJECT_free(o); }
};
using ObjectPtr = std::unique_ptr<ASN1_OBJECT, ObjectFree>;

ObjectPtr objectOf(const QString& text, bool numericOnly)
{
    const QByteArray latin = text.toLatin1();
    return ObjectPtr(OBJ_txt2obj(latin.constData(), numericOnly ? 1 : 0));
}

QString oidText(const ASN1_OBJECT* object)
{
    char buffer[128];
    const int n = OBJ_obj2txt(buffer, sizeof buffer, object, 1);
    if (n <= 0 || n >= int(sizeof buffer))
        return {};
    return QString::fromLatin1(buffer, n);
}

QString typeName(const ASN1_OBJECT* object)
{
    const int nid = OBJ_obj2nid(object);
    if (nid != NID_undef)
        if (const char* sn = OBJ_nid2sn(nid))
            return QString::fromLatin1(sn);
    return oidText(object);
}

QString stringText(const ASN1_STRING* string)
{
    unsigned char* utf8 = nullptr;
    const int n = ASN1_STRING_to_UTF8(&utf8, string);
    if (n < 0)
        return {};
    QString text = QString::fromUtf8(reinterpret_cast<const char*>(utf8), n);
    OPENSSL_free(utf8);
    return text;
}

QString typeText(const ASN1_TYPE* value)
{
    if (!value)
        return {};
    switch (value->type) {
        case V_ASN1_OBJECT:
            return oidText(value->value.object);
        case V_ASN1_INTEGER: {
            BIGNUM* bn = ASN1_INTEGER_to_BN(value->value.integer, nullptr);
            if (!bn)
                return {};
            char* dec = BN_bn2dec(bn);
            QString text = dec ? QString::fromLatin1(dec) : QString();
            OPENSSL_free(dec);
            BN_free(bn);
            return text;
        }
        case V_ASN1_UTF8STRING:
        case V_ASN1_PRINTABLESTRING:
        case V_ASN1_IA5STRING:
        case V_ASN1_BMPSTRING:
        case V_ASN1_UNIVERSALSTRING:
        case V_ASN1_T61STRING:
        case V_ASN1_VISIBLESTRING:
        case V_ASN1_NUMERICSTRING:
            return stringText(value->value.asn1_string);
        default:
            return {};
    }
}

bool toCalendar(const ASN1_TIME* time, std::tm& out)
{
    return time && ASN1_TIME_to_tm(time, &out) == 1;
}

}  // namespace

std::unique_ptr<Certificate> Certificate::fromDer(const QByteArray& der)
{
    const unsigned char* p = reinterpret_cast<const unsigned char*>(der.constData());
    X509* x509 = d2i_X509(nullptr, &p, der.size());
    if (!x509)
        return nullptr;
    if (p != reinterpret_cast<const unsigned char*>(der.constData()) + der.size()) {
        X509_free(x509);  // trailing bytes: not one certificate
        return nullptr;
    }
    return std::unique_ptr<Certificate>(new Certificate(x509, der));
}

Certificate::Certificate(X509* x509, QByteArray der) : m_x509(x509), m_der(std::move(der)) {}

Certificate::~Certificate()
{
    X509_free(m_x509);
}

QByteArray Certificate::serialNumber() const
{
    BIGNUM* bn = ASN1_INTEGER_to_BN(X509_get0_serialNumber(m_x509), nullptr);
    if (!bn)
        return QByteArray(1, '\0');
    QByteArray bytes(qMax(1, BN_num_bytes(bn)), '\0');
    BN_bn2binpad(bn, reinterpret_cast<unsigned char*>(bytes.data()), bytes.size());
    BN_free(bn);
    return bytes;
}

QStringList Certificate::subjectItems() const
{
    QStringList items;
    const X509_NAME* name = X509_get_subject_name(m_x509);
    for (int i = 0; i < X509_NAME_entry_count(name); ++i) {
        const X509_NAME_ENTRY* entry = X509_NAME_get_entry(name, i);
        items.append(typeName(X509_NAME_ENTRY_get_object(entry)) + u'=' +
                     stringText(X509_NAME_ENTRY_get_data(entry)));
    }
    return items;
}

QString Certificate::valueByRule(const CertificateRule& rule) const
{
    for (const RuleSource& source : rule.sources) {
        QString value;
        switch (source.kind) {
            case RuleSource::Kind::DirectoryAttribute:
                value = directoryAttribute(source.argument);
                break;
            case RuleSource::Kind::SubjectItem:
                value = subjectItem(source.argument);
                break;
            case RuleSource::Kind::Policy:
                value = policyStartingWith(source.argument);
                break;
        }
        if (!value.isEmpty())
            return value;
    }
    return {};
}

QString Certificate::directoryAttribute(const QString& oid) const
{
    const ObjectPtr extensionType = objectOf(QStringLiteral("2.5.29.9"), true);
    const ObjectPtr wanted = objectOf(oid, true);
    if (!extensionType || !wanted)
        return {};
    const int index = X509_get_ext_by_OBJ(m_x509, extensionType.get(), -1);
    if (index < 0)
        return {};
    const ASN1_OCTET_STRING* data = X509_EXTENSION_get_data(X509_get_ext(m_x509, index));
    const unsigned char* p = ASN1_STRING_get0_data(data);
    const unsigned char* const end = p + ASN1_STRING_length(data);
    long length = 0;
    int tag = 0, cls = 0;
    const int flags = ASN1_get_object(&p, &length, &tag, &cls, end - p);
    if ((flags & 0x80) || !(flags & V_ASN1_CONSTRUCTED) || tag != V_ASN1_SEQUENCE ||
        cls != V_ASN1_UNIVERSAL || length > end - p)
        return {};
    const unsigned char* const sequenceEnd = p + length;
    while (p < sequenceEnd) {
        X509_ATTRIBUTE* attribute = d2i_X509_ATTRIBUTE(nullptr, &p, sequenceEnd - p);
        if (!attribute)
            return {};
        QString value;
        const bool found = OBJ_cmp(X509_ATTRIBUTE_get0_object(attribute), wanted.get()) == 0;
        if (found && X509_ATTRIBUTE_count(attribute) > 0)
            value = typeText(X509_ATTRIBUTE_get0_type(attribute, 0));
        X509_ATTRIBUTE_free(attribute);
        if (found)
            return value;
    }
    return {};
}

QString Certificate::subjectItem(const QString& type) const
{
    const ObjectPtr wanted = objectOf(type, false);
    if (!wanted)
        return {};
    const X509_NAME* name = X509_get_subject_name(m_x509);
    const int index = X509_NAME_get_index_by_OBJ(name, wanted.get(), -1);
    if (index < 0)
        return {};
    return stringText(X509_NAME_ENTRY_get_data(X509_NAME_get_entry(name, index)));
}

QString Certificate::policyStartingWith(const QString& prefix) const
{
    auto* policies = static_cast<CERTIFICATEPOLICIES*>(
        X509_get_ext_d2i(m_x509, NID_certificate_policies, nullptr, nullptr));
    if (!policies)
        return {};
    QString found;
    for (int i = 0; i < sk_POLICYINFO_num(policies); ++i) {
        const QString id = oidText(sk_POLICYINFO_value(policies, i)->policyid);
        if (!id.isEmpty() && id.startsWith(prefix)) {
            found = id;
            break;
        }
    }
    CERTIFICATEPOLICIES_free(policies);
    return found;
}

bool Certificate::notBefore(std::tm& out) const
{
    return toCalendar(X509_get0_notBefore(m_x509), out);
}

bool Certificate::notAfter(std::tm& out) const
{
    return toCalendar(X509_get0_notAfter(m_x509), out);
}

int Certificate::signingRank() const
{
    const uint32_t flags = X509_get_extension_flags(m_x509);
    if (flags & EXFLAG_CA)
        return 0;
    const EVP_PKEY* key = X509_get0_pubkey(m_x509);
    if (!key || EVP_PKEY_get_base_id(key) != EVP_PKEY_RSA)
        return 0;
    if (!(flags & EXFLAG_KUSAGE))
        return 1;
    const uint32_t usage = X509_get_key_usage(m_x509);
    if (usage & KU_DIGITAL_SIGNATURE)
        return 3;
    if (usage & KU_NON_REPUDIATION)
        return 2;
    return 0;
}

QByteArray Certificate::rsaModulus() const
{
    const EVP_PKEY* key = X509_get0_pubkey(m_x509);
    BIGNUM* n = nullptr;
    if (!key || !EVP_PKEY_get_bn_param(key, OSSL_PKEY_PARAM_RSA_N, &n))
        return {};
    QByteArray bytes(BN_num_bytes(n), '\0');
    BN_bn2bin(n, reinterpret_cast<unsigned char*>(bytes.data()));
    BN_free(n);
    return bytes;
}

int Certificate::signatureSize() const
{
    const EVP_PKEY* key = X509_get0_pubkey(m_x509);
    return key ? EVP_PKEY_get_size(key) : 0;
}

bool Certificate::verifiesSha1RsaSignature(const QByteArray& data, const QByteArray& signature) const
{
    EVP_PKEY* key = X509_get0_pubkey(m_x509);
    if (!key || EVP_PKEY_get_base_id(key) != EVP_PKEY_RSA || signature.isEmpty())
        return false;
    std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> context(EVP_MD_CTX_new(), EVP_MD_CTX_free);
    return context && EVP_DigestVerifyInit(context.get(), nullptr, EVP_sha1(), nullptr, key) == 1 &&
           EVP_DigestVerify(context.get(), reinterpret_cast<const unsigned char*>(signature.constData()),
                            std::size_t(signature.size()),
                            reinterpret_cast<const unsigned char*>(data.constData()),
                            std::size_t(data.size())) == 1;
}

}  // namespace casedesk::pkcs11
