// The plan-review (and site-inspection) list window after the steps that write the selected case on the
// server through datasets of their own (the application form's data fix, a registration its checks stop, a
// case tab's upload): the list holds the server's row, so deleting the case afterwards deletes it; and the
// case's open tab holds it too, so its next upload is no conflict.

#include "cases/cam_cbm/widgets/camform.h"
#include "cases/cam_cbm/widgets/camframe.h"
#include "cases/cam_cbm/widgets/camnewdialog.h"
#include "cases/cam_cbm/widgets/caseattachmentstab.h"
#include "cases/cam_cbm/widgets/cbmform.h"
#include "cases/cam_cbm/widgets/cbmframe.h"
#include "cases/workspace/widgets/tabworkspace.h"
#include "framework/data/reconcileform.h"
#include "framework/gui/pagecontrol.h"
#include "tests/e2e/casescenario.h"

using namespace casedesk;
using namespace casedesk::camrm;
using namespace casedesk::test;

namespace {

const QString kOldStyleAddress = QStringLiteral("台北市松山區八德路四段1號");
const QString kNormalisedAddress = QStringLiteral("臺北市松山區八德路四段1號");

class PlanReviewListWrites : public CaseScenario {
protected:
    PlanReviewListWrites() : CaseScenario({"CAM", "CAMID", "STATUS", "CAMHISTORY", "HDATE", "HKIND"}) {}
    void TearDown() override
    {
        delete CAMForm.data();
        CaseScenario::TearDown();
    }

    // A new case with an address and permit numbers the data fix rewrites; its tab closed unless
    // kept open.
    QString newCase(TCAMForm& list, bool keepTab = false)
    {
        ModalAnswers::setNextAnswer([](QDialog& d) {
            auto& dialog = dynamic_cast<TCAMNewDialog&>(d);
            TCAMCDSEx& cam = *dialog.cdCAM;
            cam.Edit();
            cam.KIND->setAsString(QStringLiteral("新建"));
            cam.CAMNAME->setAsString(QStringLiteral("松山辦公大樓新建工程"));
            cam.ADDR->setAsString(kOldStyleAddress);
            cam.BUILDLIC->setAsString(QStringLiteral("0112建字第0100號"));
            cam.USELIC->setAsString(QStringLiteral("無"));
            cam.BHEIGHT->setAsFloat(30);
            cam.UFLOOR->setAsFloat(8);
            cam.ALLAREA->setAsFloat(4800);
            cam.S204->setAsString(QStringLiteral("G02"));
            dialog.aQRAKinds->setCurrentIndex(dialog.aQRAKinds->findText(QStringLiteral("一般建築物")));
            confirm(d);
        });
        run(list.ActionOf(QStringLiteral("新案件")));
        const QString key = GetPageID(list.pcCAM->currentWidget());
        if (keepTab)
            return key;
        emit list.pcCAM->closeRequested(list.pcCAM->currentIndex());
        EXPECT_EQ(list.pcCAM->count(), 1);
        return key;
    }

    // The list's row of the case, as the list stands after the step.
    QString listedAddress(TCAMForm& list, const QString& key)
    {
        EXPECT_EQ(list.cdCAMList->CAMID->AsString(), key) << "the list stands on the case";
        return list.cdCAMList->ADDR->AsString();
    }
};

TEST_F(PlanReviewListWrites, ACasePreviewedCanBeDeleted)
{
    // A new case, its tab closed.
    openModule("citizen", MenuEntry::CAM);
    ASSERT_TRUE(CAMForm);
    TCAMForm& list = *CAMForm;
    const QString key = newCase(list);
    ASSERT_FALSE(key.isEmpty());
    ASSERT_EQ(listedAddress(list, key), kOldStyleAddress);

    // 申請書預覽 writes the data fix and shows the form.
    opened.clear();
    run(list.ActionOf(QStringLiteral("申請書預覽")));
    ASSERT_EQ(opened.size(), 1);
    EXPECT_TRUE(opened.front().endsWith(QStringLiteral("審查案件申請書.pdf")));
    EXPECT_EQ(value(QStringLiteral("SELECT ADDR FROM CAM WHERE CAMID = ?"), {key}).toString(),
              kNormalisedAddress);
    EXPECT_EQ(listedAddress(list, key), kNormalisedAddress);
    EXPECT_EQ(list.cdCAMList->BUILDLIC->AsString(), QStringLiteral("112建字第0100號"));

    // 刪除案件 deletes the case: no refusal, no reconcile form.
    ModalAnswers::setNextAnswer(mrOk);  // "刪除本筆資料 ?"
    EXPECT_NO_THROW(run(list.ActionOf(QStringLiteral("刪除案件"))));
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM CAM WHERE CAMID = ?"), {key}).toInt(), 0);
    EXPECT_FALSE(list.cdCAMList->Locate(QStringLiteral("CAMID"), key));
}

TEST_F(PlanReviewListWrites, ARegistrationItsChecksStopLeavesTheDataFixInTheList)
{
    openModule("citizen", MenuEntry::CAM);
    ASSERT_TRUE(CAMForm);
    TCAMForm& list = *CAMForm;
    const QString key = newCase(list);
    ASSERT_FALSE(key.isEmpty());

    ModalAnswers::setNextAnswer(mrOk);  // the list of what is missing
    run(list.ActionOf(QStringLiteral("網路掛號")));
    EXPECT_EQ(value(QStringLiteral("SELECT ADDR FROM CAM WHERE CAMID = ?"), {key}).toString(),
              kNormalisedAddress);
    EXPECT_EQ(status(key), QStringLiteral("未掛號"));
    EXPECT_EQ(listedAddress(list, key), kNormalisedAddress);
}

TEST_F(PlanReviewListWrites, BackOnTheListFromACaseTabThatUploadedTheCase)
{
    openModule("citizen", MenuEntry::CAM);
    ASSERT_TRUE(CAMForm);
    TCAMForm& list = *CAMForm;
    const QString key = newCase(list);
    ASSERT_FALSE(key.isEmpty());

    run(list.ActionOf(QStringLiteral("編輯案件")));
    TCAMFrame* frame = list.FrameOf(key);
    ASSERT_TRUE(frame);
    frame->cdCAM->Edit();
    frame->cdCAM->ADDR->setAsString(QStringLiteral("臺北市松山區八德路四段2號"));
    run(frame->acSaveAndUpload);
    list.pcCAM->setCurrentIndex(0);
    EXPECT_EQ(listedAddress(list, key), QStringLiteral("臺北市松山區八德路四段2號"));
}

// A registration its checks stop writes the data fix (申請面積 from the floors, the address and
// the permit numbers) while the case is open on its tab with a change not uploaded yet: the tab
// takes the server's row and keeps the change, so deleting an attachment, another change and
// 存檔上傳 afterwards store everything without a conflict.
TEST_F(PlanReviewListWrites, ACaseTabTakesTheDataFixOfARegistrationItsChecksStop)
{
    openModule("citizen", MenuEntry::CAM);
    ASSERT_TRUE(CAMForm);
    TCAMForm& list = *CAMForm;
    const QString key = newCase(list, true);
    TCAMFrame* frame = list.FrameOf(key);
    ASSERT_TRUE(frame);
    answerUpload({writeFile(QStringLiteral("消防設備圖說.pdf"), "%PDF-1.4 1"),
                  writeFile(QStringLiteral("設計人委託書.pdf"), "%PDF-1.4 2")},
                 {QStringLiteral("01"), QStringLiteral("03")});
    frame->AttachmentsTab()->UploadAttachments();
    TCAMCDSEx& cam = *frame->cdCAM;
    cam.Edit();
    cam.USERTEL->setAsString(QStringLiteral("02-27001234"));
    cam.Post();

    list.pcCAM->setCurrentIndex(0);
    ASSERT_TRUE(list.cdCAMList->Locate(QStringLiteral("CAMID"), key));
    ModalAnswers::setNextAnswer(mrOk);  // the list of what is missing
    run(list.ActionOf(QStringLiteral("網路掛號")));
    ASSERT_EQ(status(key), QStringLiteral("未掛號"));
    EXPECT_EQ(cam.ADDR->AsString(), kNormalisedAddress);
    EXPECT_EQ(cam.BUILDLIC->AsString(), QStringLiteral("112建字第0100號"));
    EXPECT_FALSE(cam.CASEAREA->IsNull());
    EXPECT_EQ(cam.USERTEL->AsString(), QStringLiteral("02-27001234")) << "the change not uploaded stays";
    EXPECT_EQ(cam.ChangeCount(), 1);

    ScriptedReconcileForms conflicts;
    list.pcCAM->setCurrentIndex(1);
    ASSERT_TRUE(frame->cdCAMAtts->Locate(QStringLiteral("CAMATTSNAME"), QStringLiteral("設計人委託書.pdf")));
    ModalAnswers::setNextAnswer(mrOk);  // "刪除本筆資料 ?"
    run(frame->AttachmentsTab()->acDeleteAttachment);
    cam.Edit();
    cam.USERMAN->setAsString(QStringLiteral("王小明"));
    run(frame->acSaveAndUpload);
    EXPECT_TRUE(conflicts.shown().empty()) << conflicts.shown().front().message.toStdString();
    EXPECT_FALSE(frame->HasPendingChanges());
    EXPECT_EQ(value(QStringLiteral("SELECT GROUP_CONCAT(CAMATTSNAME) FROM CAMATTS WHERE CAMID = ?"), {key}),
              QStringLiteral("消防設備圖說.pdf"));
    EXPECT_EQ(
        value(QStringLiteral("SELECT ADDR || '|' || BUILDLIC || '|' || USERTEL || '|' || USERMAN FROM CAM"
                             " WHERE CAMID = ?"),
              {key}),
        kNormalisedAddress + QStringLiteral("|112建字第0100號|02-27001234|王小明"));
}

// A new case still open on its tab, deleted from the list: its tab closes with it, so nothing is
// left to upload onto a case that is gone.
TEST_F(PlanReviewListWrites, ADeletedCaseTakesItsOpenTabWithIt)
{
    openModule("citizen", MenuEntry::CAM);
    ASSERT_TRUE(CAMForm);
    TCAMForm& list = *CAMForm;
    const QString key = newCase(list, true);
    ASSERT_EQ(list.pcCAM->count(), 2);

    list.pcCAM->setCurrentIndex(0);
    ASSERT_TRUE(list.cdCAMList->Locate(QStringLiteral("CAMID"), key));
    ModalAnswers::clearAsked();
    ModalAnswers::setNextAnswer(mrOk);  // "刪除本筆資料 ?"
    run(list.ActionOf(QStringLiteral("刪除案件")));
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM CAM WHERE CAMID = ?"), {key}).toInt(), 0);
    EXPECT_EQ(list.pcCAM->count(), 1) << "the case's tab closed";
    EXPECT_EQ(askedTexts(), QStringList({QStringLiteral("刪除本筆資料 ?")}));
}

}  // namespace

namespace {

class SiteInspectionListWrites : public CaseScenario {
protected:
    SiteInspectionListWrites() : CaseScenario({"CBM", "CBMID", "STATUS", "CBMHISTORY", "HDATE", "HKIND"}) {}
    void TearDown() override
    {
        delete cbmrm::CBMForm.data();
        CaseScenario::TearDown();
    }
};

// The seeded site inspection not registered yet, on its tab: its floors changed, its builder
// removed and uploaded, a document added, a change not uploaded. A registration its checks stop
// writes 申請面積 anew from the floors; the tab takes it and keeps the change, so deleting the
// document, another change and 存檔上傳 afterwards store everything without a conflict.
TEST_F(SiteInspectionListWrites, ACaseTabTakesTheDataFixOfARegistrationItsChecksStop)
{
    const QString key = QStringLiteral("{CB3E5EED-0000-4000-8000-000000000001}");  // 幸福大樓竣工勘查
    openModule("citizen", MenuEntry::CBM);
    ASSERT_TRUE(cbmrm::CBMForm);
    cbmrm::TCBMForm& list = *cbmrm::CBMForm;
    ASSERT_TRUE(list.cdCBMList->Locate(QStringLiteral("CBMID"), key));
    run(list.ActionOf(QStringLiteral("編輯案件")));
    cbmrm::TCBMFrame* frame = list.FrameOf(key);
    ASSERT_TRUE(frame);
    frame->cdCBMFloor->First();
    frame->cdCBMFloor->Edit();
    frame->cdCBMFloor->AREA_APPLY->setAsFloat(3000);
    frame->cdCBMFloor->Post();
    ASSERT_TRUE(frame->cdCBMMan->Locate(QStringLiteral("KIND"), QStringLiteral("起造人")));
    frame->cdCBMMan->Delete();
    run(frame->acSaveAndUpload);
    answerUpload({writeFile(QStringLiteral("使用執照申請書.pdf"), "%PDF-1.4 1")}, {QStringLiteral("04")});
    frame->AttachmentsTab()->UploadAttachments();
    cbmrm::TCBMCDSEx& cbm = *frame->cdCBM;
    cbm.Edit();
    cbm.USERTEL->setAsString(QStringLiteral("02-27009999"));
    cbm.Post();

    list.pcCBM->setCurrentIndex(0);
    ASSERT_TRUE(list.cdCBMList->Locate(QStringLiteral("CBMID"), key));
    ModalAnswers::clearAsked();
    ModalAnswers::setNextAnswer(mrOk);  // the list of what is missing
    run(list.ActionOf(QStringLiteral("網路掛號")));
    ASSERT_EQ(askedTexts(), QStringList({QStringLiteral("未輸入起造人，請到人員頁面補輸入")}));
    ASSERT_EQ(status(key), QStringLiteral("未掛號"));
    const double area = value(QStringLiteral("SELECT CASEAREA FROM CBM WHERE CBMID = ?"), {key}).toDouble();
    ASSERT_NEAR(area, 8766.84, 0.001) << "the floors' sum";
    EXPECT_NEAR(cbm.CASEAREA->AsFloat(), area, 0.001);
    EXPECT_EQ(cbm.USERTEL->AsString(), QStringLiteral("02-27009999")) << "the change not uploaded stays";

    ScriptedReconcileForms conflicts;
    list.pcCBM->setCurrentIndex(1);
    ASSERT_TRUE(
        frame->cdCBMAtts->Locate(QStringLiteral("CBMATTSNAME"), QStringLiteral("使用執照申請書.pdf")));
    ModalAnswers::setNextAnswer(mrOk);  // "刪除本筆資料 ?"
    run(frame->AttachmentsTab()->acDeleteAttachment);
    cbm.Edit();
    cbm.USERMAN->setAsString(QStringLiteral("林小華"));
    run(frame->acSaveAndUpload);
    EXPECT_TRUE(conflicts.shown().empty()) << conflicts.shown().front().message.toStdString();
    EXPECT_FALSE(frame->HasPendingChanges());
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM CBMATTS WHERE CBMID = ? AND CBMATTSNAME = ?"),
                    {key, QStringLiteral("使用執照申請書.pdf")})
                  .toInt(),
              0);
    EXPECT_EQ(value(QStringLiteral("SELECT USERTEL || '|' || USERMAN FROM CBM WHERE CBMID = ?"), {key}),
              QStringLiteral("02-27009999|林小華"));
    EXPECT_NEAR(value(QStringLiteral("SELECT CASEAREA FROM CBM WHERE CBMID = ?"), {key}).toDouble(), area,
                0.001);
}

}  // namespace
