// A plan-review case's whole life: the professional makes the case, names its builder, uploads
// its documents and registers it; the authority receives and reviews it and asks for the closing
// signature; the professional signs with his card; the authority closes and archives it.

#include "cases/cam_cbm/widgets/camdialogs.h"
#include "cases/cam_cbm/widgets/camform.h"
#include "cases/cam_cbm/widgets/camframe.h"
#include "cases/cam_cbm/widgets/caseattachmentstab.h"
#include "cases/cam_cbm/widgets/camnewdialog.h"
#include "cases/cam_cbm/widgets/cannyattsdialog.h"
#include "cases/cam_cbm/widgets/closingsignature.h"
#include "cases/workspace/widgets/tabworkspace.h"
#include "framework/gui/editors.h"
#include "framework/gui/pagecontrol.h"
#include "localserver/providers/camrmmodule.h"
#include "tests/e2e/casescenario.h"

using namespace casedesk;
using namespace casedesk::camrm;
using namespace casedesk::test;

namespace {

class PlanReviewLife : public CaseScenario {
protected:
    PlanReviewLife() : CaseScenario({"CAM", "CAMID", "STATUS", "CAMHISTORY", "HDATE", "HKIND"}) {}
    void TearDown() override
    {
        delete CAMForm.data();
        CaseScenario::TearDown();
    }

    // The list's status of the case.
    QString listed(const QString& key)
    {
        return CaseScenario::listed(*CAMForm, *CAMForm->cdCAMList, *CAMForm->cdCAMList->STATUS, key);
    }
};

TEST_F(PlanReviewLife, FromANewCaseToItsArchive)
{
    step("the professional logs in and opens the plan-review cases");
    openModule("citizen", MenuEntry::CAM);
    ASSERT_TRUE(CAMForm);
    TCAMForm& list = *CAMForm;

    step("a new case");
    ModalAnswers::setNextAnswer([](QDialog& d) {
        TCAMCDSEx& cam = *dynamic_cast<TCAMNewDialog&>(d).cdCAM;
        cam.Edit();
        cam.KIND->setAsString(QStringLiteral("新建"));
        cam.CAMNAME->setAsString(QStringLiteral("松山辦公大樓新建工程"));
        cam.ADDR->setAsString(QStringLiteral("臺北市松山區八德路四段1號"));
        cam.BUILDLIC->setAsString(QStringLiteral("無"));
        cam.USELIC->setAsString(QStringLiteral("無"));
        cam.BHEIGHT->setAsFloat(30);
        cam.UFLOOR->setAsFloat(8);
        cam.ALLAREA->setAsFloat(4800);
        cam.S204->setAsString(QStringLiteral("G02"));
        d.accept();
    });
    run(list.ActionOf(QStringLiteral("新案件")));
    ASSERT_EQ(list.pcCAM->count(), 2);
    const QString key = GetPageID(list.pcCAM->currentWidget());
    TCAMFrame* frame = list.FrameOf(key);
    ASSERT_TRUE(frame);
    expectRecords(key, QStringLiteral("未掛號"), {});
    EXPECT_EQ(value(QStringLiteral("SELECT KaUSERID FROM CAM WHERE CAMID = ?"), {key}).toString(),
              QStringLiteral("A123456789"));

    step("the floors, the builder and the documents");
    auto& floors = *frame->cdCAMFloor;  // typed into the floors' grid
    for (const char* level : {"01F", "02F"}) {
        floors.Append();
        floors.BLEVEL->setAsString(QLatin1String(level));
        floors.AREA_APPLY->setAsFloat(2400);
        floors.Post();
    }
    run(frame->acSaveAndUpload);
    EXPECT_EQ(value(QStringLiteral("SELECT SUM(AREA_APPLY) FROM CAMFLOOR WHERE CAMID = ?"), {key}).toDouble(),
              4800);
    ModalAnswers::setNextAnswer([](QDialog& d) {
        auto& party = dynamic_cast<TCAMManDialog&>(d);
        party.edKIND->setCurrentText(QStringLiteral("起造人"));
        party.edCNAME->setText(QStringLiteral("松山開發股份有限公司"));
        party.edINVOICE_NO->setText(QStringLiteral("53212539"));
        confirm(d);
    });
    run(frame->acAddParty);
    // What the first authority's checklist asks of a new building, each with its kind.
    const struct {
        const char* name;
        const char* kind;
    } documents[] = {
        {"審查申請書.pdf", "04"},
        {"建造執照影本.pdf", "04"},
        {"建造執照申請書.pdf", "04"},
        {"設計人委託書.pdf", "03"},
        {"監造人委託書.pdf", "03"},
        {"設計監造專技人員證書.pdf", "04"},
        {"設計監造專技人員複訓證明.pdf", "04"},
        {"消防設備圖說.pdf", "01"},
    };
    QStringList paths;
    QStringList kinds;
    QStringList stored;
    for (const auto& document : documents) {
        const QString name = QString::fromUtf8(document.name);
        paths << writeFile(name, "%PDF-1.4 " + name.toUtf8());
        kinds << QLatin1String(document.kind);
        stored << QLatin1String(document.kind) + u':' + name;
    }
    answerUpload(paths, kinds);
    frame->AttachmentsTab()->UploadAttachments();
    EXPECT_EQ(value(QStringLiteral("SELECT CNAME FROM CAMMAN WHERE CAMID = ? AND KIND = '起造人'"), {key}),
              QStringLiteral("松山開發股份有限公司"));
    EXPECT_EQ(value(QStringLiteral("SELECT GROUP_CONCAT(A.CAMATTSKIND || ':' || A.CAMATTSNAME, '|') FROM"
                                   " (SELECT * FROM CAMATTS WHERE CAMID = ? ORDER BY CAMSEQ) A"),
                    {key})
                  .toString(),
              stored.join(u'|'));
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM CAMATTS A JOIN CAMFILES F ON F.CAMFILESGUID ="
                                   " A.CAMATTSGUID WHERE A.CAMID = ? AND CAST(F.CAMFILE AS TEXT) = '%PDF-1.4 "
                                   "' || A.CAMATTSNAME"),
                    {key})
                  .toInt(),
              8);
    shot(list, QStringLiteral("cam-case"));
    emit list.pcCAM->closeRequested(1);
    ASSERT_EQ(list.pcCAM->count(), 1);

    step("registration");
    ASSERT_EQ(listed(key), QStringLiteral("未掛號"));
    ModalAnswers::setNextAnswer([](QDialog& d) {  // the checklist: every document is there
        EXPECT_TRUE(dynamic_cast<TCAMCannyAttsBaseDialog&>(d).IsPassed);
        d.done(mrOk);
    });
    ModalAnswers::setNextAnswer(mrOk);  // "是否掛號 ?"
    run(list.ActionOf(QStringLiteral("網路掛號")));
    expectRecords(key, QStringLiteral("已掛號"), {QStringLiteral("掛號")});
    EXPECT_TRUE(
        value(QStringLiteral("SELECT F.CAMFILE FROM CAMATTS A JOIN CAMFILES F ON F.CAMFILESGUID ="
                             " A.CAMATTSGUID WHERE A.CAMID = ? AND A.CAMSEQ = 0 AND A.CAMATTSKIND = '00'"),
              {key})
            .toByteArray()
            .startsWith("%PDF"));
    EXPECT_EQ(listed(key), QStringLiteral("已掛號"));
    shot(list, QStringLiteral("cam-list"));

    twinLifeFromReceiptToArchive(
        list, [&] { return listed(key); }, QStringLiteral("CAM"), QStringLiteral("CAMFILESGUID"), key, 8,
        TCAMM2Signature::staticMetaObject);
}

}  // namespace
