#include "shell/permitdialogs.h"

#include "framework/gui/grids/grids.h"
#include "shell/data/permitnumbers.h"
#include "shell/mainform.h"

#include <limits>

namespace casedesk {

// ---------------------------------------------------------------------------------------------
// TGDDRDialog

void TGDDRDialog::AfterConstruction()
{
    TAskConfirmDialog::AfterConstruction();
    oCon = NewMainConnection<pubrm::TPubRMDataSnapConnection>(this);
    cdSRegion = pubrm::TBasePubRMCDS::CreateByConnection<pubrm::TSRegionCDS>(oCon);
    cdSGddr = pubrm::TBasePubRMCDS::CreateByConnection<pubrm::TSGddrCDS>(oCon);
    data::DataSource* regions = cdSRegion->NewDataSource();
    data::DataSource* sections = cdSGddr->NewDataSource();
    cdSGddr->LinkToMaster(regions, {cdSRegion->REGIONID}, {cdSGddr->REGIONID}, -1);
    cdSRegion->Open();
    cdSGddr->Open();

    SetWidth(350);
    SetHeight(520);
    TevLayoutGroup* pick = lcDialog->NewGroup(avClient, ahClient, QStringLiteral("地號選取"));
    TevLayoutGroup* lists = pick->NewSubHoriGroup(avClient, ahClient, QString());
    lists->NewGrid(avClient, ahLeft)->NewRecordView(regions, true)->AutoWidth();
    lists->NewGrid(avClient, ahClient)->NewRecordView(sections, true);
    TevLayoutGroup* number = pick->NewSubHoriGroup(avBottom, ahClient, QString());
    edNum = number->NewTextEdit(avTop, ahClient, QString());
    number->NewLabel(avCenter, ahRight, QStringLiteral("號"));
    TevLayoutGroup* whole = lcDialog->NewGroup(avBottom, ahClient, QStringLiteral("地號"));
    lcDialog->root()->moveElement(whole, lgBottom->index());  // above the buttons
    edFreeEdit = whole->NewCheckBox(QStringLiteral("手動輸入"), ahLeft, avTop);
    edGddr = whole->NewTextEdit(avTop, ahClient, QStringLiteral("地號"));
    edGddr->setEnabled(false);

    connect(edNum, &QLineEdit::textChanged, this, &TGDDRDialog::Refresh);
    for (data::DataSource* source : {regions, sections}) {
        connect(source, &data::DataSource::dataSetScrolled, this, &TGDDRDialog::Refresh);
        connect(source, &data::DataSource::dataSetChanged, this, &TGDDRDialog::Refresh);
    }
    connect(edFreeEdit, &ui::CheckBox::editValueChanged, this,
            [this] { edGddr->setEnabled(edFreeEdit->isChecked()); });
    Refresh();
}

QString TGDDRDialog::GetGddr() const
{
    if (edFreeEdit->isChecked())
        return edGddr->text();
    return ComposeGddr(cdSRegion->REGIONNAME->AsString(), cdSGddr->GDDRNAME->AsString(), edNum->text());
}

void TGDDRDialog::Refresh()
{
    if (!edFreeEdit->isChecked())
        edGddr->setText(GetGddr());
}

// ---------------------------------------------------------------------------------------------
// Permit numbers

void TPermitNumberDialog::BuildPermit(const QString& inputCaption, const QString& word,
                                      const QString& valueCaption,
                                      const std::function<void(TevLayoutGroup*)>& addKind)
{
    SetWidth(350);
    SetHeight(220);
    TevLayoutGroup* input = lcDialog->NewHoriGroup(avTop, ahClient, inputCaption);
    edYear = input->NewSpinEdit(avCenter, ahLeft, QString(), 3);
    if (addKind)
        addKind(input);
    input->NewLabelBlue(avCenter, ahLeft, word);
    edNum = input->NewSpinEdit(avCenter, ahLeft, QString(), 4);
    input->NewLabelBlue(avCenter, ahLeft, QStringLiteral("號"));
    for (TevSpinEdit* edit : {edYear, edNum}) {
        edit->setRange(0, std::numeric_limits<int>::max());
        edit->setNull();
    }
    TevLayoutGroup* whole = lcDialog->NewGroup(avBottom, ahClient, valueCaption);
    lcDialog->root()->moveElement(whole, lgBottom->index());  // above the buttons
    edCheck = whole->NewCheckBox(QStringLiteral("手動輸入"), ahLeft, avTop);
    edValue = whole->NewTextEdit(avTop, ahClient, valueCaption);

    for (TevSpinEdit* edit : {edYear, edNum})
        connect(edit, &ui::SpinEdit::valueChanged, this, &TPermitNumberDialog::Refresh);
    connect(edCheck, &ui::CheckBox::editValueChanged, this, &TPermitNumberDialog::Refresh);
    Refresh();
}

QString TPermitNumberDialog::Value() const
{
    return edCheck->isChecked() ? edValue->text() : Composed();
}

QString TPermitNumberDialog::YearText() const
{
    return edYear->isNull() ? QString() : QString::number(edYear->value());
}

qint64 TPermitNumberDialog::Number() const
{
    return edNum->isNull() ? 0 : edNum->value();
}

void TPermitNumberDialog::Refresh()
{
    edValue->setEnabled(edCheck->isChecked());
    if (!edCheck->isChecked())
        edValue->setText(Composed());
}

void TBuildLicDialog::AfterConstruction()
{
    TPermitNumberDialog::AfterConstruction();
    BuildPermit(QStringLiteral("建照輸入"), QStringLiteral("建字第"), QStringLiteral("建照號碼"), {});
}

QString TBuildLicDialog::Composed() const
{
    return ComposeBuildLic(YearText(), Number());
}

void TUseLicDialog::AfterConstruction()
{
    TPermitNumberDialog::AfterConstruction();
    BuildPermit(QStringLiteral("使照輸入"), QStringLiteral("使字第"), QStringLiteral("使照號碼"),
                [this](TevLayoutGroup* input) {
                    edChg = input->NewComboBox(avCenter, ahLeft, QString(), 2, UseLicKinds(), false);
                });
}

QString TUseLicDialog::Composed() const
{
    return ComposeUseLic(YearText(), edChg->valueText(), Number());
}

}  // namespace casedesk
