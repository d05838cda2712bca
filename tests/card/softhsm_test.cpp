// The card classes over SoftHSM tokens made by tests/fixtures/make-tokens: each card kind read,
// PINs checked, data signed and verified with OpenSSL against the exported certificate.

#include "card/carderrors.h"
#include "card/cdcsignature.h"
#include "platform/pkcs11/certificate.h"
#include "tests/card/cardtesting.h"
#include "tests/card/softhsmtokens.h"
#include "tests/platform/pkcs11/testcertificates.h"

#include <QBuffer>
#include <QFile>
#include <QTimeZone>

#include <openssl/bio.h>
#include <openssl/evp.h>
#include <openssl/pem.h>

#include <gtest/gtest.h>

using namespace casedesk::card;
using namespace casedesk::test;

namespace {

QDateTime localTime(const std::tm& tm)
{
    return QDateTime(QDate(tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday),
                     QTime(tm.tm_hour, tm.tm_min, tm.tm_sec), QTimeZone::utc())
        .toLocalTime();
}

class SoftHsmCards : public ::testing::Test {
protected:
    static void SetUpTestSuite() { SoftHsmTokens::Make(); }

    void SetUp() override
    {
        ASSERT_TRUE(SoftHsmTokens::Make().isEmpty()) << SoftHsmTokens::Make().toStdString();
        m_savedConf = qgetenv("SOFTHSM2_CONF");
    }
    void TearDown() override { qputenv("SOFTHSM2_CONF", m_savedConf); }

    static void insert(const char* card) { SoftHsmTokens::Insert(card); }
    static QByteArray certificate(const char* card) { return SoftHsmTokens::Certificate(card); }
    static std::shared_ptr<EVP_PKEY> privateKey(const char* card)
    {
        const QByteArray path = QFile::encodeName(SoftHsmTokens::CardFile(card, "key.pem"));
        BIO* bio = BIO_new_file(path.constData(), "r");
        EVP_PKEY* key = bio ? PEM_read_bio_PrivateKey(bio, nullptr, nullptr, nullptr) : nullptr;
        BIO_free(bio);
        return std::shared_ptr<EVP_PKEY>(key, EVP_PKEY_free);
    }
    static CardSettings settings() { return settingsFor(QString::fromLatin1(kDefaultModulePath)); }

    ScriptedPromptsScope prompts;
    QByteArray m_savedConf;
};

}  // namespace

TEST_F(SoftHsmCards, EachCardKindIsRead)
{
    struct Case {
        const char* card;
        bool known;
        int type;
        const char* id;
        const char* name;
        bool valid;
    } cases[] = {
        {"citizen", true, 1, "6789", "王小明", true},
        {"company", true, 2, "12345675", "消防檢修股份有限公司", true},
        {"unknown", false, 0, "", "某甲", true},
        {"expired", true, 1, "6789", "陳舊卡", false},
        {"notyet", true, 1, "6789", "林未來", false},
    };
    for (const Case& c : cases) {
        insert(c.card);
        TCDCLogin card(settings());
        EXPECT_EQ(card.CheckCardType(), c.known) << c.card;
        EXPECT_EQ(card.CardType(), c.type) << c.card;
        EXPECT_EQ(card.CardID(), QString::fromUtf8(c.id)) << c.card;
        EXPECT_EQ(card.CardName(), QString::fromUtf8(c.name)) << c.card;
        EXPECT_NE(card.SlotIDNum(), TBaseCDC::kNoSlot);

        const auto cert = casedesk::pkcs11::Certificate::fromDer(certificate(c.card));
        ASSERT_NE(cert, nullptr) << c.card;
        std::tm start{}, end{};
        ASSERT_TRUE(cert->notBefore(start) && cert->notAfter(end));
        EXPECT_EQ(card.CardSerialNumber(), QString::fromLatin1(cert->serialNumber().toHex())) << c.card;
        EXPECT_EQ(card.CardDate(), localTime(start)) << c.card;
        EXPECT_EQ(card.LimitDate(), localTime(end)) << c.card;
        EXPECT_EQ(card.CheckValid(), c.valid) << c.card;
    }
    EXPECT_EQ(prompts->messages, QStringList({QStringLiteral("卡片使用期限逾期:") +
                                                  QDateTime(QDate(2021, 1, 1), QTime(0, 0), QTimeZone::utc())
                                                      .toLocalTime()
                                                      .toString(QStringLiteral("yyyy/MM/dd")),
                                              QStringLiteral("系統日期有誤:")}));
}

TEST_F(SoftHsmCards, NoCardInTheFreeSlot)
{
    insert("nocard");
    TCDCLogin card(settings());
    EXPECT_FALSE(card.CheckCardType());
    EXPECT_THROW(card.CheckCardType(true), NoCardError);
    EXPECT_FALSE(card.VerifyUserPIN("123456"));
    EXPECT_TRUE(prompts->messages.isEmpty());
}

TEST_F(SoftHsmCards, PinIsVerified)
{
    insert("citizen");
    TCDCLogin card(settings());
    EXPECT_TRUE(card.VerifyUserPIN("123456"));
    // SoftHSM flags a wrong PIN as "count low" but never locks: each wrong PIN reads as two tries left.
    EXPECT_FALSE(card.VerifyUserPIN("654321"));
    EXPECT_FALSE(card.VerifyUserPIN("12"));
    EXPECT_EQ(prompts->messages, QStringList({QStringLiteral("密碼錯誤，剩餘兩次機會"),
                                              QStringLiteral("PIN碼長度必須是6~8碼間，不可太長或太短")}));
    EXPECT_TRUE(card.VerifyUserPIN("123456"));  // a wrong PIN left no session behind
}

TEST_F(SoftHsmCards, SignaturesVerifyWithOpenSsl)
{
    for (const char* name : {"citizen", "company"}) {
        insert(name);
        TCDCSignature card(settings());
        QBuffer exported;
        exported.open(QIODevice::ReadWrite);
        card.DoExportSignatureCertificate(exported);
        EXPECT_EQ(exported.data(), certificate(name)) << name;  // the signature certificate, not encryption

        ASSERT_TRUE(card.BeginSignature("123456")) << name;
        const QByteArray files[] = {QByteArray("a"), QByteArray(65536, '\x5a'),
                                    QByteArray::fromHex("00ff00ff")};
        for (const QByteArray& file : files) {
            QByteArray content = file;
            QBuffer in(&content);
            in.open(QIODevice::ReadOnly);
            QBuffer out;
            out.open(QIODevice::ReadWrite);
            ASSERT_TRUE(card.DoMakeSignature(in, out)) << name;
            EXPECT_TRUE(verifySha1Signature(exported.data(), content, out.data())) << name;
            EXPECT_EQ(out.data(), opensslSha1Signature(privateKey(name).get(), content)) << name;
        }
        QBuffer exportedAgain;  // while the PIN session is open
        exportedAgain.open(QIODevice::ReadWrite);
        card.DoExportSignatureCertificate(exportedAgain);
        EXPECT_EQ(exportedAgain.data(), exported.data());

        QByteArray empty;
        QBuffer in(&empty);
        in.open(QIODevice::ReadOnly);
        QBuffer out;
        out.open(QIODevice::ReadWrite);
        EXPECT_FALSE(card.DoMakeSignature(in, out, true));
        EXPECT_EQ(prompts->messages, QStringList{QStringLiteral("檔案內容大小為0無法簽章")});
        prompts->messages.clear();
        card.EndSignature();
    }
}

TEST_F(SoftHsmCards, SigningRefusesAnExpiredCardAndAWrongPin)
{
    {
        insert("citizen");
        TCDCSignature card(settings());
        QByteArray content("data");
        QBuffer in(&content);
        in.open(QIODevice::ReadOnly);
        QBuffer out;
        out.open(QIODevice::ReadWrite);
        EXPECT_FALSE(card.MakeSignature(in, out, "000000"));
        EXPECT_TRUE(out.data().isEmpty());
        EXPECT_TRUE(prompts->messages.isEmpty());
    }
    insert("expired");
    TCDCSignature card(settings());
    EXPECT_FALSE(card.BeginSignature("123456"));
    ASSERT_EQ(prompts->messages.size(), 1);
    EXPECT_TRUE(prompts->messages.front().startsWith(QStringLiteral("卡片使用期限逾期:")));
}

// The demo swaps the card in its reader (scripts/demo-card) while the client's card module stays
// set up, as the signing wizard keeps it: the next look finds the other card, which signs.
TEST_F(SoftHsmCards, TheDemoReaderHoldsTheCardTheDemoPutsIn)
{
    ASSERT_EQ(SoftHsmTokens::PutInDemoReader("citizen"), QString());
    SoftHsmTokens::InsertDemoReader();
    TCDCSignature card(settings());
    const struct {
        const char* card;
        int type;
        const char* id;
        const char* name;
    } swaps[] = {
        {"citizen", 1, "6789", "王小明"},
        {"company", 2, "12345675", "消防檢修股份有限公司"},
        {"citizen", 1, "6789", "王小明"},
    };
    bool first = true;
    for (const auto& s : swaps) {
        SCOPED_TRACE(s.card);
        if (!first)
            ASSERT_EQ(SoftHsmTokens::PutInDemoReader(s.card), QString());
        first = false;
        ASSERT_TRUE(card.CheckCardType());
        EXPECT_EQ(card.CardType(), s.type);
        EXPECT_EQ(card.CardID(), QString::fromUtf8(s.id));
        EXPECT_EQ(card.CardName(), QString::fromUtf8(s.name));
        QBuffer exported;
        exported.open(QIODevice::ReadWrite);
        card.DoExportSignatureCertificate(exported);
        EXPECT_EQ(exported.data(), certificate(s.card));  // the signature certificate, not encryption
        ASSERT_TRUE(card.BeginSignature("123456"));
        QByteArray content("the demo's filing");
        QBuffer in(&content);
        in.open(QIODevice::ReadOnly);
        QBuffer out;
        out.open(QIODevice::ReadWrite);
        ASSERT_TRUE(card.DoMakeSignature(in, out));
        card.EndSignature();
        EXPECT_TRUE(verifySha1Signature(certificate(s.card), content, out.data()));
    }
}
