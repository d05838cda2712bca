// Card signing and certificate export over the fake PKCS#11 module.

#include "card/carderrors.h"
#include "card/cdcsignature.h"
#include "tests/card/cardtesting.h"
#include "tests/platform/pkcs11/fakecards.h"

#include <QBuffer>
#include <QTemporaryFile>

#include <openssl/x509v3.h>

#include <gtest/gtest.h>

using namespace casedesk::card;
using namespace casedesk::test;

namespace {

class CardSignature : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        s_key = new TestKey(TestKey::generate(2048));
        CertificateRecipe recipe;
        recipe.subject = {{"C", "TW"}, {"CN", "王小明"}, {"serialNumber", "A123456789"}};
        recipe.directoryAttributes = {{"2.16.886.1.100.2.1", "oid:2.16.886.1.100.3.1.1"}};
        recipe.keyUsage = KU_DIGITAL_SIGNATURE | KU_NON_REPUDIATION;
        s_certificate = new QByteArray(makeCertificate(recipe, *s_key));
        recipe.paddingBytes = 7000;
        s_largeCertificate = new QByteArray(makeCertificate(recipe, *s_key));
    }
    static void TearDownTestSuite()
    {
        delete s_key;
        delete s_certificate;
        delete s_largeCertificate;
    }
    void SetUp() override
    {
        resetFakeModule();
        addFakeCard(3, *s_certificate, *s_key);
    }
    void TearDown() override { EXPECT_EQ(fake_p11_open_sessions(), 0); }

    static CardSettings settings() { return settingsFor(fakeModulePath()); }
    static QByteArray exportCertificate(TCDCSignature& card)
    {
        QBuffer out;
        out.open(QIODevice::ReadWrite);
        card.DoExportSignatureCertificate(out);
        return out.data();
    }
    static bool sign(TCDCSignature& card, const QByteArray& data, QByteArray& signature, bool show = false)
    {
        QByteArray source = data;
        QBuffer in(&source);
        in.open(QIODevice::ReadOnly);
        QBuffer out;
        out.open(QIODevice::ReadWrite);
        const bool ok = card.DoMakeSignature(in, out, show);
        signature = out.data();
        return ok;
    }

    ScriptedPromptsScope prompts;
    static TestKey* s_key;
    static QByteArray* s_certificate;
    static QByteArray* s_largeCertificate;
};

TestKey* CardSignature::s_key = nullptr;
QByteArray* CardSignature::s_certificate = nullptr;
QByteArray* CardSignature::s_largeCertificate = nullptr;

}  // namespace

TEST_F(CardSignature, SignaturesVerifyAgainstTheExportedCertificate)
{
    TCDCSignature card(settings());
    const QByteArray certificate = exportCertificate(card);
    EXPECT_EQ(certificate, *s_certificate);
    EXPECT_EQ(fake_p11_open_sessions(), 0);  // the export opened and closed its own session

    QByteArray content("第一個附件的內容");
    QBuffer in(&content);
    in.open(QIODevice::ReadOnly);
    in.seek(5);  // signing starts from the beginning whatever the position
    QBuffer out;
    out.open(QIODevice::ReadWrite);
    ASSERT_TRUE(card.MakeSignature(in, out, "123456"));
    EXPECT_TRUE(verifySha1Signature(certificate, content, out.data()));
    EXPECT_EQ(out.data(), opensslSha1Signature(s_key->get(), content));
    EXPECT_EQ(fake_p11_logged_in(3), 0);

    QTemporaryFile file;  // a stream that is not in memory
    ASSERT_TRUE(file.open());
    file.write(content);
    QBuffer fromFile;
    fromFile.open(QIODevice::ReadWrite);
    ASSERT_TRUE(card.MakeSignature(file, fromFile, "123456"));
    EXPECT_EQ(fromFile.data(), out.data());
}

TEST_F(CardSignature, SeveralFilesInOnePinSession)
{
    TCDCSignature card(settings());
    ASSERT_TRUE(card.BeginSignature("123456"));
    const QByteArray exported = exportCertificate(card);  // uses the PIN session and keeps it
    EXPECT_EQ(fake_p11_logged_in(3), 1);
    for (const QByteArray& file : {QByteArray("one"), QByteArray(70000, 'x'), QByteArray("three")}) {
        QByteArray signature;
        ASSERT_TRUE(sign(card, file, signature));
        EXPECT_TRUE(verifySha1Signature(exported, file, signature));
    }
    card.EndSignature();
    EXPECT_EQ(fake_p11_login_attempts(3), 1);
    EXPECT_EQ(fake_p11_sign_calls(), 3);
    EXPECT_EQ(fake_p11_logged_in(3), 0);
}

TEST_F(CardSignature, AnEmptySourceIsNeverSentToTheCard)
{
    TCDCSignature card(settings());
    ASSERT_TRUE(card.BeginSignature("123456"));
    QByteArray signature;
    EXPECT_FALSE(sign(card, QByteArray(), signature));
    EXPECT_TRUE(prompts->messages.isEmpty());
    EXPECT_FALSE(sign(card, QByteArray(), signature, true));
    EXPECT_EQ(prompts->messages, QStringList{QStringLiteral("檔案內容大小為0無法簽章")});
    EXPECT_TRUE(signature.isEmpty());
    EXPECT_EQ(fake_p11_sign_calls(), 0);
    card.EndSignature();
}

TEST_F(CardSignature, ATokenWithoutSha1RsaGivesTheSameSignature)
{
    const CK_MECHANISM_TYPE rsaOnly = CKM_RSA_PKCS;
    fake_p11_set_mechanisms(3, &rsaOnly, 1);
    TCDCSignature card(settings());
    QByteArray content("same bytes either way");
    QBuffer in(&content);
    in.open(QIODevice::ReadOnly);
    QBuffer out;
    out.open(QIODevice::ReadWrite);
    ASSERT_TRUE(card.MakeSignature(in, out, "123456"));
    EXPECT_EQ(out.data(), opensslSha1Signature(s_key->get(), content));
}

TEST_F(CardSignature, ACertificateOfAnySizeIsExportedWhole)
{
    resetFakeModule();
    addFakeCard(3, *s_largeCertificate, *s_key);
    ASSERT_GT(s_largeCertificate->size(), 4096);
    TCDCSignature card(settings());
    QBuffer out;
    out.open(QIODevice::ReadWrite);
    out.write("head");  // written at the stream's position
    card.DoExportSignatureCertificate(out);
    EXPECT_EQ(out.data(), QByteArray("head") + *s_largeCertificate);
}

TEST_F(CardSignature, ExportWithoutCardOrCertificateRaises)
{
    resetFakeModule();
    addEmptyReader(0);
    {
        TCDCSignature card(settings());
        QBuffer out;
        out.open(QIODevice::ReadWrite);
        EXPECT_THROW(card.DoExportSignatureCertificate(out), CardError);
    }
    resetFakeModule();
    fake_p11_add_slot(3, 1, 1);  // a card without a certificate
    TCDCSignature card(settings());
    QBuffer out;
    out.open(QIODevice::ReadWrite);
    try {
        card.DoExportSignatureCertificate(out);
        FAIL() << "no exception";
    } catch (const CardError& e) {
        EXPECT_EQ(e.message(), QStringLiteral("無法正常使用憑證管理工具"));
    }
    EXPECT_TRUE(out.data().isEmpty());
}

TEST_F(CardSignature, RefusedPinAndRefusedSignature)
{
    TCDCSignature card(settings());
    EXPECT_FALSE(card.BeginSignature("111111"));  // no PIN message: the callers say it
    EXPECT_TRUE(prompts->messages.isEmpty());
    EXPECT_EQ(fake_p11_open_sessions(), 0);
    QByteArray content("data");
    QBuffer in(&content);
    in.open(QIODevice::ReadOnly);
    QBuffer out;
    out.open(QIODevice::ReadWrite);
    EXPECT_FALSE(card.MakeSignature(in, out, "111111"));
    EXPECT_EQ(fake_p11_sign_calls(), 0);

    ASSERT_TRUE(card.BeginSignature("123456"));
    fake_p11_fail("C_Sign", CKR_FUNCTION_FAILED);
    QByteArray signature;
    EXPECT_FALSE(sign(card, content, signature, true));
    EXPECT_EQ(prompts->messages, QStringList{QStringLiteral("電子簽章失敗")});
    EXPECT_TRUE(signature.isEmpty());
    EXPECT_TRUE(sign(card, content, signature));  // the session goes on
    card.EndSignature();
}

TEST_F(CardSignature, ACardPulledWhileSigningRaisesTheRemovalMessage)
{
    {
        TCDCSignature card(settings());
        ASSERT_TRUE(card.BeginSignature("123456"));
        fake_p11_set_present(3, 0);
        QByteArray signature;
        try {
            sign(card, "data", signature, true);
            FAIL() << "no exception";
        } catch (const CardRemovedError& e) {
            EXPECT_EQ(e.message(), QStringLiteral("請確認讀卡機已正確安裝，憑證卡片已可正常讀取。"));
        }
        EXPECT_THROW(card.EndSignature(), CardRemovedError);
        EXPECT_EQ(fake_p11_open_sessions(), 0);
    }
    fake_p11_set_present(3, 1);
    TCDCSignature card(settings());
    fake_p11_remove_on("C_SignInit", 3);
    QByteArray content("data");
    QBuffer in(&content);
    in.open(QIODevice::ReadOnly);
    QBuffer out;
    out.open(QIODevice::ReadWrite);
    EXPECT_THROW(card.MakeSignature(in, out, "123456"), CardRemovedError);
    EXPECT_EQ(fake_p11_open_sessions(), 0);
}
