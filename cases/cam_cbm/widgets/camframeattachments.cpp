// The attachments tab of the plan-review case frame ("檢附資料"): the shared tab of the twin
// case frames (caseattachmentstab.h) with the plan-review checklist, letters and drawings.

#include "cases/cam_cbm/widgets/camframe.h"
#include "cases/cam_cbm/widgets/captiontext.h"

#include "cases/cam_cbm/widgets/caseattachmentstab.h"
#include "cases/cam_cbm/widgets/cannyattsdialog.h"
#include "services/qrakalibrary.h"
#include "shell/mainform.h"

namespace casedesk::camrm {
// Fills the shared tab's two inputs, the datasets and the hooks, then builds the tab and mirrors
// its actions into the frame. It reads m_layout, CaseCanAttf and the case's datasets, so these
// must be set up before it runs.
void TCAMFrame::BuildAttachmentsTab()
{
    CaseAttachmentsTabSets sets;
    sets.ops = PlanReviewSets(AttachmentSets());
    sets.kinds = cdCAMAtts->cdCAMAttsKind;
    sets.sizeShown = cdCAMAtts->DSize;
    CaseAttachmentsTabHooks hooks;
    hooks.state = [this] { return CaseState(); };
    // The second argument is the name on the current row of cdCAMKS, or an empty string when the
    // case has no rows there.
    hooks.requiredAttachments = [this] {
        TEvCustomDialog::Create<TCAMCannyAttsDialog>(
            cdCAM->KIND->AsString(), cdCAMKS->IsEmpty() ? QString() : cdCAMKS->CAMKDNAME->AsString(),
            cdCAMAtts, cdCAMFiles)
            ->Execute();
    };
    // Each call makes its own service proxy on the main form's message and channel, so MainForm
    // must exist when the hook runs.
    hooks.signedPdf = [](const QString& key) {
        auto print = CoCAMPrintService::Create(*MainForm->ROMessage, *MainForm->ROChannel);
        return print->GetSignedPDF(key);
    };
    // A button the layout does not offer is never made and its action pointer stays null, so code
    // using these three actions must test them first.
    hooks.moduleButtons = [this](TevLayOutControl* lc, TevLayoutGroup* buttons) {
        if (m_layout.authorizationLetters) {
            acDesignerLetter = lc->NewAction(
                Text("設計人委託書"), [this] { PrintAuthorizationLetter(QStringLiteral("設計人委託書")); },
                nullptr);
            buttons->NewButton(acDesignerLetter, ahRight, avTop);
            acSupervisorLetter = lc->NewAction(
                Text("監造人委託書"), [this] { PrintAuthorizationLetter(QStringLiteral("監造人委託書")); },
                nullptr);
            buttons->NewButton(acSupervisorLetter, ahRight, avTop);
        }
        if (m_layout.attendanceChecklist) {
            acAttendanceChecklist = lc->NewAction(
                Text("消防專技人員配合審查到場查核表"), [this] { PrintAttendanceChecklist(); }, nullptr);
            buttons->NewButton(acAttendanceChecklist, ahRight, avTop);
        }
    };
    // The hooks are moved into the tab and must be complete by here; the local variable is not
    // usable afterwards.
    m_attachments = new TCaseAttachmentsTab(sets, std::move(hooks), this);
    m_attachments->Build(NewTab(Text("檢附資料")), m_layout, CaseCanAttf);
    // These are plain copies of the tab's pointers, taken after Build so that they hold what it
    // made; an action the tab replaced later would not show here.
    acAddAttachment = m_attachments->acAddAttachment;
    acDeleteAttachment = m_attachments->acDeleteAttachment;
    acCorrectAttachment = m_attachments->acCorrectAttachment;
    acViewAttachment = m_attachments->acViewAttachment;
    acReviewedDrawing = m_attachments->acReviewedDrawing;
    acExportReviewedDrawings = m_attachments->acExportReviewedDrawings;
    acOpenChangeRequestFile = m_attachments->acOpenChangeRequestFile;
    acOpenOriginalFile = m_attachments->acOpenOriginalFile;
}

}  // namespace casedesk::camrm
