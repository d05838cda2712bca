// Offscreen: the closing signature of a plan-review case (and of its site-inspection twin) at
// "待簽章" against localserver
// in-process, with the SoftHSM citizen card of the case's professional (王小明) and, for what a
// real card cannot be made to do, the fake PKCS#11 module.

#include "cases/cam_cbm/widgets/closingsignature.h"

#include "framework/data/reconcileform.h"
#include "framework/gui/applicationerrors.h"
#include "framework/gui/editors.h"
#include "framework/gui/modal.h"
#include "localserver/admin.h"
#include "localserver/providers/pubrmmodule.h"
#include "platform/pkcs11/certificate.h"
#include "tests/card/cardtesting.h"
#include "tests/card/softhsmtokens.h"
#include "tests/localserver/providers/providerserver.h"
#include "tests/platform/pkcs11/fakecards.h"
#include "tests/support/cardmessageboxes.h"
#include "tests/support/screenuser.h"

#include <QDir>
#include <QTextStream>

#include <gtest/gtest.h>

using namespace casedesk;
using namespace casedesk::camrm;
using namespace casedesk::test;
namespace seed = casedesk::localserver::seed;

namespace {

// The fixture's scalar() binds this key, so the status and count helpers built on it speak of this
// one case.
const QString kAwaitingSignature = QStringLiteral("{CA3E5EED-0000-4000-8000-000000000005}");

// Each test creates the dialog with open(), works on it in the actor passed to run() while it is
// shown modally, and then compares the server's tables. This class serves the tests with the fake
// module, and the derived one those with SoftHSM tokens.
class ClosingSignature : public ::testing::Test {
protected:
    // One key pair serves all fake cards of a suite, so the cost of generating it is not paid
    // again in each test.
    static void SetUpTestSuite() { s_key = new TestKey(TestKey::generate(2048)); }
    static void TearDownTestSuite() { delete s_key; }

    ClosingSignature()
    {
        client.as(QString(seed::kProfessional), TKaUserKind_KaUSER, QString(seed::kCompany),
                  QStringLiteral("王小明"));
        // The session holds pointers to the client's message and channel, so the client must
        // outlive it; the member order below sees to that.
        session = {&client.pubrm().message(), &client.pubrm().channel(), {}};
        session.user.setUserID(QString(seed::kProfessional));
        session.user.setUserName(QStringLiteral("王小明"));
        // Errors that would go to the application's error box are collected here, so a test can
        // compare their exact wording or require that there were none.
        SetExceptionMessageHandler([this](const QString& message) { errors << message; });
    }
    ~ClosingSignature() override
    {
        // The handler captures this and must be gone before the errors list is destroyed.
        SetExceptionMessageHandler({});
        EXPECT_TRUE(ModalAnswers::failures().isEmpty()) << ModalAnswers::failures().join(u'\n').toStdString();
    }

    // A fake reader holding a citizen card.
    static void fakeCitizen(const char* idNumber, const char* name)
    {
        // The module is global to the process, so it is reset before the card is added. The card
        // is number 1, the same number the tests pass when they change its PIN or take it out.
        resetFakeModule();
        addFakeCitizenCard(1, idNumber, name, *s_key);
    }

    std::unique_ptr<TCAMM2Signature> open(const QString& modulePath)
    {
        return TEvCustomDialog::Create<TCAMM2Signature>(kAwaitingSignature, nullptr, session,
                                                        settingsFor(modulePath));
    }
    // Runs the dialog; the actor works on it while it shows and must close it.
    static bool run(TCaseSign& dialog, const std::function<void()>& actor)
    {
        // Capturing the actor by reference works because Execute() does not return until the
        // dialog has closed. The result tells how it closed: tests that end it with done(mrCancel)
        // expect false.
        ModalAnswers::setNextAnswer([&actor](QDialog&) { actor(); });
        return dialog.Execute();
    }
    static void typePinAndConfirm(TCaseSign& dialog, const QString& pin)
    {
        // The order matters: the confirm action is enabled by UpdateFinish() from the card read
        // and the PIN typed. Triggering a disabled QAction does nothing, so the state is asserted
        // first, with the dialog's hint as the explanation.
        dialog.ReadCardNow();
        dialog.PinEdit()->setText(pin);
        dialog.UpdateFinish();
        ASSERT_TRUE(dialog.FinishAction()->isEnabled()) << dialog.HintMessage().toStdString();
        dialog.FinishAction()->trigger();
    }

    // One key is bound, so the SQL passed in needs exactly one placeholder.
    QVariant scalar(const QString& sql) { return server.scalar(sql, {kAwaitingSignature}); }
    QString status() { return scalar(QStringLiteral("SELECT STATUS FROM CAM WHERE CAMID = ?")).toString(); }
    int signedFiles()
    {
        // A file row has the same key as its attachment, and the case is found through the
        // attachment. Files without a signature are not counted.
        return scalar(QStringLiteral("SELECT COUNT(*) FROM CAMFILES F JOIN CAMATTS A ON A.CAMATTSGUID = "
                                     "F.CAMFILESGUID WHERE A.CAMID = ? AND F.CAMM2SIG IS NOT NULL"))
            .toInt();
    }
    int certificates()
    {
        return scalar(QStringLiteral("SELECT COUNT(*) FROM CAMCER WHERE CAMID = ?")).toInt();
    }
    int closingRows()
    {
        return scalar(
                   QStringLiteral("SELECT COUNT(*) FROM CAMHISTORY WHERE CAMID = ? AND HKIND = '結案簽章'"))
            .toInt();
    }
    // A closing leaves its marks in four places: the case's status, the file signatures, the
    // certificate and the history. A cancelled or failed one must leave none of them, so they are
    // checked together.
    void expectUnchanged()
    {
        EXPECT_EQ(status(), u"待簽章");
        EXPECT_EQ(signedFiles(), 0);
        EXPECT_EQ(certificates(), 0);
        EXPECT_EQ(closingRows(), 0);
    }
    QString verify(const QString& command = QStringLiteral("cam-verify"),
                   const QString& key = kAwaitingSignature)
    {
        // The admin command runs against the test server's own database, and its printed summary
        // is returned as text for the caller to search.
        QString text;
        QTextStream out(&text);
        localserver::RunAdminCommand(server.server().database(), {command, key}, out);
        return text;
    }

    // The client is built on the server and the session points into the client, so they are
    // declared in this order and destroyed in the reverse one.
    ModalScript script;
    ScriptedPromptsScope prompts;
    ProviderServer server;
    CAMRMClient client{server};
    pages::PubRMSession session;
    QStringList errors;
    static TestKey* s_key;
};

// A static member declared in the class needs this one definition. It stays null until
// SetUpTestSuite() fills it.
TestKey* ClosingSignature::s_key = nullptr;

class ClosingSignatureSoftHsm : public ClosingSignature {
protected:
    static void SetUpTestSuite()
    {
        // This function hides the base's, so the base's is called explicitly; otherwise the suite
        // would start without its key.
        ClosingSignature::SetUpTestSuite();
        SoftHsmTokens::Make();
    }
    void SetUp() override
    {
        // Make() returns its error text, empty on success. The result was dropped in
        // SetUpTestSuite(), so it is asked again here, where a fatal failure keeps the test body
        // from running.
        ASSERT_TRUE(SoftHsmTokens::Make().isEmpty()) << SoftHsmTokens::Make().toStdString();
        // SoftHSM finds its tokens through this variable. It is noted before the test inserts a
        // card and put back in TearDown(), so one test's setting does not reach the next.
        m_savedConf = qgetenv("SOFTHSM2_CONF");
    }
    void TearDown() override { qputenv("SOFTHSM2_CONF", m_savedConf); }

    QByteArray m_savedConf;
};

}  // namespace

TEST_F(ClosingSignatureSoftHsm, TheProfessionalsCardClosesTheCaseAndEverySignatureVerifies)
{
    SoftHsmTokens::Insert("citizen");
    auto dialog = open(QString::fromLatin1(card::kDefaultModulePath));
    EXPECT_TRUE(run(*dialog, [&] {
        EXPECT_EQ(dialog->Width(), 550);
        dialog->ReadCardNow();
        EXPECT_EQ(dialog->NameItem()->Caption(), u"王小明");
        // The request for the PIN shows that the card was accepted as the professional's; a card
        // of someone else gets a different hint.
        EXPECT_EQ(dialog->HintMessage(), u"請輸入專技人員自然人憑證密碼");
        if (qEnvironmentVariableIsSet("CASEDESK_WORKSPACE_SHOTS"))
            dialog->grab().save(QDir(qEnvironmentVariable("CASEDESK_WORKSPACE_SHOTS"))
                                    .filePath(QStringLiteral("closing.png")));
        typePinAndConfirm(*dialog, QStringLiteral("123456"));
    }));
    EXPECT_TRUE(errors.isEmpty()) << errors.join(u'\n').toStdString();
    EXPECT_EQ(status(), u"已簽章");
    EXPECT_FALSE(scalar(QStringLiteral("SELECT CDATE FROM CAM WHERE CAMID = ?")).isNull());
    // The stored certificate must equal the one on the card byte for byte.
    EXPECT_EQ(scalar(QStringLiteral("SELECT CAMM2CER FROM CAMCER WHERE CAMID = ?")).toByteArray(),
              SoftHsmTokens::Certificate("citizen"));
    EXPECT_EQ(signedFiles(), 2);
    EXPECT_EQ(scalar(QStringLiteral("SELECT HMEMO || '/' || USERNAME FROM CAMHISTORY WHERE CAMID = ? AND "
                                    "HKIND = '結案簽章'"))
                  .toString(),
              u"專技人員簽章/王小明");
    // The case has two signed files, so the check must report two successes and no failure. This
    // tests the signatures' content, where the count above tests only that they are there.
    const QString verified = verify();
    EXPECT_TRUE(verified.contains(QStringLiteral("2 筆成功, 0 筆失敗"))) << verified.toStdString();
}

// The site-inspection twin: the same dialog and steps on ICBMRM, its history row without the
// user's name.
TEST_F(ClosingSignatureSoftHsm, TheSiteInspectionTwinClosesItsCaseWithoutTheUsersNameInTheHistory)
{
    const QString key = QStringLiteral("{CB3E5EED-0000-4000-8000-000000000005}");
    SoftHsmTokens::Insert("citizen");
    auto dialog = TEvCustomDialog::Create<TCBMM2Signature>(
        key, nullptr, session, settingsFor(QString::fromLatin1(card::kDefaultModulePath)));
    EXPECT_TRUE(run(*dialog, [&] {
        dialog->ReadCardNow();
        EXPECT_EQ(dialog->HintMessage(), u"請輸入專技人員自然人憑證密碼");
        typePinAndConfirm(*dialog, QStringLiteral("123456"));
    }));
    EXPECT_TRUE(errors.isEmpty()) << errors.join(u'\n').toStdString();
    // The fixture's scalar() is bound to the plan-review case, so this test needs its own helper
    // with the site-inspection key.
    const auto value = [&](const char* sql) { return server.scalar(QString::fromUtf8(sql), {key}); };
    // The closing date is part of the condition: without one the query finds no row, and the
    // comparison with the status fails.
    EXPECT_EQ(value("SELECT STATUS FROM CBM WHERE CBMID = ? AND CDATE IS NOT NULL").toString(), u"已簽章");
    EXPECT_EQ(value("SELECT CBMM2CER FROM CBMCER WHERE CBMID = ?").toByteArray(),
              SoftHsmTokens::Certificate("citizen"));
    // Here the files carry their attachment's key in a column of its own, unlike CAMFILES, whose
    // own key is the attachment's.
    EXPECT_EQ(value("SELECT COUNT(*) FROM CBMFILES F JOIN CBMATTS A ON A.CBMATTSGUID = F.CBMATTSGUID"
                    " WHERE A.CBMID = ? AND F.CBMM2SIG IS NOT NULL")
                  .toInt(),
              2);
    // In SQL, joining text with NULL gives NULL, so the missing name is replaced by "-" to keep
    // the memo comparable.
    EXPECT_EQ(value("SELECT HMEMO || '/' || IFNULL(USERNAME, '-') FROM CBMHISTORY WHERE CBMID = ? AND "
                    "HKIND = '結案簽章'")
                  .toString(),
              u"專技人員簽章/-");
    const QString verified = verify(QStringLiteral("cbm-verify"), key);
    EXPECT_TRUE(verified.contains(QStringLiteral("2 筆成功, 0 筆失敗"))) << verified.toStdString();
    expectUnchanged();  // the plan-review case is untouched
}

TEST_F(ClosingSignatureSoftHsm, AnotherPersonsOrAnOrganisationsCardIsRefused)
{
    // One card belongs to another person and one to an organisation. The dialog shows the holder's
    // name from the card in both cases, yet asks for the professional's.
    struct Case {
        const char* card;
        const char* nameShown;
    } cases[] = {{"expired", "陳舊卡"}, {"company", "消防檢修股份有限公司"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.card);
        SoftHsmTokens::Insert(c.card);
        auto dialog = open(QString::fromLatin1(card::kDefaultModulePath));
        EXPECT_FALSE(run(*dialog, [&] {
            dialog->ReadCardNow();
            // A PIN is typed so that the disabled confirm action can be put down to the card and
            // not to an empty field.
            dialog->PinEdit()->setText(QStringLiteral("123456"));
            dialog->UpdateFinish();
            EXPECT_EQ(dialog->NameItem()->Caption(), QString::fromUtf8(c.nameShown));
            EXPECT_EQ(dialog->HintMessage(), u"請插入專技人員王小明自然人憑證");
            EXPECT_FALSE(dialog->FinishAction()->isEnabled());
            dialog->done(mrCancel);
        }));
    }
    expectUnchanged();
}

TEST_F(ClosingSignature, AFileTheCardCannotSignStopsTheClosingWithItsNameAndNothingIsStored)
{
    fakeCitizen("A123456789", "王小明");
    auto dialog = open(fakeModulePath());
    EXPECT_FALSE(run(*dialog, [&] {
        // The failure is set for C_Sign alone, so the card is read and the PIN accepted, and the
        // closing breaks at the first signature.
        fake_p11_fail("C_Sign", CKR_FUNCTION_FAILED);
        typePinAndConfirm(*dialog, QStringLiteral("123456"));
        EXPECT_TRUE(dialog->isVisible()) << "the dialog stays open";
        EXPECT_EQ(dialog->HintMessage(), QString());
        dialog->done(mrCancel);
    }));
    // The case has two files but there is exactly one message: the closing stops at the first file
    // that fails instead of trying the next.
    EXPECT_EQ(errors, QStringList{QStringLiteral("附件「審查案件申請書.pdf」簽章失敗,結案簽章未完成")});
    expectUnchanged();
    // The dialog object still exists at this point, so the card sessions were closed without
    // waiting for its destructor.
    EXPECT_EQ(fake_p11_open_sessions(), 0);
}

TEST_F(ClosingSignature, AWrongPinShowsTheCardsMessageOnlyAndAMissingCardStopsWithoutAMessage)
{
    fakeCitizen("A123456789", "王小明");
    auto dialog = open(fakeModulePath());
    EXPECT_FALSE(run(*dialog, [&] {
        typePinAndConfirm(*dialog, QStringLiteral("654321"));
        EXPECT_TRUE(dialog->PinEdit()->text().isEmpty());
        dialog->PinEdit()->setText(QStringLiteral("123456"));
        dialog->UpdateFinish();
        EXPECT_TRUE(dialog->FinishAction()->isEnabled()) << "the card matched before";
        // The card leaves after the confirm action was enabled, so the dialog still shows the
        // earlier match when it is confirmed.
        fake_p11_set_present(1, 0);
        dialog->FinishAction()->trigger();  // the fresh read finds no card
        EXPECT_TRUE(dialog->isVisible());
        dialog->done(mrCancel);
    }));
    // The single entry is the wrong PIN's. The missing card added nothing here, and nothing to the
    // errors either.
    EXPECT_EQ(prompts->messages, QStringList{QStringLiteral("密碼錯誤，剩餘兩次機會")});
    EXPECT_TRUE(errors.isEmpty()) << errors.join(u'\n').toStdString();
    expectUnchanged();
}

// A wrong PIN and 確認 clicked, the message read over the dialog and closed with its 確定: the
// focus is back in the emptied PIN field, so the next PIN is typed straight into it.
TEST_F(ClosingSignature, AfterAWrongPinTheFocusIsBackInThePinField)
{
    SetExceptionMessageHandler({});  // "驗證失敗" in the application's error box, as the program shows it
    CardMessageBoxesScope boxes;
    fakeCitizen("A123456789", "王小明");
    auto dialog = open(fakeModulePath());
    EXPECT_FALSE(run(*dialog, [&] {
        dialog->ReadCardNow();
        // Reading a matching card puts the focus in the PIN field. TypeKeys() names no target, so
        // the typing below depends on it.
        ASSERT_EQ(QApplication::focusWidget(), dialog->PinEdit());
        for (const auto& c : kPinRefusals) {
            SCOPED_TRACE(c.refusal);
            // Each turn gives the card another state of its retry counter and so another refusal,
            // while the correct PIN stays the same and the typed one stays wrong.
            fake_p11_set_pin(1, "123456", c.maxTries, c.triesLeft, 4, 8);
            TypeKeys(QStringLiteral("654321"));
            dialog->UpdateFinish();  // as when the program falls idle
            bool dialogUnder = false;
            // The mouse click does not return until the message box is closed, so its answer is
            // prepared first. The flag is filled in during the click and read after it.
            AnswerNextMessageBox(*dialog, dialogUnder);
            QTest::mouseClick(dialog->FinishButton(), Qt::LeftButton);
            EXPECT_EQ(ModalAnswers::pending(), 0) << "the message showed";
            EXPECT_TRUE(dialogUnder);
            ASSERT_TRUE(TurnBackTo(*dialog));
            EXPECT_TRUE(dialog->isVisible());
            EXPECT_TRUE(dialog->PinEdit()->text().isEmpty());
            EXPECT_EQ(QApplication::focusWidget(), dialog->PinEdit())
                << "the focus is on " << FocusedWidgetName().toStdString();
            // No click or setFocus() comes before these keys, so they arrive only if the focus
            // really is in the field. The two backspaces then empty it; otherwise the next turn
            // would type "12654321".
            TypeKeys(QStringLiteral("12"));
            EXPECT_EQ(dialog->PinEdit()->text(), QStringLiteral("12"));
            TypeKeys(QStringLiteral("\b\b"));
        }
        dialog->done(mrCancel);
    }));
    expectUnchanged();
}

// Enter in the PIN field of either twin's closing signature confirms it, as at login: with no PIN
// yet it does nothing (the hint asks for one, the focus stays), with the PIN the case is signed.
TEST_F(ClosingSignature, EnterInThePinFieldConfirmsTheClosingOfEitherTwin)
{
    const QString siteInspection = QStringLiteral("{CB3E5EED-0000-4000-8000-000000000005}");
    // The table name also gives the key column, so "CAM" is queried by CAMID and "CBM" by CBMID.
    // The factories return the common base class, which lets one loop drive both dialogs.
    const struct {
        const char* table;
        QString key;
        std::function<std::unique_ptr<TCaseSign>(const QString&)> open;
    } cases[] = {
        {"CAM", kAwaitingSignature,
         [&](const QString& key) {
             return TEvCustomDialog::Create<TCAMM2Signature>(key, nullptr, session,
                                                             settingsFor(fakeModulePath()));
         }},
        {"CBM", siteInspection,
         [&](const QString& key) {
             return TEvCustomDialog::Create<TCBMM2Signature>(key, nullptr, session,
                                                             settingsFor(fakeModulePath()));
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.table);
        fakeCitizen("A123456789", "王小明");
        std::unique_ptr<TCaseSign> dialog = c.open(c.key);
        EXPECT_TRUE(run(*dialog, [&] {
            dialog->ReadCardNow();
            ASSERT_EQ(QApplication::focusWidget(), dialog->PinEdit());
            // The PIN is still empty here. The dialog must stay open with the same hint and the
            // focus where it was, and the events are processed first so that a delayed reaction
            // would show.
            QTest::keyClick(dialog->PinEdit(), Qt::Key_Return);
            QCoreApplication::processEvents();
            EXPECT_TRUE(dialog->isVisible());
            EXPECT_EQ(dialog->HintMessage(), u"請輸入專技人員自然人憑證密碼");
            EXPECT_EQ(QApplication::focusWidget(), dialog->PinEdit());
            QTest::keyClicks(dialog->PinEdit(), QStringLiteral("123456"));
            QTest::keyClick(dialog->PinEdit(), Qt::Key_Return);
            // If Enter had no effect, the modal dialog would go on waiting. Recording the failure
            // and cancelling lets the test finish.
            if (dialog->isVisible()) {
                ADD_FAILURE() << "Enter did not confirm";
                dialog->done(mrCancel);
            }
        }));
        EXPECT_EQ(
            server
                .scalar(QStringLiteral("SELECT STATUS FROM %1 WHERE %1ID = ?").arg(QLatin1String(c.table)),
                        {c.key})
                .toString(),
            u"已簽章");
    }
    EXPECT_TRUE(errors.isEmpty()) << errors.join(u'\n').toStdString();
}

TEST_F(ClosingSignature, ACaseWithoutAttachmentsStillStoresTheCertificate)
{
    // The files go first, because the subselect finds them through the attachments deleted next.
    server.exec(QStringLiteral("DELETE FROM CAMFILES WHERE CAMFILESGUID IN (SELECT CAMATTSGUID FROM CAMATTS "
                               "WHERE CAMID = ?)"),
                {kAwaitingSignature});
    server.exec(QStringLiteral("DELETE FROM CAMATTS WHERE CAMID = ?"), {kAwaitingSignature});
    fakeCitizen("A123456789", "王小明");
    auto dialog = open(fakeModulePath());
    EXPECT_TRUE(run(*dialog, [&] { typePinAndConfirm(*dialog, QStringLiteral("123456")); }));
    EXPECT_EQ(status(), u"已簽章");
    // With nothing to sign, the closing must still run to its end: the certificate and the history
    // row are each stored once.
    EXPECT_EQ(certificates(), 1);
    EXPECT_EQ(closingRows(), 1);
}

// The authority moves the case on while the dialog is open: the server refuses the signatures
// (they are taken only while the case awaits them), the user is told to sign again, and nothing
// of the closing is stored - above all no history row "結案簽章" saying the case was signed.
TEST_F(ClosingSignature, SignaturesTheServerRefusesStoreNoHistoryRowAndAskToSignAgain)
{
    ScriptedReconcileForms reconciles;
    fakeCitizen("A123456789", "王小明");
    auto dialog = open(fakeModulePath());
    EXPECT_TRUE(run(*dialog, [&] {
        // The card is read before the status changes, so the dialog has already accepted it and
        // the refusal can come only when the results are sent.
        dialog->ReadCardNow();
        server.exec(QStringLiteral("UPDATE CAM SET STATUS = '待結案' WHERE CAMID = ?"), {kAwaitingSignature});
        // This answer is queued from inside the running dialog and serves the notice that opens
        // over it.
        ModalAnswers::setNextAnswer(mrOk);  // the failure's notice
        typePinAndConfirm(*dialog, QStringLiteral("123456"));
    }));
    // The texts of all dialogs answered so far are gathered, since the notice need not be the last
    // one asked.
    QStringList asked;
    for (const ModalAnswers::Asked& a : ModalAnswers::asked())
        asked << a.text;
    EXPECT_TRUE(asked.contains(QStringLiteral("簽章結果上傳失敗,請重簽章")))
        << asked.join(u'\n').toStdString();
    EXPECT_EQ(status(), u"待結案") << "the case stays as the authority left it";
    EXPECT_EQ(closingRows(), 0);
    EXPECT_EQ(signedFiles(), 0);
    EXPECT_EQ(certificates(), 0);
    EXPECT_FALSE(reconciles.shown().empty()) << "the refused records were listed";
}

// The signatures are taken but the case is not (the authority changed it meanwhile): the history
// row, stored only after everything before it, is not written either.
TEST_F(ClosingSignature, ACaseTheServerRefusesAfterItsSignaturesStoresNoHistoryRow)
{
    ScriptedReconcileForms reconciles;
    fakeCitizen("A123456789", "王小明");
    auto dialog = open(fakeModulePath());
    EXPECT_TRUE(run(*dialog, [&] {
        dialog->ReadCardNow();
        // The status is left alone, so the signatures are still accepted, but the case record no
        // longer matches what the dialog loaded. COALESCE makes sure the value really changes:
        // NULL becomes 1, while NULL + 1 would stay NULL.
        server.exec(QStringLiteral("UPDATE CAM SET CAMNUM = COALESCE(CAMNUM, 0) + 1 WHERE CAMID = ?"),
                    {kAwaitingSignature});
        typePinAndConfirm(*dialog, QStringLiteral("123456"));
    }));
    // The status still awaits the signature, so the case's own update was not stored, and the
    // history row that would follow it must be missing too.
    EXPECT_EQ(status(), u"待簽章");
    EXPECT_EQ(closingRows(), 0);
    EXPECT_EQ(reconciles.shown().size(), 1u) << "the refused case was listed";
}
