/*
 * Fits the plan-review classes into the shared list window: the overrides cast the base's frame or
 * registration to its plan-review class and pass the call on. The static_casts are unchecked, so
 * they hold only while NewCaseFrame and the list steps supply those classes. CAMForm follows the
 * window from construction to destruction.
 */
#include "cases/cam_cbm/widgets/camform.h"

#include "cases/cam_cbm/caseregistration.h"
#include "cases/cam_cbm/widgets/camframe.h"
#include "cases/cam_cbm/widgets/cannyattsdialog.h"
#include "cases/cam_cbm/widgets/closingsignature.h"
#include "cases/cam_cbm/widgets/equipmentdialog.h"
#include "cases/cam_cbm/widgets/mainformsession.h"
#include "shell/authority.h"
#include "shell/mainform.h"
#include "shell/modulewindows.h"

namespace casedesk::camrm {

QPointer<TCAMForm> CAMForm;

TCAMForm::TCAMForm() : TCaseListForm(cases::PlanReview(), cases::PlanReviewListSteps())
{
    CAMForm = this;
}

TCAMForm::~TCAMForm()
{
    // Another window constructed since may have taken the pointer over; it is then left alone.
    if (CAMForm == this)
        CAMForm = nullptr;
}

void TCAMForm::AfterConstruction()
{
    // The base step goes first: the members below are second names for the base's objects.
    TCaseListForm::AfterConstruction();
    oCon = static_cast<TCAMRMDataSnapConnection*>(m_con);
    cdCAMList = static_cast<TCAMListCDS*>(m_list);
    edCAMNum = m_number;
    edCAMName = m_name;
    edCAMAddr = m_address;
    pcCAM = m_pages;
    tsCAM = m_listTab;
}

TCAMFrame* TCAMForm::FrameOf(const QString& camId) const
{
    return dynamic_cast<TCAMFrame*>(CaseFrameOf(camId));
}

TBaseFrame* TCAMForm::NewCaseFrame(QWidget* owner)
{
    return TBaseFrame::Create<TCAMFrame>(owner);
}

bool TCAMForm::RunNewCaseDialog(TCAMNewDialog& dialog)
{
    return dialog.Execute();
}

TBaseGenCDS* TCAMForm::NewCaseFromDialog(std::unique_ptr<QObject>& keep)
{
    auto dialog = TEvCustomDialog::Create<TCAMNewDialog>(oCon);
    if (!RunNewCaseDialog(*dialog))
        return nullptr;
    // The dataset is read before the move, which leaves dialog null. It belongs to the dialog, so
    // keep holds that alive for the caller; a cancelled dialog is freed on return.
    TCAMCDSEx* cam = dialog->cdCAM;
    keep = std::move(dialog);
    return cam;
}

bool TCAMForm::RunEquipmentCalculator(TCAMCDS* cam, TCAMFloorCDS* floors)
{
    auto dialog = TEvCustomDialog::Create<TCalcSYA01Dialog>(this, oCon, cam->CAMID->AsString());
    dialog->cdCAM = cam;
    dialog->cdCAMFloor = floors;
    return dialog->Execute();
}

bool TCAMForm::PassRegistrationGates(cases::TCaseRegistration& registration)
{
    auto& reg = static_cast<TCAMRegistration&>(registration);
    if (AuthorityIndex == 0 &&
        !CheckCAMRequiredAtts(reg.cdCase->KIND->AsString(), reg.FirstApplicationKindName(), reg.cdAtts))
        return false;
    // Index 1 needs a confirmed calculator; at index 2 neither gate opens and the registration
    // passes.
    return AuthorityIndex != 1 || RunEquipmentCalculator(reg.cdCase, reg.cdFloors);
}

void TCAMForm::RunClosingSignature(const QString& camId)
{
    RunCAMClosingSignature(camId, this);
}

bool TCAMForm::HasPendingChanges(TBaseFrame& frame)
{
    return static_cast<TCAMFrame&>(frame).HasPendingChanges();
}

void TCAMForm::SaveAndUpload(TBaseFrame& frame)
{
    static_cast<TCAMFrame&>(frame).SaveAndUpload();
}

void TCAMForm::RefreshCaseRecord(TBaseFrame& frame)
{
    static_cast<TCAMFrame&>(frame).cdCAM->RefreshRecord();
}

void RegisterCAMForm()
{
    cases::UseMainFormCaseSession();
    RegisterMenuCommand(MenuEntry::CAM, [] { MainForm->ShowMDIForm(CAMForm); });
}

}  // namespace casedesk::camrm
