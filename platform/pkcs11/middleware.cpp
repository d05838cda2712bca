#include "platform/pkcs11/middleware.h"

#include "platform/pkcs11/certificate.h"
#include "platform/pkcs11/pkcs11module.h"
#include "platform/pkcs11/securebytes.h"
#include "platform/pkcs11/tokensession.h"
#include "platform/text/commatext.h"
#include "platform/text/cp950.h"

#include <openssl/evp.h>
#include <openssl/objects.h>
#include <openssl/x509.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <mutex>

namespace casedesk::pkcs11 {

struct ModuleLink {
    ModuleLink(std::shared_ptr<Pkcs11Module> m, CertificateRules r)
        : module(std::move(m)), rules(std::move(r))
    {
    }
    ~ModuleLink() { module->finalize(); }
    ModuleLink(const ModuleLink&) = delete;
    ModuleLink& operator=(const ModuleLink&) = delete;

    std::shared_ptr<Pkcs11Module> module;
    CertificateRules rules;
};

struct SlotTable {
    std::vector<CK_SLOT_ID> ids;
};

struct CertRef {
    std::shared_ptr<Certificate> certificate;
    CertificateRules rules;
};

struct SigningKey {
    std::weak_ptr<TokenSession> session;
    CK_OBJECT_HANDLE object = CK_INVALID_HANDLE;
    quint32 signatureSize = 0;
    bool tokenHashes = false;  // the token has CKM_SHA1_RSA_PKCS
};

namespace {

// Handles given out to callers, each owned by the context that made it. A handle that was freed,
// or whose context is gone, is refused instead of used.
template <class T>
class HandleTable {
public:
    T* add(std::shared_ptr<T> item, const PKCS11* owner)
    {
        std::lock_guard lock(m_mutex);
        T* handle = item.get();
        m_items[handle] = {owner, std::move(item)};
        return handle;
    }
    std::shared_ptr<T> find(const T* handle)
    {
        std::lock_guard lock(m_mutex);
        auto it = m_items.find(handle);
        return it == m_items.end() ? nullptr : it->second.item;
    }
    bool remove(const T* handle)
    {
        std::lock_guard lock(m_mutex);
        return m_items.erase(handle) > 0;
    }
    void removeOwnedBy(const PKCS11* owner)
    {
        std::lock_guard lock(m_mutex);
        std::erase_if(m_items, [owner](const auto& entry) { return entry.second.owner == owner; });
    }

private:
    struct Entry {
        const PKCS11* owner;
        std::shared_ptr<T> item;
    };
    std::mutex m_mutex;
    std::map<const T*, Entry> m_items;
};

HandleTable<CertRef>& certificates()
{
    static HandleTable<CertRef> table;
    return table;
}

HandleTable<SigningKey>& keys()
{
    static HandleTable<SigningKey> table;
    return table;
}

quint32 resultOf(CK_RV rv)
{
    switch (rv) {
        case CKR_OK:
            return result::kOk;
        case CKR_PIN_INCORRECT:
            return result::kPinIncorrect;
        case CKR_PIN_LOCKED:
            return result::kPinLocked;
        case CKR_PIN_LEN_RANGE:
            return result::kPinLenRange;
        case CKR_DEVICE_REMOVED:
        case CKR_TOKEN_NOT_PRESENT:
        case CKR_SESSION_HANDLE_INVALID:
        case CKR_SESSION_CLOSED:
        case CKR_SLOT_ID_INVALID:
            return result::kCardRemoved;
        case CKR_USER_NOT_LOGGED_IN:
            return result::kNotLoggedIn;
        case CKR_BUFFER_TOO_SMALL:
            return result::kBufferTooSmall;
        case CKR_MECHANISM_INVALID:
            return result::kMechanismInvalid;
        case CKR_CRYPTOKI_NOT_INITIALIZED:
            return result::kNotInitialized;
        default:
            return result::kModuleError;
    }
}

quint32 putBytes(const QByteArray& bytes, quint8* buffer, quint32* length)
{
    if (!length)
        return result::kBadArguments;
    const auto size = quint32(bytes.size());
    if (!buffer || *length < size) {
        *length = size;
        return result::kBufferTooSmall;
    }
    if (size)
        std::memcpy(buffer, bytes.constData(), size);
    *length = size;
    return result::kOk;
}

bool slotOf(const PKCS11* p11, quint32 slotId, CK_SLOT_ID& out)
{
    if (!p11->slot || slotId == 0 || slotId > p11->slot->ids.size())
        return false;
    out = p11->slot->ids[slotId - 1];
    return true;
}

// The best signing certificate among the token's X.509 certificates, with its object identifier.
CK_RV findSignatureCertificate(TokenSession& session)
{
    CK_OBJECT_CLASS certificateClass = CKO_CERTIFICATE;
    std::vector<CK_OBJECT_HANDLE> objects;
    CK_RV rv = session.findObjects({{CKA_CLASS, &certificateClass, sizeof certificateClass}}, objects);
    if (rv != CKR_OK)
        return rv;
    int bestRank = 0;
    for (CK_OBJECT_HANDLE object : objects) {
        QByteArray value;
        rv = session.attribute(object, CKA_CERTIFICATE_TYPE, value);
        if (rv == CKR_OK && value.size() == sizeof(CK_CERTIFICATE_TYPE)) {
            CK_CERTIFICATE_TYPE type;
            std::memcpy(&type, value.constData(), sizeof type);
            if (type != CKC_X_509)
                continue;
        } else if (resultOf(rv) == result::kCardRemoved) {
            return rv;
        }
        rv = session.attribute(object, CKA_VALUE, value);
        if (rv != CKR_OK) {
            if (resultOf(rv) == result::kCardRemoved)
                return rv;
            continue;
        }
        std::shared_ptr<Certificate> certificate = Certificate::fromDer(value);
        if (!certificate)
            continue;
        const int rank = certificate->signingRank();
        if (rank <= bestRank)
            continue;
        QByteArray id;
        rv = session.attribute(object, CKA_ID, id);
        if (resultOf(rv) == result::kCardRemoved)
            return rv;
        bestRank = rank;
        session.signatureCertificate = std::move(certificate);
        session.signatureCertificateId = rv == CKR_OK ? id : QByteArray();
    }
    return CKR_OK;
}

// The RSA private key that belongs to the certificate: by object identifier, else by modulus.
CK_RV findPrivateKey(const TokenSession& session, CK_OBJECT_HANDLE& out)
{
    out = CK_INVALID_HANDLE;
    CK_OBJECT_CLASS keyClass = CKO_PRIVATE_KEY;
    CK_KEY_TYPE keyType = CKK_RSA;
    std::vector<CK_OBJECT_HANDLE> objects;
    QByteArray id = session.signatureCertificateId;
    CK_RV rv;
    if (!id.isEmpty()) {
        rv = session.findObjects({{CKA_CLASS, &keyClass, sizeof keyClass},
                                  {CKA_KEY_TYPE, &keyType, sizeof keyType},
                                  {CKA_ID, id.data(), CK_ULONG(id.size())}},
                                 objects);
        if (rv != CKR_OK)
            return rv;
        if (!objects.empty()) {
            out = objects.front();
            return CKR_OK;
        }
    }
    rv = session.findObjects(
        {{CKA_CLASS, &keyClass, sizeof keyClass}, {CKA_KEY_TYPE, &keyType, sizeof keyType}}, objects);
    if (rv != CKR_OK)
        return rv;
    const QByteArray modulus = session.signatureCertificate->rsaModulus();
    for (CK_OBJECT_HANDLE object : objects) {
        QByteArray value;
        rv = session.attribute(object, CKA_MODULUS, value);
        if (resultOf(rv) == result::kCardRemoved)
            return rv;
        while (value.startsWith('\0'))
            value.remove(0, 1);
        if (rv == CKR_OK && !modulus.isEmpty() && value == modulus) {
            out = object;
            return CKR_OK;
        }
    }
    return CKR_OK;
}

QByteArray sha1DigestInfo(const quint8* data, quint32 length)
{
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int digestLength = 0;
    static const quint8 none = 0;
    if (!EVP_Digest(length ? data : &none, length, digest, &digestLength, EVP_sha1(), nullptr))
        return {};
    X509_SIG* info = X509_SIG_new();
    if (!info)
        return {};
    X509_ALGOR* algorithm = nullptr;
    ASN1_OCTET_STRING* octets = nullptr;
    X509_SIG_getm(info, &algorithm, &octets);
    QByteArray der;
    if (X509_ALGOR_set0(algorithm, OBJ_nid2obj(NID_sha1), V_ASN1_NULL, nullptr) &&
        ASN1_OCTET_STRING_set(octets, digest, int(digestLength))) {
        unsigned char* bytes = nullptr;
        const int n = i2d_X509_SIG(info, &bytes);
        if (n > 0)
            der = QByteArray(reinterpret_cast<const char*>(bytes), n);
        OPENSSL_free(bytes);
    }
    X509_SIG_free(info);
    return der;
}

quint32 putAnsi(const QString& text, quint8* buffer, quint32* length)
{
    return putBytes(text::toAnsi(text), buffer, length);
}

using CertificateItem = QString (*)(const CertRef&);

quint32 certificateText(CertHandle cert, CertificateItem item, quint8* buffer, quint32* length,
                        bool emptyIsFound)
{
    const std::shared_ptr<CertRef> ref = certificates().find(cert);
    if (!ref)
        return result::kInvalidHandle;
    const QString text = item(*ref);
    if (text.isEmpty() && !emptyIsFound)
        return result::kNotFound;
    return putAnsi(text, buffer, length);
}

quint32 calendarTime(CertHandle cert, CalendarTime* time, bool start)
{
    const std::shared_ptr<CertRef> ref = certificates().find(cert);
    if (!ref)
        return result::kInvalidHandle;
    if (!time)
        return result::kBadArguments;
    std::tm tm{};
    if (!(start ? ref->certificate->notBefore(tm) : ref->certificate->notAfter(tm)))
        return result::kBadCertificate;
    *time = {tm.tm_sec, tm.tm_min, tm.tm_hour, tm.tm_mday, tm.tm_mon, tm.tm_year, tm.tm_wday, tm.tm_yday, 0};
    return result::kOk;
}

}  // namespace

PKCS11::PKCS11() = default;

PKCS11::~PKCS11()
{
    certificates().removeOwnedBy(this);
    keys().removeOwnedBy(this);
    token.reset();
    slot.reset();
    module.reset();
}

quint32 InitLibrary(const char* moduleFileName, PKCS11* p11, const CertificateRules& rules)
{
    if (!moduleFileName || !p11 || p11->module)
        return result::kBadArguments;
    std::shared_ptr<Pkcs11Module> module = Pkcs11Module::load(QString::fromLocal8Bit(moduleFileName));
    if (!module)
        return result::kModuleError;
    if (CK_RV rv = module->initialize(); rv != CKR_OK)
        return resultOf(rv) == result::kOk ? result::kModuleError : resultOf(rv);
    p11->module = std::make_unique<ModuleLink>(std::move(module), rules);
    p11->slot = std::make_unique<SlotTable>();
    return result::kOk;
}

quint32 CloseLibrary(PKCS11* p11)
{
    if (!p11)
        return result::kBadArguments;
    if (!p11->module)
        return result::kNotInitialized;
    certificates().removeOwnedBy(p11);
    keys().removeOwnedBy(p11);
    CK_RV rv = CKR_OK;
    if (p11->token)
        rv = p11->token->close();
    p11->token.reset();
    p11->slot.reset();
    p11->module.reset();
    return resultOf(rv);
}

quint32 GetSlotID(PKCS11* p11, quint32* slotIds, quint32* count)
{
    if (!p11 || !slotIds || !count)
        return result::kBadArguments;
    if (!p11->module)
        return result::kNotInitialized;
    CK_FUNCTION_LIST* f = p11->module->module->functions();
    std::vector<CK_SLOT_ID> found;
    CK_RV rv;
    do {  // the list can grow between the two calls when a reader is plugged in
        CK_ULONG n = 0;
        rv = f->C_GetSlotList(CK_FALSE, nullptr, &n);
        if (rv != CKR_OK)
            break;
        found.resize(n);
        rv = f->C_GetSlotList(CK_FALSE, found.data(), &n);
        found.resize(rv == CKR_OK ? n : 0);
    } while (rv == CKR_BUFFER_TOO_SMALL);
    if (rv != CKR_OK) {
        p11->slot->ids.clear();
        return resultOf(rv);
    }
    p11->slot->ids = std::move(found);
    const quint32 given = quint32(std::min<std::size_t>(*count, p11->slot->ids.size()));
    for (quint32 i = 0; i < given; ++i)
        slotIds[i] = i + 1;
    *count = given;
    return result::kOk;
}

quint32 IsTokenPresent(PKCS11* p11, quint32 slotId)
{
    CK_SLOT_ID slot;
    if (!p11 || !p11->module || !slotOf(p11, slotId, slot))
        return 0;
    CK_FUNCTION_LIST* f = p11->module->module->functions();
    CK_SLOT_INFO slotInfo{};
    if (f->C_GetSlotInfo(slot, &slotInfo) != CKR_OK || !(slotInfo.flags & CKF_TOKEN_PRESENT))
        return 0;
    CK_TOKEN_INFO tokenInfo{};
    if (f->C_GetTokenInfo(slot, &tokenInfo) != CKR_OK || !(tokenInfo.flags & CKF_TOKEN_INITIALIZED))
        return 0;
    return 1;
}

quint32 LoginToken(PKCS11* p11, quint32 slotId, const char* pin, quint32* statusWord)
{
    SecureBytes secret(pin);
    quint32 ignored = 0;
    quint32& status = statusWord ? *statusWord : ignored;
    status = 0;
    if (!p11)
        return result::kBadArguments;
    if (!p11->module)
        return result::kNotInitialized;
    if (p11->token)
        return result::kSessionExists;
    CK_SLOT_ID slot;
    if (!slotOf(p11, slotId, slot))
        return result::kSlotInvalid;
    std::shared_ptr<TokenSession> session;
    CK_RV rv = TokenSession::open(p11->module->module, slot, session);
    if (rv != CKR_OK) {
        status = quint32(rv);
        return resultOf(rv);
    }
    if (pin) {
        CK_TOKEN_INFO info{};
        if (rv = session->tokenInfo(info); rv != CKR_OK) {
            status = quint32(rv);
            return resultOf(rv);
        }
        if (info.flags & CKF_USER_PIN_LOCKED) {  // never send a PIN to a locked card
            status = status::kBlocked;
            return result::kPinLocked;
        }
        const bool maxKnown = info.ulMaxPinLen != 0 && info.ulMaxPinLen != CK_UNAVAILABLE_INFORMATION &&
                              info.ulMaxPinLen >= info.ulMinPinLen;
        if (secret.size() < info.ulMinPinLen || (maxKnown && secret.size() > info.ulMaxPinLen))
            return result::kPinLenRange;
        rv = session->login(secret);
        if (rv == CKR_PIN_INCORRECT) {
            CK_FLAGS flags = 0;
            if (session->tokenInfo(info) == CKR_OK)
                flags = info.flags;
            if (flags & CKF_USER_PIN_LOCKED) {
                status = status::kBlocked;
                return result::kPinLocked;
            }
            status = (flags & CKF_USER_PIN_FINAL_TRY)   ? status::kOneTryLeft
                     : (flags & CKF_USER_PIN_COUNT_LOW) ? status::kTwoTriesLeft
                                                        : status::kVerifyFailed;
            return result::kPinIncorrect;
        }
        if (rv == CKR_PIN_LOCKED)
            status = status::kBlocked;
        else if (rv != CKR_OK && rv != CKR_PIN_LEN_RANGE)
            status = quint32(rv);
        if (rv != CKR_OK)
            return resultOf(rv);
    }
    status = status::kSuccess;
    p11->token = std::move(session);
    return result::kOk;
}

quint32 LogoutToken(PKCS11* p11)
{
    if (!p11)
        return result::kBadArguments;
    if (!p11->token)
        return result::kNoSession;
    const CK_RV rv = p11->token->close();
    p11->token.reset();
    return resultOf(rv);
}

quint32 GetSignatureCert(PKCS11* p11, CertHandle* cert)
{
    if (!p11 || !cert)
        return result::kBadArguments;
    *cert = nullptr;
    if (!p11->token)
        return result::kNoSession;
    TokenSession& session = *p11->token;
    session.signatureCertificate.reset();
    session.signatureCertificateId.clear();
    if (CK_RV rv = findSignatureCertificate(session); rv != CKR_OK)
        return resultOf(rv);
    if (session.signatureCertificate) {
        auto ref = std::make_shared<CertRef>(CertRef{session.signatureCertificate, p11->module->rules});
        *cert = certificates().add(std::move(ref), p11);
    }
    return result::kOk;
}

quint32 FreeCert(CertHandle cert)
{
    return certificates().remove(cert) ? result::kOk : result::kInvalidHandle;
}

quint32 GetCertSerialNumber(CertHandle cert, quint8* buffer, quint32* length)
{
    const std::shared_ptr<CertRef> ref = certificates().find(cert);
    return ref ? putBytes(ref->certificate->serialNumber(), buffer, length) : result::kInvalidHandle;
}

quint32 Cert2DER(CertHandle cert, quint8* buffer, quint32* length)
{
    const std::shared_ptr<CertRef> ref = certificates().find(cert);
    return ref ? putBytes(ref->certificate->der(), buffer, length) : result::kInvalidHandle;
}

quint32 GetSubjectDN(CertHandle cert, int form, quint8* buffer, quint32* length)
{
    const std::shared_ptr<CertRef> ref = certificates().find(cert);
    if (!ref)
        return result::kInvalidHandle;
    if (form != 1)
        return result::kBadArguments;
    return putBytes(text::joinCommaText(ref->certificate->subjectItems()).toUtf8(), buffer, length);
}

quint32 GetSubjectTypeOID(CertHandle cert, quint8* buffer, quint32* length)
{
    return certificateText(
        cert, [](const CertRef& r) { return r.certificate->valueByRule(r.rules.subjectType); }, buffer,
        length, true);
}

quint32 GetTailOfCitizenID(CertHandle cert, quint8* buffer, quint32* length)
{
    return certificateText(
        cert,
        [](const CertRef& r) {
            const QString id = r.certificate->valueByRule(r.rules.citizenId);
            const int tail = r.rules.citizenIdTailLength;
            return tail > 0 && id.size() > tail ? id.right(tail) : id;
        },
        buffer, length, false);
}

quint32 GetUniformOrganizationID(CertHandle cert, quint8* buffer, quint32* length)
{
    return certificateText(
        cert, [](const CertRef& r) { return r.certificate->valueByRule(r.rules.organizationId); }, buffer,
        length, false);
}

quint32 GetEntityOID(CertHandle cert, quint8* buffer, quint32* length)
{
    return certificateText(
        cert, [](const CertRef& r) { return r.certificate->valueByRule(r.rules.entityId); }, buffer, length,
        false);
}

quint32 GetNotBefore(CertHandle cert, CalendarTime* time)
{
    return calendarTime(cert, time, true);
}

quint32 GetNotAfter(CertHandle cert, CalendarTime* time)
{
    return calendarTime(cert, time, false);
}

quint32 GetSignatureKey(PKCS11* p11, KeyHandle* key)
{
    if (!p11 || !key)
        return result::kBadArguments;
    *key = nullptr;
    if (!p11->token)
        return result::kNoSession;
    TokenSession& session = *p11->token;
    if (!session.loggedIn())
        return result::kNotLoggedIn;
    if (!session.signatureCertificate)
        if (CK_RV rv = findSignatureCertificate(session); rv != CKR_OK)
            return resultOf(rv);
    if (!session.signatureCertificate)
        return result::kNotFound;
    CK_OBJECT_HANDLE object;
    if (CK_RV rv = findPrivateKey(session, object); rv != CKR_OK)
        return resultOf(rv);
    if (object == CK_INVALID_HANDLE)
        return result::kNotFound;
    std::vector<CK_MECHANISM_TYPE> mechanisms;
    if (CK_RV rv = session.mechanisms(mechanisms); rv != CKR_OK)
        return resultOf(rv);
    auto has = [&](CK_MECHANISM_TYPE m) {
        return std::find(mechanisms.begin(), mechanisms.end(), m) != mechanisms.end();
    };
    if (!has(CKM_SHA1_RSA_PKCS) && !has(CKM_RSA_PKCS))
        return result::kMechanismInvalid;
    auto signingKey = std::make_shared<SigningKey>();
    signingKey->session = p11->token;
    signingKey->object = object;
    signingKey->signatureSize = quint32(session.signatureCertificate->signatureSize());
    signingKey->tokenHashes = has(CKM_SHA1_RSA_PKCS);
    *key = keys().add(std::move(signingKey), p11);
    return result::kOk;
}

quint32 BasicSign(quint32 mechanism, const quint8* data, quint32 dataLength, KeyHandle key, quint8* signature,
                  quint32* signatureLength)
{
    if ((!data && dataLength) || !signatureLength)
        return result::kBadArguments;
    if (mechanism != kMechanismSha1RsaPkcs)
        return result::kMechanismInvalid;
    const std::shared_ptr<SigningKey> signingKey = keys().find(key);
    if (!signingKey)
        return result::kInvalidHandle;
    const std::shared_ptr<TokenSession> session = signingKey->session.lock();
    if (!session)
        return result::kNoSession;
    if (!signature || *signatureLength < signingKey->signatureSize) {
        *signatureLength = signingKey->signatureSize;
        return result::kBufferTooSmall;
    }
    CK_FUNCTION_LIST* f = session->functions();
    QByteArray digestInfo;
    CK_MECHANISM ckMechanism{signingKey->tokenHashes ? CKM_SHA1_RSA_PKCS : CKM_RSA_PKCS, nullptr, 0};
    CK_BYTE_PTR input = const_cast<CK_BYTE_PTR>(data);
    CK_ULONG inputLength = dataLength;
    static CK_BYTE none = 0;
    if (!input)
        input = &none;
    if (!signingKey->tokenHashes) {
        digestInfo = sha1DigestInfo(data, dataLength);
        if (digestInfo.isEmpty())
            return result::kModuleError;
        input = reinterpret_cast<CK_BYTE_PTR>(digestInfo.data());
        inputLength = CK_ULONG(digestInfo.size());
    }
    if (CK_RV rv = f->C_SignInit(session->handle(), &ckMechanism, signingKey->object); rv != CKR_OK)
        return resultOf(rv);
    CK_ULONG produced = *signatureLength;
    const CK_RV rv = f->C_Sign(session->handle(), input, inputLength, signature, &produced);
    if (rv != CKR_OK)
        return resultOf(rv);
    *signatureLength = quint32(produced);
    return result::kOk;
}

}  // namespace casedesk::pkcs11
