#pragma once
// The plan-review case frame: one case on a tab of the list window, the tab's key being the
// case key. The frame owns a connection of its own to "ICAMRM" and every dataset of the case;
// it shows a header with the case's numbers, people and site data and a page control with the
// case's history, receipts, pages, attachments, floors, parties and, by authority, the review
// record and the required equipment. Edits of the case and its nested rows stay on the client
// until "存檔上傳" (SaveAndUpload); the attachment operations, the party dialog, the case change
// request and the review-record reply apply at once. What the frame offers follows the case's
// status and the authority when it is built (caseframerules.h); the list window reopens a tab to
// show a new status.
//
//   OpenFramePage(pcCAM, caption, camId, [](QWidget* owner) { return TCAMFrame::Create<TCAMFrame>(owner); });
//
// The list window reads cdCAM (CheckCanApply / ApplyUpdates) when a case tab closes.

#include "cases/cam_cbm/caseattachments.h"
#include "cases/cam_cbm/caseframerules.h"
#include "cases/cam_cbm/selfcheck.h"
#include "cases/cam_cbm/camrmcdsex.h"
#include "framework/gui/baseframe.h"
#include "framework/gui/layout.h"

#include <memory>

namespace casedesk {
class TevBaseGridView;
class TevRecordGridView;
}  // namespace casedesk

namespace casedesk::camrm {

struct SelfCheckRecords;
class TCaseHeader;
class TCaseAttachmentsTab;

class TCAMFrame : public TBaseFrame {
    Q_OBJECT
public:
    // aOwner is the case's tab (a TxxTabSheet); its key is the case to open.
    explicit TCAMFrame(QWidget* aOwner);
    ~TCAMFrame() override;

    // True when the case or one of its nested details has changes not yet applied, or the
    // self-check report a deletion the party dialog could not send.
    bool HasPendingChanges();
    // "存檔上傳": posts the nested details being edited, sends the self-check report's pending
    // deletion, then applies the case with all nested changes in one request. Returns the case's
    // error count.
    int SaveAndUpload();

    // The case as the rules read it, with the session's authority and user.
    CAMCaseState CaseState() const;
    const CAMFrameLayout& Layout() const { return m_layout; }
    // The attachment operations on this frame's datasets.
    CAMAttachmentSets AttachmentSets() const;
    TCAMAttachments Attachments() const { return TCAMAttachments(AttachmentSets()); }

    // Fields, in the order the case frame declares them.
    TCAMRMDataSnapConnection* oCon = nullptr;
    TCAMNumCDS* cdCAMNum = nullptr;
    TCAMKSCDS* cdCAMKS = nullptr;
    TCAMFiCDS* cdCAMFX = nullptr;
    TCAMFilesCDS* cdCAMFiles = nullptr;
    T_CAMFilesCDS* cd_CAMFiles = nullptr;
    TCAMAttcCDSEx* cdCAMAttc = nullptr;
    TCAMAttzCDS* cdCAMAttz = nullptr;
    TCAMAttfCDS* cdCAMAttf = nullptr;
    TCAMAttfFilesCDS* cdCAMAttfFiles = nullptr;
    TCAMHistoryCDS* cdCAMHistory = nullptr;
    TCAMManXCDS* cdCAMManX = nullptr;          // first authority only
    TCAMManYCDS* cdCAMManY = nullptr;          // first authority only
    TCAMManFilesCDS* cdCAMMANFiles = nullptr;  // first authority only
    TCAMManXMemoCDS* cdCAMManXMemo = nullptr;  // first authority only
    TCAMEQPCDS* cdCAMEQP = nullptr;            // second authority only
    TevLayOutControl* lcGroup = nullptr;
    bool CaseCanAttf = false;
    TCAMCDSEx* cdCAM = nullptr;
    TCAMManCDSEx* cdCAMMan = nullptr;
    TCAMFloorCDSEx* cdCAMFloor = nullptr;
    TCAMPageCDSEx* cdCAMPage = nullptr;
    TCAMAttsCDSEx* cdCAMAtts = nullptr;

    // The frame's actions, by caption within their tab (tests press them as a user would).
    TevAction* acSaveAndUpload = nullptr;
    TevAction* acCaseChange = nullptr;
    TevAction* acExportAttachments = nullptr;
    TevAction *acAddPages = nullptr, *acEditPage = nullptr, *acCopyPage = nullptr, *acDeletePage = nullptr,
              *acViewPage = nullptr;
    TevAction *acDeleteFloor = nullptr, *acCopyFloor = nullptr;
    TevBaseGridView* gvFloors = nullptr;
    TevRecordGridView* gvParties = nullptr;
    TevAction *acAddParty = nullptr, *acEditParty = nullptr, *acDeleteParty = nullptr;
    TevAction* acReplyReviewRecord = nullptr;
    TevAction *acAddAttachment = nullptr, *acDeleteAttachment = nullptr, *acCorrectAttachment = nullptr,
              *acViewAttachment = nullptr, *acReviewedDrawing = nullptr, *acExportReviewedDrawings = nullptr,
              *acOpenChangeRequestFile = nullptr, *acOpenOriginalFile = nullptr;
    TevAction *acDesignerLetter = nullptr, *acSupervisorLetter = nullptr, *acAttendanceChecklist = nullptr;
    TevAction *acSelfCheckReport = nullptr, *acSelfCheckSignature = nullptr;
    TevPageControl* pcTabs = nullptr;
    // The attachments tab and its operations.
    TCaseAttachmentsTab* AttachmentsTab() const { return m_attachments; }

    // Parties
    void AddParty();
    void EditParty();
    // Header
    void RequestCaseChange();
    void ReplyReviewRecord();

protected:
    friend class TBaseFrame;
    void AfterConstruction() override;

private:
    void OpenDataSets();
    void SetAttachmentReviewState();
    void CaseNameChanged();
    void BuildTabs();
    void BuildHeader();
    void BuildPagesTab();
    void BuildAttachmentsTab();
    void BuildFloorsTab();
    void BuildPartiesTab();
    void BuildReviewRecordTab();
    void BuildEquipmentTab();
    void LoadReviewRecordMemo();
    TevLayOutControl* NewTab(const QString& caption);
    TevRecordGridView* NewReadOnlyGrid(TevLayoutGroup* group, TServerGenCDS* dataSet);

    // The self-check report (its editor and the designer's signature, for the supervisor the
    // party grid stands on) and the letters of authorization as PDFs.
    SelfCheckRecords SelfCheckRecordsOfParty() const;
    void RunSelfCheckReport();
    void RunSelfCheckSignature();
    void PrintAuthorizationLetter(const QString& kind);
    void PrintAttendanceChecklist();

    CAMFrameLayout m_layout;
    std::unique_ptr<TCaseHeader> m_header;
    TCaseAttachmentsTab* m_attachments = nullptr;
};

}  // namespace casedesk::camrm
