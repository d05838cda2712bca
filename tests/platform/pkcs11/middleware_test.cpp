/*
 * Exercises the middleware's calls against a scripted PKCS#11 module, so no real reader or card is
 * needed. One RSA key and one certificate are made for the whole suite; a test puts them on fake
 * cards, sets up a context and goes through the calls in order: find the reader, LoginToken,
 * certificate or key calls, LogoutToken. The fake's counters and injected failures let a test
 * compare what the caller was told with what reached the card. SetUp clears the fake's shared
 * state, and TearDown requires that no session is still open.
 */
#include "platform/pkcs11/middleware.h"
#include "tests/platform/pkcs11/fakecards.h"

#include <openssl/x509v3.h>

#include <gtest/gtest.h>

using namespace casedesk::pkcs11;
using namespace casedesk::test;

namespace {

// Makes the certificate GetSignatureCert is expected to pick: an end-entity one with both
// signature usages. Serial 51 tells it apart from the e1 and ca decoys, and paddingBytes makes the
// DER larger for the buffer tests.
QByteArray signingCertificate(const TestKey& key, int paddingBytes = 0)
{
    CertificateRecipe recipe;
    recipe.subject = {{"C", "TW"}, {"CN", "王小明"}, {"serialNumber", "A123456789"}};
    recipe.keyUsage = KU_DIGITAL_SIGNATURE | KU_NON_REPUDIATION;
    recipe.serial = QByteArray::fromHex("51");
    recipe.paddingBytes = paddingBytes;
    return makeCertificate(recipe, key);
}

// Copies just the length a call reported, so comparing the result checks that length as well as
// the bytes, and zero bytes inside the data are kept.
QByteArray bytesOf(const quint8* data, quint32 length)
{
    return QByteArray(reinterpret_cast<const char*>(data), qsizetype(length));
}

class Middleware : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // Generating a 2048-bit key is slow, so it happens once per suite. The certificate is
        // built from the key and has to come second.
        s_key = new TestKey(TestKey::generate(2048));
        s_certificate = new QByteArray(signingCertificate(*s_key));
    }
    static void TearDownTestSuite()
    {
        delete s_key;
        delete s_certificate;
    }
    void SetUp() override { resetFakeModule(); }
    // Contexts are locals of the test body, so they are already destroyed here. A session still
    // counted was released neither by LogoutToken nor by the end of its context.
    void TearDown() override { EXPECT_EQ(fake_p11_open_sessions(), 0); }

    // The temporary path bytes live until the end of the full expression, which covers the call.
    // The pointer must not be kept in a variable first.
    static quint32 init(PKCS11& p11) { return InitLibrary(fakeModulePath().toLocal8Bit().constData(), &p11); }
    // Sets up the context and takes the reader of the first card.
    static quint32 firstCardSlot(PKCS11& p11)
    {
        // Call this helper once per context, because a second InitLibrary on the same one gives
        // kBadArguments. EXPECT is used since ASSERT macros only work in functions returning void.
        EXPECT_EQ(init(p11), result::kOk);
        quint32 ids[10];
        quint32 count = 10;
        EXPECT_EQ(GetSlotID(&p11, ids, &count), result::kOk);
        for (quint32 i = 0; i < count; ++i)
            if (IsTokenPresent(&p11, ids[i]) == 1)
                return ids[i];
        // Readers are numbered from 1, so 0 stands for no card found.
        return 0;
    }

    static TestKey* s_key;
    static QByteArray* s_certificate;
};

TestKey* Middleware::s_key = nullptr;
QByteArray* Middleware::s_certificate = nullptr;

}  // namespace

TEST_F(Middleware, InitializeIsCountedAcrossContexts)
{
    {
        PKCS11 a;
        ASSERT_EQ(init(a), result::kOk);
        {
            // The second context shares the loaded module: C_Initialize has still run once. It
            // goes out of scope without CloseLibrary, so its destructor must give its share back,
            // or closing the first context would not finalize.
            PKCS11 b;
            ASSERT_EQ(init(b), result::kOk);
            EXPECT_EQ(init(b), result::kBadArguments);  // once per context
            EXPECT_EQ(fake_p11_initialize_calls(), 1);
        }
        EXPECT_EQ(fake_p11_finalize_calls(), 0);
        EXPECT_EQ(fake_p11_is_initialized(), 1);
        EXPECT_EQ(CloseLibrary(&a), result::kOk);
        EXPECT_EQ(fake_p11_finalize_calls(), 1);
        EXPECT_EQ(CloseLibrary(&a), result::kNotInitialized);
    }
    // The destructor of a context that was already closed must not finalize again.
    EXPECT_EQ(fake_p11_finalize_calls(), 1);

    PKCS11 missing;
    EXPECT_NE(InitLibrary("/nonexistent/libnothing.so", &missing), result::kOk);
    // After a failed C_Initialize the context stays uninitialised. Null arguments are refused
    // before that state is looked at, so the two GetSlotID calls below give different errors.
    fake_p11_fail("C_Initialize", CKR_DEVICE_ERROR);
    PKCS11 failing;
    EXPECT_NE(init(failing), result::kOk);
    EXPECT_EQ(GetSlotID(&failing, nullptr, nullptr), result::kBadArguments);
    quint32 ids[10], count = 10;
    EXPECT_EQ(GetSlotID(&failing, ids, &count), result::kNotInitialized);
}

TEST_F(Middleware, SlotsAreReadersAndOnlyInitialisedCardsArePresent)
{
    // Module slot ids 0, 7 and 42 show that reader numbers follow the position in the list: the
    // first is 1, although its id is 0. Numbers 0 and 4 lie just outside the three readers and
    // count as not present.
    addEmptyReader(0);
    addBlankCard(7);
    addFakeCard(42, *s_certificate, *s_key);
    PKCS11 p11;
    ASSERT_EQ(init(p11), result::kOk);
    quint32 ids[10] = {};
    quint32 count = 10;
    ASSERT_EQ(GetSlotID(&p11, ids, &count), result::kOk);
    ASSERT_EQ(count, 3u);
    EXPECT_EQ(ids[0], 1u);
    EXPECT_EQ(IsTokenPresent(&p11, ids[0]), 0u);
    EXPECT_EQ(IsTokenPresent(&p11, ids[1]), 0u);
    EXPECT_EQ(IsTokenPresent(&p11, ids[2]), 1u);
    EXPECT_EQ(IsTokenPresent(&p11, 0), 0u);
    EXPECT_EQ(IsTokenPresent(&p11, 4), 0u);

    count = 2;  // a short array gets the first readers only
    ASSERT_EQ(GetSlotID(&p11, ids, &count), result::kOk);
    EXPECT_EQ(count, 2u);

    fake_p11_fail("C_GetSlotList", CKR_GENERAL_ERROR);
    count = 10;
    EXPECT_EQ(GetSlotID(&p11, ids, &count), result::kModuleError);
}

TEST_F(Middleware, PinResultsAndStatusWords)
{
    // With three tries left, a wrong PIN leaves two; with one left, the same PIN locks the card
    // and is reported as locked, not as incorrect. PINs of 2 and 9 characters fall outside the
    // limits of 4 to 8, cost no try and give status 0.
    struct Case {
        int triesLeft;
        const char* pin;
        quint32 result;
        quint32 status;
        int attemptsSent;
    } cases[] = {
        {3, "123456", result::kOk, status::kSuccess, 1},
        {3, "111111", result::kPinIncorrect, status::kTwoTriesLeft, 1},
        {2, "111111", result::kPinIncorrect, status::kOneTryLeft, 1},
        {1, "111111", result::kPinLocked, status::kBlocked, 1},
        {0, "123456", result::kPinLocked, status::kBlocked, 0},  // locked: the PIN is not sent
        {3, "12", result::kPinLenRange, 0, 0},
        {3, "123456789", result::kPinLenRange, 0, 0},
    };
    for (const Case& c : cases) {
        // SetUp runs once per test, not per case, so tries and login counts would otherwise carry
        // over from the case before.
        resetFakeModule();
        addFakeCard(3, *s_certificate, *s_key);
        fake_p11_set_pin(3, "123456", 3, c.triesLeft, 4, 8);
        PKCS11 p11;
        const quint32 slot = firstCardSlot(p11);
        // An arbitrary start value shows that LoginToken writes the status word even when it
        // refuses the PIN before sending it.
        quint32 statusWord = 12345;
        EXPECT_EQ(LoginToken(&p11, slot, c.pin, &statusWord), c.result) << c.triesLeft << " " << c.pin;
        EXPECT_EQ(statusWord, c.status) << c.triesLeft << " " << c.pin;
        EXPECT_EQ(fake_p11_login_attempts(3), c.attemptsSent) << c.triesLeft << " " << c.pin;
        // A refused login must close the session it opened, so the LogoutToken below finds none.
        EXPECT_EQ(fake_p11_open_sessions(), c.result == result::kOk ? 1 : 0);
        EXPECT_EQ(LogoutToken(&p11), c.result == result::kOk ? result::kOk : result::kNoSession);
    }
}

TEST_F(Middleware, PinLengthsAreCheckedAgainstTheCardsLimitsBeforeTheCardSeesThem)
{
    // Each PIN is the card's own, so only the length check can refuse it.
    struct Case {
        const char* pin;
        quint32 result;
    } cases[] = {
        {"123", result::kPinLenRange},
        {"1234", result::kOk},
        {"12345678", result::kOk},
        {"123456789", result::kPinLenRange},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pin);
        resetFakeModule();
        addFakeCard(3, *s_certificate, *s_key);
        // The limits are inclusive: 4 and 8 characters log in, while 3 and 9 are refused with no
        // login attempt counted.
        fake_p11_set_pin(3, c.pin, 3, 3, 4, 8);
        PKCS11 p11;
        const quint32 slot = firstCardSlot(p11);
        quint32 statusWord = 12345;
        EXPECT_EQ(LoginToken(&p11, slot, c.pin, &statusWord), c.result);
        EXPECT_EQ(statusWord, c.result == result::kOk ? status::kSuccess : 0u);
        EXPECT_EQ(fake_p11_login_attempts(3), c.result == result::kOk ? 1 : 0);
        if (c.result == result::kOk) {
            EXPECT_EQ(LogoutToken(&p11), result::kOk);
        }
    }
    // A card that reports no upper limit leaves the length to the card, and its refusal is
    // reported alike.
    resetFakeModule();
    addFakeCard(3, *s_certificate, *s_key);
    // CK_UNAVAILABLE_INFORMATION is a marker and not a length. Taken as a number, it would not
    // describe a real maximum.
    fake_p11_set_pin(3, "1234567890123", 3, 3, 4, CK_UNAVAILABLE_INFORMATION);
    PKCS11 p11;
    const quint32 slot = firstCardSlot(p11);
    quint32 statusWord = 12345;
    // The injected failure is used up by one C_Login, so the second LoginToken succeeds. That also
    // shows the first one left no session behind, and that a null status pointer is accepted.
    fake_p11_fail("C_Login", CKR_PIN_LEN_RANGE);
    EXPECT_EQ(LoginToken(&p11, slot, "1234567890123", &statusWord), result::kPinLenRange);
    EXPECT_EQ(statusWord, 0u);
    EXPECT_EQ(LoginToken(&p11, slot, "1234567890123", nullptr), result::kOk);
    EXPECT_EQ(LogoutToken(&p11), result::kOk);
}

TEST_F(Middleware, SessionsWithoutPinAndTwice)
{
    addFakeCard(3, *s_certificate, *s_key);
    PKCS11 p11;
    const quint32 slot = firstCardSlot(p11);
    quint32 statusWord = 0;
    // A null PIN opens a session without logging in, which is enough to read certificates.
    ASSERT_EQ(LoginToken(&p11, slot, nullptr, &statusWord), result::kOk);
    EXPECT_EQ(fake_p11_logged_in(3), 0);
    // A context holds one session at a time. Even the right PIN cannot upgrade the open one; the
    // caller has to log out first.
    EXPECT_EQ(LoginToken(&p11, slot, "123456", &statusWord), result::kSessionExists);
    EXPECT_EQ(fake_p11_open_sessions(), 1);
    // The open session is checked before the reader number, so 99 gives kSessionExists here and
    // kSlotInvalid only after the logout.
    EXPECT_EQ(LoginToken(&p11, 99, nullptr, &statusWord), result::kSessionExists);
    EXPECT_EQ(LogoutToken(&p11), result::kOk);
    EXPECT_EQ(LoginToken(&p11, 99, nullptr, &statusWord), result::kSlotInvalid);
    EXPECT_EQ(LogoutToken(&p11), result::kNoSession);
}

// PKCS#11 shares the login state among all sessions an application has on a token. The second
// context must therefore not take an existing login as proof that its own PIN is right.
TEST_F(Middleware, AWrongPinIsRefusedEvenWhenAnotherContextIsLoggedIn)
{
    addFakeCard(3, *s_certificate, *s_key);
    PKCS11 a, b;
    const quint32 slotA = firstCardSlot(a);
    const quint32 slotB = firstCardSlot(b);
    quint32 statusWord = 0;
    ASSERT_EQ(LoginToken(&a, slotA, "123456", &statusWord), result::kOk);
    EXPECT_EQ(LoginToken(&b, slotB, "000000", &statusWord), result::kPinIncorrect);
    EXPECT_EQ(LoginToken(&b, slotB, "123456", &statusWord), result::kOk);
    EXPECT_EQ(LogoutToken(&b), result::kOk);
    // The first context must still log out normally after the second has done so on the same card.
    EXPECT_EQ(LogoutToken(&a), result::kOk);
}

TEST_F(Middleware, TheSignatureCertificateIsChosenByKeyUsage)
{
    CertificateRecipe encryption;
    encryption.subject = {{"CN", "王小明"}};
    encryption.keyUsage = KU_KEY_ENCIPHERMENT | KU_DATA_ENCIPHERMENT;
    encryption.serial = QByteArray::fromHex("e1");
    CertificateRecipe authority = encryption;
    authority.ca = true;
    // The CA certificate also carries the digital signature bit, so key usage alone would match
    // it; the CA flag has to rule it out.
    authority.keyUsage = KU_KEY_CERT_SIGN | KU_DIGITAL_SIGNATURE;
    authority.serial = QByteArray::fromHex("ca");
    fake_p11_add_slot(3, 1, 1);
    // All three share one key and the same one-byte value, and the right one is added last. Taking
    // the first certificate found would return serial e1 instead of 51.
    for (const QByteArray& der :
         {makeCertificate(encryption, *s_key), makeCertificate(authority, *s_key), *s_certificate})
        fake_p11_add_certificate(3, reinterpret_cast<const unsigned char*>(der.constData()), der.size(),
                                 reinterpret_cast<const unsigned char*>("\x02"), 1);

    PKCS11 p11;
    const quint32 slot = firstCardSlot(p11);
    quint32 statusWord = 0;
    ASSERT_EQ(LoginToken(&p11, slot, nullptr, &statusWord), result::kOk);
    CertHandle cert = nullptr;
    ASSERT_EQ(GetSignatureCert(&p11, &cert), result::kOk);
    ASSERT_NE(cert, nullptr);
    quint8 serial[256];
    quint32 length = sizeof serial;
    ASSERT_EQ(GetCertSerialNumber(cert, serial, &length), result::kOk);
    EXPECT_EQ(bytesOf(serial, length), QByteArray::fromHex("51"));
    EXPECT_EQ(FreeCert(cert), result::kOk);
    // Freeing a handle twice gives an error code rather than touching freed memory.
    EXPECT_EQ(FreeCert(cert), result::kInvalidHandle);
    EXPECT_EQ(LogoutToken(&p11), result::kOk);
}

TEST_F(Middleware, ACardWithoutCertificateGivesNoHandle)
{
    fake_p11_add_slot(3, 1, 1);
    PKCS11 p11;
    const quint32 slot = firstCardSlot(p11);
    quint32 statusWord = 0;
    ASSERT_EQ(LoginToken(&p11, slot, nullptr, &statusWord), result::kOk);
    // The handle starts as a non-null value to show that the call clears it. A missing certificate
    // still returns kOk, so callers must check the handle too.
    CertHandle cert = reinterpret_cast<CertHandle>(&statusWord);
    EXPECT_EQ(GetSignatureCert(&p11, &cert), result::kOk);
    EXPECT_EQ(cert, nullptr);
    EXPECT_EQ(LogoutToken(&p11), result::kOk);
}

TEST_F(Middleware, CertificateItemsAndBuffers)
{
    const QByteArray large = signingCertificate(*s_key, 6000);
    // Guards the test itself: were the certificate to fit in 4096 bytes, the kBufferTooSmall path
    // would not be reached.
    ASSERT_GT(large.size(), 4096);
    addFakeCard(3, large, *s_key);
    PKCS11 p11;
    const quint32 slot = firstCardSlot(p11);
    quint32 statusWord = 0;
    ASSERT_EQ(LoginToken(&p11, slot, nullptr, &statusWord), result::kOk);
    CertHandle cert = nullptr;
    ASSERT_EQ(GetSignatureCert(&p11, &cert), result::kOk);

    std::vector<quint8> der(4096);
    quint32 length = 4096;
    // The length goes in as the capacity and comes out as the size needed, so the caller can
    // resize and repeat the call.
    ASSERT_EQ(Cert2DER(cert, der.data(), &length), result::kBufferTooSmall);
    ASSERT_EQ(length, quint32(large.size()));
    der.resize(length);
    ASSERT_EQ(Cert2DER(cert, der.data(), &length), result::kOk);
    EXPECT_EQ(bytesOf(der.data(), length), large);

    quint8 text[256] = {};
    length = sizeof text;
    ASSERT_EQ(GetSubjectDN(cert, 1, text, &length), result::kOk);
    EXPECT_EQ(QString::fromUtf8(bytesOf(text, length)),
              QStringLiteral("C=TW,CN=王小明,serialNumber=A123456789"));
    EXPECT_EQ(GetSubjectDN(cert, 2, text, &length), result::kBadArguments);
    // The previous call may have changed the length, so it is set back to the full capacity before
    // the buffer is used again.
    length = sizeof text;
    ASSERT_EQ(GetTailOfCitizenID(cert, text, &length), result::kOk);  // falls back to serialNumber
    // The last four characters of A123456789.
    EXPECT_EQ(bytesOf(text, length), QByteArray("6789"));
    length = sizeof text;
    // An item the certificate lacks is a success with length 0, not an error.
    EXPECT_EQ(GetSubjectTypeOID(cert, text, &length), result::kOk);
    EXPECT_EQ(length, 0u);
    CalendarTime notAfter{};
    EXPECT_EQ(GetNotAfter(cert, &notAfter), result::kOk);
    EXPECT_GE(notAfter.tm_year, 125);

    EXPECT_EQ(LogoutToken(&p11), result::kOk);
    EXPECT_EQ(CloseLibrary(&p11), result::kOk);
    length = sizeof text;
    EXPECT_EQ(GetSubjectDN(cert, 1, text, &length), result::kInvalidHandle);  // freed with its context
}

TEST_F(Middleware, SignsLikeOpenSslWithOrWithoutTokenHashing)
{
    const QByteArray data("attachment content");
    // RSA signatures with PKCS#1 v1.5 padding are deterministic, so the card's result can be
    // compared byte for byte with OpenSSL's.
    const QByteArray expected = opensslSha1Signature(s_key->get(), data);
    // The first card can hash and sign in one step. The second offers only plain RSA, so the SHA-1
    // hash has to be made and wrapped outside the card, yet the signature must be the same.
    const std::vector<std::vector<CK_MECHANISM_TYPE>> offers = {{CKM_RSA_PKCS, CKM_SHA1_RSA_PKCS},
                                                                {CKM_RSA_PKCS}};
    for (const auto& mechanisms : offers) {
        resetFakeModule();
        addFakeCard(3, *s_certificate, *s_key);
        fake_p11_set_mechanisms(3, mechanisms.data(), mechanisms.size());
        PKCS11 p11;
        const quint32 slot = firstCardSlot(p11);
        quint32 statusWord = 0;
        KeyHandle key = nullptr;
        ASSERT_EQ(LoginToken(&p11, slot, "123456", &statusWord), result::kOk);
        ASSERT_EQ(GetSignatureKey(&p11, &key), result::kOk);
        quint8 signature[1024];
        quint32 length = 100;
        const auto* bytes = reinterpret_cast<const quint8*>(data.constData());
        // A 2048-bit key gives 256 bytes, so 100 is too small. In PKCS#11 a short buffer can leave
        // a signing operation active; the later calls on this session must still work.
        EXPECT_EQ(BasicSign(6, bytes, data.size(), key, signature, &length), result::kBufferTooSmall);
        EXPECT_EQ(length, 256u);
        length = sizeof signature;
        // Algorithm 6 produces the SHA-1 signature expected above; 5 is refused although the
        // buffer is now large enough.
        EXPECT_EQ(BasicSign(5, bytes, data.size(), key, signature, &length), result::kMechanismInvalid);
        ASSERT_EQ(BasicSign(6, bytes, data.size(), key, signature, &length), result::kOk);
        EXPECT_EQ(bytesOf(signature, length), expected) << mechanisms.size();
        EXPECT_EQ(LogoutToken(&p11), result::kOk);
        length = sizeof signature;
        // The key handle depends on its session: after logout, signing fails with kNoSession.
        EXPECT_EQ(BasicSign(6, bytes, data.size(), key, signature, &length), result::kNoSession);
    }

    resetFakeModule();
    addFakeCard(3, *s_certificate, *s_key);
    // A card with neither usable mechanism is refused when the key is fetched, before any data is
    // signed.
    const CK_MECHANISM_TYPE none = CKM_SHA256_RSA_PKCS;
    fake_p11_set_mechanisms(3, &none, 1);
    PKCS11 p11;
    const quint32 slot = firstCardSlot(p11);
    quint32 statusWord = 0;
    KeyHandle key = nullptr;
    ASSERT_EQ(LoginToken(&p11, slot, "123456", &statusWord), result::kOk);
    EXPECT_EQ(GetSignatureKey(&p11, &key), result::kMechanismInvalid);
    EXPECT_EQ(LogoutToken(&p11), result::kOk);
}

TEST_F(Middleware, TheSigningKeyNeedsThePinSession)
{
    addFakeCard(3, *s_certificate, *s_key);
    PKCS11 p11;
    const quint32 slot = firstCardSlot(p11);
    quint32 statusWord = 0;
    KeyHandle key = nullptr;
    // The two failures are kept apart: no session at all, and a session opened without a PIN.
    EXPECT_EQ(GetSignatureKey(&p11, &key), result::kNoSession);
    ASSERT_EQ(LoginToken(&p11, slot, nullptr, &statusWord), result::kOk);
    EXPECT_EQ(GetSignatureKey(&p11, &key), result::kNotLoggedIn);
    EXPECT_EQ(LogoutToken(&p11), result::kOk);
}

TEST_F(Middleware, APulledCardIsReportedAsRemoved)
{
    addFakeCard(3, *s_certificate, *s_key);
    PKCS11 p11;
    const quint32 slot = firstCardSlot(p11);
    quint32 statusWord = 0;
    KeyHandle key = nullptr;
    ASSERT_EQ(LoginToken(&p11, slot, "123456", &statusWord), result::kOk);
    ASSERT_EQ(GetSignatureKey(&p11, &key), result::kOk);
    // The card goes away after the key was fetched, so the signing call is the first to notice.
    fake_p11_set_present(3, 0);
    quint8 signature[1024];
    quint32 length = sizeof signature;
    const quint8 data[] = {1, 2, 3};
    EXPECT_EQ(BasicSign(6, data, 3, key, signature, &length), result::kCardRemoved);
    EXPECT_EQ(IsTokenPresent(&p11, slot), 0u);
    // Logout reports the removal but must still drop the session, otherwise the login below would
    // stop at kSessionExists.
    EXPECT_EQ(LogoutToken(&p11), result::kCardRemoved);
    EXPECT_EQ(fake_p11_open_sessions(), 0);

    fake_p11_set_present(3, 1);
    // Here the card disappears during C_OpenSession, after the reader was seen with a card. The
    // result must again be kCardRemoved, with no session left for TearDown to find.
    fake_p11_remove_on("C_OpenSession", 3);
    EXPECT_EQ(LoginToken(&p11, slot, "123456", &statusWord), result::kCardRemoved);
}
