// Card login and signing over the fake PKCS#11 module: card kinds, readers, PIN tries and lock,
// validity, cards pulled out, failing calls.

#include "card/carderrors.h"
#include "card/cdcsignature.h"
#include "tests/card/cardtesting.h"
#include "tests/platform/pkcs11/fakecards.h"

#include <QBuffer>
#include <QTimeZone>

#include <openssl/x509v3.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>

using namespace casedesk::card;
using namespace casedesk::test;

namespace {

const char* const kCitizenType = "oid:2.16.886.1.100.3.1.1";

CertificateRecipe citizenRecipe()
{
    CertificateRecipe recipe;
    recipe.subject = {{"C", "TW"}, {"CN", "王小明"}, {"serialNumber", "A123456789"}};
    recipe.directoryAttributes = {{"2.16.886.1.100.2.1", kCitizenType}, {"2.16.886.1.100.2.51", "6789"}};
    recipe.keyUsage = KU_DIGITAL_SIGNATURE | KU_NON_REPUDIATION;
    recipe.serial = QByteArray::fromHex("0a1b2c3d4e");
    return recipe;
}

QDateTime localMidnight(int daysFromToday)
{
    return QDateTime(QDate::currentDate().addDays(daysFromToday), QTime(0, 0));
}

class CardLogin : public ::testing::Test {
protected:
    static void SetUpTestSuite() { s_key = new TestKey(TestKey::generate(2048)); }
    static void TearDownTestSuite() { delete s_key; }
    void SetUp() override { resetFakeModule(); }
    void TearDown() override { EXPECT_EQ(fake_p11_open_sessions(), 0); }

    static const TestKey& key() { return *s_key; }
    static void insertCard(const CertificateRecipe& recipe, CK_SLOT_ID slot = 3)
    {
        addFakeCard(slot, makeCertificate(recipe, key()), key());
    }
    static CardSettings settings() { return settingsFor(fakeModulePath()); }

    ScriptedPromptsScope prompts;
    static TestKey* s_key;
};

TestKey* CardLogin::s_key = nullptr;

}  // namespace

TEST_F(CardLogin, ReadsACitizenCard)
{
    CertificateRecipe recipe = citizenRecipe();
    recipe.notBefore = QDateTime(QDate(2024, 1, 31), QTime(16, 0, 0), QTimeZone::utc());
    recipe.notAfter = QDateTime::currentDateTimeUtc().addYears(2);
    insertCard(recipe);
    TCDCLogin card(settings());
    ASSERT_TRUE(card.CheckCardType());
    EXPECT_EQ(card.CardType(), 1);
    EXPECT_EQ(card.CardID(), QStringLiteral("6789"));
    EXPECT_EQ(card.CardName(), QStringLiteral("王小明"));
    EXPECT_EQ(card.CardSerialNumber(), QStringLiteral("0a1b2c3d4e"));
    EXPECT_EQ(card.CardDate(), recipe.notBefore.toLocalTime());
    EXPECT_EQ(card.LimitDate(), QDateTime::fromSecsSinceEpoch(recipe.notAfter.toSecsSinceEpoch()));
    EXPECT_EQ(card.SlotIDNum(), 0);
    EXPECT_TRUE(prompts->messages.isEmpty());
}

TEST_F(CardLogin, CardKindsAndTheirIdentity)
{
    struct Case {
        const char* name;
        std::vector<std::pair<QString, QString>> subject;
        std::vector<std::pair<QString, QString>> attributes;
        QStringList policies;
        bool known;
        int type;
        const char* id;
        const char* holder;
    } cases[] = {
        {"citizen by policy, ID from serialNumber",
         {{"C", "TW"}, {"CN", "陳大文"}, {"serialNumber", "F131104093"}},
         {},
         {"2.16.886.1.100.3.1.1"},
         true,
         1,
         "4093",
         "陳大文"},
        {"organisation",
         {{"C", "TW"}, {"O", "消防檢修股份有限公司"}, {"serialNumber", "12345675"}},
         {},
         {"2.16.886.101.0.3.3", "2.16.886.1.100.3.2.2.1.1"},
         true,
         2,
         "12345675",
         "消防檢修股份有限公司"},
        {"organisation number from the directory attribute",
         {{"C", "TW"}, {"O", "協會"}, {"serialNumber", "0000"}},
         {{"2.16.886.1.100.2.1", "oid:2.16.886.1.100.3.2.3.1"}, {"2.16.886.1.100.2.101", "87654321"}},
         {},
         true,
         4,
         "87654321",
         "協會"},
        {"government entity",
         {{"C", "TW"}, {"O", "消防局"}},
         {{"2.16.886.1.100.2.1", "oid:2.16.886.1.100.3.2.1.1"},
          {"2.16.886.1.100.2.102", "2.16.886.101.20003"}},
         {},
         true,
         10,
         "2.16.886.101.20003",
         "消防局"},
        {"unknown kind",
         {{"C", "TW"}, {"CN", "某甲"}},
         {{"2.16.886.1.100.2.1", "oid:2.16.886.1.100.3.9.9"}},
         {},
         false,
         0,
         "",
         "某甲"},
        {"no kind at all", {{"CN", "Test"}}, {}, {}, false, 0, "", "Test"},
        {"name outside the basic plane and in escaped form",
         {{"C", "TW"}, {"CN", "王\U00020000明"}, {"OU", "甲#<E0100>丙"}},
         {{"2.16.886.1.100.2.1", kCitizenType}, {"2.16.886.1.100.2.51", "0001"}},
         {},
         true,
         1,
         "0001",
         "王?明甲?丙"},
    };
    for (const Case& c : cases) {
        resetFakeModule();
        CertificateRecipe recipe;
        recipe.subject = c.subject;
        recipe.directoryAttributes = c.attributes;
        recipe.policies = c.policies;
        insertCard(recipe);
        TCDCLogin card(settings());
        EXPECT_EQ(card.CheckCardType(), c.known) << c.name;
        EXPECT_EQ(card.CardType(), c.type) << c.name;
        EXPECT_EQ(card.CardID(), QString::fromUtf8(c.id)) << c.name;
        EXPECT_EQ(card.CardName(), QString::fromUtf8(c.holder)) << c.name;
        EXPECT_EQ(fake_p11_open_sessions(), 0) << c.name;
    }
}

TEST_F(CardLogin, AKnownKindWithoutItsIdentityIsACardError)
{
    CertificateRecipe recipe;
    recipe.subject = {{"C", "TW"}, {"O", "無統編公司"}};
    recipe.policies = {"2.16.886.1.100.3.2.2.1.1"};
    insertCard(recipe);
    TCDCLogin card(settings());
    try {
        card.CheckCardType();
        FAIL() << "no exception";
    } catch (const CardError& e) {
        EXPECT_EQ(e.message(), QStringLiteral("無法正常使用憑證管理工具"));
    }
}

TEST_F(CardLogin, ReadersAreSearchedInOrder)
{
    addEmptyReader(0);
    insertCard(citizenRecipe(), 1);
    {
        TCDCLogin card(settings());
        ASSERT_TRUE(card.CheckCardType());
        EXPECT_EQ(card.SlotIDNum(), 1);
        EXPECT_EQ(card.CardID(), QStringLiteral("6789"));
    }

    resetFakeModule();
    addBlankCard(0);  // an uninitialised token (like SoftHSM's free slot) is no card
    addEmptyReader(1);
    insertCard(citizenRecipe(), 2);
    TCDCLogin other(settings());
    ASSERT_TRUE(other.CheckCardType());
    EXPECT_EQ(other.SlotIDNum(), 2);
}

TEST_F(CardLogin, NoCardAnswersFalseOrRaises)
{
    addEmptyReader(0);
    addBlankCard(1);
    TCDCLogin card(settings());
    EXPECT_FALSE(card.CheckCardType());
    EXPECT_EQ(card.SlotIDNum(), TBaseCDC::kNoSlot);
    try {
        card.CheckCardType(true);
        FAIL() << "no exception";
    } catch (const NoCardError& e) {
        EXPECT_EQ(e.message(), QStringLiteral("請確認讀卡機已正確安裝，憑證卡片已可正常讀取。"));
    }
    EXPECT_FALSE(card.VerifyUserPIN("123456"));
    EXPECT_TRUE(prompts->messages.isEmpty());
}

TEST_F(CardLogin, MiddlewareFailuresHaveTheirMessages)
{
    try {
        TCDCLogin card(settingsFor(QStringLiteral("/nonexistent/libcardmodule.so")));
        FAIL() << "no exception";
    } catch (const CardMiddlewareMissingError& e) {
        EXPECT_EQ(e.message(), QStringLiteral("未安裝憑證管理工具:/nonexistent/libcardmodule.so"));
    }
    fake_p11_fail("C_Initialize", CKR_DEVICE_ERROR);
    try {
        TCDCLogin card(settings());
        FAIL() << "no exception";
    } catch (const CardSetupError& e) {
        EXPECT_EQ(e.message(), QStringLiteral("無法初始化函式庫HiCOSPKCS11.dll"));
    }
    CardSettings bad = settings();
    bad.invalidKey = QStringLiteral("Card/SubjectTypeRule");
    EXPECT_THROW(TCDCLogin{bad}, CardSetupError);
}

TEST_F(CardLogin, EachFailingCallRaisesAndLeavesNoSession)
{
    for (const char* function :
         {"C_GetSlotList", "C_OpenSession", "C_FindObjectsInit", "C_GetAttributeValue", "C_CloseSession"}) {
        resetFakeModule();
        insertCard(citizenRecipe());
        TCDCLogin card(settings());
        fake_p11_fail(function, function == std::string("C_GetAttributeValue") ? CKR_DEVICE_REMOVED
                                                                               : CKR_GENERAL_ERROR);
        EXPECT_THROW(card.CheckCardType(), CardError) << function;
        EXPECT_EQ(fake_p11_open_sessions(), 0) << function;
        EXPECT_TRUE(card.CheckCardType()) << function;  // the next check works again
    }
}

TEST_F(CardLogin, InitialisationIsSharedByCardObjects)
{
    insertCard(citizenRecipe());
    {
        TCDCLogin first(settings());
        {
            TCDCSignature second(settings());
            EXPECT_TRUE(second.CheckCardType());
        }
        EXPECT_EQ(fake_p11_initialize_calls(), 1);
        EXPECT_EQ(fake_p11_finalize_calls(), 0);
        EXPECT_TRUE(first.CheckCardType());
    }
    EXPECT_EQ(fake_p11_finalize_calls(), 1);
    TCDCLogin again(settings());
    EXPECT_TRUE(again.CheckCardType());
    EXPECT_EQ(fake_p11_initialize_calls(), 2);
}

TEST_F(CardLogin, PinResultsAndMessages)
{
    struct Case {
        int triesLeft;
        const char* pin;
        bool accepted;
        const char* message;
    } cases[] = {
        {3, "123456", true, nullptr},
        {3, "654321", false, "密碼錯誤，剩餘兩次機會"},
        {2, "654321", false, "密碼錯誤，剩餘一次機會"},  // the last try
        {1, "654321", false, "密碼錯誤，卡片已鎖卡"},
        {0, "123456", false, "密碼錯誤，卡片已鎖卡"},  // locked: never sent
        {3, "123", false, "PIN碼長度必須是6~8碼間，不可太長或太短"},
        {3, "", false, "PIN碼長度必須是6~8碼間，不可太長或太短"},
    };
    for (const Case& c : cases) {
        for (const bool show : {true, false}) {
            resetFakeModule();
            insertCard(citizenRecipe());
            fake_p11_set_pin(3, "123456", 3, c.triesLeft, 4, 8);
            prompts->messages.clear();
            TCDCLogin card(settings());
            EXPECT_EQ(card.VerifyUserPIN(c.pin, true, show), c.accepted) << c.triesLeft << c.pin;
            const QStringList expected =
                c.message && show ? QStringList{QString::fromUtf8(c.message)} : QStringList{};
            EXPECT_EQ(prompts->messages, expected) << c.triesLeft << c.pin;
            EXPECT_EQ(fake_p11_open_sessions(), 0) << c.triesLeft << c.pin;
            EXPECT_EQ(fake_p11_logged_in(3), 0);
            EXPECT_EQ(fake_p11_login_attempts(3), c.triesLeft > 0 && std::strlen(c.pin) >= 4 ? 1 : 0);
        }
    }
}

TEST_F(CardLogin, APinSessionStaysOpenWithoutLogout)
{
    insertCard(citizenRecipe());
    TCDCSignature card(settings());
    ASSERT_TRUE(card.VerifyUserPIN("123456", false, true));
    EXPECT_EQ(fake_p11_open_sessions(), 1);
    EXPECT_EQ(fake_p11_logged_in(3), 1);
    card.EndSignature();
    EXPECT_EQ(fake_p11_logged_in(3), 0);
}

TEST_F(CardLogin, ValidityIsCheckedByLocalDate)
{
    struct Case {
        QDateTime notBefore;
        QDateTime notAfter;
        bool valid;
        QString message;
    } cases[] = {
        // Ends today, a second after midnight: still accepted for the whole day.
        {localMidnight(-30), localMidnight(0).addSecs(1), true, {}},
        {localMidnight(-30), localMidnight(0), true, {}},
        {localMidnight(-30), localMidnight(0).addSecs(-1), false,
         QStringLiteral("卡片使用期限逾期:") +
             QDate::currentDate().addDays(-1).toString(QStringLiteral("yyyy/MM/dd"))},
        {QDateTime::currentDateTime().addSecs(3600), localMidnight(400), false,
         QStringLiteral("系統日期有誤:")},
    };
    for (const Case& c : cases) {
        resetFakeModule();
        CertificateRecipe recipe = citizenRecipe();
        recipe.notBefore = c.notBefore.toUTC();
        recipe.notAfter = c.notAfter.toUTC();
        insertCard(recipe);
        prompts->messages.clear();
        TCDCLogin card(settings());
        ASSERT_TRUE(card.CheckCardType());
        EXPECT_EQ(card.LimitDate(), c.notAfter);
        EXPECT_EQ(card.CheckValid(), c.valid) << c.notAfter.toString().toStdString();
        EXPECT_EQ(card.VerifyUserPIN("123456"), c.valid);
        EXPECT_EQ(fake_p11_login_attempts(3), c.valid ? 1 : 0);  // the PIN is not tried
        const QStringList expected = c.valid ? QStringList{} : QStringList{c.message, c.message};
        EXPECT_EQ(prompts->messages, expected);
    }
}

TEST_F(CardLogin, ValidityUsesTheSystemTimeZone)
{
    const QByteArray saved = qgetenv("TZ");
    for (const char* zone : {"Asia/Taipei", "America/New_York", "Europe/Berlin"}) {
        qputenv("TZ", zone);
        tzset();
        resetFakeModule();
        CertificateRecipe recipe = citizenRecipe();
        recipe.notBefore = QDateTime(QDate(2024, 7, 1), QTime(20, 0, 0), QTimeZone::utc());
        insertCard(recipe);
        TCDCLogin card(settings());
        ASSERT_TRUE(card.CheckCardType());
        const QDateTime local = recipe.notBefore.toTimeZone(QTimeZone(zone));
        EXPECT_EQ(card.CardDate().date(), local.date()) << zone;
        EXPECT_EQ(card.CardDate().time(), local.time()) << zone;
    }
    if (saved.isNull())
        qunsetenv("TZ");
    else
        qputenv("TZ", saved);
    tzset();
}

TEST_F(CardLogin, ACardPulledOutIsReportedAsSuch)
{
    insertCard(citizenRecipe());
    TCDCLogin card(settings());
    ASSERT_TRUE(card.CheckCardType());
    fake_p11_set_present(3, 0);  // pulled after the login window read it
    EXPECT_FALSE(card.VerifyUserPIN("123456"));
    EXPECT_TRUE(prompts->messages.isEmpty());

    fake_p11_set_present(3, 1);
    fake_p11_remove_on("C_Login", 3);  // pulled while the PIN is being checked
    EXPECT_FALSE(card.VerifyUserPIN("123456"));
    EXPECT_EQ(prompts->messages,
              QStringList{QStringLiteral("請確認讀卡機已正確安裝，憑證卡片已可正常讀取。")});

    fake_p11_set_present(3, 1);
    fake_p11_remove_on("C_FindObjects", 3);  // pulled while the certificate is read
    try {
        card.CheckCardType();
        FAIL() << "no exception";
    } catch (const CardRemovedError& e) {
        EXPECT_EQ(e.message(), QStringLiteral("請確認讀卡機已正確安裝，憑證卡片已可正常讀取。"));
    }
    EXPECT_EQ(fake_p11_open_sessions(), 0);
}

TEST_F(CardLogin, WaitingForACardAsksUntilOneIsInserted)
{
    insertCard(citizenRecipe());
    fake_p11_set_present(3, 0);
    TCDCLogin card(settings());
    EXPECT_FALSE(WaitForKnownCard(card));
    EXPECT_EQ(prompts->insertCardAsked, 1);
    int asked = 0;
    prompts->onInsertCard = [&asked] {
        if (++asked == 2)
            fake_p11_set_present(3, 1);
        return true;
    };
    EXPECT_TRUE(WaitForKnownCard(card));
    EXPECT_EQ(asked, 2);
    EXPECT_EQ(card.CardName(), QStringLiteral("王小明"));
}
