#pragma once
// "施工中消防防護計畫檢核": the application category and the building's use decide whether a
// fire-protection plan for the construction period must be filed (shell/data/fireplan.h); on
// confirmation the answer goes into the case at once, while the dialog shows: the use's code
// letter into the plan field, and the application kind "91" added or removed.
//
//   planDataSet->Open();
//   auto dialog = TEvCustomDialog::Create<TFirePlanDialog>(cdCAMFX->CAMFI, cdCAMKS->CAMKDID,
//   cdCAMKS->CAMKDNAME); dialog->Execute();   // closes the plan field's dataset when the dialog goes

#include "framework/gui/dialogs.h"

namespace casedesk::data {
class Field;
}

namespace casedesk {

class TFirePlanDialog : public TAskConfirmDialog {
    Q_OBJECT
public:
    TFirePlanDialog(data::Field* aFI, data::Field* aKDID, data::Field* aKDName);
    ~TFirePlanDialog() override;

    TevComboBox* edA1 = nullptr;  // the application category
    TevComboBox* edB1 = nullptr;  // the use
    TevLabel* edC1 = nullptr;     // what the check says

protected:
    void AfterConstruction() override;
    bool CanFinish() override;
    bool DoFinish() override;

private:
    void ChoiceChanged();

    data::Field* FFI;
    data::Field* FKDID;
    data::Field* FKDName;
};

}  // namespace casedesk
