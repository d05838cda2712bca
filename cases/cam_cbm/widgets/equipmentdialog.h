#pragma once
// The required-equipment calculator of a plan-review case (TCalcSYA01Dialog): the revision of the
// installation standard ("適用法令", preselected from the building-permit date), "計算", which
// lists the equipment the building must have (equipment.h), and the grid where the user marks
// rows exempt with a reason. The case's earlier rows are removed when the dialog opens; nothing
// reaches the server until the user confirms (applied while the dialog shows: rows that do not
// reach the server keep it open with them), and a cancel leaves the stored rows as they were.
//
//   auto dialog = TEvCustomDialog::Create<TCalcSYA01Dialog>(owner, oCon, camId);
//   dialog->cdCAM = cam; dialog->cdCAMFloor = floors;
//   if (!dialog->Execute()) return;   // the registration goes on only when confirmed

#include "cases/cam_cbm/camrmcds.h"
#include "framework/gui/dialogs.h"

namespace casedesk {
class TevComboBox;
class TevGrid;
class TevRecordGridEdit;
}  // namespace casedesk

namespace casedesk::camrm {

class TCalcSYA01Dialog : public TAskConfirmDialog {
    Q_OBJECT
public:
    // The equipment rows of camId, on con; owned by the dialog.
    TCalcSYA01Dialog(QWidget* AOwner, TCAMRMDataSnapConnection* con, const QString& camId);

    TCAMEQPCDS* cdCAMEQP = nullptr;
    // The case and its floors, the caller's.
    TCAMCDS* cdCAM = nullptr;
    TCAMFloorCDS* cdCAMFloor = nullptr;
    TevComboBox* edLaw = nullptr;
    bool FIsDone = false;

    // "計算": the rows of the rules that hold replace the listed ones.
    void Calculate();

protected:
    void BuildControls() override;
    void BeforeExecute() override;
    bool CanFinish() override;
    bool DoFinish() override;

private:
    QString m_camId;
    TevGrid* m_grid = nullptr;
    TevRecordGridEdit* m_view = nullptr;
};

}  // namespace casedesk::camrm
