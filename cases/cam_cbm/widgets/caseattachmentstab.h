#pragma once
// The attachments tab ("檢附資料") of a case frame of the twin modules: the list of the case's
// attachments with their file operations, the right-click kind menu, the change requests and the
// superseded files, and, in maintenance attachment mode (site inspection), the maintainer's
// "刪除(Vorn)" and "新增(Vorn)". The rules and what each operation writes are caseattachments.h's;
// here the user is asked. What differs by module comes in as hooks (the required-attachments
// checklist, the plan-review letters, the print service's signed drawings).
//
//   TCaseAttachmentsTab* tab = new TCaseAttachmentsTab(sets, hooks, frame);
//   tab->Build(pcTabs->NewLayOutControl("檢附資料"), layout);

#include "cases/cam_cbm/caseattachments.h"
#include "framework/gui/layout.h"

#include <QObject>

#include <functional>

class QMenu;

namespace casedesk {
class TevRecordGridView;
namespace ui {
class ImageComboBoxProperties;
}
}  // namespace casedesk

namespace casedesk::camrm {

// A read-only grid of a dataset filling the group (the case frames' lists).
TevRecordGridView* NewReadOnlyCaseGrid(TevLayoutGroup* group, TServerGenCDS* dataSet);

// One item per attachment kind row from the second row on: value @ATTSKIND, description
// @ATTSKINDNAME; the drop-down shows as many rows as the kind list has.
void FillAttachmentKinds(const TServerGenCDS& kinds, const CaseAttachmentNames& names,
                         ui::ImageComboBoxProperties* aItem);

struct CaseAttachmentsTabSets {
    CaseAttachmentSets ops;            // the datasets of the operations
    TServerGenCDS* kinds = nullptr;    // the attachment-kind catalogue
    data::Field* sizeShown = nullptr;  // the size column summed in the footer
};

struct CaseAttachmentsTabHooks {
    std::function<CAMCaseState()> state;
    // "新增" by the required-attachments checklist.
    std::function<void()> requiredAttachments;
    // The authority's signed PDF of a reviewed attachment, by its key.
    std::function<QByteArray(const QString&)> signedPdf;
    // Buttons of one module only, added after "刪除" (the plan-review letters).
    std::function<void(TevLayOutControl*, TevLayoutGroup*)> moduleButtons;
};

class TCaseAttachmentsTab : public QObject {
    Q_OBJECT
public:
    TCaseAttachmentsTab(const CaseAttachmentsTabSets& sets, CaseAttachmentsTabHooks hooks, QObject* parent);

    // Fills the tab lc for the frame's layout; caseCanAttf: the case may carry correction records.
    void Build(TevLayOutControl* lc, const CAMFrameLayout& layout, bool caseCanAttf);

    TCaseAttachments Operations() const { return TCaseAttachments(d.ops); }
    QMenu* KindMenu() const { return m_kindMenu; }

    TevAction *acAddAttachment = nullptr, *acDeleteAttachment = nullptr, *acCorrectAttachment = nullptr,
              *acViewAttachment = nullptr, *acReviewedDrawing = nullptr, *acExportReviewedDrawings = nullptr,
              *acOpenChangeRequestFile = nullptr, *acOpenOriginalFile = nullptr;
    // Maintenance attachment mode: "刪除(Vorn)", "新增(Vorn)".
    TevAction *acMaintenanceDelete = nullptr, *acMaintenanceAdd = nullptr;

    void AddAttachment();
    void UploadAttachments();
    void DeleteAttachment();
    void CorrectOrChangeAttachment();
    void CorrectAttachment();
    void RequestAttachmentChange();
    void RequestAttachmentAdd();
    void RequestAttachmentDelete();
    void SetAttachmentKind(const QString& kindName);
    void ViewAttachment();
    void OpenChangeRequestFile();
    void OpenOriginalFile();
    void ShowReviewedDrawing();
    void ExportReviewedDrawings();
    // "匯出附件": every attachment (and proofread attachment) into an empty folder.
    void ExportAttachments();
    // "刪除(Vorn)": the maintainer picks attachments of the closed case to delete.
    void MaintenanceDeleteAttachments();

private:
    QString Field(const char* pattern) const;
    CAMAttachmentRow Row() const;
    void BuildMaintenanceButtons(TevLayOutControl* lc, TevLayoutGroup* buttons);
    void BuildKindMenu(TevRecordGridView* grid);

    CaseAttachmentsTabSets d;
    CaseAttachmentsTabHooks m_hooks;
    QMenu* m_kindMenu = nullptr;
};

}  // namespace casedesk::camrm
