// A supervision case's whole life: the professional starts it from his closed plan review,
// files the site checks and keeps the work log, and registers it; the authority accepts it and
// notes a document; the professional applies for the closing; the authority closes it.

#include "cases/ccm_cdm/widgets/cdmdialogs.h"
#include "cases/ccm_cdm/widgets/cdmform.h"
#include "cases/ccm_cdm/widgets/cdmframe.h"
#include "cases/workspace/widgets/tabworkspace.h"
#include "cases/workspace/widgets/uploaddialogs.h"
#include "framework/gui/pagecontrol.h"
#include "localserver/providers/camrmmodule.h"
#include "tests/e2e/casescenario.h"

#include <QPushButton>

using namespace casedesk;
using namespace casedesk::cdmrm;
using namespace casedesk::test;

namespace {

// Ties the shared scenario to the CDM tables. Unlike the site inspection, this case has no twin
// routine: the test plays the authority's steps itself with admin commands and checks the growing
// history after each.
class SupervisionLife : public CaseScenario {
protected:
    // The status column here is CDMSTATUS, not STATUS; the rest follows the order of CaseRecords.
    SupervisionLife() : CaseScenario({"CDM", "CDMID", "CDMSTATUS", "CDMHISTORY", "HDATE", "HKIND"}) {}

    // The list read again, standing on the case: the status it shows.
    QString listed(const QString& key)
    {
        // Reloading comes first, as the authority's changes are made on the server behind the
        // window's back. Locate is checked with EXPECT because ASSERT cannot be used in a function
        // that returns a value; if it fails, the status returned is not the case's.
        CDMForm->AcReloadExecute();
        EXPECT_TRUE(CDMForm->cdCDMList->Locate(QStringLiteral("CDMID"), key));
        return CDMForm->cdCDMList->CDMSTATUS->AsString();
    }
};

// Each expectRecords repeats the whole history so far, so a step that drops, doubles or reorders
// an earlier row fails as well as one that forgets its own.
TEST_F(SupervisionLife, FromItsPlanReviewToItsClosing)
{
    step("the professional logs in and opens the supervision cases");
    openModule("citizen", MenuEntry::CDM);
    ASSERT_TRUE(CDMForm);
    TCDMForm& list = *CDMForm;

    step("a new case from the closed plan review");
    // Here the action opens the picker directly. No row is located after the query, so the case's
    // name checked below is what shows that the right plan review was taken.
    ModalAnswers::setNextAnswer([](QDialog& d) {
        auto* pick = dynamic_cast<TCAMOriDialog*>(&d);
        ASSERT_TRUE(pick);
        pick->edName->setText(QStringLiteral("信義集合住宅"));
        pick->Query();
        confirm(*pick);
    });
    run(list.AcNewCase);
    ASSERT_EQ(list.pcCDM->count(), 2);
    const QString key = GetPageID(list.pcCDM->currentWidget());
    TCDMFrame* frame = list.FrameOf(key);
    ASSERT_TRUE(frame);
    expectRecords(key, QStringLiteral("編輯中"), {});
    EXPECT_EQ(value(QStringLiteral("SELECT SAMNAME || '|' || KaUSERID FROM CDM WHERE CDMID = ?"), {key}),
              QStringLiteral("信義集合住宅新建工程|A123456789"));

    step("the site checks and the work log");
    // The order matters: the answer below gives kinds by row number, so the pool must stay first.
    const QStringList checks = {writeFile(QStringLiteral("消防水池.pdf"), "%PDF-1.4 pool"),
                                writeFile(QStringLiteral("撒水管線.pdf"), "%PDF-1.4 sprinkler pipes")};
    ModalAnswers::setNextAnswer([&checks](QDialog& d) {
        auto* upload = dynamic_cast<TFileUploadWithImageComboDialog*>(&d);
        ASSERT_TRUE(upload);
        upload->AddFiles(checks);
        data::TMemDataSet& rows = upload->cdFiles();
        // Row 1 becomes 4.2 and row 2 becomes 4.7. Each row needs its own Edit and Post around the
        // change, before Next moves on.
        for (rows.First(); !rows.Eof(); rows.Next()) {
            rows.Edit();
            upload->fKindName->setAsString(rows.RecNo() == 1 ? QStringLiteral("4.2") : QStringLiteral("4.7"));
            rows.Post();
        }
        confirm(*upload);
    });
    frame->UploadCategoryFiles(4);
    // Kind and content are joined in one text, sorted by kind, so files stored under each other's
    // kind would fail although both are there.
    EXPECT_EQ(value(QStringLiteral("SELECT GROUP_CONCAT(K, '|') FROM (SELECT A.CDMATTSKIND || ':' ||"
                                   " CAST(F.CDMFILE AS TEXT) AS K FROM CDMATTS A JOIN CDMFILES F ON"
                                   " F.CDMATTSGUID = A.CDMATTSID WHERE A.CDMID = ? ORDER BY A.CDMATTSKIND)"),
                    {key}),
              QStringLiteral("4.2:%PDF-1.4 pool|4.7:%PDF-1.4 sprinkler pipes"));
    ModalAnswers::setNextAnswer([](QDialog& d) {
        auto* work = dynamic_cast<TCDMWorkDialog*>(&d);
        ASSERT_TRUE(work);
        // An invalid QTime beside a valid date gives midnight, so the entry carries today's date
        // without a time of day.
        work->cdCDMWork->CDMUDATE->setAsDateTime(QDateTime(QDate::currentDate(), QTime()));
        work->cdCDMWork->CDMUMEMO->setAsString(QStringLiteral("消防水池配管"));
        confirm(*work);
    });
    frame->AddWorkEntry();
    // The dialog was given only a date and a memo; the name must come from the login.
    EXPECT_EQ(value(QStringLiteral("SELECT CDMUNAME || '|' || CDMUMEMO FROM CDMWORK WHERE CDMID = ?"), {key}),
              QStringLiteral("王小明|消防水池配管"));
    shot(list, QStringLiteral("cdm-case"));
    emit list.pcCDM->closeRequested(1);
    ASSERT_EQ(list.pcCDM->count(), 1);

    step("registration");
    EXPECT_EQ(listed(key), QStringLiteral("編輯中"));
    ModalAnswers::setNextAnswer(mrOk);
    run(list.AcCDMStart);
    expectRecords(key, QStringLiteral("已掛號"), {QStringLiteral("掛號")});
    EXPECT_EQ(listed(key), QStringLiteral("已掛號"));

    step("the authority accepts the case and notes a site check");
    // expectRecords compares the kinds oldest first, so the registration's row is moved back
    // before the next one is added. The same is done before the closing is applied for, where 申請結案
    // could otherwise sort ahead of 受理.
    ageHistory(key);
    const QString officer = QLatin1String(localserver::seed::kOfficer);
    authority({QStringLiteral("cdm-accept"), key, officer});
    expectRecords(key, QStringLiteral("監造中"), {QStringLiteral("掛號"), QStringLiteral("受理")});
    // A missing number reads as 0 through toInt, so this also fails when the acceptance gave none.
    EXPECT_GT(value(QStringLiteral("SELECT CDMNUM FROM CDM WHERE CDMID = ?"), {key}).toInt(), 0);
    // The note command takes the document's own ID rather than the case's. Only one file was filed
    // as 4.2, so the query has a single answer.
    const QString pool =
        value(QStringLiteral("SELECT CDMATTSID FROM CDMATTS WHERE CDMID = ? AND CDMATTSKIND = '4.2'"), {key})
            .toString();
    authority({QStringLiteral("cdm-note-document"), pool, officer, QStringLiteral("水池容量符合")});
    EXPECT_EQ(value(QStringLiteral("SELECT CDMATTSMEMO FROM CDMATTS WHERE CDMATTSID = ?"), {pool}),
              QStringLiteral("水池容量符合"));
    EXPECT_EQ(listed(key), QStringLiteral("監造中"));
    shot(list, QStringLiteral("cdm-list"));

    step("the professional applies for the closing");
    ageHistory(key);
    ModalAnswers::setNextAnswer([](QDialog& d) {
        auto* ask = dynamic_cast<TCDMAskDialog*>(&d);
        ASSERT_TRUE(ask);
        ask->edMemo->setPlainText(QStringLiteral("工程完工"));
        confirm(*ask);
    });
    run(list.AcSign);
    expectRecords(key, QStringLiteral("結案中"),
                  {QStringLiteral("掛號"), QStringLiteral("受理"), QStringLiteral("申請結案")});
    EXPECT_EQ(listed(key), QStringLiteral("結案中"));

    step("the authority closes the case");
    authority({QStringLiteral("cdm-close"), key});
    expectRecords(
        key, QStringLiteral("已結案"),
        {QStringLiteral("掛號"), QStringLiteral("受理"), QStringLiteral("申請結案"), QStringLiteral("結案")});
    // The filter is set before listed() reloads, so that the reload uses it. Starting from
    // yesterday keeps today's closing inside the range even if midnight passes during the run.
    list.edClosed->setChecked(true);
    list.edBDate->setValue(QDate::currentDate().addDays(-1));
    EXPECT_EQ(listed(key), QStringLiteral("已結案"));
    // Opens the row on which listed() left the list standing. The frame is fetched anew because
    // the earlier one went with its closed page.
    run(list.AcModCase);
    frame = list.FrameOf(key);
    ASSERT_TRUE(frame);
    EXPECT_FALSE(frame->CanModify);  // read only from now on
    // Both site checks from the start of the story are still there in the closed case.
    EXPECT_EQ(frame->cdCDMAtx4->RecordCount(), 2);
    shot(list, QStringLiteral("cdm-case-closed"));
}

}  // namespace
