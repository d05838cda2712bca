#pragma once
// The site-inspection case frame: one case on a tab of the site-inspection list window, the
// tab's key being the case key. It is the plan-review case frame's twin: the same header, the
// same history, registration, page, attachment and floor tabs over the site-inspection datasets
// (the shared parts: caseheader.h, caseattachmentstab.h, casepagedialogs.h; the rules:
// caseframerules.h with the site-inspection overrides), with these differences: the parties are
// edited in their grid, the proofread attachments ("校對附件") and, for the first authority, the
// inspection-record attachments ("查驗紀錄附件") have tabs of their own, the completion-inspection
// tab and, for the second authority, the two count lists join, and a closed case opened in
// maintenance attachment mode gets attachments added and deleted by the maintainer. No letters of
// authorization, no on-site check sheet, no self-check report, no review record and no required
// equipment. The frame owns a connection of its own to "ICBMRM" and every dataset it opens.
//
//   OpenFramePage(pcCBM, caption, cbmId, [](QWidget* owner) { return TBaseFrame::Create<TCBMFrame>(owner);
//   });
//
// The list window reads cdCBM (CheckCanApply / ApplyUpdates) when a case tab closes.

#include "cases/cam_cbm/caseattachments.h"
#include "cases/cam_cbm/caseframerules.h"
#include "cases/cam_cbm/cbmrmcdsex.h"
#include "framework/gui/baseframe.h"
#include "framework/gui/layout.h"

#include <memory>

namespace casedesk {
class TevBaseGridView;
}

namespace casedesk::camrm {
class TCaseHeader;
class TCaseAttachmentsTab;
}  // namespace casedesk::camrm

namespace casedesk::cbmrm {

class TCBMFrame : public TBaseFrame {
    Q_OBJECT
public:
    // aOwner is the case's tab (a TxxTabSheet); its key is the case to open.
    explicit TCBMFrame(QWidget* aOwner);
    ~TCBMFrame() override;

    // True when the case or one of its nested details has changes not yet applied, or one of the
    // count lists has.
    bool HasPendingChanges();
    // "存檔上傳": posts the nested details being edited, then applies the case with all nested
    // changes in one request; then each count list in a request of its own. Returns the case's
    // error count (a count list's refusal leaves the case applied).
    int SaveAndUpload();

    // The case as the rules read it, with the session's authority, user and command line.
    camrm::CAMCaseState CaseState() const;
    const camrm::CAMFrameLayout& Layout() const { return m_layout; }
    // The attachment operations on this frame's datasets.
    camrm::CaseAttachmentSets AttachmentSets() const;
    camrm::TCaseAttachments Attachments() const { return camrm::TCaseAttachments(AttachmentSets()); }
    // The attachments tab and its operations.
    camrm::TCaseAttachmentsTab* AttachmentsTab() const { return m_attachments; }

    // Fields, in the order the case frame declares them.
    TCBMRMDataSnapConnection* oCon = nullptr;
    TCBMNumCDS* cdCBMNum = nullptr;
    TCBMKSCDS* cdCBMKS = nullptr;
    TCBMFiCDS* cdCBMFX = nullptr;
    TCBMCKCDS* cdCBMCK = nullptr;
    TMCBCACDS* cdMCBMCHECKATTS = nullptr;  // first authority only
    TCBMFilesCDS* cdCBMFiles = nullptr;
    T_CBMFilesCDS* cd_CBMFiles = nullptr;
    TCBMAttcCDSEx* cdCBMAttc = nullptr;
    TCBMAttzCDS* cdCBMAttz = nullptr;
    TCBMAttfCDS* cdCBMAttf = nullptr;
    TCBMAttfFilesCDS* cdCBMAttfFiles = nullptr;
    TCBMAttsKindCDS* cdCBMAttsKind = nullptr;
    TCBMProfCDS* cdCBMProf = nullptr;
    TCBMProfFilesCDS* cdCBMProfFiles = nullptr;
    T_CBMProfFilesCDS* cd_CBMProfFiles = nullptr;
    TCBMHistoryCDS* cdCBMHistory = nullptr;
    TCBMZ1CDSEx* cdCBMZ1 = nullptr;  // second authority only
    TCBMZ2CDSEx* cdCBMZ2 = nullptr;  // second authority only
    TevLayOutControl* lcGroup = nullptr;
    bool CaseCanAttf = false;
    TCBMCDSEx* cdCBM = nullptr;
    TCBMManCDSEx* cdCBMMan = nullptr;
    TCBMFloorCDSEx* cdCBMFloor = nullptr;
    TCBMPageCDSEx* cdCBMPage = nullptr;
    TCBMAttsCDSEx* cdCBMAtts = nullptr;

    // The frame's actions, by caption within their tab (tests press them as a user would).
    TevAction* acSaveAndUpload = nullptr;
    TevAction* acCaseChange = nullptr;
    TevAction* acExportAttachments = nullptr;
    TevAction *acAddPages = nullptr, *acEditPage = nullptr, *acCopyPage = nullptr, *acDeletePage = nullptr,
              *acViewPage = nullptr;
    TevAction *acDeleteFloor = nullptr, *acCopyFloor = nullptr;
    TevBaseGridView* gvFloors = nullptr;
    TevAction* acDeleteParty = nullptr;
    TevAction* acViewProofAttachment = nullptr;
    TevAction* acViewInspectionRecord = nullptr;
    TevPageControl* pcTabs = nullptr;
    // The parties' grid (editable while the case is).
    TevBaseGridView* gvParties = nullptr;

    // Pages
    void AddPages();
    void CopyPage();
    void EditPage();
    void ViewPage();
    // Header
    void RequestCaseChange();
    // "校對附件", "查驗紀錄附件"
    void ViewProofAttachment();
    void ViewInspectionRecord();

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
    void BuildProofTab();
    void BuildFloorsTab();
    void BuildPartiesTab();
    void BuildInspectionRecordTab();
    // The completion-inspection defects ("峻工查驗", over cdCBMCK) when the authority has the
    // function. Its content is the defect list's own; this leaves the tab empty for it.
    void BuildDefectsTab();
    // The detector and residential fire alarm counts (over cdCBMZ1, cdCBMZ2) of the second
    // authority. Their content is the count lists' own; this leaves the two tabs empty for them.
    void BuildCountListTabs();
    TevLayOutControl* NewTab(const QString& caption);

    camrm::CAMFrameLayout m_layout;
    std::unique_ptr<camrm::TCaseHeader> m_header;
    camrm::TCaseAttachmentsTab* m_attachments = nullptr;
};

}  // namespace casedesk::cbmrm
