/*
 * Binds the shared case list window to the site-inspection types. The base class drives the work
 * and calls the overrides here for a new frame, a new case, the registration check and saving.
 * CBMForm follows the open window from construction to destruction, and the menu command passes it
 * to the main window.
 */
#include "cases/cam_cbm/widgets/cbmform.h"

#include "cases/cam_cbm/caseregistration.h"
#include "cases/cam_cbm/widgets/cannyattsdialog.h"
#include "cases/cam_cbm/widgets/cbmdialogs.h"
#include "cases/cam_cbm/widgets/cbmframe.h"
#include "cases/cam_cbm/widgets/closingsignature.h"
#include "cases/cam_cbm/widgets/mainformsession.h"
#include "shell/authority.h"
#include "shell/mainform.h"
#include "shell/modulewindows.h"

namespace casedesk::cbmrm {

QPointer<TCBMForm> CBMForm;

TCBMForm::TCBMForm() : TCaseListForm(cases::SiteInspection(), cases::SiteInspectionListSteps())
{
    CBMForm = this;
}

TCBMForm::~TCBMForm()
{
    // Clears the pointer before the base destructors run, and leaves it alone if it already refers
    // to another window.
    if (CBMForm == this)
        CBMForm = nullptr;
}

void TCBMForm::AfterConstruction()
{
    // The base step must come first: the lines below only copy its members into typed aliases.
    TCaseListForm::AfterConstruction();
    oCon = static_cast<TCBMRMDataSnapConnection*>(m_con);
    cdCBMList = static_cast<TCBMListCDS*>(m_list);
    edCBMNum = m_number;
    edCBMName = m_name;
    edCBMAddr = m_address;
    pcCBM = m_pages;
    tsCBM = m_listTab;
}

TCBMFrame* TCBMForm::FrameOf(const QString& cbmId) const
{
    // The result is null both when no tab shows the case and when the frame is of another type.
    return dynamic_cast<TCBMFrame*>(CaseFrameOf(cbmId));
}

TBaseFrame* TCBMForm::NewCaseFrame(QWidget* owner)
{
    return TBaseFrame::Create<TCBMFrame>(owner);
}

bool TCBMForm::RunNewCaseDialog(TCBMNewDialog& dialog)
{
    return dialog.Execute();
}

TBaseGenCDS* TCBMForm::NewCaseFromDialog(std::unique_ptr<QObject>& keep)
{
    auto dialog = TEvCustomDialog::Create<TCBMNewDialog>(oCon);
    if (!RunNewCaseDialog(*dialog))
        return nullptr;
    // The dialog's destructor deletes this dataset, so the dialog itself is moved into keep, and
    // the returned pointer is valid as long as keep holds it. A cancelled dialog leaves keep
    // untouched.
    TCBMCDSEx* cbm = dialog->cdCBM;
    keep = std::move(dialog);
    return cbm;
}

bool TCBMForm::PassRegistrationGates(cases::TCaseRegistration& registration)
{
    auto& reg = static_cast<TCBMRegistration&>(registration);
    // For an index other than 0 the gate passes at once and the attachments are not looked at.
    return AuthorityIndex != 0 || camrm::CheckCBMRequiredAtts(reg.cdCase->KIND->AsString(),
                                                              reg.FirstApplicationKindName(), reg.cdAtts);
}

void TCBMForm::RunClosingSignature(const QString& cbmId)
{
    RunCBMClosingSignature(cbmId, this);
}

bool TCBMForm::HasPendingChanges(TBaseFrame& frame)
{
    // The cast relies on NewCaseFrame, which creates the frames as TCBMFrame.
    return static_cast<TCBMFrame&>(frame).HasPendingChanges();
}

void TCBMForm::SaveAndUpload(TBaseFrame& frame)
{
    static_cast<TCBMFrame&>(frame).SaveAndUpload();
}

void TCBMForm::RefreshCaseRecord(TBaseFrame& frame)
{
    static_cast<TCBMFrame&>(frame).cdCBM->RefreshRecord();
}

void RegisterCBMForm()
{
    cases::UseMainFormCaseSession();
    RegisterMenuCommand(MenuEntry::CBM, [] { MainForm->ShowMDIForm(CBMForm); });
}

}  // namespace casedesk::cbmrm
