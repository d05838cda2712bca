/*
 * Replaces a case's equipment rows with a newly calculated list that the user confirms. The
 * constructor opens the rows and empties the local dataset, Calculate fills it from the building,
 * and DoFinish asks and applies it. The caller must set cdCAM and cdCAMFloor before the
 * calculation runs, because Calculate dereferences both.
 */
#include "cases/cam_cbm/widgets/equipmentdialog.h"

#include "cases/cam_cbm/equipment.h"
#include "framework/gui/grids/grids.h"
#include "framework/gui/layout.h"
#include "framework/gui/questions.h"

namespace casedesk::camrm {

TCalcSYA01Dialog::TCalcSYA01Dialog(QWidget* AOwner, TCAMRMDataSnapConnection* con, const QString& camId)
    : TAskConfirmDialog(AOwner), m_camId(camId)
{
    cdCAMEQP = data::NewDataSet<TCAMEQPCDS>(static_cast<TBaseGenRODataSnapConnection*>(con),
                                            static_cast<QObject*>(this));
    cdCAMEQP->ParamCAMID->setAsString(camId);
    cdCAMEQP->Open();
    cdCAMEQP->DisableControls();
    // Deleting the first record until none is left needs no cursor moving through a shrinking
    // dataset, and an empty one skips the loop.
    while (!cdCAMEQP->IsEmpty()) {
        cdCAMEQP->First();
        cdCAMEQP->Delete();
    }
    cdCAMEQP->EnableControls();
}

void TCalcSYA01Dialog::BuildControls()
{
    TAskConfirmDialog::BuildControls();
    SetCaption(QStringLiteral("應設消防設備"));
    SetWidth(800);
    SetHeight(600);
    TevLayoutGroup* bar = lcDialog->ButtonGroup();
    edLaw = bar->NewComboBox(avTop, ahLeft, QStringLiteral("適用法令"), 20, LawRevisions(), false);
    bar->NewButton(lcDialog->NewAction(
                       QStringLiteral("計算"), [this] { Calculate(); }, nullptr),
                   ahLeft, avTop);
    m_grid = lcDialog->Group()->NewGrid(avClient, ahClient);
}

void TCalcSYA01Dialog::BeforeExecute()
{
    // Without a case the variant is invalid, so the revision is chosen from a null date.
    const QVariant permit = cdCAM ? cdCAM->BUILDDATE->Value() : QVariant();
    edLaw->setCurrentIndex(DefaultLawRevision(permit.toDateTime().date()));
    // Created once, so a second Execute reuses the view instead of adding another to the grid.
    if (!m_view) {
        m_view = m_grid->NewRecordEdit(cdCAMEQP->NewDataSource());
        m_view->AutoMemoWidth();
    }
}

bool TCalcSYA01Dialog::CanFinish()
{
    // Tests that a calculation ran, not that it produced rows: a building that needs no equipment
    // can still be confirmed.
    if (!FIsDone) {
        SetHintMessage(QStringLiteral("請按計算產生應設消防設備"));
        return false;
    }
    SetHintMessage(QString());
    return true;
}

void TCalcSYA01Dialog::Calculate()
{
    FIsDone = true;
    // Ends a grid edit still in progress before its row is deleted below.
    cdCAMEQP->Post();
    const TEquipmentBuilding building = EquipmentBuildingOf(*cdCAM, *cdCAMFloor);
    cdCAMEQP->DisableControls();
    while (!cdCAMEQP->IsEmpty()) {
        cdCAMEQP->First();
        cdCAMEQP->Delete();
    }
    // New rows get just the key, code and name, so exemptions entered before a recalculation are
    // lost.
    for (const TEquipmentRow& row : RequiredEquipment(building)) {
        cdCAMEQP->Append();
        cdCAMEQP->CAMID->setAsString(m_camId);
        cdCAMEQP->SYA01->setAsString(row.code);
        cdCAMEQP->SYA01NAME->setAsString(row.name);
        cdCAMEQP->Post();
    }
    cdCAMEQP->First();
    cdCAMEQP->EnableControls();
    UpdateFinish();
}

bool TCalcSYA01Dialog::DoFinish()
{
    // Posted before the question so that the cell being edited is part of what gets applied.
    // Answering no keeps the edits in the grid.
    cdCAMEQP->Post();
    if (!AskYesNo(QStringLiteral("確認應設置以下消防設備"), true, QStringLiteral("請確認")))
        return false;
    // Applied while the dialog shows: a list that does not reach the server, or that it refuses,
    // keeps the dialog open with it.
    ApplyOrRaise(*cdCAMEQP);
    return TAskConfirmDialog::DoFinish();
}

}  // namespace casedesk::camrm
