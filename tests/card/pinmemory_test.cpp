// The PIN typed into each PIN step - the login, the staged signing wizard and the one-signer
// card dialog - leaves no copy of itself in freed memory: every byte copy the program makes for
// the card is wiped before it is freed. A distinctive PIN is looked for in every heap block freed
// while the step runs and its windows go (freedmemoryscan.h); the card is the fake PKCS#11
// module's, which keeps its own PIN out of the heap. The text form the editor itself holds is
// the editor's and is not looked for.

#include "card/pincopy.h"
#include "shell/authority.h"
#include "shell/logincontroller.h"
#include "shell/serverlist.h"
#include "signing/widgets/cardpindialog.h"
#include "tests/card/cardtesting.h"
#include "tests/card/freedmemoryscan.h"
#include "tests/platform/pkcs11/fakecards.h"
#include "tests/platform/pkcs11/fakecontrol.h"
#include "tests/shell/testsettings.h"
#include "tests/signing/testsignature.h"

#include "platform/rpc/httpchannel.h"
#include "services/applicationend.h"

#include <QTest>

#include <gtest/gtest.h>

using namespace casedesk;
using namespace casedesk::test;

namespace {

// Never a heap copy in the test itself: the scan would count it.
constexpr char kPin[] = "739146";
constexpr CK_SLOT_ID kReader = 2;
const signing::CardIdentity kProfessionalCard{QStringLiteral("6789"), QStringLiteral("王小明")};

class PinMemory : public ::testing::Test {
protected:
    static void SetUpTestSuite() { s_key = new TestKey(TestKey::generate(2048)); }
    static void TearDownTestSuite() { delete s_key; }

    void SetUp() override
    {
        resetFakeModule();
        addFakeCitizenCard(kReader, "A123456789", "王小明", *s_key);
        fake_p11_set_pin(kReader, kPin, 3, 3, 4, 8);
    }
    void TearDown() override
    {
        EXPECT_EQ(fake_p11_open_sessions(), 0);
        EXPECT_TRUE(ModalAnswers::failures().isEmpty()) << ModalAnswers::failures().join(u'\n').toStdString();
    }

    // The card took the PIN (the step really handled it).
    static void expectVerified() { EXPECT_GE(fake_p11_login_attempts(kReader), 1); }
    static void expectNothingLeft(const FreedMemoryScan& scan)
    {
        EXPECT_GT(scan.Blocks(), 0) << "the scan saw the frees";
        EXPECT_EQ(scan.Leaks(), 0) << "freed blocks still holding the PIN";
    }

    ModalScript script;
    ScriptedPromptsScope prompts;
    static TestKey* s_key;
};

TestKey* PinMemory::s_key = nullptr;

// The login window as the controller sees it: the PIN comes as the window's text.
class PinOnlyLoginView : public LoginView {
public:
    void SetServers(const QList<ServerEntry>&, bool) override {}
    void ShowSelectedServer(int) override {}
    void ShowAuthorityLogo(int) override {}
    void FocusPassword() override {}
    void ShowCardHolder(const QString&) override {}
    bool ExecutePin(const PasswordTaker& take) override { return take(QString::fromLatin1(kPin)); }
    void Cancel() override {}
    void ShowError(const QString&) override {}
};

class AcceptingKaService : public IQRAKaService {
public:
    void LogOut() override {}
    bool LoginByCDC(const QString& UserID, const QString& UserName,
                    std::unique_ptr<TKaUserInfo>& KaUserInfo) override
    {
        KaUserInfo = std::make_unique<TKaUserInfo>();
        KaUserInfo->setUserID(UserID);
        KaUserInfo->setUserName(UserName);
        return true;
    }
};

// The one-signer card dialog as a case's signature uses it.
class OneSignerDialog : public TCardPinDialog {
public:
    using TCardPinDialog::TCardPinDialog;

protected:
    Texts DialogTexts() const override
    {
        return {QStringLiteral("專技人員簽章"), QStringLiteral("專技人員")};
    }
    QString InsertCardHint() const override { return QStringLiteral("請插入憑證"); }
    QString PinHint() const override { return QStringLiteral("請輸入密碼"); }
};

}  // namespace

// The scan itself: a plain byte array holding the PIN is found once it is freed, a wiped copy is
// not - with or without AddressSanitizer.
TEST(FreedMemoryScan, FindsAPlainCopyAndNotAWipedOne)
{
    {
        FreedMemoryScan scan(kPin);
        {
            const QByteArray plain(kPin);
            ASSERT_EQ(plain.size(), 6);
        }
        EXPECT_EQ(scan.Leaks(), 1);
    }
    FreedMemoryScan scan(kPin);
    {
        const card::PinCopy wiped(QString::fromLatin1(kPin));
        ASSERT_EQ(wiped.bytes().size(), 6);
    }
    EXPECT_GT(scan.Blocks(), 0);
    EXPECT_EQ(scan.Leaks(), 0);
}

TEST_F(PinMemory, TheLoginLeavesNoCopyOfThePin)
{
    TestSettingsFile settings;
    for (int i = 0; i < 5; ++i)
        settings.set(QStringLiteral("Servers/Host%1").arg(i), QStringLiteral("host%1.test").arg(i));
    const QList<ServerEntry> servers = LoadServerList();
    rpc::HttpChannel channel;
    channel.setTargetUrl(servers[0].url);
    std::unique_ptr<TKaUserInfo> userInfo;
    QString siteName;
    PinOnlyLoginView view;
    {
        FreedMemoryScan scan(kPin);
        {
            LoginSession session;
            session.channel = &channel;
            session.kaService = [] { return std::make_unique<AcceptingKaService>(); };
            session.userInfo = &userInfo;
            session.siteName = &siteName;
            LoginServices services;
            services.updateClient = [](const QString&) { return true; };
            services.updateCardLibraries = [](const QString&) {};
            services.newCard = [] {
                return std::make_unique<card::TCDCLogin>(settingsFor(fakeModulePath()));
            };
            services.waitForCard = [](card::TCDCLogin& card) { return card::WaitForKnownCard(card); };
            services.openUrl = [](const QString&) {};
            services.showMessage = [](const QString&) {};
            LoginController controller(session, view, services, ClientCommandLine::parse({"casedesk"}),
                                       servers);
            EXPECT_TRUE(controller.ExecuteLogin(false));
        }
        expectVerified();
        expectNothingLeft(scan);
    }
    ASSERT_TRUE(userInfo);
    EXPECT_EQ(userInfo->UserID(), u"6789");  // the card's identity as the login reads it
    AuthorityIndex = 0;
}

TEST_F(PinMemory, TheSigningWizardLeavesNoCopyOfThePin)
{
    FreedMemoryScan scan(kPin);
    {
        auto wizard = TEvCustomDialog::Create<TestSignature>(nullptr, settingsFor(fakeModulePath()));
        wizard->M2User = kProfessionalCard;
        wizard->document = QByteArrayLiteral("檢修申報書");  // the step signs with the PIN again
        QStringList errors;
        EXPECT_TRUE(RunWizard(
            *wizard,
            [&] {
                wizard->cbM2Cer->setChecked(true);
                wizard->Next();
                wizard->ReadCardNow();
                QTest::keyClicks(wizard->edM2Pass, QString::fromLatin1(kPin));
                wizard->Next();
                wizard->Next();
            },
            errors));
        EXPECT_TRUE(errors.isEmpty()) << errors.join(u'\n').toStdString();
        EXPECT_EQ(wizard->log.count(QStringLiteral("M2")), 1);
        EXPECT_EQ(fake_p11_sign_calls(), 1);
    }
    expectVerified();
    expectNothingLeft(scan);
}

TEST_F(PinMemory, TheOneSignerDialogLeavesNoCopyOfThePin)
{
    FreedMemoryScan scan(kPin);
    {
        auto dialog = TEvCustomDialog::Create<OneSignerDialog>(nullptr, settingsFor(fakeModulePath()));
        dialog->Expected = kProfessionalCard;
        ModalAnswers::setNextAnswer([&](QDialog&) {
            dialog->ReadCardNow();
            QTest::keyClicks(dialog->PinEdit(), QString::fromLatin1(kPin));
            dialog->UpdateFinish();
            ASSERT_TRUE(dialog->FinishAction()->isEnabled()) << dialog->HintMessage().toStdString();
            dialog->FinishAction()->trigger();
        });
        EXPECT_TRUE(dialog->Execute());
    }
    expectVerified();
    expectNothingLeft(scan);
}
