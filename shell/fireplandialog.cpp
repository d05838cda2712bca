#include "shell/fireplandialog.h"

#include "platform/data/clientdataset.h"
#include "platform/data/field.h"
#include "platform/ui/lookandfeel.h"
#include "shell/data/fireplan.h"

#include <QAbstractItemView>

namespace casedesk {

TFirePlanDialog::TFirePlanDialog(data::Field* aFI, data::Field* aKDID, data::Field* aKDName)
    : FFI(aFI), FKDID(aKDID), FKDName(aKDName)
{
}

TFirePlanDialog::~TFirePlanDialog()
{
    FFI->DataSet()->Close();
}

void TFirePlanDialog::AfterConstruction()
{
    TAskConfirmDialog::AfterConstruction();
    SetHeight(220);
    SetWidth(800);
    TevLayoutGroup* choice = lcDialog->NewGroup(avTop, ahClient, QStringLiteral("施工中消防防護計畫檢核"));
    edA1 = choice->NewComboBox(avTop, ahLeft, QStringLiteral("申請類別"), 30,
                               fireplan::ApplicationCategories(), false);
    edB1 = choice->NewComboBox(avTop, ahLeft, QStringLiteral("用途"), 30, fireplan::BuildingUses(), false);
    TevLayoutGroup* result = lcDialog->NewGroup(avClient, ahClient, QStringLiteral("檢核結果"));
    edC1 = result->NewLabelBlue(avClient, ahClient, QString());
    edC1->setWordWrap(true);

    connect(edA1, &QComboBox::currentIndexChanged, this, &TFirePlanDialog::ChoiceChanged);
    connect(edB1, &QComboBox::currentIndexChanged, this, &TFirePlanDialog::ChoiceChanged);
    data::ClientDataSet* plan = FFI->DataSet();
    if (plan->Active() && !plan->IsEmpty()) {
        const fireplan::Choice stored = fireplan::ChoiceOfCode(FFI->AsString());
        edA1->setCurrentIndex(stored.category);
        edB1->setCurrentIndex(stored.use);
    }
}

void TFirePlanDialog::ChoiceChanged()
{
    edC1->setText(fireplan::ResultText(edA1->currentIndex(), edB1->currentIndex()));
    UpdateFinish();
}

bool TFirePlanDialog::CanFinish()
{
    if (!edA1)
        return false;
    const QString hint = fireplan::ConfirmHint(edA1->currentIndex(), edB1->currentIndex());
    SetHintMessage(hint);
    return hint.isEmpty();
}

bool TFirePlanDialog::DoFinish()
{
    // Recorded while the dialog shows: an answer that does not reach the server, or that it
    // refuses, keeps the dialog open with the choices made.
    return fireplan::RecordAnswer(FFI, FKDID, FKDName, edA1->currentIndex(), edB1->currentIndex()) &&
           TAskConfirmDialog::DoFinish();
}

}  // namespace casedesk
