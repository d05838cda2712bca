/*
 * Turns a case row, together with the session and authority values its caller supplies, into the
 * table of what the case frame shows. ReadCaseRow fills the row's part of a CAMCaseState, the
 * predicates answer from that state, and CAMFrameLayoutFor combines them by status, authority
 * index and user kind. A site inspection first gets the plan-review answers and then has some of
 * them overwritten, so a flag added to the common rules holds for site inspections too unless the
 * overrides reset it.
 */
#include "cases/cam_cbm/caseframerules.h"

#include "cases/cam_cbm/camrmcds.h"
#include "cases/cam_cbm/caserules.h"
#include "cases/cam_cbm/cbmrmcds.h"

namespace casedesk::camrm {

namespace party {
QString Applicant()
{
    return QStringLiteral("起造人");
}
QString Supervisor()
{
    return QStringLiteral("監造人");
}
}  // namespace party

bool CAMCaseState::IsUnregistered() const
{
    return cases::IsUnregistered(status);
}

bool CAMCaseState::IsReceived() const
{
    return cases::IsReceived(status);
}

bool CAMCaseState::IsInSigning() const
{
    return cases::IsInSigning(status);
}

bool CAMCaseState::IsClosed() const
{
    return cases::IsClosed(status, isHistory);
}

bool CAMCaseState::IsEditable() const
{
    return cases::IsEditable(status, isHistory);
}

bool CAMCaseState::IsArchived() const
{
    return cases::IsArchivedCase(isHistory);
}

bool CAMCaseState::UsesAttachmentReview() const
{
    return cases::UsesAttachmentReview(attachmentReview, reviewMaxArea, caseArea);
}

bool CAMCaseState::CaseCanAttf() const
{
    return IsReceived() || status == cases::StatusText(cases::CaseStatus::Returned);
}

bool CAMCaseState::ShowsAttachmentReview() const
{
    return UsesAttachmentReview() && hasOfficer;
}

bool CAMCaseState::MaintainsAttachments() const
{
    return IsSiteInspection() && IsClosed() && supplementMode;
}

// Leaves module as it finds it, unlike the site-inspection overload. The state passed in must
// therefore still hold the PlanReview default; one filled from a site inspection before would keep
// that module.
void ReadCaseRow(const TCAMCDS& cam, CAMCaseState& state)
{
    state.status = cam.STATUS->AsString();
    state.isHistory = cam.ISHISTORY->Value();
    state.caseArea = cam.CASEAREA->AsFloat();
    state.hasOfficer = !cam.USERID->IsNull();
}

namespace {

// What the site-inspection frame does otherwise than the plan-review frame.
void SiteInspectionOverrides(const CAMCaseState& s, CAMFrameLayout& l)
{
    // Plan review only: the letters, the attendance check sheet, the self-check report, the
    // review record and the required equipment.
    l.authorizationLetters = false;
    l.attendanceChecklist = false;
    l.selfCheckReport = false;
    l.reviewRecordTab = false;
    l.equipmentTab = false;
    // Site inspection only.
    l.proofTab = s.proofed;
    l.defectsTab = s.completionInspection;
    l.inspectionRecordTab = s.authorityIndex == 0;
    l.countListTabs = s.authorityIndex == 1;
    // A closed case in maintenance attachment mode gets attachments added and deleted by the
    // maintainer, and its kinds set, and nothing else.
    l.maintenanceAttachments = s.MaintainsAttachments();
    // Such a case is closed and so not editable, which left kindMenu false in the common rules. It
    // is switched on again here, while attachmentAdd and attachmentDelete stay off.
    if (l.maintenanceAttachments)
        l.kindMenu = true;
}

}  // namespace

void ReadCaseRow(const cbmrm::TCBMCDS& cbm, CAMCaseState& state)
{
    state.module = CaseModule::SiteInspection;
    state.status = cbm.STATUS->AsString();
    state.isHistory = cbm.ISHISTORY->Value();
    state.caseArea = cbm.CASEAREA->AsFloat();
    state.hasOfficer = !cbm.USERID->IsNull();
    state.proofed = cbm.ISPROOFED->AsInteger() == 1;
}

CAMFrameLayout CAMFrameLayoutFor(const CAMCaseState& s)
{
    const bool unregistered = s.IsUnregistered();
    const bool editable = s.IsEditable();
    const bool first = s.authorityIndex == 0;
    // Judged by the status text alone, where IsClosed also takes the archive flag: an archived
    // case with another status gets exportAttachments but not reviewedDrawings.
    const bool closedNow = s.status == cases::StatusText(cases::CaseStatus::Closed);
    CAMFrameLayout l;
    l.caseChangeRequest = s.IsReceived();
    l.exportAttachments = s.IsClosed();
    l.editContact = editable;
    // Each of these three choices is withheld from the user kind that fills the role itself. On an
    // unregistered case a KaUSER can set the assistant and the company, but not the professional.
    l.chooseAssistant = unregistered && s.userKind != TKaUserKind_KaSUBUSER;
    l.chooseProfessional = unregistered && s.userKind != TKaUserKind_KaUSER;
    l.chooseCompany = unregistered && s.userKind != TKaUserKind_KaCOMPANY;
    l.editSiteData = unregistered;
    l.permitTools = unregistered && s.UsesPermitTools();
    l.caseAreaAsLabel = first;
    l.landLotShown = first || s.authorityIndex == 4;
    l.landLotTool = unregistered && first;
    l.firePlan = unregistered && s.authorityIndex == 1;
    l.editUserMemo = unregistered;

    l.historyTabs = s.hasOfficer;
    l.editPages = editable;
    l.editFloors = editable;
    l.floorMoves = editable && first;
    l.editParties = editable;
    // Narrower than the edit flags: a received case is still editable but no longer unregistered,
    // so its floors and parties can change while the report buttons are gone.
    l.selfCheckReport = editable && first && unregistered && s.userKind == TKaUserKind_KaUSER;
    l.reviewRecordTab = first;
    l.equipmentTab = s.authorityIndex == 1;

    l.attachmentDelete = editable;
    l.authorizationLetters = editable && first;
    l.attendanceChecklist = first;
    l.attachmentAdd = editable;
    l.attachmentCorrect = editable && s.UsesAttachmentReview();
    l.reviewedDrawings = (first || s.authorityIndex == 1 || s.authorityIndex == 4) && closedNow;
    l.kindMenu = editable;
    l.changeRequestGroup = s.UsesAttachmentReview() && s.CaseCanAttf() &&
                           s.status != cases::StatusText(cases::CaseStatus::Unregistered) && !closedNow;
    l.supersededGroup = s.UsesAttachmentReview() && !s.IsClosed();
    // Must come after the common rules, because it overwrites their results. Run earlier,
    // equipmentTab would end up true again for a site inspection of authority 1.
    if (s.IsSiteInspection())
        SiteInspectionOverrides(s, l);
    return l;
}

QString SiteDataCaption(const CAMCaseState& s)
{
    QString caption = QStringLiteral("場所資料");
    if (s.IsSiteInspection() && s.authorityIndex == 0)
        caption += QStringLiteral(
            " 地址、地號等字串若過長，請輸入代表號(例如：某市某路1號等20筆)，"
            "或可利用「使用者說明」欄位敘明");
    return caption;
}

}  // namespace casedesk::camrm
