// What a user confirms or starts in the plan-review and site-inspection windows, the saved-pages
// window and the bulletin board while the server cannot be reached (stopped): nothing typed is
// lost and nothing unsent looks stored. A change applied from a dialog keeps the dialog open with
// what was typed, the datasets as they were, and goes through once the server is back; a change a
// case frame keeps stays pending, "存檔上傳" and the tab's close question count it and the next
// save sends it; a single action (a deletion, a correction, a list action) changes nothing. Each
// is checked on the server's database after the client logged in again.

#include "cases/cam_cbm/widgets/camdialogs.h"
#include "cases/cam_cbm/widgets/camform.h"
#include "cases/cam_cbm/widgets/camframe.h"
#include "cases/cam_cbm/widgets/camnewdialog.h"
#include "cases/cam_cbm/widgets/closingsignature.h"
#include "cases/cam_cbm/widgets/cannyattsdialog.h"
#include "cases/cam_cbm/widgets/caseattachmentstab.h"
#include "cases/cam_cbm/widgets/cbmform.h"
#include "cases/cam_cbm/widgets/cbmframe.h"
#include "cases/cam_cbm/widgets/equipmentdialog.h"
#include "cases/cam_cbm/widgets/selfcheckdialog.h"
#include "cases/workspace/widgets/tabworkspace.h"
#include "cases/workspace/widgets/uploaddialogs.h"
#include "framework/gui/editors.h"
#include "framework/gui/pagecontrol.h"
#include "pages/widgets/userpageform.h"
#include "shell/bulletinform.h"
#include "tests/e2e/casescenario.h"

#include <QCoreApplication>

#include <functional>

using namespace casedesk;
using namespace casedesk::camrm;
using namespace casedesk::cbmrm;
using namespace casedesk::test;

namespace {

const QString kNewCase = QStringLiteral("{CA3E5EED-0000-4000-8000-000000000001}");       // 未掛號
const QString kReceivedCase = QStringLiteral("{CA3E5EED-0000-4000-8000-000000000003}");  // 已收件
const QString kNewCaseDrawing = QStringLiteral("{CA3E5EED-0000-4000-8101-000000000001}");
const QString kDeficientDrawing = QStringLiteral("{CA3E5EED-0000-4000-8101-000000000003}");  // 有缺失
// An attachment of the received case that is not reviewed yet (added by the tests that need it).
const QString kPlainDrawing = QStringLiteral("{CA3E5EED-0000-4000-8102-000000000003}");
const QString kAddPlainDrawing = QStringLiteral(
    "INSERT INTO CAMATTS (CAMATTSGUID, CAMID, CAMATTSKIND, CAMATTSNAME, CAMSEQ) VALUES"
    " ('{CA3E5EED-0000-4000-8102-000000000003}', ?, '01', '消防設備立面圖.pdf', 2)");
// The new case's supervisor, whose self-check report the tests write and sign.
const QString kAddSupervisor = QStringLiteral(
    "INSERT INTO CAMMAN (CAMID, KIND, INVOICE_NO, CNAME) VALUES (?, '監造人', 'F228451316', '林美華')");
const QString kAddSelfCheck = QStringLiteral(
    "INSERT INTO CAMMANX (CAMID, KaUSERID, CAMMANMEMO) VALUES (?, 'F228451316', 'A01=消防法')");
const QString kSiteReceivedCase = QStringLiteral("{CB3E5EED-0000-4000-8000-000000000003}");  // 已收件

// The window's action of that caption.
TevAction* ActionIn(QWidget& window, const QString& caption)
{
    for (TevAction* action : window.findChildren<TevAction*>())
        if (action->text() == caption)
            return action;
    return nullptr;
}

// The texts the user was shown that tell the server could not be reached.
int UnreachableShown()
{
    int shown = 0;
    for (const ModalAnswers::Asked& asked : ModalAnswers::asked())
        shown += asked.text.contains(QStringLiteral("無法連線伺服器")) ? 1 : 0;
    return shown;
}

class FailedSaves : public CaseScenario {
protected:
    FailedSaves() : CaseScenario({"CAM", "CAMID", "STATUS", "CAMHISTORY", "HDATE", "HKIND"}) {}
    void TearDown() override
    {
        delete CAMForm.data();
        delete CBMForm.data();
        CaseScenario::TearDown();
    }

    // The plan-review case opened from its list with 編輯案件, after the statements (bound to the
    // case's key) changed it on the server.
    TCAMFrame* openPlanReview(const QString& key, const QStringList& setup = {})
    {
        for (const QString& sql : setup)
            server->database().exec(sql, {key});
        openModule("citizen", MenuEntry::CAM);
        if (!CAMForm || !CAMForm->cdCAMList->Locate(QStringLiteral("CAMID"), key))
            return nullptr;
        run(CAMForm->ActionOf(QStringLiteral("編輯案件")));
        return CAMForm->FrameOf(key);
    }
    TCBMFrame* openSiteInspection(const QString& key)
    {
        openModule("citizen", MenuEntry::CBM);
        if (!CBMForm || !CBMForm->cdCBMList->Locate(QStringLiteral("CBMID"), key))
            return nullptr;
        run(CBMForm->ActionOf(QStringLiteral("編輯案件")));
        return CBMForm->FrameOf(key);
    }

    // The server is back: the client's next call logs in again, after the windows the user's
    // step opens before it (answered by `answers`).
    void serverBack(const std::function<void()>& answers = {})
    {
        startServerAgain();
        if (answers)
            answers();
        answerOk();  // "伺服器已登出,請重新登入"
        answerLogin();
    }

    // Within a dialog's answer: confirmed while the server is stopped, the failure is told and
    // the dialog stays open, what `unchanged` checks holding (on the client: the server's database
    // is not open while it is stopped); confirmed again once the server is back, it closes.
    void failThenConfirm(QDialog& d, const std::function<void()>& unchanged)
    {
        const int told = UnreachableShown();
        stopServer();
        answerOk();  // the failure
        confirm(d);
        EXPECT_EQ(UnreachableShown(), told + 1) << "the failure is told";
        EXPECT_TRUE(d.isVisible()) << "a confirm that did not reach the server keeps the dialog open";
        if (unchanged)
            unchanged();
        serverBack();
        confirm(d);
        EXPECT_FALSE(d.isVisible()) << "confirmed again once the server is back";
    }

    QString stored(const QString& sql, const QString& key) { return value(sql, {key}).toString(); }
};

// A dialog of the plan-review case frame that applies what was typed at once ---------------------

struct DialogPlace {
    const char* name;
    QString key;
    QStringList setup;                                 // on the server before the case opens
    std::function<void(TCAMFrame&)> select;            // the row the user stands on
    std::function<TevAction*(TCAMFrame&)> action;      // the button that opens the dialog
    std::function<void(QDialog&, QString file)> type;  // what the user types (a file to choose)
    std::function<int(TCAMFrame&)> unsent;             // changes of the dataset the dialog applies to
    QString storedSql;                                 // bound to the case's key
    QString stored;                                    // its value once the dialog went through
    bool toldDone = false;                             // a notice follows the dialog
};

void PrintTo(const DialogPlace& place, std::ostream* os)
{
    *os << place.name;
}

void TypeMemo(QDialog& d, const QString& text)
{
    auto* memo = dynamic_cast<TCAMReasonDialog&>(d).edMemo;
    memo->setPlainText(text);
}

void StandOn(TServerGenCDS& dataSet, const QString& field, const QString& value)
{
    ASSERT_TRUE(dataSet.Locate(field, value)) << value.toStdString();
}

// clang-format off
const DialogPlace kDialogPlaces[] = {
    {"case change request", kReceivedCase, {}, {},
     [](TCAMFrame& f) { return f.acCaseChange; },
     [](QDialog& d, QString) { TypeMemo(d, QStringLiteral("起造人名稱變更")); },
     [](TCAMFrame& f) { return f.cdCAMHistory->ChangeCount(); },
     QStringLiteral("SELECT GROUP_CONCAT(HMEMO) FROM CAMHISTORY WHERE CAMID = ? AND HKIND = '變更申請'"),
     QStringLiteral("起造人名稱變更")},
    {"review record reply", kReceivedCase, {}, {},
     [](TCAMFrame& f) { return f.acReplyReviewRecord; },
     [](QDialog& d, QString) { d.findChild<TevMemoEdit*>()->setPlainText(QStringLiteral("已於F-01補標示")); },
     [](TCAMFrame& f) { return f.cdCAMManY->ChangeCount(); },
     QStringLiteral("SELECT ANS FROM CAMMANY WHERE CAMID = ?"), QStringLiteral("已於F-01補標示")},
    {"deletion request", kReceivedCase, {kAddPlainDrawing},
     [](TCAMFrame& f) { StandOn(*f.cdCAMAtts, QStringLiteral("CAMATTSGUID"), kPlainDrawing); },
     [](TCAMFrame& f) { return f.AttachmentsTab()->acDeleteAttachment; },
     [](QDialog& d, QString) { TypeMemo(d, QStringLiteral("重複上傳")); },
     [](TCAMFrame& f) { return f.cdCAMAttc->ChangeCount(); },
     QStringLiteral("SELECT GROUP_CONCAT(CAMATTCKIND || ':' || CAMATTCMEMO) FROM CAMATTC WHERE CAMID = ?"),
     QStringLiteral("刪除:重複上傳")},
    {"change request", kReceivedCase, {kAddPlainDrawing},
     [](TCAMFrame& f) { StandOn(*f.cdCAMAtts, QStringLiteral("CAMATTSGUID"), kPlainDrawing); },
     [](TCAMFrame& f) { return f.AttachmentsTab()->acCorrectAttachment; },
     [](QDialog& d, QString file) {
         dynamic_cast<TCAMAskModAttsDialog&>(d).edFileName->setText(file);
         TypeMemo(d, QStringLiteral("比例修正"));
     },
     [](TCAMFrame& f) { return f.cdCAMAttc->ChangeCount(); },
     QStringLiteral("SELECT GROUP_CONCAT(C.CAMATTCKIND || ':' || C.CAMATTSNAME || ':' || CAST(F.CAMATTCFILE AS"
                    " TEXT)) FROM CAMATTC C JOIN CAMATTCFILES F ON F.CAMATTCGUID = C.CAMATTCGUID WHERE"
                    " C.CAMID = ?"),
     QStringLiteral("變更:新圖說.pdf:第二版")},
    {"addition request", kReceivedCase, {}, {},
     [](TCAMFrame& f) { return f.AttachmentsTab()->acAddAttachment; },
     [](QDialog& d, QString file) {
         auto& add = dynamic_cast<TCAMAskAddAttsDialog&>(d);
         add.edFileName->setText(file);
         add.edAttsKind->setEditValue(add.edAttsKind->properties()->items.front().value);
         TypeMemo(d, QStringLiteral("補件"));
     },
     [](TCAMFrame& f) { return f.cdCAMAttc->ChangeCount(); },
     QStringLiteral("SELECT GROUP_CONCAT(CAMATTCKIND || ':' || CAMATTSNAME) FROM CAMATTC WHERE CAMID = ?"),
     QStringLiteral("新增:新圖說.pdf")},
    {"self-check report", kNewCase, {kAddSupervisor},
     [](TCAMFrame& f) { StandOn(*f.cdCAMMan, QStringLiteral("KIND"), QStringLiteral("監造人")); },
     [](TCAMFrame& f) { return f.acSelfCheckReport; },
     [](QDialog& d, QString) {
         auto& editor = dynamic_cast<TCAMManXDialog&>(d);
         editor.Editors()[0]->setPlainText(QStringLiteral("消防法第6條"));
         editor.ResultBox()->setCurrentIndex(1);
     },
     [](TCAMFrame& f) { return f.cdCAMManX->ChangeCount(); },
     QStringLiteral("SELECT KaUSERID || ':' || (INSTR(CAMMANMEMO, '消防法第6條') > 0) FROM CAMMANX"
                    " WHERE CAMID = ?"),
     QStringLiteral("F228451316:1")},
    {"self-check report signature", kNewCase, {kAddSupervisor, kAddSelfCheck},
     [](TCAMFrame& f) { StandOn(*f.cdCAMMan, QStringLiteral("KIND"), QStringLiteral("監造人")); },
     [](TCAMFrame& f) { return f.acSelfCheckSignature; },
     [](QDialog& d, QString) {
         auto& signature = dynamic_cast<TCAMManS1Signature&>(d);
         signature.ReadCardNow();
         signature.PinEdit()->setText(QLatin1String(kPin));
     },
     [](TCAMFrame& f) { return f.cdCAMMANFiles->ChangeCount(); },
     QStringLiteral("SELECT S1 FROM CAMMANFILES WHERE CAMID = ?"), QStringLiteral("1"), true},
};
// clang-format on

class FailedDialogs : public FailedSaves, public testing::WithParamInterface<DialogPlace> {};

TEST_P(FailedDialogs, StayOpenWithWhatWasTypedAndGoThroughOnceTheServerIsBack)
{
    const DialogPlace& place = GetParam();
    TCAMFrame* frame = openPlanReview(place.key, place.setup);
    ASSERT_TRUE(frame);
    if (place.select)
        place.select(*frame);
    const QString file = writeFile(QStringLiteral("新圖說.pdf"), "第二版");
    ModalAnswers::setNextAnswer([&](QDialog& d) {
        place.type(d, file);
        failThenConfirm(d, [&] {
            EXPECT_EQ(place.unsent(*frame), 0) << "nothing unsent is left in the dataset";
            EXPECT_FALSE(frame->HasPendingChanges());
        });
        if (place.toldDone)
            answerOk();
    });
    run(place.action(*frame));
    EXPECT_EQ(stored(place.storedSql, place.key), place.stored);
    EXPECT_EQ(place.unsent(*frame), 0);
}

INSTANTIATE_TEST_SUITE_P(PlanReview, FailedDialogs, testing::ValuesIn(kDialogPlaces),
                         [](const testing::TestParamInfo<DialogPlace>& info) {
                             QString name = QString::fromLatin1(info.param.name);
                             name.replace(u' ', u'_').replace(u'-', u'_');
                             return name.toStdString();
                         });

// A change the plan-review case frame keeps until "存檔上傳" -------------------------------------

struct PendingPlace {
    const char* name;
    QString key;
    QStringList setup;
    std::function<void()> answers;  // of the windows the change opens
    // The user's change, made while the server is stopped: it, or the "存檔上傳" the user
    // presses after it, does not reach the server.
    std::function<void(TCAMFrame&)> change;
    QString storedSql;
    QString stored;
};

void PrintTo(const PendingPlace& place, std::ostream* os)
{
    *os << place.name;
}

void ConfirmWith(QDialog& d, const std::function<void()>& type)
{
    type();
    auto& dialog = dynamic_cast<TConfirmDialog&>(d);
    dialog.UpdateFinish();
    dialog.FinishButton()->click();
}

// clang-format off
const PendingPlace kPendingPlaces[] = {
    {"a floor typed", kNewCase, {}, {},
     [](TCAMFrame& f) {
         f.cdCAMFloor->Append();
         f.cdCAMFloor->BLEVEL->setAsString(QStringLiteral("03F"));
         f.cdCAMFloor->AREA_APPLY->setAsFloat(120);
         f.cdCAMFloor->Post();
         f.acSaveAndUpload->Update();
         f.acSaveAndUpload->trigger();
     },
     QStringLiteral("SELECT AREA_APPLY FROM CAMFLOOR WHERE CAMID = ? AND BLEVEL = '03F'"), QStringLiteral("120")},
    {"a party added", kNewCase, {},
     [] {
         ModalAnswers::setNextAnswer([](QDialog& d) {
             auto& party = dynamic_cast<TCAMManDialog&>(d);
             ConfirmWith(d, [&] {
                 party.edKIND->setCurrentText(QStringLiteral("監造人"));
                 party.edINVOICE_NO->setText(QStringLiteral("F228451316"));
                 party.edCNAME->setText(QStringLiteral("林美華"));
             });
         });
     },
     [](TCAMFrame& f) {
         f.acAddParty->Update();
         f.acAddParty->trigger();
     },
     QStringLiteral("SELECT CNAME FROM CAMMAN WHERE CAMID = ? AND KIND = '監造人'"), QStringLiteral("林美華")},
    {"the supervisor's new number drops his signed report", kNewCase,
     {kAddSupervisor, kAddSelfCheck,
      QStringLiteral("INSERT INTO CAMMANFILES (CAMID, CAMMANFILE, S1, S1SIG) VALUES (?, 'pdf', 1, 'sig')")},
     [] {
         ModalAnswers::setNextAnswer([](QDialog& d) {
             auto& party = dynamic_cast<TCAMManDialog&>(d);
             ModalAnswers::setNextAnswer(mrOk);  // the signature goes: "監造人如已對...必須重新簽章"
             ConfirmWith(d, [&] { party.edINVOICE_NO->setText(QStringLiteral("E122468010")); });
         });
     },
     [](TCAMFrame& f) {
         ASSERT_TRUE(f.cdCAMMan->Locate(QStringLiteral("KIND"), QStringLiteral("監造人")));
         f.acEditParty->Update();
         f.acEditParty->trigger();
     },
     QStringLiteral("SELECT M.INVOICE_NO || ':' || (SELECT COUNT(*) FROM CAMMANFILES F WHERE F.CAMID = M.CAMID)"
                    " FROM CAMMAN M WHERE M.CAMID = ? AND M.KIND = '監造人'"),
     QStringLiteral("E122468010:0")},
};
// clang-format on

class FailedPending : public FailedSaves, public testing::WithParamInterface<PendingPlace> {};

TEST_P(FailedPending, StayPendingCountedByTheSaveAndTheCloseQuestionAndGoWithTheNextSave)
{
    const PendingPlace& place = GetParam();
    TCAMFrame* frame = openPlanReview(place.key, place.setup);
    ASSERT_TRUE(frame);
    TCAMForm& list = *CAMForm;
    const int told = UnreachableShown();
    stopServer();
    if (place.answers)
        place.answers();
    answerOk();  // the failure
    place.change(*frame);
    EXPECT_EQ(UnreachableShown(), told + 1) << "the failure is told";
    EXPECT_TRUE(frame->HasPendingChanges());
    frame->acSaveAndUpload->Update();
    EXPECT_TRUE(frame->acSaveAndUpload->isEnabled()) << "存檔上傳 offers what did not reach the server";

    // The tab's close question counts it; its upload failing keeps the tab open.
    ModalAnswers::setNextAnswer(mrOk);  // "資料未上傳, 是否上傳"
    answerOk();                         // the upload's failure
    emit list.pcCAM->closeRequested(list.pcCAM->currentIndex());
    EXPECT_EQ(list.pcCAM->count(), 2) << "the case's tab stays open";
    EXPECT_EQ(UnreachableShown(), told + 2);
    EXPECT_TRUE(askedTexts().contains(QStringLiteral("資料未上傳, 是否上傳")));
    ASSERT_EQ(list.FrameOf(place.key), frame);

    serverBack();
    run(frame->acSaveAndUpload);
    EXPECT_EQ(stored(place.storedSql, place.key), place.stored);
    EXPECT_FALSE(frame->HasPendingChanges());
}

INSTANTIATE_TEST_SUITE_P(PlanReview, FailedPending, testing::ValuesIn(kPendingPlaces),
                         [](const testing::TestParamInfo<PendingPlace>& info) {
                             QString name = QString::fromLatin1(info.param.name);
                             name.replace(u' ', u'_').remove(u'\'');
                             return name.toStdString();
                         });

// An attachment deleted at once (before the case is received) comes back when its deletion does
// not reach the server; nothing waits for "存檔上傳".
TEST_F(FailedSaves, AnAttachmentDeletedComesBackAndGoesOnceTheServerIsBack)
{
    TCAMFrame* frame = openPlanReview(kNewCase);
    ASSERT_TRUE(frame);
    TServerGenCDS& atts = *frame->cdCAMAtts;
    ASSERT_TRUE(atts.Locate(QStringLiteral("CAMATTSGUID"), kNewCaseDrawing));
    const int rows = atts.RecordCount();

    const int told = UnreachableShown();
    stopServer();
    ModalAnswers::setNextAnswer(mrOk);  // "刪除本筆資料 ?"
    answerOk();                         // the failure
    run(frame->AttachmentsTab()->acDeleteAttachment);
    EXPECT_EQ(UnreachableShown(), told + 1) << "the failure is told";
    EXPECT_EQ(atts.RecordCount(), rows);
    EXPECT_TRUE(atts.Locate(QStringLiteral("CAMATTSGUID"), kNewCaseDrawing)) << "the attachment is back";
    EXPECT_FALSE(frame->HasPendingChanges()) << "nothing waits for 存檔上傳";

    serverBack([] { ModalAnswers::setNextAnswer(mrOk); });
    run(frame->AttachmentsTab()->acDeleteAttachment);
    EXPECT_EQ(stored(QStringLiteral("SELECT COUNT(*) FROM CAMATTS WHERE CAMATTSGUID = ?"), kNewCaseDrawing),
              QStringLiteral("0"));
    EXPECT_EQ(atts.RecordCount(), rows - 1);
    EXPECT_FALSE(frame->HasPendingChanges());
}

// The closing signature confirmed while the server is stopped stays open, its PIN typed, and the
// case stays "待簽章" on the server; confirmed again once the server is back, the card signs again
// and the case is signed, every file verifying.
TEST_F(FailedSaves, TheClosingSignatureStaysOpenAndIsStoredOnceTheServerIsBack)
{
    const QString awaiting = QStringLiteral("{CA3E5EED-0000-4000-8000-000000000005}");  // 待簽章
    openModule("citizen", MenuEntry::CAM);
    ASSERT_TRUE(CAMForm && CAMForm->cdCAMList->Locate(QStringLiteral("CAMID"), awaiting));
    ModalAnswers::setNextAnswer([this](QDialog& d) {
        auto& closing = dynamic_cast<TCaseSign&>(d);
        closing.ReadCardNow();
        closing.PinEdit()->setText(QLatin1String(kPin));
        closing.UpdateFinish();
        failThenConfirm(d, [&closing] {
            EXPECT_EQ(closing.PinEdit()->text(), QLatin1String(kPin)) << "the PIN stays for the next try";
        });
    });
    run(CAMForm->ActionOf(QStringLiteral("結案簽章")));
    EXPECT_EQ(status(awaiting), QStringLiteral("已簽章"));
    EXPECT_EQ(history(awaiting).count(QStringLiteral("結案簽章")), 1);
    const int files =
        value(QStringLiteral("SELECT COUNT(*) FROM CAMATTS WHERE CAMID = ?"), {awaiting}).toInt();
    EXPECT_GT(files, 0);
    EXPECT_EQ(expectSignedBy("citizen", twinCertificate(QStringLiteral("CAM"), false),
                             twinSignedFiles(QStringLiteral("CAM"), QStringLiteral("CAMFILESGUID"), false),
                             awaiting),
              files);
}

// The uploads: through the first authority's checklist of required attachments, and the upload
// dialog with kinds.
TEST_F(FailedSaves, AnUploadStaysOpenWithItsFilesAndStoresThemOnceTheServerIsBack)
{
    TCAMFrame* frame = openPlanReview(kNewCase);
    ASSERT_TRUE(frame);
    const int rows = frame->cdCAMAtts->RecordCount();
    const QString checklistFile = writeFile(QStringLiteral("審查申請書.pdf"), "申請書");
    const QString kindFile = writeFile(QStringLiteral("消防設備圖說.pdf"), "圖說");
    const auto unchanged = [&](TFileUploadDialog& upload) {
        return [&] {
            EXPECT_EQ(upload.cdFiles().RecordCount(), 1) << "the file not stored stays listed";
            EXPECT_EQ(frame->cdCAMAtts->RecordCount(), rows);
            EXPECT_FALSE(frame->HasPendingChanges());
        };
    };
    ModalAnswers::setNextAnswer([&](QDialog& d) {
        auto& checklist = dynamic_cast<TCAMCannyAttsDialog&>(d);
        ModalAnswers::setNextAnswer([&](QDialog& u) {
            auto& upload = dynamic_cast<TFileUploadDialog&>(u);
            upload.AddFiles({checklistFile});
            failThenConfirm(u, unchanged(upload));
        });
        checklist.edUpload->trigger();
        d.done(mrOk);
    });
    run(frame->AttachmentsTab()->acAddAttachment);

    ModalAnswers::setNextAnswer([&](QDialog& u) {
        auto& upload = dynamic_cast<TFileUploadWithCodeDialog&>(u);
        upload.AddFiles({kindFile});
        upload.cdFiles().Edit();
        upload.fKindName->setAsString(QStringLiteral("01"));
        upload.cdFiles().Post();
        failThenConfirm(u, [&] {
            EXPECT_EQ(upload.cdFiles().RecordCount(), 1);
            EXPECT_EQ(frame->cdCAMAtts->RecordCount(), rows + 1);
            EXPECT_FALSE(frame->HasPendingChanges());
        });
    });
    frame->AttachmentsTab()->UploadAttachments();

    EXPECT_EQ(
        stored(QStringLiteral("SELECT GROUP_CONCAT(A.CAMATTSNAME || ':' || CAST(F.CAMFILE AS TEXT), '|')"
                              " FROM (SELECT * FROM CAMATTS WHERE CAMID = ? AND CAMSEQ > 1 ORDER BY CAMSEQ) A"
                              " JOIN CAMFILES F ON F.CAMFILESGUID = A.CAMATTSGUID"),
               kNewCase),
        QStringLiteral("審查申請書.pdf:申請書|消防設備圖說.pdf:圖說"));
    EXPECT_EQ(frame->cdCAMAtts->RecordCount(), rows + 2);
}

// The required-equipment calculator (the second authority's registration gate): its rows,
// confirmed while the server cannot be reached, stay in the dialog.
TEST_F(FailedSaves, TheRequiredEquipmentStaysInItsDialogAndGoesOnceTheServerIsBack)
{
    TCAMFrame* frame = openPlanReview(kNewCase);
    ASSERT_TRUE(frame);
    auto dialog = TEvCustomDialog::Create<TCalcSYA01Dialog>(frame, frame->oCon, kNewCase);
    dialog->cdCAM = frame->cdCAM;
    dialog->cdCAMFloor = frame->cdCAMFloor;
    int rows = 0;
    ModalAnswers::setNextAnswer([&](QDialog& d) {
        dialog->Calculate();
        rows = dialog->cdCAMEQP->RecordCount();
        ASSERT_GT(rows, 0);
        const int told = UnreachableShown();
        stopServer();
        ModalAnswers::setNextAnswer(mrOk);  // "確認應設置以下消防設備"
        answerOk();                         // the failure
        confirm(d);
        EXPECT_EQ(UnreachableShown(), told + 1);
        EXPECT_TRUE(d.isVisible()) << "the rows stay in the dialog";
        EXPECT_EQ(dialog->cdCAMEQP->RecordCount(), rows);
        serverBack([] { ModalAnswers::setNextAnswer(mrOk); });
        confirm(d);
        EXPECT_FALSE(d.isVisible());
    });
    EXPECT_TRUE(dialog->Execute());
    EXPECT_EQ(stored(QStringLiteral("SELECT COUNT(*) FROM CAMEQP WHERE CAMID = ?"), kNewCase).toInt(), rows);
}

// The plan-review list window: a new case confirmed while the server cannot be reached keeps its
// dialog open with what was typed; a case deleted then comes back in the list.
TEST_F(FailedSaves, TheListsNewCaseStaysInItsDialogAndADeletedCaseComesBack)
{
    step("a new case");
    openModule("citizen", MenuEntry::CAM);
    ASSERT_TRUE(CAMForm);
    TCAMForm& list = *CAMForm;
    const QString name = QStringLiteral("松山辦公大樓新建工程");
    ModalAnswers::setNextAnswer([&](QDialog& d) {
        auto& dialog = dynamic_cast<TCAMNewDialog&>(d);
        TCAMCDSEx& cam = *dialog.cdCAM;
        cam.Edit();
        cam.KIND->setAsString(QStringLiteral("新建"));
        cam.CAMNAME->setAsString(name);
        cam.ADDR->setAsString(QStringLiteral("臺北市松山區八德路四段1號"));
        cam.BHEIGHT->setAsFloat(30);
        cam.UFLOOR->setAsFloat(8);
        cam.ALLAREA->setAsFloat(4800);
        cam.S204->setAsString(QStringLiteral("G02"));
        ASSERT_TRUE(dialog.aQRAKinds);
        dialog.aQRAKinds->setCurrentIndex(dialog.aQRAKinds->findText(QStringLiteral("一般建築物")));
        failThenConfirm(d, [&] {
            EXPECT_EQ(cam.CAMNAME->AsString(), name) << "what was typed stays";
            EXPECT_EQ(dialog.cdCAMKS->RecordCount(), 0) << "the application item is made again";
        });
    });
    run(list.ActionOf(QStringLiteral("新案件")));
    ASSERT_EQ(list.pcCAM->count(), 2) << "the stored case opens";
    const QString key = GetPageID(list.pcCAM->currentWidget());
    EXPECT_EQ(stored(QStringLiteral("SELECT C.CAMNAME || ':' || (SELECT GROUP_CONCAT(K.CAMKDID) FROM CAMKS K"
                                    " WHERE K.CAMID = C.CAMID) FROM CAM C WHERE C.CAMID = ?"),
                     key),
              name + QStringLiteral(":01"));
    emit list.pcCAM->closeRequested(1);
    ASSERT_EQ(list.pcCAM->count(), 1);

    step("the new case deleted");
    ASSERT_TRUE(list.cdCAMList->Locate(QStringLiteral("CAMID"), key));
    const int told = UnreachableShown();
    stopServer();
    ModalAnswers::setNextAnswer(mrOk);  // "刪除本筆資料 ?"
    answerOk();                         // the failure
    run(list.ActionOf(QStringLiteral("刪除案件")));
    EXPECT_EQ(UnreachableShown(), told + 1);
    EXPECT_TRUE(list.cdCAMList->Locate(QStringLiteral("CAMID"), key)) << "the case is listed still";
    EXPECT_EQ(list.cdCAMList->ChangeCount(), 0);
    serverBack([] { ModalAnswers::setNextAnswer(mrOk); });
    run(list.ActionOf(QStringLiteral("刪除案件")));
    EXPECT_EQ(stored(QStringLiteral("SELECT COUNT(*) FROM CAM WHERE CAMID = ?"), key), QStringLiteral("0"));
}

// The site-inspection case frame: its case change request stays in its dialog, a party typed into
// its grid stays pending for the next save.
TEST_F(FailedSaves, TheSiteInspectionsChangeRequestStaysOpenAndItsPartyStaysPending)
{
    TCBMFrame* frame = openSiteInspection(kSiteReceivedCase);
    ASSERT_TRUE(frame);
    ModalAnswers::setNextAnswer([&](QDialog& d) {
        dynamic_cast<TCAMReasonDialog&>(d).edMemo->setPlainText(QStringLiteral("竣工圖說更新"));
        failThenConfirm(d, [&] { EXPECT_EQ(frame->cdCBMHistory->ChangeCount(), 0); });
    });
    run(frame->acCaseChange);
    EXPECT_EQ(stored(QStringLiteral("SELECT GROUP_CONCAT(HMEMO) FROM CBMHISTORY WHERE CBMID = ? AND HKIND ="
                                    " '變更申請'"),
                     kSiteReceivedCase),
              QStringLiteral("竣工圖說更新"));

    TCBMForm& list = *CBMForm;
    frame->cdCBMMan->Append();
    frame->cdCBMMan->KIND->setAsString(QStringLiteral("監造人"));
    frame->cdCBMMan->CNAME->setAsString(QStringLiteral("林美華"));
    frame->cdCBMMan->Post();
    const int told = UnreachableShown();
    stopServer();
    answerOk();  // the failure
    run(frame->acSaveAndUpload);
    EXPECT_EQ(UnreachableShown(), told + 1);
    EXPECT_TRUE(frame->HasPendingChanges());
    frame->acSaveAndUpload->Update();
    EXPECT_TRUE(frame->acSaveAndUpload->isEnabled());
    ModalAnswers::setNextAnswer(mrOk);  // "資料未上傳, 是否上傳"
    answerOk();                         // the upload's failure
    emit list.pcCBM->closeRequested(list.pcCBM->currentIndex());
    EXPECT_EQ(list.pcCBM->count(), 2) << "the case's tab stays open";
    serverBack();
    run(frame->acSaveAndUpload);
    EXPECT_EQ(stored(QStringLiteral("SELECT CNAME FROM CBMMAN WHERE CBMID = ? AND KIND = '監造人'"),
                     kSiteReceivedCase),
              QStringLiteral("林美華"));
    EXPECT_FALSE(frame->HasPendingChanges());
}

// The saved-pages window: a page added while the server cannot be reached stays in its dialog with
// its name; one deleted or copied then is listed as it was.
TEST_F(FailedSaves, ASavedPageStaysInItsDialogAndADeletedOrCopiedOneAsItWas)
{
    openModule("citizen", MenuEntry::UserPages);
    ASSERT_TRUE(pages::KaUserPageForm);
    pages::TKaUserPageForm& form = *pages::KaUserPageForm;
    const auto savedPages = [&] {
        return stored(QStringLiteral("SELECT COUNT(*) FROM CAMCODEUSER WHERE USERID = ?"),
                      QStringLiteral("A123456789"));
    };
    const QString before = savedPages();
    ModalAnswers::setNextAnswer([&](QDialog& d) {
        dynamic_cast<pages::TKaUserPageDialog&>(d).edPageName->setText(
            QStringLiteral("伺服器回來後存的頁面"));
        failThenConfirm(d, {});
    });
    run(ActionIn(form, QStringLiteral("新增")));
    EXPECT_EQ(stored(QStringLiteral("SELECT COUNT(*) FROM CAMCODEUSER WHERE PAGENAME = ?"),
                     QStringLiteral("伺服器回來後存的頁面")),
              QStringLiteral("1"));
    pages::UserPageBook& book = form.ActiveBook();
    ASSERT_TRUE(book.UserPages()->Locate(QStringLiteral("PAGENAME"), QStringLiteral("伺服器回來後存的頁面")));
    const int rows = book.UserPages()->RecordCount();

    // Copied, then deleted: each first while the server is stopped, then once it is back.
    const struct {
        const char* caption;
        int listed;  // rows once it went through
    } steps[] = {{"複製", rows + 1}, {"刪除", rows}};
    for (const auto& step : steps) {
        SCOPED_TRACE(step.caption);
        const int listedBefore = book.UserPages()->RecordCount();
        const int told = UnreachableShown();
        stopServer();
        ModalAnswers::setNextAnswer(mrOk);  // "複製本頁面資料 ?", "刪除本筆資料 ?"
        answerOk();                         // the failure
        run(ActionIn(form, QString::fromUtf8(step.caption)));
        EXPECT_EQ(UnreachableShown(), told + 1);
        EXPECT_EQ(book.UserPages()->RecordCount(), listedBefore) << "listed as it was";
        EXPECT_EQ(book.UserPages()->ChangeCount(), 0);
        serverBack([] { ModalAnswers::setNextAnswer(mrOk); });
        run(ActionIn(form, QString::fromUtf8(step.caption)));
        EXPECT_EQ(book.UserPages()->RecordCount(), step.listed);
        EXPECT_EQ(savedPages().toInt(), before.toInt() + 1 + step.listed - rows);
    }
}

// The bulletin board: a post and a reply written while the server cannot be reached stay in their
// dialog, the board as it was, and go once the server is back.
TEST_F(FailedSaves, APostAndAReplyStayInTheirDialogAndGoOnceTheServerIsBack)
{
    openModule("citizen", MenuEntry::Bulletin);
    ASSERT_TRUE(SYS030Form);
    TSYS030Form& board = *SYS030Form;
    const auto write = [&](const QString& topic, const QString& text) {
        const int rows = board.cdSugg->RecordCount();
        ModalAnswers::setNextAnswer([&, rows, topic, text](QDialog& d) {
            auto& dialog = dynamic_cast<TSYS030Dialog&>(d);
            if (!topic.isEmpty())
                dialog.edTopic->setText(topic);
            dialog.edReply->setPlainText(text);
            failThenConfirm(d, [&] {
                EXPECT_EQ(board.cdSugg->RecordCount(), rows);
                EXPECT_EQ(board.cdSugg->ChangeCount(), 0) << "no post and no refreshed activity left";
            });
        });
    };
    write(QStringLiteral("新版表格"), QStringLiteral("請問哪裡下載?"));
    run(ActionIn(board, QStringLiteral("新資料")));
    const QString post = QStringLiteral("SELECT COUNT(*) FROM SUGG WHERE TOPIC = ?");
    EXPECT_EQ(stored(post, QStringLiteral("新版表格")), QStringLiteral("1"));
    ASSERT_EQ(board.cdSugg->TOPIC->AsString(), QStringLiteral("新版表格"));
    write(QString(), QStringLiteral("在共用檔案"));
    run(ActionIn(board, QStringLiteral("回覆")));
    EXPECT_EQ(stored(post, QStringLiteral("回覆:新版表格")), QStringLiteral("1"));
}

}  // namespace
