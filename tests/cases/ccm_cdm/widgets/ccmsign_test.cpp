// Offscreen: the inspection report's filing wizards against localserver in-process with the
// SoftHSM citizen card (王小明, the seeded professional) and organisation card (12345675, his
// company), PIN 123456. What reached the server is read from its database, the signatures
// checked with the admin command "ccm-verify".

#include "cases/ccm_cdm/widgets/ccmsign.h"

#include "framework/gui/applicationerrors.h"
#include "framework/gui/modal.h"
#include "localserver/admin.h"
#include "localserver/demosignatures.h"
#include "localserver/localserver.h"
#include "localserver/providers/pubrmmodule.h"
#include "tests/card/cardtesting.h"
#include "tests/card/softhsmtokens.h"
#include "tests/localserver/providers/providerserver.h"
#include "tests/support/cardmessageboxes.h"
#include "tests/support/opensslverify.h"
#include "tests/support/screenuser.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>
#include <QTextStream>

#include <gtest/gtest.h>

using namespace casedesk;
using namespace casedesk::test;
namespace seed = casedesk::localserver::seed;

namespace {

// The number takes the place of the last digit, so n must be a single digit for the key to keep
// its length.
QString SeedCase(int n)
{
    return QStringLiteral("{CC3E5EED-0000-4000-8000-00000000000%1}").arg(n);
}
// 1 編輯中 with company, 2 待簽章, 4 已受理, 5 已退件 with company, 7 編輯中 of another professional and
// company (53212539).
const QString kEditing = SeedCase(1), kAwaiting = SeedCase(2), kAccepted = SeedCase(4),
              kReturned = SeedCase(5), kOtherCompanys = SeedCase(7);

// A wizard as the user drives it.
template <class Wizard>
class Driven : public Wizard {
public:
    using Wizard::cbExportTool;
    using Wizard::cbM3Cer;
    using Wizard::edM2Pass;
    using Wizard::edM3Pass;
    using Wizard::lbFiles;
    using Wizard::liM1Cer;
    using Wizard::liM2Cer;
    using Wizard::liM3Cer;
    using Wizard::Wizard;

    // The state of the button is worked out in UpdateActions. Without running it first, the answer
    // would be that of the page before the card was read or the PIN typed.
    bool NextEnabled()
    {
        this->UpdateActions();
        return this->AcNext->isEnabled();
    }
    // click() does nothing on a disabled button, so the state is refreshed first; a page that is
    // not complete then simply stays.
    void Next()
    {
        this->UpdateActions();
        this->bnNext->click();
    }
    // A picture of the page showing, for a look by eye (CASEDESK_CCM_SHOTS names the folder).
    void Shot(const QString& name)
    {
        if (!qEnvironmentVariableIsSet("CASEDESK_CCM_SHOTS"))
            return;
        this->UpdateActions();
        // Layout requests still waiting are carried out before the picture is taken.
        QCoreApplication::sendPostedEvents();
        this->grab().save(
            QDir(qEnvironmentVariable("CASEDESK_CCM_SHOTS")).filePath(name + QStringLiteral(".png")));
    }
};

class CCMFilingWizard : public ::testing::Test {
protected:
    // The tokens are made once, ahead of the first test. Make gives back an error text, empty on
    // success, and SetUp checks it so that each test reports the reason itself.
    static void SetUpTestSuite() { SoftHsmTokens::Make(); }

    void SetUp() override
    {
        ASSERT_TRUE(SoftHsmTokens::Make().isEmpty()) << SoftHsmTokens::Make().toStdString();
        // The cards are chosen through the environment of the whole process, so the value found
        // here is put back in TearDown.
        m_savedConf = qgetenv("SOFTHSM2_CONF");
        asProfessional();
    }
    void TearDown() override
    {
        qputenv("SOFTHSM2_CONF", m_savedConf);
        // A window that opened without a prepared answer is recorded instead of blocking, and
        // fails the test here.
        EXPECT_TRUE(ModalAnswers::failures().isEmpty()) << ModalAnswers::failures().join(u'\n').toStdString();
    }

    void asProfessional() { client.as(seed::kProfessional, TKaUserKind_KaUSER, seed::kCompany); }
    // A company logs in under its own number, so the same value serves as user and as company.
    void asCompany(const char* company = seed::kCompany)
    {
        client.as(company, TKaUserKind_KaCOMPANY, company);
    }

    // The wizard of the case over the card's token.
    template <class Wizard>
    std::unique_ptr<Driven<Wizard>> open(const char* card, const QString& key)
    {
        // The card is in place before the wizard is created over the module's path.
        SoftHsmTokens::Insert(card);
        auto wizard = TEvCustomDialog::Create<Driven<Wizard>>(
            key, client.pubrm().message(), client.pubrm().channel(), nullptr,
            settingsFor(QString::fromLatin1(card::kDefaultModulePath)));
        // Counts how often the wizard asks the list to read again. The callback holds the fixture,
        // which outlives the wizards as they are locals of the tests.
        wizard->OnReloadList = [this] { ++reloads; };
        return wizard;
    }
    // Runs the wizard modally with the actor as its user, and gives back whether it was completed.
    // Messages of exceptions are gathered in errors instead of being shown.
    bool run(TCCMSignature& wizard, const std::function<void()>& actor)
    {
        SetExceptionMessageHandler([this](const QString& message) { errors << message; });
        // Queued before Execute, which returns only once the window is closed; the actor runs
        // while it is open. Holding it by reference is enough, as it lives until this call
        // returns.
        ModalAnswers::setNextAnswer([&actor](QDialog&) { actor(); });
        const bool completed = wizard.Execute();
        SetExceptionMessageHandler({});
        return completed;
    }
    // Through the professional's page with the PIN.
    template <class Wizard>
    void signOnPage(Driven<Wizard>& wizard, TevTextEdit* pin, int page)
    {
        // A failed assertion leaves only this helper, not the test. The card comes before the PIN
        // because Next stays disabled until both are there.
        ASSERT_EQ(wizard.ActivePageIndex(), page);
        wizard.ReadCardNow();
        pin->setText(QStringLiteral("123456"));
        wizard.Next();
    }

    QVariant stored(const char* sql, const QString& key)
    {
        return server.scalar(QString::fromUtf8(sql), {key});
    }
    QString status(const QString& key)
    {
        return stored("SELECT KaSTATUS FROM CCM WHERE CCMID = ?", key).toString();
    }
    // The admin's check of every signature; its last line, or the refusal.
    QString verify(const QString& key)
    {
        // The check works on the stored data over a connection of its own, apart from the wizard
        // and its client.
        const auto db = localserver::OpenServerDatabase(server.databasePath());
        QString text;
        QTextStream out(&text);
        try {
            localserver::RunAdminCommand(*db, {QStringLiteral("ccm-verify"), key}, out);
        } catch (const std::exception& e) {
            // A failed verification arrives as an exception; as text it can be compared like the
            // normal last line.
            return QString::fromUtf8(e.what());
        }
        out.flush();
        // Trimmed first, since the closing line break would otherwise leave an empty last piece.
        return text.trimmed().split(u'\n').last();
    }

    // Declared before the client, which is built on it and is destroyed first.
    ProviderServer server;
    CCMRMClient client{server};
    ModalScript script;
    ScriptedPromptsScope prompts;
    QStringList errors;
    int reloads = 0;

private:
    QByteArray m_savedConf;
};

}  // namespace

TEST_F(CCMFilingWizard, AProfessionalWithoutCompanyFilesAlone)
{
    // Without a company on the case no second signature is due, so the filing goes straight to
    // "申報中" and not to "待簽章".
    server.exec("UPDATE CCM SET KaCOMPID = NULL WHERE CCMID = ?", {kEditing});
    auto wizard = open<TCCMM2Signature>("citizen", kEditing);
    EXPECT_TRUE(run(*wizard, [&] {
        EXPECT_FALSE(wizard->liM1Cer->Visible());
        EXPECT_FALSE(wizard->liM3Cer->Visible());
        wizard->Shot(QStringLiteral("m2-settings"));
        wizard->Next();
        // Disabled on arrival: neither a card has been read nor a PIN typed.
        EXPECT_FALSE(wizard->NextEnabled());
        wizard->ReadCardNow();
        wizard->Shot(QStringLiteral("m2-card"));
        signOnPage(*wizard, wizard->edM2Pass, signing::spM2);
        ASSERT_EQ(wizard->ActivePageIndex(), signing::spFinish);
        // The case's two attachments and the application form the wizard adds.
        EXPECT_EQ(wizard->lbFiles->count(), 3);
        wizard->Shot(QStringLiteral("m2-finish"));
        wizard->Next();
    }));
    EXPECT_EQ(errors, QStringList{});
    EXPECT_EQ(status(kEditing), u"申報中");
    EXPECT_EQ(stored("SELECT M2ED FROM CCM WHERE CCMID = ?", kEditing).toString(), u"Y");
    // The form is stored once, under number 0 and kind '00', ahead of the attachments.
    EXPECT_EQ(
        stored("SELECT COUNT(*) FROM CCMATTS WHERE CCMID = ? AND CCMSEQ = 0 AND CCMATTSKIND = '00'", kEditing)
            .toInt(),
        1);
    // Three files with one signer each.
    EXPECT_EQ(verify(kEditing), u"簽章驗證: 3 筆成功, 0 筆失敗");
    EXPECT_EQ(reloads, 1);
    // One signature is overwritten to show that the check reads the signatures and does not merely
    // count them.
    server.exec(
        "UPDATE CCMFILES SET CCMM2SIG = X'00' WHERE CCMGUID IN"
        " (SELECT CCMATTSID FROM CCMATTS WHERE CCMID = ? AND CCMSEQ = 1)",
        {kEditing});
    EXPECT_EQ(verify(kEditing), QStringLiteral("案件 %1 的簽章驗證未通過").arg(kEditing));
}

TEST_F(CCMFilingWizard, TheCompanySignsLaterInItsOwnLogin)
{
    auto wizard = open<TCCMM2Signature>("citizen", kEditing);
    EXPECT_TRUE(run(*wizard, [&] {
        // The company's page is offered and ticked at first; unticking it leaves that signature to
        // the company's own login.
        EXPECT_TRUE(wizard->liM3Cer->Visible());
        EXPECT_TRUE(wizard->cbM3Cer->isChecked());
        // The page opens in the one box the professional may change, and Space unticks it.
        ASSERT_EQ(QApplication::focusWidget(), wizard->cbM3Cer) << FocusedWidgetName().toStdString();
        PressKey(Qt::Key_Space);
        EXPECT_FALSE(wizard->cbM3Cer->isChecked());
        wizard->Next();
        signOnPage(*wizard, wizard->edM2Pass, signing::spM2);
        wizard->Next();
    }));
    // The professional has signed and the company has not, so the case waits.
    EXPECT_EQ(status(kEditing), u"待簽章");
    // The first wizard is gone before the login and the card change under it.
    wizard.reset();

    asCompany();
    auto company = open<TCCMM3Signature>("company", kEditing);
    EXPECT_TRUE(run(*company, [&] {
        EXPECT_FALSE(company->liM1Cer->Visible());
        EXPECT_FALSE(company->liM2Cer->Visible());
        company->Shot(QStringLiteral("m3-settings"));
        company->Next();
        company->ReadCardNow();
        company->Shot(QStringLiteral("m3-card"));
        // The card is read a second time in here; the reading above only serves the picture.
        signOnPage(*company, company->edM3Pass, signing::spM3);
        company->Next();
    }));
    EXPECT_EQ(errors, QStringList{});
    EXPECT_EQ(status(kEditing), u"申報中");
    // Three files with two signers each: the company's signatures are added and the professional's
    // from the first wizard still hold.
    EXPECT_EQ(verify(kEditing), u"簽章驗證: 6 筆成功, 0 筆失敗");
}

TEST_F(CCMFilingWizard, TheCompanyReturnsTheCase)
{
    asCompany();
    auto wizard = open<TCCMM3Signature>("company", kAwaiting);
    // A return closes the wizard without completing it, so Execute gives false; the result code
    // tells it from a plain cancel. The list is read again all the same, because the status
    // changed.
    EXPECT_FALSE(run(*wizard, [&] {
        // Queued before the click, since the question opens inside it.
        ModalAnswers::setNextAnswer(mrOk);
        wizard->bnReturn->click();
    }));
    EXPECT_EQ(wizard->result(), TCCMSignature::mrReturned);
    EXPECT_EQ(ModalAnswers::asked().last().text, u"退回專技人員修正資料 ?");
    EXPECT_EQ(status(kAwaiting), u"編輯中");
    EXPECT_EQ(reloads, 1);
}

TEST_F(CCMFilingWizard, RefilingAfterAReturnReplacesTheFormAndEverySignature)
{
    // Kept so that the new form can be compared with it byte for byte.
    const QVariant oldForm = stored(
        "SELECT F.CCMFILE FROM CCMFILES F JOIN CCMATTS A ON A.CCMATTSID = F.CCMGUID"
        " WHERE A.CCMID = ? AND A.CCMSEQ = 0",
        kReturned);
    // The case's signatures by the professional are spoilt beforehand, so one left in place by the
    // refiling would fail the verification below.
    server.exec(
        "UPDATE CCMFILES SET CCMM2SIG = X'00' WHERE CCMGUID IN (SELECT CCMATTSID FROM CCMATTS WHERE CCMID = "
        "?)",
        {kReturned});
    auto wizard = open<TCCMM2Signature>("citizen", kReturned);
    EXPECT_TRUE(run(*wizard, [&] {
        wizard->cbM3Cer->setChecked(false);
        wizard->Next();
        signOnPage(*wizard, wizard->edM2Pass, signing::spM2);
        wizard->Next();
    }));
    EXPECT_EQ(status(kReturned), u"待簽章");
    // The old form is replaced, not joined by a second one under number 0.
    EXPECT_EQ(stored("SELECT COUNT(*) FROM CCMATTS WHERE CCMID = ? AND CCMSEQ = 0", kReturned).toInt(), 1);
    EXPECT_NE(stored("SELECT F.CCMFILE FROM CCMFILES F JOIN CCMATTS A ON A.CCMATTSID = F.CCMGUID"
                     " WHERE A.CCMID = ? AND A.CCMSEQ = 0",
                     kReturned),
              oldForm);
    EXPECT_EQ(verify(kReturned), u"簽章驗證: 3 筆成功, 0 筆失敗");
}

TEST_F(CCMFilingWizard, AFileThatCannotBeSignedKeepsTheWizardOnItsPage)
{
    // The plan loses its content, which leaves nothing to sign; its name appears in the message
    // expected below.
    server.exec(
        "UPDATE CCMFILES SET CCMFILE = X'' WHERE CCMGUID IN"
        " (SELECT CCMATTSID FROM CCMATTS WHERE CCMID = ? AND CCMATTSKIND = '31')",
        {kEditing});
    auto wizard = open<TCCMM2Signature>("citizen", kEditing);
    EXPECT_FALSE(run(*wizard, [&] {
        wizard->Next();
        signOnPage(*wizard, wizard->edM2Pass, signing::spM2);
        // Still on the PIN page after Next, so cancelling is how the actor gets out.
        EXPECT_EQ(wizard->ActivePageIndex(), signing::spM2);
        wizard->bnCancle->click();
    }));
    // The failure comes through the exception handler and names the file.
    EXPECT_EQ(errors, QStringList{QStringLiteral("電子簽章失敗:平面圖")});
    EXPECT_EQ(status(kEditing), u"編輯中");
    // No row at all makes the value invalid. Neither a certificate nor the form may remain when
    // one of the files fails, even if others could be signed.
    EXPECT_FALSE(stored("SELECT 1 FROM CCMCER WHERE CCMID = ?", kEditing).isValid());
    EXPECT_FALSE(stored("SELECT 1 FROM CCMATTS WHERE CCMID = ? AND CCMSEQ = 0", kEditing).isValid());
    EXPECT_EQ(reloads, 0);
}

TEST_F(CCMFilingWizard, OnlyTheCasesCompanyCardSigns)
{
    // The login is the company of the case, while the card inserted belongs to the other company,
    // 12345675.
    asCompany("53212539");
    auto wizard = open<TCCMM3Signature>("company", kOtherCompanys);
    EXPECT_FALSE(run(*wizard, [&] {
        wizard->Next();
        wizard->ReadCardNow();
        // The right PIN, so that only the card's owner can keep Next disabled.
        wizard->edM3Pass->setText(QStringLiteral("123456"));
        EXPECT_FALSE(wizard->NextEnabled());
        EXPECT_TRUE(wizard->HintMessage().startsWith(u"請插入")) << wizard->HintMessage().toStdString();
        wizard->bnCancle->click();
    }));
}

TEST_F(CCMFilingWizard, TheChecksComeBeforeTheWizard)
{
    // DoCheckValid is called directly, so its questions are the only windows that open; the wizard
    // itself is never shown.
    auto wizard = open<TCCMM2Signature>("citizen", kEditing);
    ModalAnswers::setNextAnswer(mrCancel);
    EXPECT_FALSE(wizard->DoCheckValid());
    EXPECT_EQ(ModalAnswers::asked().last().text, ccmrm::FilingConfirmQuestion());

    // Two fields are emptied at once to show that one message lists everything missing, a line
    // each, instead of stopping at the first.
    server.exec("UPDATE CCM SET MNAME = NULL, S103 = NULL WHERE CCMID = ?", {kEditing});
    wizard = open<TCCMM2Signature>("citizen", kEditing);
    // OK only closes the message here; the check still fails.
    ModalAnswers::setNextAnswer(mrOk);
    EXPECT_FALSE(wizard->DoCheckValid());
    EXPECT_EQ(ModalAnswers::asked().last().text, u"未輸入管理權人\r\n未輸入申報分隊");
}

TEST_F(CCMFilingWizard, AnAcceptedCaseOfTheDemoCardsExportsAFolderThatOpenSslAloneVerifies)
{
    // The seeded filings signed as make run signs them, by the same cards.
    {
        // The block ends the connection and the stream before the wizard opens the case.
        const auto db = localserver::OpenServerDatabase(server.databasePath());
        QString said;
        QTextStream out(&said);
        localserver::SignSeededFilings(*db, SoftHsmTokens::Folder(), out);
    }
    QTemporaryDir folder;
    auto wizard = open<TCCMExportSignature>("citizen", kAccepted);
    // Completed although the message at the end says that three files are missing: the tool's
    // files do not decide the result.
    EXPECT_TRUE(run(*wizard, [&] {
        EXPECT_FALSE(wizard->liM2Cer->Visible());
        // With the keys: the folder typed into 目錄, where the page opens, then "匯出驗證工具"
        // ticked with Space, reached from there with Shift+Tab.
        ASSERT_EQ(QApplication::focusWidget()->objectName(), QStringLiteral("edDir"))
            << FocusedWidgetName().toStdString();
        TypeKeys(folder.path());
        PressKey(Qt::Key_Backtab);
        ASSERT_EQ(QApplication::focusWidget(), wizard->cbExportTool) << FocusedWidgetName().toStdString();
        PressKey(Qt::Key_Space);
        EXPECT_TRUE(wizard->cbExportTool->isChecked());
        wizard->Shot(QStringLiteral("export-settings"));
        wizard->Next();
        ASSERT_EQ(wizard->ActivePageIndex(), signing::spFinish);
        ModalAnswers::setNextAnswer(mrOk);  // the message at the end of the export
        wizard->Next();
    }));
    EXPECT_EQ(errors, QStringList{});

    // Three certificates, then three files with three signatures each: 3 + 3 x (1 + 3) = 15, the
    // number in the message below.
    QStringList written{"承辦人員.cer", "專技人員.cer", "專業機構.cer"};
    for (const char* file : {"01-檢修申報申請書.pdf", "02-委託書.pdf", "03-平面圖.jpg"}) {
        written << QString::fromUtf8(file);
        for (const char* role : {".m1.sig", ".m2.sig", ".m3.sig"})
            written << QString::fromUtf8(file) + QLatin1String(role);
    }
    QStringList files = QDir(folder.path()).entryList(QDir::Files);
    // A copy is sorted for the comparison, because the message lists the files in the order of
    // written.
    QStringList sorted = written;
    files.sort();
    sorted.sort();
    EXPECT_EQ(files, sorted);
    for (const auto& [name, card] :
         {std::pair{"承辦人員.cer", "officer"}, std::pair{"專技人員.cer", "citizen"},
          std::pair{"專業機構.cer", "company"}}) {
        QFile certificate(QDir(folder.path()).filePath(QString::fromUtf8(name)));
        ASSERT_TRUE(certificate.open(QIODevice::ReadOnly));
        // Byte for byte the certificate of the card that signed in that role.
        EXPECT_EQ(certificate.readAll(), SoftHsmTokens::Certificate(card)) << name;
    }

    // The user is told what was written and what the update service could not give.
    QStringList message{QStringLiteral("匯出未完成，已寫入 15 個檔案至 %1:").arg(folder.path())};
    for (const QString& name : written)
        message << QStringLiteral("    ") + name;
    // Asked for because the tool was ticked; each file the service lacks is listed with its
    // reason.
    message << QStringLiteral("下列 3 個檔案未能匯出:")
            << QStringLiteral("    Veritor2.exe: 更新服務沒有此檔案")
            << QStringLiteral("    HiSecure.dll: 更新服務沒有此檔案")
            << QStringLiteral("    HiCOSPKCS11.dll: 更新服務沒有此檔案");
    // last() on an empty list is not allowed, so this has to stop the test first.
    ASSERT_FALSE(ModalAnswers::asked().isEmpty());
    EXPECT_EQ(ModalAnswers::asked().last().text, message.join(QStringLiteral("\r\n")));

    // Every signature checks out with the openssl command and the folder's certificates alone.
    const QList<OpenSslCheck> checks = VerifyFolderWithOpenSsl(folder.path());
    // Three files by three signers. The count comes first, since a loop over an empty list would
    // pass without checking a signature.
    EXPECT_EQ(checks.size(), 9);
    for (const OpenSslCheck& check : checks)
        EXPECT_TRUE(check.verified) << check.signature.toStdString() << ": " << check.output.toStdString();
}
