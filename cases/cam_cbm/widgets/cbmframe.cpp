#include "cases/cam_cbm/widgets/cbmframe.h"
#include "cases/workspace/widgets/tabworkspace.h"
#include "shell/mainform.h"

namespace casedesk::cbmrm {

TCBMFrame::TCBMFrame(QWidget* aOwner) : TBaseFrame(aOwner) {}

void TCBMFrame::AfterConstruction()
{
    OpenDataSets();
}

void TCBMFrame::OpenDataSets()
{
    oCon = NewMainConnection<TCBMRMDataSnapConnection>(this);
    cdCBM = TBaseCBMRMCDS::CreateByConnection<TCBMCDSEx>(oCon);
    cdCBMMan = TBaseGenCDS::CreateByDataSetField<TCBMManCDSEx>(cdCBM, cdCBM->qCBMMan);
    cdCBMFloor = TBaseGenCDS::CreateByDataSetField<TCBMFloorCDSEx>(cdCBM, cdCBM->qCBMFloor);
    cdCBMPage = TBaseGenCDS::CreateByDataSetField<TCBMPageCDSEx>(cdCBM, cdCBM->qCBMPage);
    cdCBMAtts = TBaseGenCDS::CreateByDataSetField<TCBMAttsCDSEx>(cdCBM, cdCBM->qCBMAtts);
    cdCBM->ParamCBMID->setAsString(GetPageID(parentWidget()));
    cdCBM->Open();
    if (cdCBM->IsEmpty())
        cdCBM->Append();
}

bool TCBMFrame::HasPendingChanges()
{
    return cdCBM->CheckCanApply() || cdCBMMan->CheckCanApply() || cdCBMFloor->CheckCanApply() ||
           cdCBMPage->CheckCanApply() || cdCBMAtts->CheckCanApply();
}

int TCBMFrame::SaveAndUpload()
{
    // Post does nothing outside edit or insert state.
    cdCBMAtts->Post();
    cdCBMPage->Post();
    cdCBMFloor->Post();
    cdCBMMan->Post();
    return cdCBM->ApplyUpdates(0);
}

}  // namespace casedesk::cbmrm
