#pragma once
// Result codes and status words of the card middleware entry points (middleware.h).
// The codes the client tells apart are the card middleware's own; the rest are ours, all in the
// same 0xDA range so that a middleware result is never mistaken for a PKCS#11 one.

#include <QtGlobal>

namespace casedesk::pkcs11 {

namespace result {
inline constexpr quint32 kOk = 0;
inline constexpr quint32 kPinIncorrect = 0xDA0000A0;  // status word tells the tries left
inline constexpr quint32 kPinLenRange = 0xDA0000A2;
inline constexpr quint32 kPinLocked = 0xDA0000A4;
inline constexpr quint32 kSessionExists = 0xDA000100;  // a session is already open on the card

inline constexpr quint32 kBadArguments = 0xDA000001;
inline constexpr quint32 kNotInitialized = 0xDA000002;  // InitLibrary not called or failed
inline constexpr quint32 kSlotInvalid = 0xDA000004;     // not a slot of the last slot list
inline constexpr quint32 kNoSession = 0xDA000005;
inline constexpr quint32 kCardRemoved = 0xDA000006;     // card or reader gone, session lost
inline constexpr quint32 kBufferTooSmall = 0xDA000007;  // the length holds the size needed
inline constexpr quint32 kNotFound = 0xDA000008;        // the certificate or key lacks the item
inline constexpr quint32 kBadCertificate = 0xDA000009;
inline constexpr quint32 kMechanismInvalid = 0xDA00000A;
inline constexpr quint32 kInvalidHandle = 0xDA00000B;  // a certificate or key handle not (or no longer) ours
inline constexpr quint32 kNotLoggedIn = 0xDA00000C;
inline constexpr quint32 kModuleError = 0xDA0000FF;  // any other failure of the PKCS#11 module
}  // namespace result

// Status words of LoginToken, in the smart-card form.
namespace status {
inline constexpr quint32 kSuccess = 0x9000;
inline constexpr quint32 kTwoTriesLeft = 0x63C2;
inline constexpr quint32 kOneTryLeft = 0x63C1;
inline constexpr quint32 kVerifyFailed = 0x6300;  // wrong PIN, tries left unknown
inline constexpr quint32 kBlocked = 0x6983;
}  // namespace status

// The signing mechanism number of BasicSign: SHA-1 with RSA PKCS #1 v1.5.
inline constexpr quint32 kMechanismSha1RsaPkcs = 6;

}  // namespace casedesk::pkcs11
