#pragma once
// The card middleware: the entry points the card classes call, with the middleware's result
// codes (resultcodes.h), over a PKCS#11 module. The caller owns every buffer; a length is in/out
// (in: the buffer's size, out: the bytes written). A buffer that is too small gets
// result::kBufferTooSmall with the size needed in the length, and nothing written.
//
// A context (PKCS11) is set up by InitLibrary and torn down by CloseLibrary or its destructor,
// which also closes its card session and frees its certificate and key handles. Slot identifiers
// are the reader numbers of the context's last GetSlotID (1, 2, ...), never a module's own slot
// numbers. PINs are wiped once C_Login has them and never kept, logged or put into a result.

#include "platform/pkcs11/certificaterules.h"
#include "platform/pkcs11/resultcodes.h"

#include <QtGlobal>

#include <memory>

namespace casedesk::pkcs11 {

struct CertRef;
struct ModuleLink;
struct SlotTable;
class TokenSession;
struct SigningKey;

// The middleware context: the module set up for it, the slots of its last slot list and the
// session open on the card.
struct PKCS11 {
    PKCS11();
    ~PKCS11();
    PKCS11(const PKCS11&) = delete;
    PKCS11& operator=(const PKCS11&) = delete;

    std::unique_ptr<ModuleLink> module;
    std::unique_ptr<SlotTable> slot;
    std::shared_ptr<TokenSession> token;
};

using CertHandle = CertRef*;
using KeyHandle = SigningKey*;

// The C library's broken-down time: seconds, minutes, hours, day of month, month 0 to 11,
// years since 1900, week day, year day, summer time flag.
struct CalendarTime {
    qint32 tm_sec, tm_min, tm_hour, tm_mday, tm_mon, tm_year, tm_wday, tm_yday, tm_isdst;
};

// Sets up the context on the PKCS#11 module of that file (loaded once per process; C_Initialize
// is counted across contexts). The rules say where certificate items are found.
quint32 InitLibrary(const char* moduleFileName, PKCS11* p11,
                    const CertificateRules& rules = CertificateRules::defaults());
quint32 CloseLibrary(PKCS11* p11);

// The readers: count in is the array's size, out the readers given (at most that many).
quint32 GetSlotID(PKCS11* p11, quint32* slotIds, quint32* count);
// 1 when an initialised card is in the reader, else 0.
quint32 IsTokenPresent(PKCS11* p11, quint32 slotId);

// Opens the card session, with the user PIN when one is given. The status word tells a wrong
// PIN's tries left (status::kTwoTriesLeft, status::kOneTryLeft); a card whose PIN is locked is
// refused before the PIN is sent.
quint32 LoginToken(PKCS11* p11, quint32 slotId, const char* pin, quint32* statusWord);
quint32 LogoutToken(PKCS11* p11);

// The card's signature certificate (chosen by key usage); a null handle when it has none.
quint32 GetSignatureCert(PKCS11* p11, CertHandle* cert);
quint32 FreeCert(CertHandle cert);
quint32 GetCertSerialNumber(CertHandle cert, quint8* buffer, quint32* length);
quint32 Cert2DER(CertHandle cert, quint8* buffer, quint32* length);
// The subject name as UTF-8 comma text of "type=value" items in certificate order; form 1 is
// the only form.
quint32 GetSubjectDN(CertHandle cert, int form, quint8* buffer, quint32* length);
// 8-bit (CP950) texts found by the context's rules. The subject type is empty when the
// certificate has none; the others answer result::kNotFound.
quint32 GetSubjectTypeOID(CertHandle cert, quint8* buffer, quint32* length);
quint32 GetTailOfCitizenID(CertHandle cert, quint8* buffer, quint32* length);
quint32 GetUniformOrganizationID(CertHandle cert, quint8* buffer, quint32* length);
quint32 GetEntityOID(CertHandle cert, quint8* buffer, quint32* length);
// Validity in universal time.
quint32 GetNotBefore(CertHandle cert, CalendarTime* time);
quint32 GetNotAfter(CertHandle cert, CalendarTime* time);

// The private key of the signature certificate; needs the PIN session.
quint32 GetSignatureKey(PKCS11* p11, KeyHandle* key);
// Signs the data with mechanism kMechanismSha1RsaPkcs. A token without CKM_SHA1_RSA_PKCS signs
// the SHA-1 DigestInfo with CKM_RSA_PKCS, which gives the same bytes.
quint32 BasicSign(quint32 mechanism, const quint8* data, quint32 dataLength, KeyHandle key, quint8* signature,
                  quint32* signatureLength);

}  // namespace casedesk::pkcs11
