// The plan-review list window after the steps that write the selected case on the server through
// datasets of their own (the application form's data fix, a registration its checks stop, a case
// tab's upload): the list holds the server's row, so deleting the case afterwards deletes it; and
// the case's open tab holds it too, so its next upload is no conflict.

#include "cases/cam_cbm/widgets/camform.h"
#include "cases/cam_cbm/widgets/camframe.h"
#include "cases/cam_cbm/widgets/camnewdialog.h"
#include "cases/cam_cbm/widgets/caseattachmentstab.h"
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
            TCAMCDSEx& cam = *dynamic_cast<TCAMNewDialog&>(d).cdCAM;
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
            d.accept();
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
