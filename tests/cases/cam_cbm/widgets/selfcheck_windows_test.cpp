// Offscreen against localserver in-process: the self-check editor, the designer's and the
// supervisor's signatures of the report PDF (fake PKCS#11 cards), the supervisor's list window,
// and the letters of authorization read back from their PDFs.

#include "cases/cam_cbm/widgets/letterspdf.h"
#include "cases/cam_cbm/widgets/printdocumentpdf.h"
#include "cases/cam_cbm/widgets/selfcheckdialog.h"
#include "cases/cam_cbm/widgets/selfchecklist.h"

#include "framework/core/tempfiles.h"
#include "framework/gui/coderep/coderep.h"
#include "framework/gui/applicationerrors.h"
#include "framework/gui/editors.h"
#include "framework/gui/grids/grids.h"
#include "framework/gui/modal.h"
#include "localserver/providers/pubrmmodule.h"
#include "platform/pkcs11/certificate.h"
#include "tests/card/cardtesting.h"
#include "tests/localserver/providers/providerserver.h"
#include "tests/platform/pkcs11/fakecards.h"
#include "tests/platform/report/reporttestsupport.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

using namespace casedesk;
using namespace casedesk::camrm;
using namespace casedesk::test;
namespace seed = casedesk::localserver::seed;

namespace {

// The fixture adds only a CAMMAN party for this id and no case row, so the tests rely on the
// server's own data holding the case. The list test reads its project name from there.
const QString kCase = QStringLiteral("{CA3E5EED-0000-4000-8000-000000000001}");
// One id in three roles: INVOICE_NO of the party row, KaUSERID of the CAMMANX row, and the number
// on the second fake card. Its last four characters, 1316, are what the supervisor's signature
// dialog expects of the card.
const QString kSupervisor = QStringLiteral("F228451316");  // 林美華

// Gives each test a fresh server, a designer's client on it and the four open datasets the dialogs
// work on. Member order matters: `designer` is built from `server`, so the server has to be
// declared first and is then destroyed after the client.
class SelfCheckWindows : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // One RSA key serves the whole suite, because generating 2048 bits for each test would be
        // slow. Both people's fake cards are made from it, so the signature checks depend on the
        // certificate and columns stored, not on different keys.
        s_key = new TestKey(TestKey::generate(2048));
        installReportFonts();
    }
    static void TearDownTestSuite() { delete s_key; }

    SelfCheckWindows()
    {
        // The identity is set before any dataset is made, so the requests that open them are
        // already the professional's.
        designer.as(QString(seed::kProfessional), TKaUserKind_KaUSER, QString(seed::kCompany),
                    QStringLiteral("王小明"));
        // Has to run before `cam->Open()`: the parties arrive as a nested detail of the case, and
        // a row inserted later would be absent from the open dataset.
        server.exec(
            QStringLiteral("INSERT INTO CAMMAN (CAMID, KIND, INVOICE_NO, CNAME) VALUES (?, '監造人', ?, ?)"),
            {kCase, kSupervisor, QStringLiteral("林美華")});
        cam = designer.make<TCAMCDS>();
        // `parties` gets its rows through the `qCAMMan` field of `cam`. That is why it has no
        // parameter and no `Open()` of its own here.
        parties = TBaseGenCDS::CreateByDataSetField<TCAMManCDS>(cam, cam->qCAMMan);
        cam->ParamCAMID->setAsString(kCase);
        cam->Open();
        // Leaves the parties on the supervisor's row. The editor's test later finds its memo
        // stored under that person's id, not under the designer's who is logged in.
        parties->Locate(QStringLiteral("KIND"), QStringLiteral("監造人"));
        records = {cam, parties, designer.make<TCAMManXCDS>(), designer.make<TCAMManFilesCDS>()};
        records.report->ParamCAMID->setAsString(kCase);
        records.report->Open();
        records.reportFile->ParamCAMID->setAsString(kCase);
        records.reportFile->Open();
        // The handler captures `this`, so it must not outlive the fixture. The tests that sign
        // expect `errors` to stay empty, which shows that no exception was reported on the way.
        SetExceptionMessageHandler([this](const QString& message) { errors << message; });
    }
    ~SelfCheckWindows() override
    {
        // Drops the handler that points into this object before its members are destroyed.
        SetExceptionMessageHandler({});
        // Problems with scripted modal answers are collected while dialogs run and are reported
        // here, so a test also fails when its own expectations all passed.
        EXPECT_TRUE(ModalAnswers::failures().isEmpty()) << ModalAnswers::failures().join(u'\n').toStdString();
    }

    // Resetting first removes the previous card, so a test can change from the designer's card to
    // the supervisor's halfway through.
    static void fakeCitizen(const char* idNumber, const char* name)
    {
        resetFakeModule();
        addFakeCitizenCard(1, idNumber, name, *s_key);
    }
    // Drives the open dialog as a user would: read the card, type the PIN, confirm. The ASSERT
    // returns from this helper only, so after a failure the calling lambda carries on with the
    // dialog still open.
    static void typePinAndConfirm(TCardPinDialog& dialog, const QString& pin)
    {
        dialog.ReadCardNow();
        dialog.PinEdit()->setText(pin);
        // Called by hand so that the action's enabled state reflects the PIN just typed before it
        // is checked and triggered.
        dialog.UpdateFinish();
        ASSERT_TRUE(dialog.FinishAction()->isEnabled()) << dialog.HintMessage().toStdString();
        dialog.FinishAction()->trigger();
    }
    // Writes the memo straight into the server's table, past the client. The report dataset is
    // therefore closed and reopened, or the dialogs would go on showing the rows fetched before.
    void storeMemo(const QString& memo)
    {
        server.exec(
            QStringLiteral("INSERT OR REPLACE INTO CAMMANX (CAMID, KaUSERID, CAMMANMEMO) VALUES (?, ?, ?)"),
            {kCase, kSupervisor, memo});
        records.report->Close();
        records.report->Open();
    }
    // Only the case id is bound; column and table are pasted into the SQL text. That lets callers
    // pass an expression such as COUNT(*), which gives 0 when the case has no stored report.
    QVariant stored(const QString& column, const QString& table = QStringLiteral("CAMMANFILES"))
    {
        return server.scalar(QStringLiteral("SELECT %1 FROM %2 WHERE CAMID = ?").arg(column, table), {kCase});
    }
    // True when the stored signature is the stored certificate's over the stored PDF.
    bool signatureVerifies(const char* signer)
    {
        // The signer is a column prefix: "S1" reads S1CER and S1SIG, "S2" reads S2CER and S2SIG.
        // Both are checked against the same CAMMANFILE bytes.
        const auto certificate = pkcs11::Certificate::fromDer(
            stored(QStringLiteral("%1CER").arg(QLatin1String(signer))).toByteArray());
        // A certificate that cannot be parsed gives false here instead of being dereferenced.
        return certificate && certificate->verifiesSha1RsaSignature(
                                  stored(QStringLiteral("CAMMANFILE")).toByteArray(),
                                  stored(QStringLiteral("%1SIG").arg(QLatin1String(signer))).toByteArray());
    }
    // The text reader takes a path, so the stored bytes go through a file in the temporary folder,
    // closed before reading so that everything is flushed.
    QString storedPdfText()
    {
        QFile file(dir.filePath(QStringLiteral("report.pdf")));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(stored(QStringLiteral("CAMMANFILE")).toByteArray());
        file.close();
        // `QFile::copy` does not overwrite, so a copy left by an earlier run stays as it was.
        if (!shotsFolder().isEmpty())
            QFile::copy(file.fileName(),
                        QDir(shotsFolder()).filePath(QStringLiteral("selfcheck-report.pdf")));
        return pdfText(file.fileName());
    }
    // Empty when the variable is unset, and then no pictures or PDF copies are kept.
    static QString shotsFolder() { return qEnvironmentVariable("CASEDESK_WORKSPACE_SHOTS"); }

    ModalScript script;
    ScriptedPromptsScope prompts;
    ProviderServer server;
    CAMRMClient designer{server};
    TCAMCDS* cam = nullptr;
    TCAMManCDS* parties = nullptr;
    SelfCheckRecords records;
    QStringList errors;
    QTemporaryDir dir;
    static TestKey* s_key;
};

TestKey* SelfCheckWindows::s_key = nullptr;

}  // namespace

TEST_F(SelfCheckWindows, TheEditorWantsAResultAndSavingKeepsTheAuthoritysReview)
{
    // A1 is the designer's old text, while R01 and M01 belong to the authority's review. There is
    // no N1 line, which is why the result box opens without a selection.
    storeMemo(QStringLiteral("A1=舊的依據\r\nR01=符合\r\nM01=請補正排煙計算"));
    auto dialog = TEvCustomDialog::Create<TCAMManXDialog>(records);
    // Queued before `Execute()`, which does not return until the modal dialog closes; the lambda
    // runs while it is open.
    ModalAnswers::setNextAnswer([&](QDialog&) {
        ASSERT_EQ(dialog->Editors().size(), 15);
        EXPECT_EQ(dialog->Editors()[0]->toPlainText(), u"舊的依據");
        EXPECT_EQ(dialog->ResultBox()->currentIndex(), -1);
        EXPECT_EQ(dialog->ResetAction(), nullptr) << "nothing signed yet";
        dialog->UpdateFinish();
        // A memo without a result cannot be saved: the finish action stays off and the hint names
        // what is missing.
        EXPECT_FALSE(dialog->FinishAction()->isEnabled());
        EXPECT_EQ(dialog->HintMessage(), u"請輸入評估結果");
        dialog->Editors()[0]->setPlainText(QStringLiteral("消防法第6條"));
        // Editor 5 is stored as C1. The line break inside the text has to survive a memo format
        // that itself separates its entries by line breaks.
        dialog->Editors()[5]->setPlainText(QStringLiteral("一樓店鋪\n二樓辦公室"));
        // The index is stored as the N1 value: choosing entry 1 must come back as "1".
        dialog->ResultBox()->setCurrentIndex(1);
        if (!shotsFolder().isEmpty())
            dialog->grab().save(QDir(shotsFolder()).filePath(QStringLiteral("selfcheck.png")));
        dialog->UpdateFinish();
        dialog->FinishAction()->trigger();
    });
    EXPECT_TRUE(dialog->Execute());
    // Parsed from the server's row and not from the client's dataset, so this proves the save was
    // sent. R01 and M01 must come back although the dialog was given nothing for them.
    const selfcheck::Memo memo =
        selfcheck::ParseMemo(stored(QStringLiteral("CAMMANMEMO"), "CAMMANX").toString());
    EXPECT_EQ(selfcheck::Value(memo, "A1"), u"消防法第6條");
    EXPECT_EQ(selfcheck::Value(memo, "C1"), u"一樓店鋪\n二樓辦公室");
    EXPECT_EQ(selfcheck::Value(memo, "N1"), u"1");
    EXPECT_EQ(selfcheck::Value(memo, "R01"), u"符合");
    EXPECT_EQ(selfcheck::Value(memo, "M01"), u"請補正排煙計算");
    // The row keeps the supervisor's id although the designer did the editing.
    EXPECT_EQ(stored(QStringLiteral("KaUSERID"), "CAMMANX").toString(), kSupervisor);
}

TEST_F(SelfCheckWindows, TheDesignerThenTheSupervisorSignTheReportPdf)
{
    // N1=1 selects the sentence that a change of the fire safety equipment design is required,
    // which is looked for in the PDF text below.
    storeMemo(QStringLiteral("A1=消防法第6條\r\nC1=一樓店鋪\r\nN1=1\r\n"));
    fakeCitizen("A123456789", "王小明");
    {
        auto s1 =
            TEvCustomDialog::Create<TCAMManS1Signature>(records, nullptr, settingsFor(fakeModulePath()));
        // Answers are used in the order queued: this one serves the signature dialog, the next the
        // message that signing is complete.
        ModalAnswers::setNextAnswer([&](QDialog&) {
            s1->ReadCardNow();
            EXPECT_EQ(s1->HintMessage(), u"請輸入自然人憑證密碼");
            if (!shotsFolder().isEmpty())
                s1->grab().save(QDir(shotsFolder()).filePath(QStringLiteral("selfcheck-sign.png")));
            typePinAndConfirm(*s1, QStringLiteral("123456"));
        });
        // Without this second answer the completion message would find nothing scripted to close
        // it.
        ModalAnswers::setNextAnswer(mrOk);  // "簽章完成"
        EXPECT_TRUE(s1->Execute());
    }
    EXPECT_TRUE(errors.isEmpty()) << errors.join(u'\n').toStdString();
    EXPECT_EQ(stored(QStringLiteral("S1")).toInt(), 1);
    EXPECT_TRUE(signatureVerifies("S1"));
    // Both answers are spent, so the last thing asked must be the completion message.
    EXPECT_EQ(ModalAnswers::asked().last().text, u"簽章完成");
    const QString text = storedPdfText();
    for (const char* expected : {"評估消防安全設備變更設計自我檢視報告表", "消防法第6條", "一樓店鋪",
                                 "評估結果須辦理消防安全設備變更設計。", "設計人 王小明", "監造人 林美華",
                                 "其他須預作溝通事項", "10207版"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(expected))) << expected << "\n" << text.toStdString();
    // The working copy of the report is still on disk after signing. It holds personal data, so
    // neither group nor others may read it.
    const QFileInfo temporary(TempFileName(kCase));
    EXPECT_TRUE(temporary.exists());
    EXPECT_EQ(QFileInfo(temporary.path()).permissions() & (QFile::ReadOther | QFile::ReadGroup), 0);

    // The supervisor's list and his signature.
    CAMRMClient supervisorClient{server};
    // A second client on the same server: the supervisor has to see what the designer stored,
    // under his own login.
    supervisorClient.as(kSupervisor, TKaUserKind_KaUSER, QStringLiteral("53212539"),
                        QStringLiteral("林美華"));
    // The session refers to the supervisor client's message and channel, so that client must
    // outlive the form, which is deleted at the end of the test.
    pages::PubRMSession session{&supervisorClient.pubrm().message(), &supervisorClient.pubrm().channel(), {}};
    session.user.setUserID(kSupervisor);
    session.user.setUserName(QStringLiteral("林美華"));
    // Replaces the designer's card; the supervisor's dialog is to meet only his own.
    fakeCitizen("F228451316", "林美華");
    QPointer<TLstCAMManXForm> form =
        TMDIBASE::Create<TLstCAMManXForm>(session, settingsFor(fakeModulePath()));
    ASSERT_TRUE(form->HasReports());
    EXPECT_EQ(form->cdLstCAMManX->CAMNAME->AsString(), u"幸福大樓新建工程");
    if (!shotsFolder().isEmpty()) {
        form->show();
        form->grab().save(QDir(shotsFolder()).filePath(QStringLiteral("selfcheck-list.png")));
    }
    // `SignExecute` creates the dialog itself, so the test has no pointer to it beforehand and
    // casts the one handed to the lambda.
    ModalAnswers::setNextAnswer([](QDialog& d) {
        auto& s2 = static_cast<TCAMManS2Signature&>(d);
        // The card is matched by the last four characters of the id and the name: F228451316 gives
        // "1316".
        EXPECT_EQ(s2.Expected, (signing::CardIdentity{"1316", "林美華"}));
        typePinAndConfirm(s2, QStringLiteral("123456"));
    });
    ModalAnswers::setNextAnswer(mrOk);  // "簽章完成"
    form->SignExecute();
    EXPECT_TRUE(errors.isEmpty()) << errors.join(u'\n').toStdString();
    EXPECT_EQ(stored(QStringLiteral("S2")).toInt(), 1);
    EXPECT_TRUE(signatureVerifies("S2"));
    // The second signature covers the same bytes. Had signing rewritten the PDF, the first
    // signature would no longer verify against it.
    EXPECT_TRUE(signatureVerifies("S1")) << "the PDF itself is unchanged";
    delete form;
}

// Enter in the PIN field of the report's signature confirms it, as at login.
TEST_F(SelfCheckWindows, EnterInThePinFieldSignsTheReport)
{
    storeMemo(QStringLiteral("N1=0\r\n"));
    fakeCitizen("A123456789", "王小明");
    auto s1 = TEvCustomDialog::Create<TCAMManS1Signature>(records, nullptr, settingsFor(fakeModulePath()));
    ModalAnswers::setNextAnswer([&](QDialog&) {
        s1->ReadCardNow();
        // Typing goes to the PIN field only if reading the card has moved the focus there.
        ASSERT_EQ(QApplication::focusWidget(), s1->PinEdit());
        QTest::keyClicks(s1->PinEdit(), QStringLiteral("123456"));
        // Qt reports the keypad's Enter as `Key_Enter`, a different key from the main keyboard's
        // `Key_Return`.
        QTest::keyClick(s1->PinEdit(), Qt::Key_Enter, Qt::KeypadModifier);
        // If the key did nothing, the dialog is closed by hand so that `Execute()` returns and the
        // test fails instead of hanging.
        if (s1->isVisible()) {
            ADD_FAILURE() << "Enter did not confirm";
            s1->done(mrCancel);
        }
    });
    ModalAnswers::setNextAnswer(mrOk);  // "簽章完成"
    EXPECT_TRUE(s1->Execute());
    EXPECT_TRUE(errors.isEmpty()) << errors.join(u'\n').toStdString();
    EXPECT_TRUE(signatureVerifies("S1"));
}

TEST_F(SelfCheckWindows, AContentChangeDeletesTheSignedReportAndReopensThePoints)
{
    storeMemo(QStringLiteral("A1=消防法第6條\r\nN1=2\r\n"));
    fakeCitizen("A123456789", "王小明");
    {
        // The inner scope ends the signature dialog before the editor opens on the same records.
        auto s1 =
            TEvCustomDialog::Create<TCAMManS1Signature>(records, nullptr, settingsFor(fakeModulePath()));
        ModalAnswers::setNextAnswer([&](QDialog&) { typePinAndConfirm(*s1, QStringLiteral("123456")); });
        ModalAnswers::setNextAnswer(mrOk);  // "簽章完成"
        ASSERT_TRUE(s1->Execute());
    }
    ASSERT_TRUE(records.Signed());
    auto dialog = TEvCustomDialog::Create<TCAMManXDialog>(records);
    ModalAnswers::setNextAnswer([&](QDialog&) {
        // The reset action exists only once something is signed; the first test sees a null
        // pointer for the unsigned report.
        ASSERT_NE(dialog->ResetAction(), nullptr);
        EXPECT_TRUE(dialog->Editors()[0]->isReadOnly());
        EXPECT_FALSE(dialog->ResultBox()->isEnabled());
        // Both confirmations are queued from inside the running dialog, just before the trigger
        // that asks them. Queued any later, the first question would have no answer.
        ModalAnswers::setNextAnswer(mrOk);  // "刪除所有簽章內容 ?"
        ModalAnswers::setNextAnswer(mrOk);  // "再次確認刪除所有簽章內容 ?"
        dialog->ResetAction()->trigger();
        EXPECT_FALSE(dialog->Editors()[0]->isReadOnly());
        // Leaves by cancelling on purpose. The rows are gone afterwards all the same, so the
        // deletion takes effect at the reset and does not wait for a save.
        dialog->done(mrCancel);
    });
    EXPECT_FALSE(dialog->Execute());
    EXPECT_EQ(stored(QStringLiteral("COUNT(*)")).toInt(), 0);
    EXPECT_FALSE(records.Signed());
}

TEST_F(SelfCheckWindows, AWrongPinOnTheReportShowsTheCardsMessageOnlyAndStoresNothing)
{
    storeMemo(QStringLiteral("N1=0\r\n"));
    fakeCitizen("A123456789", "王小明");
    auto s1 = TEvCustomDialog::Create<TCAMManS1Signature>(records, nullptr, settingsFor(fakeModulePath()));
    ModalAnswers::setNextAnswer([&](QDialog&) {
        typePinAndConfirm(*s1, QStringLiteral("000000"));
        // A refused PIN keeps the dialog open for another try, so the test has to close it itself.
        EXPECT_TRUE(s1->isVisible());
        s1->done(mrCancel);
    });
    EXPECT_FALSE(s1->Execute());
    // The whole list is compared, so a second message on top of the card's own would fail the
    // test.
    EXPECT_EQ(prompts->messages, QStringList{QStringLiteral("密碼錯誤，剩餘兩次機會")});
    EXPECT_TRUE(errors.isEmpty()) << errors.join(u'\n').toStdString();
    EXPECT_FALSE(stored(QStringLiteral("COUNT(*)")).toInt());
}

TEST_F(SelfCheckWindows, TheLettersShowTheCasesDataAsEdited)
{
    // The new name is posted to the client's dataset alone. The letters must take it from there,
    // since the server still has the old one.
    cam->Edit();
    cam->CAMNAME->setAsString(QStringLiteral("幸福大樓新建工程第二期"));
    cam->Post();  // not applied
    const LetterData data =
        ReadLetterData(*cam, *parties, QStringLiteral("臺北市政府消防局"),
                       ReadProfessionalTitle(designer.pubrm().connection(), cam->KaUSERID->AsString()));
    EXPECT_EQ(data.professionalTitle, u"消防設備師");
    // Reading the letter data looks at other parties too, and must put the cursor back where the
    // caller had it.
    EXPECT_EQ(parties->KIND->AsString(), u"監造人") << "the parties' row stays";
    struct Case {
        cases::PrintDocument document;
        QStringList expected;
    } cases[] = {
        {DesignerLetter(data),
         {"設計人委託書", "茲委託 王小明 消防設備師", "幸福大樓新建工程第二期", "幸福建設股份有限公司",
          "臺北市政府消防局提醒您", "10810版"}},
        {SupervisorLetter(data),
         {"監造人委託書", "茲委託林美華消防設備師", "幸福大樓新建工程第二期", "10207版"}},
        {AttendanceChecklist(data),
         {"消防專技人員配合審查到場查核表", "申請人(起造人)：幸福大樓新建工程第二期",
          "建築物地址：臺北市大安區信義路三段100號", "消防設備師："}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.document.fileName.toStdString());
        const QString path = cases::ExportDocumentPdf(c.document);
        if (!shotsFolder().isEmpty())
            QFile::copy(path, QDir(shotsFolder()).filePath(c.document.fileName));
        EXPECT_EQ(QFileInfo(path).fileName(), c.document.fileName);
        // Looks for text boxes too small for their content; an empty list means none was cut.
        EXPECT_EQ(boxesCutShort(*cases::NewDocumentReport(c.document, nullptr)->Prepared()), QStringList());
        EXPECT_EQ(pdfPageCount(path), 1);
        // Text read from a PDF can have spaces where glyphs were placed apart. They are removed
        // here and from the expected strings, so only the characters and their order count.
        const QString text = pdfText(path).remove(u' ');
        for (const QString& expected : c.expected)
            EXPECT_TRUE(text.contains(QString(expected).remove(u' '))) << expected.toStdString() << "\n"
                                                                       << text.toStdString();
    }
}
