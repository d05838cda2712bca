#pragma once
// The supervision case frame: one case on a tab of the list window, the tab's key being the case
// key. The frame owns a connection of its own to "ICDMRM" and every dataset of the case. Its first
// tab shows the case record (editable while the case is neither "結案中" nor "已結案", decided
// once when the frame is built) above the history with its replies, the document categories, the
// work-progress log and the related plan-review case (read only).
//
//   OpenFramePage(pcCDM, caption, cdmId,
//                 [](QWidget* owner) { return TBaseFrame::Create<TCDMFrame>(owner); });
//
// The case record and the kinds of general attachments wait for "存檔上傳"; documents, work rows
// and replies reach the server at once, those typed in a dialog while it shows. The list window
// reads cdCDM when the tab closes.

#include "cases/ccm_cdm/cdmrmcdsex.h"
#include "framework/gui/baseframe.h"

#include <vector>

namespace casedesk {
class TevAction;
class TevPageControl;
class TevRecordGridView;
namespace ui {
class ImageComboBoxProperties;
}
}  // namespace casedesk

namespace casedesk::cdm {
struct CDMDocumentCategory;
}

namespace casedesk::cdmrm {

class TCDMFrame : public TBaseFrame {
    Q_OBJECT
public:
    // aOwner is the case's tab (a TxxTabSheet); its key is the case to open.
    explicit TCDMFrame(QWidget* aOwner);

    TCDMRMDataSnapConnection* oCon = nullptr;
    TCDMCDSEx* cdCDM = nullptr;
    TCDMATTSCDSEx *cdCDMAtts = nullptr, *cdCDMAtt2 = nullptr;
    TCDMATTSCDS *cdCDMAtt3 = nullptr, *cdCDMAtt4 = nullptr, *cdCDMAtt5 = nullptr, *cdCDMAtt6 = nullptr,
                *cdCDMAtt7 = nullptr, *cdCDMAtt9 = nullptr;
    TCDMFilesCDS* cdCDMFiles = nullptr;
    TCDMWorkCDS* cdCDMWork = nullptr;
    TCDMHistoryCDS* cdCDMHistory = nullptr;
    TCDMAttxCDX *cdCDMAtx3 = nullptr, *cdCDMAtx4 = nullptr, *cdCDMAtx5 = nullptr, *cdCDMAtx6 = nullptr,
                *cdCDMAtx7 = nullptr;
    ui::ImageComboBoxProperties *erAtt3Kind = nullptr, *erAtt4Kind = nullptr, *erAtt5Kind = nullptr,
                                *erAtt6Kind = nullptr, *erAtt7Kind = nullptr, *erAtt9Kind = nullptr,
                                *erCDMAttsKind = nullptr;
    TCAMCDS* cdCAM = nullptr;
    TCAMHistoryCDS* cdCAMHistory = nullptr;
    TCAMManCDS* cdCAMMan = nullptr;
    TCAMFloorCDS* cdCAMFloor = nullptr;
    TevPageControl* pcPage = nullptr;
    bool CanModify = false;

    // The case key (the tab's).
    QString CaseKey() const;

    // The case tab ---------------------------------------------------------------------------------
    // "存檔上傳" is enabled while the case or any of its rows has changes to apply: the case
    // record and the kinds of general attachments wait for it, and whatever the server did not
    // take when it was sent at once is left for it.
    bool HasPendingChanges();
    // Applies the case, then the general attachments, the other documents, the work log and the
    // history, until one is refused.
    void SaveAndUpload();
    void ChooseAssistant();
    void ChooseProfessional();
    void ChooseCompany();
    void ShowProfessional();
    void ShowCompany();
    // "案件回覆": the reply dialog, its history row stored while it shows (a row the server did not
    // take keeps the dialog open with the text); then the row is the case's latest, applied with
    // every other pending change of the case record (pending when that apply fails).
    void ReplyCase();

    // The document tabs (category 1 to 7, 9) -------------------------------------------------------
    TCDMATTSCDS* CategoryDataSet(int category) const;
    bool CanDeleteAttachment(int category) const;
    void DeleteAttachment(int category);
    // The current document of the category in a viewer tab, or through its default program.
    void ViewAttachment(int category);
    // "新增" of "附件" (no kind) and of "監造計劃書" (kind "2.1").
    void UploadAttachments();
    void UploadPlanFiles();
    // "新增" of categories 3 to 7 and 9: every file with a kind of the category's list.
    void UploadCategoryFiles(int category);
    // The context menu of "附件": the general attachment's kind, posted only.
    void SetGeneralKind(const QString& kindCode);
    // "監造人委託書": the letter as PDF in the temporary folder, opened with its default program.
    void PrintAuthorizationLetter();

    // The work tab ---------------------------------------------------------------------------------
    bool CanDeleteWorkEntry() const;
    void DeleteWorkEntry();
    void AddWorkEntry();
    void EditWorkEntry();

protected:
    friend class casedesk::TBaseFrame;  // Create runs the after-construction step
    void AfterConstruction() override;

private:
    struct DocumentTab {
        const cdm::CDMDocumentCategory* category = nullptr;
        TCDMATTSCDS* documents = nullptr;
        TCDMAttxCDX* summary = nullptr;
        ui::ImageComboBoxProperties* kinds = nullptr;
    };
    const DocumentTab& Tab(int category) const;
    // The datasets "存檔上傳" applies, in its order.
    std::vector<TServerGenCDS*> SavedDataSets() const;
    void OpenDataSets();
    ui::ImageComboBoxProperties* NewKindList(int category);
    void UpdateCanModify();
    void CaseNameChanged();
    void BuildCaseTab();
    void BuildHistoryTab(TevPageControl* pc);
    void BuildDocumentTab(TevPageControl* pc, const DocumentTab& tab);
    void BuildWorkTab(TevPageControl* pc);
    void BuildPlanReviewTab(TevPageControl* pc);
    void UploadWithoutKind(TCDMATTSCDS* documents, const QString& kind);

    std::vector<DocumentTab> m_tabs;
};

}  // namespace casedesk::cdmrm
