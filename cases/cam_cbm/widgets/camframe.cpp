#include "cases/cam_cbm/widgets/camframe.h"

#include "cases/workspace/widgets/tabworkspace.h"
#include "shell/mainform.h"

namespace casedesk::camrm {

TCAMFrame::TCAMFrame(QWidget* aOwner) : TBaseFrame(aOwner) {}

void TCAMFrame::AfterConstruction()
{
    oCon = NewMainConnection<TCAMRMDataSnapConnection>(this);
    cdCAM = TBaseCAMRMCDS::CreateByConnection<TCAMCDSEx>(oCon);
    cdCAMMan = TBaseGenCDS::CreateByDataSetField<TCAMManCDSEx>(cdCAM, cdCAM->qCAMMan);
    cdCAMFloor = TBaseGenCDS::CreateByDataSetField<TCAMFloorCDSEx>(cdCAM, cdCAM->qCAMFloor);
    cdCAMPage = TBaseGenCDS::CreateByDataSetField<TCAMPageCDSEx>(cdCAM, cdCAM->qCAMPage);
    cdCAMAtts = TBaseGenCDS::CreateByDataSetField<TCAMAttsCDSEx>(cdCAM, cdCAM->qCAMAtts);
    cdCAM->ParamCAMID->setAsString(GetPageID(parentWidget()));
    cdCAM->Open();
    if (cdCAM->IsEmpty())
        cdCAM->Append();
}

bool TCAMFrame::HasPendingChanges()
{
    return cdCAM->CheckCanApply() || cdCAMMan->CheckCanApply() || cdCAMFloor->CheckCanApply() ||
           cdCAMPage->CheckCanApply() || cdCAMAtts->CheckCanApply();
}

int TCAMFrame::SaveAndUpload()
{
    // Post does nothing outside edit or insert state.
    cdCAMAtts->Post();
    cdCAMPage->Post();
    cdCAMFloor->Post();
    cdCAMMan->Post();
    return cdCAM->ApplyUpdates(0);
}

}  // namespace casedesk::camrm
