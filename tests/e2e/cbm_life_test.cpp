// A site-inspection case's whole life: the professional makes the case after his closed plan
// review (whose building it takes), names its builder, enters its floors, uploads its documents
// and registers it; the authority receives and reviews it and asks for the closing signature; the
// professional signs with his card; the authority closes and archives it.

#include "cases/cam_cbm/widgets/caseattachmentstab.h"
#include "cases/cam_cbm/widgets/cannyattsdialog.h"
#include "cases/cam_cbm/widgets/cbmdialogs.h"
#include "cases/cam_cbm/widgets/cbmform.h"
#include "cases/cam_cbm/widgets/cbmframe.h"
#include "cases/cam_cbm/widgets/closingsignature.h"
#include "cases/workspace/widgets/tabworkspace.h"
#include "framework/gui/editors.h"
#include "framework/gui/pagecontrol.h"
#include "localserver/providers/camrmmodule.h"
#include "tests/e2e/casescenario.h"

using namespace casedesk;
using namespace casedesk::cbmrm;
using namespace casedesk::test;

namespace {

// The closed plan review of the seeded "信義集合住宅".
const QString kPlanReview = QStringLiteral("{CA3E5EED-0000-4000-8000-000000000006}");

// Binds the shared scenario to the CBM tables and to the one list window, reached through the
// global CBMForm. The story leans on its order: each step checks the server's records that the
// next one builds on, and the second half of the life runs in the shared twin routine.
class SiteInspectionLife : public CaseScenario {
protected:
    // The columns in CaseRecords order; status(), history() and expectRecords() work from them, so
    // two swapped strings would still compile and only fail when the scenario runs.
    SiteInspectionLife() : CaseScenario({"CBM", "CBMID", "STATUS", "CBMHISTORY", "HDATE", "HKIND"}) {}
    // The list window goes before the shared TearDown runs. If the test stopped before the window
    // opened, the pointer is null and the delete does nothing.
    void TearDown() override
    {
        delete CBMForm.data();
        CaseScenario::TearDown();
    }

    // The list's status of the case.
    QString listed(const QString& key)
    {
        // Needs the window open, since CBMForm is dereferenced unchecked. The one-argument form
        // hides the base's listed, hence the qualified call.
        return CaseScenario::listed(*CBMForm, *CBMForm->cdCBMList, *CBMForm->cdCBMList->STATUS, key);
    }
};

// Answers to modal windows are set before the action that opens them, because the action does not
// return until its dialogs are done. An ASSERT inside an answer leaves only that lambda; the test
// body goes on, and the record checks after the action show what is missing.
TEST_F(SiteInspectionLife, FromItsPlanReviewToItsArchive)
{
    step("the professional logs in and opens the site-inspection cases");
    openModule("citizen", MenuEntry::CBM);
    ASSERT_TRUE(CBMForm);
    TCBMForm& list = *CBMForm;

    step("a new case after the closed plan review");
    ModalAnswers::setNextAnswer([this](QDialog& d) {
        auto* dialog = dynamic_cast<TCBMNewDialog*>(&d);
        ASSERT_TRUE(dialog) << d.metaObject()->className();
        // Set from within the outer answer, before KIND is assigned below: that assignment is what
        // opens the picker. By the time it returns, CAMID must hold the plan review picked here.
        ModalAnswers::setNextAnswer([](QDialog& p) {  // the kind asks for the plan review
            auto* picker = dynamic_cast<TCAMOriDialog*>(&p);
            ASSERT_TRUE(picker) << p.metaObject()->className();
            picker->edName->setText(QStringLiteral("信義集合住宅"));
            picker->Search();
            ASSERT_TRUE(picker->cdCAMOriList->Locate(QStringLiteral("CAMID"), kPlanReview));
            confirm(*picker);
        });
        TCBMCDSEx& cbm = *dialog->cdCBM;
        cbm.Edit();
        cbm.KIND->setAsString(QStringLiteral("新建"));
        ASSERT_EQ(cbm.CAMID->AsString(), kPlanReview);
        ASSERT_TRUE(dialog->aQRAKinds);
        // findText gives -1 for a missing entry, which setCurrentIndex would take as no selection.
        // The count in the message tells an empty box from one that merely lacks this entry.
        const int building = dialog->aQRAKinds->findText(QStringLiteral("一般建築物"));
        ASSERT_GE(building, 0) << dialog->aQRAKinds->count();
        dialog->aQRAKinds->setCurrentIndex(building);
        shot(d, QStringLiteral("cbm-new-case"));
        confirm(d);
    });
    run(list.ActionOf(QStringLiteral("新案件")));
    // The list is one page and the new case the other; the case's key is read from its page, as
    // the program makes it up.
    ASSERT_EQ(list.pcCBM->count(), 2);
    const QString key = GetPageID(list.pcCBM->currentWidget());
    TCBMFrame* frame = list.FrameOf(key);
    ASSERT_TRUE(frame);
    expectRecords(key, QStringLiteral("未掛號"), {});
    // The join carries part of the check: if the name, address or area differed from the plan
    // review's, no row would come back and the comparison would fail on an empty text.
    EXPECT_EQ(
        value(QStringLiteral("SELECT C.CAMID || '|' || C.KIND || '|' || C.KaUSERID FROM CBM C JOIN CAM P"
                             " ON P.CAMID = C.CAMID AND P.CAMNAME = C.CBMNAME AND P.ADDR = C.ADDR"
                             " AND P.ALLAREA = C.ALLAREA WHERE C.CBMID = ?"),
              {key})
            .toString(),
        kPlanReview + QStringLiteral("|新建|A123456789"))
        << "the case follows the plan review and takes its building";
    // GROUP_CONCAT also shows a surplus row: a second kind would make the text longer than "01".
    EXPECT_EQ(value(QStringLiteral("SELECT GROUP_CONCAT(CBMKDID) FROM CBMKS WHERE CBMID = ?"), {key}),
              QStringLiteral("01"));

    step("the floors, the builder and the documents");
    auto& floors = *frame->cdCBMFloor;
    // Two floors of 1500 each give the 3000 expected from the floor table after the upload and
    // again as CASEAREA after registration.
    for (const char* level : {"01F", "02F"}) {
        floors.Append();
        floors.BLEVEL->setAsString(QLatin1String(level));
        floors.AREA_APPLY->setAsFloat(1500);
        floors.Post();
    }
    auto& parties = *frame->cdCBMMan;  // typed into the parties' grid
    parties.Append();
    parties.KIND->setAsString(QStringLiteral("起造人"));
    parties.CNAME->setAsString(QStringLiteral("信義建設股份有限公司"));
    parties.INVOICE_NO->setAsString(QStringLiteral("53212539"));
    parties.Post();
    // The posted floors and parties are looked for on the server only after this action has run.
    run(frame->acSaveAndUpload);
    EXPECT_EQ(value(QStringLiteral("SELECT SUM(AREA_APPLY) FROM CBMFLOOR WHERE CBMID = ?"), {key}).toDouble(),
              3000);
    EXPECT_EQ(value(QStringLiteral("SELECT CNAME FROM CBMMAN WHERE CBMID = ? AND KIND = '起造人'"), {key}),
              QStringLiteral("信義建設股份有限公司"));
    // What the first authority's checklist asks of a new building, each with its kind.
    const struct {
        const char* name;
        const char* kind;
    } documents[] = {
        {"查驗申請書.pdf", "04"},
        {"建造執照影本.pdf", "04"},
        {"使用執照申請書.pdf", "04"},
        {"監造人委託書.pdf", "04"},
        {"裝置人委託書.pdf", "04"},
        {"監造及裝置專技人員證書.pdf", "04"},
        {"監造及裝置專技人員複訓證明.pdf", "04"},
        {"監造紀錄表.pdf", "04"},
        {"圖說審查核准公文.pdf", "65"},
        {"消防竣工圖說.pdf", "01"},
    };
    QStringList paths;
    QStringList kinds;
    QStringList stored;
    // The three lists grow in step, since answerUpload pairs files and kinds by position. Each
    // file's content ends in its own name, so a mix-up of contents can be noticed; the ninth one
    // is stored as "65:圖說審查核准公文.pdf".
    for (const auto& document : documents) {
        const QString name = QString::fromUtf8(document.name);
        paths << writeFile(name, "%PDF-1.4 " + name.toUtf8());
        kinds << QLatin1String(document.kind);
        stored << QLatin1String(document.kind) + u':' + name;
    }
    answerUpload(paths, kinds);
    frame->AttachmentsTab()->UploadAttachments();
    // The inner query sorts by CBMSEQ, so the joined text also proves that the upload kept the
    // order of the files.
    EXPECT_EQ(value(QStringLiteral("SELECT GROUP_CONCAT(A.CBMATTSKIND || ':' || A.CBMATTSNAME, '|') FROM"
                                   " (SELECT * FROM CBMATTS WHERE CBMID = ? ORDER BY CBMSEQ) A"),
                    {key})
                  .toString(),
              stored.join(u'|'));
    // Counts only attachments whose content is the prefix plus their own name: 10 means that no
    // content was lost or swapped between two files.
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM CBMATTS A JOIN CBMFILES F ON F.CBMATTSGUID ="
                                   " A.CBMATTSGUID WHERE A.CBMID = ? AND CAST(F.CBMFILE AS TEXT) = '%PDF-1.4 "
                                   "' || A.CBMATTSNAME"),
                    {key})
                  .toInt(),
              10);
    shot(list, QStringLiteral("cbm-case"));
    // Page 1 is the case, page 0 the list. The frame belongs to the closed page, so it must not be
    // used from here on.
    emit list.pcCBM->closeRequested(1);
    ASSERT_EQ(list.pcCBM->count(), 1);

    step("registration");
    ASSERT_EQ(listed(key), QStringLiteral("未掛號"));
    // Registration asks twice, and the answers are used in the order they are set: first the
    // checklist, then the question. IsPassed is checked here because the dialog is gone once the
    // action returns.
    ModalAnswers::setNextAnswer([](QDialog& d) {  // the checklist: every document is there
        auto* checklist = dynamic_cast<camrm::TCAMCannyAttsBaseDialog*>(&d);
        ASSERT_TRUE(checklist) << d.metaObject()->className();
        EXPECT_TRUE(checklist->IsPassed);
        d.done(mrOk);
    });
    ModalAnswers::setNextAnswer(mrOk);  // "是否掛號 ?"
    run(list.ActionOf(QStringLiteral("網路掛號")));
    expectRecords(key, QStringLiteral("已掛號"), {QStringLiteral("掛號")});
    EXPECT_EQ(value(QStringLiteral("SELECT CASEAREA FROM CBM WHERE CBMID = ?"), {key}).toDouble(), 3000)
        << "the case's area is its floors'";
    // The application form was not among the ten uploads checked above, so it came with the
    // registration, in sequence 0 ahead of them. Without such a row the value is empty and the
    // startsWith fails.
    EXPECT_TRUE(
        value(QStringLiteral("SELECT F.CBMFILE FROM CBMATTS A JOIN CBMFILES F ON F.CBMATTSGUID ="
                             " A.CBMATTSGUID WHERE A.CBMID = ? AND A.CBMSEQ = 0 AND A.CBMATTSKIND = '00'"
                             " AND A.CBMATTSNAME = '勘查案件申請書.pdf'"),
              {key})
            .toByteArray()
            .startsWith("%PDF"));
    EXPECT_EQ(listed(key), QStringLiteral("已掛號"));
    // Update applies the action's rule to the row listed() has just read again. The action is only
    // looked at, not run: the steps below need the case registered.
    TevAction* withdraw = list.ActionOf(QStringLiteral("取消掛件"));
    withdraw->Update();
    EXPECT_TRUE(withdraw->isEnabled()) << "the professional may withdraw the registration";
    shot(list, QStringLiteral("cbm-list"));

    // The 10 is the number of uploaded documents, sequences 1 to 10, without the form in sequence
    // 0; it must follow the documents table above. The lambda wraps listed because the routine
    // wants a function without arguments.
    twinLifeFromReceiptToArchive(
        list, [&] { return listed(key); }, QStringLiteral("CBM"), QStringLiteral("CBMATTSGUID"), key, 10,
        TCBMM2Signature::staticMetaObject);
}

}  // namespace
