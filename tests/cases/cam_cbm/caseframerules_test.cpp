// What the plan-review case frame offers per status, authority and user kind, the differences of
// its site-inspection twin, and the enabling rules and routes of its attachment actions.

#include "cases/cam_cbm/caseattachments.h"
#include "cases/cam_cbm/caseframerules.h"

#include <QTemporaryDir>

#include <functional>

#include <gtest/gtest.h>

using namespace casedesk;
using namespace casedesk::camrm;

namespace {

// Area and limit are both 500, and an equal area still falls under attachment review, so the
// review argument alone decides it. User kind, module and officer keep their defaults. The tests
// below depend on these being the professional, plan review and no officer.
CAMCaseState StateOf(const char* status, int authority = 0, bool review = false)
{
    CAMCaseState s;
    s.status = QString::fromUtf8(status);
    s.authorityIndex = authority;
    s.attachmentReview = review;
    s.reviewMaxArea = 500;
    s.caseArea = 500;
    return s;
}

TEST(CAMFrameRules, WhatEachStatusOffers)
{
    struct Case {
        const char* status;
        // The rows are filled by position, so a new flag must be put at the same place here and in
        // each row.
        bool changeRequest, exportAll, editPages, editFloors, editParties, editSite, add, correct, drawings;
    } cases[] = {
        {"未掛號", false, false, true, true, true, true, true, true, false},
        {"已退件", false, false, true, true, true, true, true, true, false},
        {"已掛號", false, false, true, true, true, false, true, true, false},
        {"已收件", true, false, true, true, true, false, true, true, false},
        {"已排程", true, false, true, true, true, false, true, true, false},
        {"待簽章", false, false, false, false, false, false, false, false, false},
        {"已簽章", false, false, false, false, false, false, false, false, false},
        {"已結案", false, true, false, false, false, false, false, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.status);
        // Checked for the first authority with attachment review on. A received case, for example,
        // offers a change request and still lets attachments be added, but its site data can no
        // longer be edited.
        const CAMFrameLayout l = CAMFrameLayoutFor(StateOf(c.status, 0, true));
        EXPECT_EQ(l.caseChangeRequest, c.changeRequest);
        EXPECT_EQ(l.exportAttachments, c.exportAll);
        EXPECT_EQ(l.editPages, c.editPages);
        EXPECT_EQ(l.editFloors, c.editFloors);
        EXPECT_EQ(l.editParties, c.editParties);
        EXPECT_EQ(l.editSiteData, c.editSite);
        EXPECT_EQ(l.attachmentAdd, c.add);
        EXPECT_EQ(l.attachmentCorrect, c.correct);
        EXPECT_EQ(l.reviewedDrawings, c.drawings);
    }
    // Archived: closed whatever the status says, but only "已結案" fetches reviewed drawings.
    CAMCaseState archived = StateOf("已收件");
    // The status stays "已收件", which on its own would allow editing and no export. The history flag
    // must turn both round.
    archived.isHistory = 1;
    EXPECT_TRUE(archived.IsClosed());
    EXPECT_TRUE(CAMFrameLayoutFor(archived).exportAttachments);
    EXPECT_FALSE(CAMFrameLayoutFor(archived).editPages);
    EXPECT_FALSE(CAMFrameLayoutFor(archived).reviewedDrawings);
}

TEST(CAMFrameRules, AuthoritiesAndUserKinds)
{
    struct Case {
        int authority;
        // The last column, drawings, belongs to a closed case; the others are read from a case in
        // "未掛號".
        bool letters, floorMoves, landLotTool, landLotShown, firePlan, reviewRecord, equipment, drawings;
    } cases[] = {
        {0, true, true, true, true, false, true, false, true},
        {1, false, false, false, false, true, false, true, true},
        {2, false, false, false, false, false, false, false, false},
        {3, false, false, false, false, false, false, false, false},
        {4, false, false, false, true, false, false, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.authority);
        const CAMFrameLayout l = CAMFrameLayoutFor(StateOf("未掛號", c.authority));
        EXPECT_EQ(l.authorizationLetters, c.letters);
        EXPECT_EQ(l.floorMoves, c.floorMoves);
        EXPECT_EQ(l.landLotTool, c.landLotTool);
        EXPECT_EQ(l.landLotShown, c.landLotShown);
        EXPECT_EQ(l.firePlan, c.firePlan);
        EXPECT_EQ(l.reviewRecordTab, c.reviewRecord);
        EXPECT_EQ(l.equipmentTab, c.equipment);
        // Needs a second state, because a case in "未掛號" offers no reviewed drawings under any
        // authority. For index 0 the result is true, for index 2 false even though the case is
        // closed.
        EXPECT_EQ(CAMFrameLayoutFor(StateOf("已結案", c.authority)).reviewedDrawings, c.drawings);
    }
    // The user sets whom he is not; the self-check report is the professional's.
    CAMCaseState s = StateOf("未掛號");
    // Each kind loses exactly the choice that would name itself: a company user may choose the
    // professional and the assistant, but not the company.
    for (TKaUserKind kind : {TKaUserKind_KaUSER, TKaUserKind_KaSUBUSER, TKaUserKind_KaCOMPANY}) {
        s.userKind = kind;
        const CAMFrameLayout l = CAMFrameLayoutFor(s);
        EXPECT_EQ(l.chooseProfessional, kind != TKaUserKind_KaUSER);
        EXPECT_EQ(l.chooseAssistant, kind != TKaUserKind_KaSUBUSER);
        EXPECT_EQ(l.chooseCompany, kind != TKaUserKind_KaCOMPANY);
        EXPECT_EQ(l.selfCheckReport, kind == TKaUserKind_KaUSER);
    }
    // By kind alone a company user may choose the professional, as the loop has shown. The status
    // "已收件" takes that away again.
    s.userKind = TKaUserKind_KaCOMPANY;
    s.status = QStringLiteral("已收件");
    EXPECT_FALSE(CAMFrameLayoutFor(s).chooseProfessional);
}

TEST(CAMFrameRules, AttachmentReviewCoversCasesUpToTheAreaLimit)
{
    CAMCaseState s = StateOf("已收件", 0, true);
    s.caseArea = 500;  // equal counts
    EXPECT_TRUE(s.UsesAttachmentReview());
    // Just over the limit is already too much, so the area must not be rounded to whole numbers
    // before the comparison.
    s.caseArea = 500.01;
    EXPECT_FALSE(s.UsesAttachmentReview());
    s.caseArea = 10;
    // The switch wins over the area: even 10 against a limit of 500 gives no review when it is
    // off.
    s.attachmentReview = false;
    EXPECT_FALSE(s.UsesAttachmentReview());
    // The review columns need an officer too.
    s.attachmentReview = true;
    // The area is still 10 and the switch is on again, so the missing officer is the only thing
    // left that hides the columns.
    EXPECT_FALSE(s.ShowsAttachmentReview());
    s.hasOfficer = true;
    EXPECT_TRUE(s.ShowsAttachmentReview());
    // The change requests show for received or returned cases under review, the superseded
    // files for any case under review that is not closed.
    EXPECT_TRUE(CAMFrameLayoutFor(s).changeRequestGroup);
    // StateOf sets no officer, and the group shows all the same: the officer matters for the
    // review columns, not for the change requests.
    EXPECT_TRUE(CAMFrameLayoutFor(StateOf("已退件", 0, true)).changeRequestGroup);
    EXPECT_FALSE(CAMFrameLayoutFor(StateOf("未掛號", 0, true)).changeRequestGroup);
    EXPECT_TRUE(CAMFrameLayoutFor(StateOf("未掛號", 0, true)).supersededGroup);
    EXPECT_FALSE(CAMFrameLayoutFor(StateOf("已結案", 0, true)).supersededGroup);
}

TEST(CAMAttachmentRules, EnablingAndRoutes)
{
    // An empty check stands for an attachment without a review result; the other three come from
    // the same functions the rules use.
    const QString none, deficient = attachment::Deficient(), corrected = attachment::Corrected(),
                        reviewed = attachment::Reviewed();
    struct Case {
        const char* status;
        bool review;
        int seq;
        QString check;
        // Whether and how are separate answers. In "已收件" under review an unchecked or reviewed
        // file can be corrected, but only by a request, while a deficient one is corrected
        // directly.
        bool canDelete, canCorrect;
        CorrectRoute correct;
    } cases[] = {
        // The application form is never deleted or corrected.
        {"已收件", true, 0, none, false, false, CorrectRoute::None},
        {"未掛號", false, 0, none, false, false, CorrectRoute::None},
        {"未掛號", false, 3, none, true, false, CorrectRoute::None},
        {"未掛號", false, 3, reviewed, false, false, CorrectRoute::None},
        {"已收件", true, 3, none, true, true, CorrectRoute::RequestChange},
        {"已收件", true, 3, reviewed, false, true, CorrectRoute::RequestChange},
        {"已收件", true, 3, deficient, false, true, CorrectRoute::Correct},
        {"已退件", true, 3, corrected, false, true, CorrectRoute::Correct},
        {"已掛號", true, 3, none, false, false, CorrectRoute::None},
        {"待簽章", true, 3, none, false, false, CorrectRoute::None},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.status << c.seq << c.check.toStdString());
        const CAMCaseState s = StateOf(c.status, 0, c.review);
        // Sequence 0 is the application form, which is why the rows with 0 refuse everything,
        // whatever the status.
        const CAMAttachmentRow row{true, c.seq, c.check};
        EXPECT_EQ(CanDeleteAttachment(s, row), c.canDelete);
        EXPECT_EQ(CanCorrectAttachment(s, row), c.canCorrect);
        EXPECT_EQ(CorrectAttachmentRoute(s, row), c.correct);
        // Depends on the sequence alone: neither the status nor the check result plays a part.
        EXPECT_EQ(CanSetAttachmentKind(row), c.seq != 0);
    }
    // A default row cannot be deleted, although "未掛號" allows it for an unchecked attachment with
    // sequence 3.
    EXPECT_FALSE(CanDeleteAttachment(StateOf("未掛號"), CAMAttachmentRow{}));
    // Only the first correction of a deficient file keeps the original. Once the state is "有更正"
    // the kept copy is already there, and a second one would hold a file that was itself a
    // correction.
    EXPECT_TRUE(CorrectionKeepsOriginal(deficient));
    EXPECT_FALSE(CorrectionKeepsOriginal(corrected));

    // Covers the routes for the plan-review module. Under review the first authority goes through
    // the list of required attachments before receipt and through requests afterwards; without
    // review, files are uploaded and deleted at once.
    struct Route {
        const char* status;
        int authority;
        bool review;
        AddRoute add;
        DeleteRoute del;
    } routes[] = {
        {"未掛號", 0, true, AddRoute::RequiredAttachments, DeleteRoute::DeleteNow},
        {"未掛號", 2, true, AddRoute::Upload, DeleteRoute::DeleteNow},
        {"已收件", 0, true, AddRoute::RequestAdd, DeleteRoute::RequestDelete},
        {"已收件", 0, false, AddRoute::Upload, DeleteRoute::DeleteNow},
        {"未掛號", 0, false, AddRoute::Upload, DeleteRoute::DeleteNow},
        {"已掛號", 0, true, AddRoute::None, DeleteRoute::DeleteNow},
    };
    for (const Route& r : routes) {
        SCOPED_TRACE(testing::Message() << r.status << r.authority << r.review);
        const CAMCaseState s = StateOf(r.status, r.authority, r.review);
        EXPECT_EQ(AddAttachmentRoute(s), r.add);
        // The route tells how a deletion would be done, not that it is allowed: for "已掛號" it is
        // DeleteNow, while CanDeleteAttachment refuses that status in the table above.
        EXPECT_EQ(DeleteAttachmentRoute(s), r.del);
    }

    // A request to change or add brings a file, a request to delete has none to open.
    EXPECT_TRUE(CanOpenChangeRequestFile(attachment::Filed(), attachment::KindChange()));
    EXPECT_TRUE(CanOpenChangeRequestFile(attachment::Filed(), attachment::KindAdd()));
    EXPECT_FALSE(CanOpenChangeRequestFile(attachment::Filed(), attachment::KindDelete()));
    // The kind is right here, but the status is no longer the filed one, and that is enough to
    // refuse.
    EXPECT_FALSE(CanOpenChangeRequestFile(QStringLiteral("核准"), attachment::KindChange()));
}

TEST(CAMAttachmentRules, ExportNamesStayInTheFolderAndNeverClash)
{
    QTemporaryDir dir;
    // One object serves all rows, so their order counts: it remembers the names it has given. The
    // test itself puts no files in the folder, so the numbers do not come from a look at the disk.
    ExportNames names(dir.path());
    const struct {
        const char* stored;
        const char* written;
    } cases[] = {
        {"平面圖.pdf", "平面圖.pdf"},
        {"平面圖.pdf", "平面圖 (2).pdf"},
        {"../平面圖.pdf", "平面圖 (3).pdf"},
        {"..\\..\\evil.exe", "evil.exe"},
        {"c:\\temp\\說明", "說明"},
        {"說明", "說明 (2)"},
        {"..", "附件"},
        {"", "附件 (2)"},
        {"a<b>.txt", "ab.txt"},
    };
    // Folder parts are dropped first, with either kind of slash, and clashes are judged on what is
    // left. So "../平面圖.pdf" becomes "平面圖.pdf", the third of that name, and gets "(3)". A name with
    // nothing usable left, such as "..", falls back to "附件", and the empty name after it is
    // numbered in turn.
    for (const auto& c : cases)
        EXPECT_EQ(names.PathFor(QString::fromUtf8(c.stored)), dir.filePath(QString::fromUtf8(c.written)))
            << c.stored;
}

}  // namespace

// The site-inspection frame is the plan-review frame with stated differences: each row is one
// difference, checked on both twins (the plan-review side first).
TEST(CaseFrameTwins, TheSiteInspectionFrameDiffersWhereItShould)
{
    // Takes the state by value and changes only the module in the copy, so any difference in a
    // result comes from the module. The first of the pair keeps the default, plan review.
    const auto twins = [](CAMCaseState s) {
        CAMCaseState site = s;
        site.module = CaseModule::SiteInspection;
        return std::make_pair(s, site);
    };
    struct Difference {
        const char* what;
        CAMCaseState state;
        // A std::function, because some rows read a layout flag and others call a route or caption
        // function.
        std::function<bool(const CAMCaseState&)> holds;
        bool planReview, siteInspection;
    };
    CAMCaseState proofed = StateOf("已結案");
    proofed.proofed = true;
    CAMCaseState withDefects = StateOf("已收件");
    withDefects.completionInspection = true;
    // Authority index 1 together with supplement mode; the rows below then show that a closed case
    // without that mode, or an open one with it, has no maintenance.
    CAMCaseState maintained = StateOf("已結案", 1);
    maintained.supplementMode = true;
    CAMCaseState archivedMaintained = maintained;
    // An open status on a case from the archive: the history flag alone has to make it count as
    // closed.
    archivedMaintained.status = QStringLiteral("已收件");
    archivedMaintained.isHistory = 1;
    // Turns a pointer to a layout member into a test on a state. The layout is computed anew for
    // each state, so one entry can be run on both twins.
    const auto layout = [](auto member) {
        return [member](const CAMCaseState& s) { return CAMFrameLayoutFor(s).*member; };
    };
    // Rows with false on both sides are as important as the others: they show where a difference
    // ends, such as the inspection-record tab, which the site inspection has for authority 0 but
    // not for 1. Under review before receipt the plan review takes the checklist and the site
    // inspection uploads; without review it is the other way round.
    const Difference differences[] = {
        {"letters of authorization", StateOf("未掛號"), layout(&CAMFrameLayout::authorizationLetters), true,
         false},
        {"on-site check sheet", StateOf("已收件"), layout(&CAMFrameLayout::attendanceChecklist), true, false},
        {"self-check report", StateOf("未掛號"), layout(&CAMFrameLayout::selfCheckReport), true, false},
        {"review record tab", StateOf("未掛號"), layout(&CAMFrameLayout::reviewRecordTab), true, false},
        {"required equipment tab", StateOf("未掛號", 1), layout(&CAMFrameLayout::equipmentTab), true, false},
        {"proofread attachments tab", proofed, layout(&CAMFrameLayout::proofTab), false, true},
        {"completion-inspection tab", withDefects, layout(&CAMFrameLayout::defectsTab), false, true},
        {"inspection-record tab, first authority", StateOf("未掛號"),
         layout(&CAMFrameLayout::inspectionRecordTab), false, true},
        {"no inspection-record tab elsewhere", StateOf("未掛號", 1),
         layout(&CAMFrameLayout::inspectionRecordTab), false, false},
        {"count lists, second authority", StateOf("未掛號", 1), layout(&CAMFrameLayout::countListTabs), false,
         true},
        {"no count lists elsewhere", StateOf("未掛號", 0), layout(&CAMFrameLayout::countListTabs), false,
         false},
        {"maintenance attachments of a closed case", maintained,
         layout(&CAMFrameLayout::maintenanceAttachments), false, true},
        {"the kind menu in maintenance", maintained, layout(&CAMFrameLayout::kindMenu), false, true},
        {"an archived case counts as closed", archivedMaintained,
         layout(&CAMFrameLayout::maintenanceAttachments), false, true},
        {"no maintenance without supplement mode", StateOf("已結案"),
         layout(&CAMFrameLayout::maintenanceAttachments), false, false},
        {"no maintenance of an open case",
         [&] {
             // Built in a lambda that is called on the spot, because the row needs a finished
             // state and StateOf has no argument for supplement mode.
             CAMCaseState s = StateOf("已收件");
             s.supplementMode = true;
             return s;
         }(),
         layout(&CAMFrameLayout::maintenanceAttachments), false, false},
        {"site-data hint, first authority", StateOf("未掛號"),
         [](const CAMCaseState& s) { return SiteDataCaption(s) != QStringLiteral("場所資料"); }, false, true},
        {"no site-data hint elsewhere", StateOf("未掛號", 2),
         [](const CAMCaseState& s) { return SiteDataCaption(s) != QStringLiteral("場所資料"); }, false,
         false},
        // "新增" of the first authority: the checklist after the review rules (site inspection),
        // before them (plan review).
        {"checklist for a received case without review", StateOf("已收件", 0, false),
         [](const CAMCaseState& s) { return AddAttachmentRoute(s) == AddRoute::RequiredAttachments; }, false,
         true},
        {"upload under review before receipt", StateOf("未掛號", 0, true),
         [](const CAMCaseState& s) { return AddAttachmentRoute(s) == AddRoute::Upload; }, false, true},
        {"checklist before receipt without review", StateOf("未掛號", 0, false),
         [](const CAMCaseState& s) { return AddAttachmentRoute(s) == AddRoute::RequiredAttachments; }, false,
         true},
    };
    for (const Difference& d : differences) {
        // Names the row in a failure message, and the text after each check tells which twin
        // failed.
        SCOPED_TRACE(d.what);
        const auto [planReview, siteInspection] = twins(d.state);
        EXPECT_EQ(d.holds(planReview), d.planReview) << "plan review";
        EXPECT_EQ(d.holds(siteInspection), d.siteInspection) << "site inspection";
    }
    // A closed case in maintenance offers nothing else of the attachment tab.
    const CAMFrameLayout m = CAMFrameLayoutFor(twins(maintained).second);
    EXPECT_FALSE(m.attachmentAdd || m.attachmentDelete || m.attachmentCorrect);
    // Maintenance does not take the drawings away: a closed case of authority index 1 still offers
    // them.
    EXPECT_TRUE(m.reviewedDrawings);
}
