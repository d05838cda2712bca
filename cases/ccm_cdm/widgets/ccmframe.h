#pragma once
// The inspection-report case frame: one case on a tab of the list window, the tab's key naming
// the stored case (a key that names none starts a new case with a key of its own). The frame owns
// a connection to "ICCMRM" and every dataset of the case; edits stay on the client until "上  傳"
// or an action that applies by itself (adding or editing a page, adding attachments, the second
// professional). Whether anything can be edited is decided once, when the frame is built.
//
//   OpenFramePage(pcCCM, caption, ccmId, [](QWidget* owner) { return TBaseFrame::Create<TCCMFrame>(owner);
//   });

#include "cases/ccm_cdm/ccmrmcdsex.h"
#include "framework/gui/baseframe.h"
#include "framework/gui/layout.h"
#include "services/kauserinfo.h"

namespace casedesk {
class TevRecordGridView;
}

namespace casedesk::ccmrm {

class TCCMFrame : public TBaseFrame {
    Q_OBJECT
public:
    // aOwner is the case's tab (a TxxTabSheet).
    explicit TCCMFrame(QWidget* aOwner);

    TevPageControl* pcMain = nullptr;
    TCCMRMDataSnapConnection* oCon = nullptr;
    TS103CDS* cdS103 = nullptr;
    TCCMAttsKindCDS* cdCCMAttsKind = nullptr;
    TCCMCDS* cdCCM = nullptr;
    TCCMPageCDSEx* cdCCMPage = nullptr;
    TCCMAttsCDSEx* cdCCMAtts = nullptr;
    TCCMFilesCDS* cdCCMFiles = nullptr;
    T_CCMFilesCDS* cd_CCMFiles = nullptr;
    TCCMKaCDS* cdCCMKa = nullptr;
    int nCCMSeq = 0;
    bool CanModify = false;

    // The case or its pages or attachments hold changes not yet applied.
    bool HasPendingChanges();
    // "上  傳": applies the case with its pages and attachments; for the first authority it then
    // drops a second professional who is the case's own (or the case has none). The refused count.
    int Upload();

    // The parties and the site.
    void EditHolder();
    void EditSite();
    void SetAssistant();
    void SetProfessional();
    void SetSecondProfessional();
    void SetCompany();

    // The pages: "新增" (each chosen page appended and applied), "編輯" (stored and applied when
    // changed), "複製" (not applied), "查詢", "刪除" (not applied).
    void AddPages();
    void EditPage();
    void CopyPage();
    void ViewPage();
    void DeletePage();

    // The attachments: "新增" (each file stored and the case applied), "查看檔案", "刪除" (not
    // applied), and the kind from the context menu (not applied; not for the application form).
    void AddAttachments();
    bool CanViewAttachment() const;
    void ViewAttachment();
    void DeleteAttachment();
    void SetAttachmentKind(const QString& kindName);

    // "取得檢查表備註": the pages' remarks into FMETHOD (asks first; not applied).
    void CollectRemarks();

    TevRecordGridView* PageView() const { return m_pageView; }
    TevRecordGridView* AttachmentView() const { return m_attsView; }

protected:
    friend class casedesk::TBaseFrame;  // Create runs the after-construction step
    void AfterConstruction() override;

private:
    void BuildPage();
    void BuildPartyRow(TevLayoutGroup* row);
    void BuildReportGroup(TevLayoutGroup* parent);
    void BuildListGroups(TevLayoutGroup* parent);
    void BuildResultGroup(TevLayoutGroup* parent);
    // A party group: its label and a button of the caption running the step.
    void PartyGroup(TevLayoutGroup* row, const QString& caption, data::Field* label, const QString& button,
                    std::function<void()> step, std::function<bool()> enabled = {});
    // A site or holder dialog on the case record: a confirmed edit posts, a cancelled one cancels.
    template <class Dialog>
    void RunCaseDialog();
    void ApplyPages();
    // The file's content stored and its attachment row posted (applied with the case); a content
    // the server did not take leaves neither, and raises.
    void AddAttachment(const QString& file, const QByteArray& content);
    void NewCaseRecord();

    TevLayOutControl* lcMain = nullptr;
    TevRecordGridView* m_pageView = nullptr;
    TevRecordGridView* m_attsView = nullptr;
};

}  // namespace casedesk::ccmrm
