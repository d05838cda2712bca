// The envelope: header layout, deflate from 4096 bytes on, AES-256-GCM with the header
// authenticated, and a clear reason for every envelope that cannot be opened.

#include "platform/rpc/envelope.h"
#include "platform/rpc/errors.h"
#include "tests/platform/rpc/loopback.h"

#include <QRandomGenerator>

#include <gtest/gtest.h>
#include <zlib.h>

using namespace casedesk::rpc;
using casedesk::rpc::test::OtherKeys;
using casedesk::rpc::test::TestKeys;
using Reason = EnvelopeError::Reason;

namespace {

const QUuid kClient = QUuid::fromString(u"{00112233-4455-6677-8899-AABBCCDDEEFF}");

QByteArray randomBytes(qsizetype size, quint32 seed = 1)
{
    QRandomGenerator gen(seed);
    QByteArray bytes(size, Qt::Uninitialized);
    for (char& c : bytes)
        c = static_cast<char>(gen.bounded(256));
    return bytes;
}

Reason openReason(const QByteArray& envelope, const AesKey* key)
{
    try {
        OpenEnvelope(envelope, key);
    } catch (const EnvelopeError& e) {
        EXPECT_FALSE(e.message().isEmpty());
        return e.reason();
    }
    ADD_FAILURE() << "the envelope opened";
    return Reason::NotOurs;
}

}  // namespace

TEST(Envelope, HeaderCarriesMagicVersionFlagsAndClientId)
{
    const MessageKeys keys = TestKeys();
    const QByteArray sealed = SealEnvelope("hello", kClient, &keys.sendKey);
    ASSERT_EQ(sealed.size(), kEnvelopeHeaderSize + kNonceSize + 5 + kTagSize);
    EXPECT_EQ(sealed.left(4), QByteArray("CDKM"));
    EXPECT_EQ(sealed[4], 1);
    EXPECT_EQ(sealed[5], kFlagEncrypted);
    EXPECT_EQ(sealed.mid(6, 16), kClient.toRfc4122());
    EXPECT_FALSE(sealed.contains("hello"));

    const QByteArray plain = SealEnvelope("hello", kClient, nullptr);
    EXPECT_EQ(plain, QByteArray("CDKM\x01\x00", 6) + kClient.toRfc4122() + "hello");
}

TEST(Envelope, DeflatesFrom4096BytesOn)
{
    const MessageKeys keys = TestKeys();
    for (const qsizetype size : {qsizetype(4095), qsizetype(4096), qsizetype(1 << 20)}) {
        const QByteArray body(size, 'z');
        for (const AesKey* key : {static_cast<const AesKey*>(nullptr), &keys.sendKey}) {
            const QByteArray sealed = SealEnvelope(body, kClient, key);
            const bool deflated = sealed[5] & kFlagDeflated;
            EXPECT_EQ(deflated, size >= 4096) << size;
            if (deflated)
                EXPECT_LT(sealed.size(), size / 4) << size;
            else
                EXPECT_GT(sealed.size(), size) << size;
            const OpenedEnvelope opened = OpenEnvelope(sealed, key);
            EXPECT_EQ(opened.body, body);
            EXPECT_EQ(opened.clientId, kClient);
        }
    }
}

TEST(Envelope, EachUnopenableEnvelopeHasItsOwnReason)
{
    const MessageKeys keys = TestKeys();
    const MessageKeys other = OtherKeys();
    const QByteArray body = randomBytes(6000);
    const QByteArray sealed = SealEnvelope(body, kClient, &keys.sendKey);
    const QByteArray plain = SealEnvelope(body, kClient, nullptr);

    EXPECT_EQ(openReason(sealed, &other.sendKey), Reason::CannotDecrypt);

    QByteArray tampered = sealed;
    tampered[tampered.size() / 2] = static_cast<char>(tampered[tampered.size() / 2] ^ 0x01);
    EXPECT_EQ(openReason(tampered, &keys.sendKey), Reason::CannotDecrypt);

    QByteArray otherClient = sealed;  // the header is authenticated with the payload
    otherClient[10] = static_cast<char>(otherClient[10] ^ 0x40);
    EXPECT_EQ(openReason(otherClient, &keys.sendKey), Reason::CannotDecrypt);

    EXPECT_EQ(openReason(sealed.left(10), &keys.sendKey), Reason::Truncated);
    EXPECT_EQ(openReason(sealed.left(kEnvelopeHeaderSize + 20), &keys.sendKey), Reason::Truncated);
    EXPECT_EQ(openReason(QByteArray(), &keys.sendKey), Reason::Truncated);
    EXPECT_EQ(openReason(sealed.left(sealed.size() - 1), &keys.sendKey), Reason::CannotDecrypt);
    EXPECT_EQ(openReason(plain.left(plain.size() - 100), nullptr), Reason::Truncated);

    EXPECT_EQ(openReason("<html>502 Bad Gateway</html>", &keys.sendKey), Reason::NotOurs);
    EXPECT_EQ(openReason("xy", nullptr), Reason::NotOurs);

    QByteArray version = plain;
    version[4] = 2;
    EXPECT_EQ(openReason(version, nullptr), Reason::BadVersion);
    QByteArray flags = plain;
    flags[5] = static_cast<char>(flags[5] | 0x04);
    EXPECT_EQ(openReason(flags, nullptr), Reason::BadFlags);

    EXPECT_EQ(openReason(plain, &keys.sendKey), Reason::NotEncrypted);
    EXPECT_EQ(openReason(sealed, nullptr), Reason::NoKey);

    QByteArray badDeflate = plain;
    badDeflate[kEnvelopeHeaderSize + 10] = static_cast<char>(badDeflate[kEnvelopeHeaderSize + 10] ^ 0xff);
    badDeflate[kEnvelopeHeaderSize + 1] = 0x00;  // breaks the zlib header check
    EXPECT_EQ(openReason(badDeflate, nullptr), Reason::BadCompression);
}

TEST(Envelope, GarbageNeverCrashes)
{
    const MessageKeys keys = TestKeys();
    const QByteArray header = SealEnvelope("", kClient, &keys.sendKey).left(kEnvelopeHeaderSize);
    for (quint32 seed = 1; seed <= 200; ++seed) {
        const QByteArray noise = randomBytes(seed * 7 % 300, seed);
        for (const QByteArray& candidate : {noise, header + noise}) {
            EXPECT_THROW(OpenEnvelope(candidate, &keys.sendKey), EnvelopeError);
            QByteArray plainHeader = candidate;
            if (plainHeader.size() > 5)
                plainHeader[5] = kFlagDeflated;
            EXPECT_THROW(OpenEnvelope(plainHeader, nullptr), EnvelopeError);
        }
    }
}

TEST(Envelope, InflateIsBounded)
{
    const QByteArray bomb = Deflate(QByteArray(1 << 20, '\0'));
    EXPECT_EQ(Inflate(bomb).size(), 1 << 20);
    try {
        Inflate(bomb, 64 * 1024);
        FAIL() << "no limit";
    } catch (const EnvelopeError& e) {
        EXPECT_EQ(e.reason(), Reason::TooLarge);
    }
    EXPECT_THROW(Inflate(bomb + "tail"), EnvelopeError);
}

// The deflated payload is plain zlib format both ways: any zlib reads what Deflate writes, and
// Inflate reads what any zlib writes, at any level.
TEST(Envelope, DeflatedPayloadIsStandardZlib)
{
    QByteArray text;
    while (text.size() < (1 << 20))
        text += QStringLiteral("{00000000-0000-4000-8000-%1}消防安全設備檔案.pdf")
                    .arg(text.size(), 12, 10, QLatin1Char('0'))
                    .toUtf8();
    for (const QByteArray& body : {QByteArray(4096, 'a'), randomBytes(70000), text}) {
        const QByteArray deflated = Deflate(body);
        QByteArray back(body.size(), Qt::Uninitialized);
        uLongf backSize = static_cast<uLongf>(back.size());
        ASSERT_EQ(uncompress(reinterpret_cast<Bytef*>(back.data()), &backSize,
                             reinterpret_cast<const Bytef*>(deflated.constData()),
                             static_cast<uLong>(deflated.size())),
                  Z_OK);
        EXPECT_EQ(back.left(static_cast<qsizetype>(backSize)), body);

        for (const int level : {Z_BEST_SPEED, Z_DEFAULT_COMPRESSION, Z_BEST_COMPRESSION}) {
            QByteArray zlib(static_cast<qsizetype>(compressBound(static_cast<uLong>(body.size()))),
                            Qt::Uninitialized);
            uLongf zlibSize = static_cast<uLongf>(zlib.size());
            ASSERT_EQ(compress2(reinterpret_cast<Bytef*>(zlib.data()), &zlibSize,
                                reinterpret_cast<const Bytef*>(body.constData()),
                                static_cast<uLong>(body.size()), level),
                      Z_OK);
            zlib.truncate(static_cast<qsizetype>(zlibSize));
            EXPECT_EQ(Inflate(zlib), body) << "level " << level;
        }
    }
}

TEST(Envelope, KeysComeFromSixtyFourHexDigits)
{
    EXPECT_NO_THROW(AesKey::fromHex(u"00112233445566778899AABBCCDDEEFF00112233445566778899aabbccddeeff"));
    for (const char16_t* bad :
         {u"", u"0011", u"00112233445566778899AABBCCDDEEFF00112233445566778899aabbccddeefg",
          u"00112233445566778899AABBCCDDEEFF00112233445566778899aabbccddeeff00"}) {
        try {
            AesKey::fromHex(bad, u"設定 Rpc/SendKey");
            FAIL() << "accepted a bad key";
        } catch (const KeyError& e) {
            EXPECT_TRUE(e.message().contains(QStringLiteral("Rpc/SendKey"))) << e.what();
        }
    }
}
