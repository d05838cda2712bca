// The checklist of what the plan-review and site-inspection list windows, registrations and
// closing signatures do differently: one row each, checked on both twins. What the twins share
// runs on one implementation and is tested on plan review (caselist_test, caseregistration_test)
// and, end to end, on both list windows.

#include "cases/cam_cbm/caselist.h"
#include "cases/cam_cbm/caseregistration.h"

#include <gtest/gtest.h>

using namespace casedesk;
using namespace casedesk::cases;

namespace {

// A case every check of both twins passes, for the given authority.
TRegistrationFacts GoodFacts(int authority)
{
    // The order of the attachments matters: the first is the application form, kind "00", and the
    // second is the approval document, kind "65", which the changes below reach as attachments[1].
    TRegistrationFacts f;
    f.authorityIndex = authority;
    // "無" counts as an entry for a permit number, so both permits pass without a real one.
    f.buildLic = f.useLic = QStringLiteral("無");
    f.caseArea = 100;
    f.contact = QStringLiteral("王小明");
    f.caseKind = QStringLiteral("新建");
    f.parties = {{QStringLiteral("起造人"), QStringLiteral("12345675")}};
    f.attachments = {{0, QStringLiteral("00"), QStringLiteral("申請書.pdf"), 10, {}},
                     {1, QStringLiteral("65"), QStringLiteral("核准公文.pdf"), 10, {}}};
    f.hasFirePlan = true;
    return f;
}

// Each call starts from fresh good facts and applies one change, so no change leaks into another
// check. The module supplies only its registration rules, and the same facts serve both twins.
QStringList Failures(const TwinCase& module, const std::function<void(TRegistrationFacts&)>& change,
                     int authority)
{
    TRegistrationFacts f = GoodFacts(authority);
    change(f);
    return RegistrationFailures(f, module.registration);
}

TEST(TwinCase, TheTwinsDifferWhereTheyShould)
{
    const TwinCase& cam = PlanReview();
    const TwinCase& cbm = SiteInspection();
    const CaseListQuery byNumber{5, false, {}, {}}, byName{0, true, QStringLiteral("大樓"), {}};
    // A fixed day keeps the list's conditions the same whenever the test runs.
    const QDate today(2026, 12, 17);
    // Each row: a check that holds for plan review, and its twin for site inspection.
    struct Difference {
        // Both checks take the module as an argument, so one predicate can serve either column,
        // plain for the twin that has the rule and negated for the other.
        const char* what;
        std::function<bool(const TwinCase&)> planReview;
        std::function<bool(const TwinCase&)> siteInspection;
    };
    // The result is a check that is true when the exact message is among the failures. It copies
    // the change it was given, as it runs long after this call has returned. The message is kept
    // as a pointer, which holds because string literals live as long as the program.
    const auto fails = [](const char16_t* message, const std::function<void(TRegistrationFacts&)>& change,
                          int authority) {
        return [=](const TwinCase& m) {
            return Failures(m, change, authority).contains(QString::fromUtf16(message));
        };
    };
    // This proves only that the one message is absent; other failures may still be listed.
    const auto doesNot = [](const std::function<bool(const TwinCase&)>& check) {
        return [=](const TwinCase& m) { return !check(m); };
    };
    const auto nothing = [](TRegistrationFacts&) {};
    const auto noContact = [](TRegistrationFacts& f) { f.contact.clear(); };
    const auto returned = [](TRegistrationFacts& f) { f.returnedDocumentsPending = true; };
    // The kind is changed and the attachment kept, because removing it would leave only the
    // application form and bring up the message for no uploads instead.
    const auto noApproval = [](TRegistrationFacts& f) { f.attachments[1].kind = QStringLiteral("01"); };
    // The good facts have no attachment of kind "A1", so adding the application kind "91" is
    // enough to make the receipt missing.
    const auto planKindWithoutReceipt = [](TRegistrationFacts& f) {
        f.applicationKindIds = {QStringLiteral("91")};
    };
    const auto defective = [](TRegistrationFacts& f) { f.attachments[1].review = QStringLiteral("有缺失"); };
    const auto designChange = [](TRegistrationFacts& f) { f.caseKind = QStringLiteral("變更設計"); };
    const auto emptyFile = [](TRegistrationFacts& f) { f.attachments[1].size = 0; };

    // The last argument is the authority's index from zero: 0, 1 and 2 are the first, second and
    // third authority in the descriptions below. Each rule is tried under an authority where one
    // of the twins applies it.
    const auto refusesReturned =
        fails(u"已退件案件未完成領件流程,無法掛件,請到消防局領取退件之文件", returned, 0);
    const auto needsContact = fails(u"未輸入聯絡人", noContact, 2);
    const auto needsApproval = fails(u"未有圖說審查核准公文", noApproval, 2);
    const auto needsReceipt = fails(u"附件未有施工中防護計畫受理單", planKindWithoutReceipt, 1);
    const auto refusesDefective = fails(u"附件核准公文.pdf為有缺失附件,請更新後再掛件", defective, 0);
    const auto needsSupervisor = fails(u"未有設定監造人員", designChange, 0);
    // The same empty file is used for both messages. The list is searched for whole entries, so
    // the message with the file's name cannot pass for the one without it.
    const auto namesEmptyFile = fails(u"附件核准公文.pdf檔案大小為零請刪除附件重新上傳", emptyFile, 0);
    const auto emptyFileUnnamed = fails(u"附件檔案大小為零請刪除附件重新上傳", emptyFile, 0);

    // Some of the checks hold references to the queries, the day and the two modules, so the table
    // may be used only inside this test.
    const Difference differences[] = {
        {"names: the window, the application form, the name filter",
         [](const TwinCase& m) {
             return m.texts.caption == u"審查案件" && m.texts.applicationFormName == u"審查案件申請書.pdf" &&
                    m.texts.nameFilterCaption == u"申請人(起造人)";
         },
         [](const TwinCase& m) {
             return m.texts.caption == u"勘查案件" && m.texts.applicationFormName == u"勘查案件申請書.pdf" &&
                    m.texts.nameFilterCaption == u"建物名稱";
         }},
        {"the list's number and name conditions on the module's own columns",
         [&](const TwinCase& m) {
             // The search by number must give this condition and nothing else, so the whole text
             // is compared, apart from spaces around it. The search by name may carry further
             // conditions, and only its own part is looked for.
             return CaseListCondition(byNumber, today, m).trimmed() == u"M.CAMNUM = 5" &&
                    CaseListCondition(byName, today, m).contains(u"M.CAMNAME LIKE '%大樓%'");
         },
         [&](const TwinCase& m) {
             return CaseListCondition(byNumber, today, m).trimmed() == u"M.CBMNUM = 5" &&
                    CaseListCondition(byName, today, m).contains(u"M.CBMNAME LIKE '%大樓%'");
         }},
        {"the test marker prefills the name filter in plan review only",
         [](const TwinCase& m) { return !m.texts.testCaseName.isEmpty(); },
         [](const TwinCase& m) { return m.texts.testCaseName.isEmpty(); }},
        {"a bulletin page of each module's own",
         [&](const TwinCase& m) { return m.bulletinSetting != cbm.bulletinSetting; },
         [&](const TwinCase& m) { return m.bulletinSetting != cam.bulletinSetting; }},
        {"\"已校對\" by the authority's switch, or for every authority",
         [](const TwinCase& m) { return !m.proofreadColumnAlways; },
         [](const TwinCase& m) { return m.proofreadColumnAlways; }},
        {"a copied floor takes its changed and total areas in site inspection only",
         [](const TwinCase& m) { return !m.copiesChangedAreas; },
         [](const TwinCase& m) { return m.copiesChangedAreas; }},
        {"attachment content keyed by a files key, or by the attachment's own key",
         [](const TwinCase& m) { return m.filesKey == u"CAMFILESGUID"; },
         [](const TwinCase& m) { return m.filesKey == u"CBMATTSGUID"; }},
        {"a good case registers on both",
         [&](const TwinCase& m) { return Failures(m, nothing, 0).isEmpty(); },
         [&](const TwinCase& m) { return Failures(m, nothing, 0).isEmpty(); }},
        {"first authority: returned documents not collected", doesNot(refusesReturned), refusesReturned},
        {"third authority: the contact person", needsContact, doesNot(needsContact)},
        {"third authority: the approval document \"65\"", doesNot(needsApproval), needsApproval},
        {"second authority: kind \"91\" needs the receipt \"A1\"", doesNot(needsReceipt), needsReceipt},
        {"first authority: a design change's supervisor and self-check", needsSupervisor,
         doesNot(needsSupervisor)},
        {"an attachment reviewed \"有缺失\"", refusesDefective, doesNot(refusesDefective)},
        {"the zero-size message names the file in plan review only", namesEmptyFile, emptyFileUnnamed},
        {"second authority: the required-equipment calculator",
         [](const TwinCase& m) { return m.registration.equipmentCalculator; },
         [](const TwinCase& m) { return !m.registration.equipmentCalculator; }},
        {"the registration's and the closing signature's history rows carry the user's name",
         [](const TwinCase& m) { return m.registration.historyNamesUser && m.closingHistoryNamesUser; },
         [](const TwinCase& m) { return !m.registration.historyNamesUser && !m.closingHistoryNamesUser; }},
    };
    // Each row runs its first check on plan review and its second on site inspection. Both are
    // expectations, so one failing row does not hide the rest, and its description says which
    // difference was lost.
    for (const Difference& d : differences) {
        EXPECT_TRUE(d.planReview(cam)) << "plan review: " << d.what;
        EXPECT_TRUE(d.siteInspection(cbm)) << "site inspection: " << d.what;
    }
}

// The second authority's plan receipt is needed only with kind "91", whatever the other
// attachments; every failure is listed, in order.
TEST(TwinCase, SiteInspectionFailuresInOrder)
{
    TRegistrationFacts f = GoodFacts(1);
    // The kind "91" is given beside another one, so the rule has to look through the whole list of
    // kinds.
    f.applicationKindIds = {QStringLiteral("01"), QStringLiteral("91")};
    // With the receipt attached the case is good again, which shows that the later failure comes
    // from its absence alone.
    f.attachments.append({2, QStringLiteral("A1"), QStringLiteral("受理單.pdf"), 10, {}});
    EXPECT_TRUE(RegistrationFailures(f, SiteInspection().registration).isEmpty());
    f.attachments.removeLast();
    f.hasFirePlan = false;
    // A single space counts as nothing entered.
    f.buildLic = QStringLiteral(" ");
    // The messages follow the order of the rules, not of the changes: the permit was emptied last
    // but is listed first.
    EXPECT_EQ(
        RegistrationFailures(f, SiteInspection().registration),
        (QStringList{
            QStringLiteral("未輸入建照號碼(無資料請輸入「無」)"),
            QStringLiteral("施工中防護計畫查核表未填寫，請在案件右方申請類別下的【施工中防護計畫】按鈕填寫"),
            QStringLiteral("附件未有施工中防護計畫受理單")}));
    // Only the application form: nothing uploaded.
    f = GoodFacts(0);
    // This takes away the approval document and leaves the application form, which does not count
    // as an upload. The single message expected also shows that this authority does not ask for
    // the approval document by name.
    f.attachments.removeLast();
    EXPECT_EQ(RegistrationFailures(f, SiteInspection().registration),
              QStringList{QStringLiteral("未有任何附件上傳")});
}

}  // namespace
