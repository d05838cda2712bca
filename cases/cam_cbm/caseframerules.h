#pragma once
// What the plan-review case frame offers for a case, apart from its widgets: the status
// predicates over the case row and the authority, and the table of what each part of the frame
// shows (and whether it edits) for a case in a given status, seen by a given user of a given
// authority. The frame reads the table once, when it builds itself; the enabling rules that
// follow the current rows live beside the operations they guard (caseattachments.h).
//
//   const CAMFrameLayout layout = CAMFrameLayoutFor(CAMCaseStateOf(*cdCAM, session, profile));
//   if (layout.caseChangeRequest) ...add "案件變更申請"...

#include "services/kauserinfo.h"

#include <QString>
#include <QVariant>

#include <climits>

namespace casedesk::cbmrm {
class TCBMCDS;
}

namespace casedesk::camrm {

class TCAMCDS;

// The twin case modules.
enum class CaseModule { PlanReview, SiteInspection };

// Party kinds (KIND of a party) the frame's rules name.
namespace party {
QString Applicant();   // "起造人": renamed with the case for the third authority
QString Supervisor();  // "監造人": one per case; signs the self-check report
}  // namespace party

// The case as the frame's rules read it, with the session and the authority profile.
struct CAMCaseState {
    QString status;           // STATUS
    QVariant isHistory;       // ISHISTORY
    double caseArea = 0;      // CASEAREA
    bool hasOfficer = false;  // USERID is not null
    int authorityIndex = 0;   // 0 to 4
    TKaUserKind userKind = TKaUserKind_KaUSER;
    bool attachmentReview = false;   // the profile's SCAMATTSCHK
    qint32 reviewMaxArea = INT_MAX;  // the profile's SCAMMINAREA
    bool permitTools = false;        // the profile's SQRA2018EXT
    CaseModule module = CaseModule::PlanReview;
    // Site inspection only:
    bool proofed = false;               // ISPROOFED 1
    bool completionInspection = false;  // the profile's SCBMCKFunc
    // The program runs as the server's maintainer for "Pelo" with "補資料" (maintenance mode,
    // second argument "Pelo", third "補資料"); closed cases then get attachments added and deleted.
    bool supplementMode = false;

    bool IsUnregistered() const;  // "未掛號", "不受理", "已退件"
    bool IsReceived() const;      // "已收件", "已排程"
    bool IsInSigning() const;     // "待簽章", "已簽章", "待結案"
    bool IsClosed() const;        // "已結案", or archived
    bool IsEditable() const;      // neither closed nor in signing
    bool IsArchived() const;      // ISHISTORY 1: contents come from the archive
    // The authority reviews this case's attachments: its switch is on and the case area is at
    // most its limit (equal counts).
    bool UsesAttachmentReview() const;
    bool UsesPermitTools() const { return permitTools; }
    // CaseCanAttf: received, or returned ("已退件").
    bool CaseCanAttf() const;
    // The authority's review columns (CAMCHK, CAMCHKDATE, CAMATTSMEMO) show.
    bool ShowsAttachmentReview() const;
    // Maintenance attachment mode (site inspection): a closed case in supplement mode.
    bool MaintainsAttachments() const;
    bool IsSiteInspection() const { return module == CaseModule::SiteInspection; }
};

// The case row's part of the state (status, archive flag, area, officer); the session's and
// the profile's parts are the caller's.
void ReadCaseRow(const TCAMCDS& cam, CAMCaseState& state);
// The same for a site-inspection case (module, and ISPROOFED).
void ReadCaseRow(const cbmrm::TCBMCDS& cbm, CAMCaseState& state);

// What each part of the frame shows for a case. "Edit" members say whether the part's data can
// be changed there (else it shows read only).
struct CAMFrameLayout {
    // Header
    bool caseChangeRequest = false;   // "案件變更申請"
    bool exportAttachments = false;   // "匯出附件"
    bool editContact = false;         // USERMAN, USERTEL as edits
    bool chooseAssistant = false;     // "設定" of "助理"
    bool chooseProfessional = false;  // "設定" of "專技人員" (else "查詢")
    bool chooseCompany = false;       // "設定" of "公司" (else "查詢")
    bool editSiteData = false;        // the group "場所資料" as edits
    bool permitTools = false;         // "建照工具", "使照工具" (BUILDLIC, USELIC read only)
    bool caseAreaAsLabel = false;     // CASEAREA computed from the floors
    bool landLotTool = false;         // CAMGDDR read only with "地號工具"
    bool landLotShown = false;        // CAMGDDR shown at all
    bool firePlan = false;            // "施工中防護計畫"
    bool editUserMemo = false;        // CAMUSERMEMO as a memo edit
    // Tabs
    bool historyTabs = false;  // "處理歷程", "掛件記錄"
    bool editPages = false;    // "刪除", "新增", "編輯", "複製" (else only "查詢")
    bool editFloors = false;   // floor buttons and the in-grid editor
    bool floorMoves = false;   // "上移", "下移", "置頂", "置尾"
    bool editParties = false;  // "刪除", "新增", "修正" (site inspection: "刪除" and the editable grid)
    bool selfCheckReport = false;  // the two self-check report buttons of the parties tab
    bool reviewRecordTab = false;  // "消防安全設備圖說審查紀錄表"
    bool equipmentTab = false;     // "應設消防設備"
    // Site inspection only
    bool proofTab = false;             // "校對附件"
    bool defectsTab = false;           // "峻工查驗"
    bool inspectionRecordTab = false;  // "查驗紀錄附件"
    bool countListTabs = false;        // the detector and residential fire alarm counts
    // The attachments tab
    bool attachmentDelete = false;        // "刪除" with its hint
    bool authorizationLetters = false;    // "設計人委託書", "監造人委託書"
    bool attendanceChecklist = false;     // "消防專技人員配合審查到場查核表"
    bool attachmentAdd = false;           // "新增"
    bool attachmentCorrect = false;       // "更正"
    bool reviewedDrawings = false;        // "已審核消防圖" and "匯出所有審核消防圖"
    bool kindMenu = false;                // the right-click kind menu (when kinds > 1)
    bool changeRequestGroup = false;      // "變更申請"
    bool supersededGroup = false;         // the superseded files beside the grid
    bool maintenanceAttachments = false;  // "刪除(Vorn)", "新增(Vorn)"
};

CAMFrameLayout CAMFrameLayoutFor(const CAMCaseState& state);

// The caption of the header's site-data group.
QString SiteDataCaption(const CAMCaseState& state);

}  // namespace casedesk::camrm
