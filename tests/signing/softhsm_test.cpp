// The signing wizard over SoftHSM cards made by tests/fixtures/make-tokens: the citizen card
// (王小明, identity 6789) and the company card (12345675), PIN 123456.

#include "tests/card/cardtesting.h"
#include "tests/card/softhsmtokens.h"
#include "tests/platform/pkcs11/testcertificates.h"
#include "tests/signing/testsignature.h"

#include <gtest/gtest.h>

using namespace casedesk;
using namespace casedesk::test;
using signing::CardIdentity;
using signing::Signer;

namespace {

// Runs the wizard against a real PKCS#11 module, so that PIN checks and signatures come from
// tokens and not from a scripted fake. A test first calls open(), which puts in one token and
// builds a wizard expecting given holders, and then run(), whose actor works the pages while the
// wizard shows. What the steps logged, signed and read from the card stays in the wizard and is
// compared afterwards. Since open() builds the wizard, run() and page() may be used only after it.
const CardIdentity kCitizen{QStringLiteral("6789"), QStringLiteral("王小明")};
const CardIdentity kCompany{QStringLiteral("12345675"), QStringLiteral("消防檢修股份有限公司")};

// SoftHSM finds its tokens through a configuration named in the environment, which belongs to the
// whole process; the fixture therefore puts the variable back after each test.
class SoftHsmWizard : public ::testing::Test {
protected:
    static void SetUpTestSuite() { SoftHsmTokens::Make(); }

    void SetUp() override
    {
        // Make() gives back an error text, empty when the tokens are ready. A failed assertion
        // here keeps the test's body from running without them.
        ASSERT_TRUE(SoftHsmTokens::Make().isEmpty()) << SoftHsmTokens::Make().toStdString();
        m_savedConf = qgetenv("SOFTHSM2_CONF");
    }
    void TearDown() override
    {
        // The wizard goes first, so that the module is let go before the configuration it was set
        // up with is changed.
        wizard.reset();
        qputenv("SOFTHSM2_CONF", m_savedConf);
        EXPECT_TRUE(ModalAnswers::failures().isEmpty()) << ModalAnswers::failures().join(u'\n').toStdString();
    }

    // A wizard over the card's token, expecting these cards.
    void open(const char* card, const CardIdentity& professional, const CardIdentity& company)
    {
        // The assignment below would not do by itself: it builds the new wizard before it destroys
        // the old one, and the module would still be set up for the former card.
        wizard.reset();  // the module reads its configuration when it is set up
        SoftHsmTokens::Insert(card);
        wizard = TEvCustomDialog::Create<TestSignature>(
            nullptr, settingsFor(QString::fromLatin1(card::kDefaultModulePath)));
        wizard->M2User = professional;
        wizard->M3User = company;
        // With a document that is not empty, TestSignature's steps really sign with the card
        // instead of only being logged.
        wizard->document = QByteArrayLiteral("檢修申報書");
    }
    static QByteArray certificate(const char* card) { return SoftHsmTokens::Certificate(card); }
    // The errors are added to the same list by each run and not cleared between them, so a check
    // after a second run covers the first as well.
    bool run(const std::function<void()>& actor) { return RunWizard(*wizard, actor, errors); }
    int page() const { return wizard->ActivePageIndex(); }

    ModalScript script;
    ScriptedPromptsScope prompts;
    std::unique_ptr<TestSignature> wizard;
    QStringList errors;
    QByteArray m_savedConf;
};

}  // namespace

TEST_F(SoftHsmWizard, TheProfessionalSignsAfterAWrongPin)
{
    open("citizen", kCitizen, kCompany);
    EXPECT_TRUE(run([this] {
        wizard->cbM2Cer->setChecked(true);
        wizard->Next();
        // A failed ASSERT leaves only the actor; the checks after run() are still made.
        ASSERT_EQ(page(), signing::spM2);
        EXPECT_EQ(wizard->HintMessage(), QStringLiteral("請輸入專技人員自然人憑證密碼"));
        wizard->edM2Pass->setText(QStringLiteral("654321"));
        wizard->Next();
        EXPECT_EQ(page(), signing::spM2);
        EXPECT_TRUE(wizard->edM2Pass->text().isEmpty());
        wizard->edM2Pass->setText(QStringLiteral("123456"));
        wizard->Next();
        EXPECT_EQ(page(), signing::spFinish);
        wizard->Next();
    }));
    // Only the card's own message about the tries left is shown; the general error, collected in
    // errors, must not come on top of it.
    EXPECT_EQ(prompts->messages, QStringList{QStringLiteral("密碼錯誤，剩餘兩次機會")});
    EXPECT_TRUE(errors.isEmpty()) << "one message for a wrong PIN";
    // M2 is there once although Next was clicked twice on its page: the wrong PIN was refused
    // before the signing step began.
    EXPECT_EQ(wizard->log, (QStringList{"setting", "M2", "files", "upload"}));
    // The signature is checked with the certificate taken from the token directly, and this line
    // ties the wizard's copy to it.
    EXPECT_EQ(wizard->certificates[Signer::M2], certificate("citizen"));
    EXPECT_TRUE(
        verifySha1Signature(certificate("citizen"), wizard->document, wizard->signatures[Signer::M2]));
}

TEST_F(SoftHsmWizard, AnotherHoldersCardKeepsNextDisabled)
{
    open("citizen", CardIdentity{QStringLiteral("4093"), QStringLiteral("陳大文")}, kCompany);
    EXPECT_FALSE(run([this] {
        wizard->cbM2Cer->setChecked(true);
        wizard->Next();
        // The PIN is the right one for the token, so only the holder can be what keeps Next
        // disabled: 6789 is in the reader, 4093 is expected.
        wizard->edM2Pass->setText(QStringLiteral("123456"));
        EXPECT_FALSE(wizard->NextEnabled());
        EXPECT_EQ(wizard->HintMessage(), QStringLiteral("請插入專技人員陳大文自然人憑證"));
        // Qt ignores a click on a disabled button, so the page must stay as it is.
        wizard->Next();
        EXPECT_EQ(page(), signing::spM2);
        wizard->bnCancle->click();
    }));
    EXPECT_EQ(wizard->log, QStringList{"setting"});
}

TEST_F(SoftHsmWizard, TheCompanySignsOnlyWithItsOwnCard)
{
    const CardIdentity otherCompany{QStringLiteral("87654321"), QStringLiteral("其他消防公司")};
    // The same token serves both halves of the test; only the expected company changes, from
    // 87654321 to the card's own 12345675.
    open("company", kCitizen, otherCompany);
    EXPECT_FALSE(run([this] {
        wizard->cbM3Cer->setChecked(true);
        wizard->Next();
        wizard->edM3Pass->setText(QStringLiteral("123456"));
        EXPECT_FALSE(wizard->NextEnabled());
        EXPECT_EQ(wizard->HintMessage(), QStringLiteral("請插入機構其他消防公司工商憑證"));
        wizard->bnCancle->click();
    }));

    // A cancelled wizard is not used again: open() replaces it by a fresh one on the settings page
    // with an empty PIN field.
    open("company", kCitizen, kCompany);
    EXPECT_TRUE(run([this] {
        wizard->cbM3Cer->setChecked(true);
        wizard->Next();
        wizard->edM3Pass->setText(QStringLiteral("123456"));
        ASSERT_TRUE(wizard->NextEnabled());
        wizard->Next();
        EXPECT_EQ(page(), signing::spFinish);
        wizard->Next();
    }));
    EXPECT_TRUE(errors.isEmpty()) << errors.join(u'\n').toStdString();
    EXPECT_TRUE(
        verifySha1Signature(certificate("company"), wizard->document, wizard->signatures[Signer::M3]));
}
