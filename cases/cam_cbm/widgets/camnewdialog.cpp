#include "cases/cam_cbm/widgets/camnewdialog.h"

#include "framework/core/guid.h"
#include "framework/gui/datasetlookuplist.h"
#include "framework/gui/dbeditors.h"
#include "framework/gui/grids/grids.h"
#include "framework/gui/repository.h"
#include "shell/addressdialog.h"
#include "shell/authority.h"
#include "shell/mainform.h"

namespace casedesk::camrm {
namespace {

QString Text(const char* utf8)
{
    return QString::fromUtf8(utf8);
}

}  // namespace

TCAMNewDialog::TCAMNewDialog(TCAMRMDataSnapConnection* aCon) : oCon(aCon) {}

TCAMNewDialog::~TCAMNewDialog()
{
    delete cdCAM;
    delete cdCAMKD;
}

void TCAMNewDialog::BuildControls()
{
    TAskConfirmDialog::BuildControls();
    SetWidth(800);
    SetHeight(300);
    cdCAMKD = TBaseCAMRMCDS::CreateByConnection<TCAMKDCDS>(oCon);
    cdCAMKD->Open();
    cdCAM = TBaseCAMRMCDS::CreateByConnection<TCAMCDSEx>(oCon);
    cdCAMKS = TBaseGenCDS::CreateByDataSetField<TCAMKSCDS>(cdCAM, cdCAM->qCAMKS);
    cdCAM->ParamCAMID->setAsString(NewGuidString());
    cdCAM->Open();
    data::DataSource* source = cdCAM->NewDataSource();
    lcDialog->DataSource = source;
    connect(source, &data::DataSource::recordChanged, this, [this](data::Field* field) {
        if (field == cdCAM->KIND)
            KindChanged();
    });

    const int authority = AuthorityIndex;
    TevLayoutGroup* body = lcDialog->NewHoriGroup(avClient, ahClient, QString());
    TevLayoutGroup* group = body->NewSubGroup(avClient, ahClient, Text("新案件"));
    TevLayoutGroup* row = group->NewSubHoriGroup(avTop, ahClient, QString());
    edKind = row->NewDBComboBox(avTop, ahLeft, cdCAM->KIND, NewCaseKinds(authority), false);
    TevDBComboBox* use = row->NewDBComboBox(avTop, ahLeft, cdCAM->USETYPE);
    if (MainForm && MainForm->erUseType)
        use->setRepositoryItem(MainForm->erUseType);
    row->NewDBDateEdit(avTop, ahLeft, cdCAM->BUILDDATE);
    group->NewDBTextEdit(avTop, ahClient, cdCAM->CAMNAME);
    row = group->NewSubHoriGroup(avTop, ahClient, QString());
    row->NewDBTextEdit(avTop, ahClient, cdCAM->ADDR);
    row->NewButton(lcDialog->NewAction(
                       Text("地址工具"), [this] { EditSiteAddress(cdCAM->ADDR); }, nullptr),
                   ahRight, avTop);
    if (authority != 0) {
        row = group->NewSubHoriGroup(avTop, ahClient, QString());
        row->NewDBTextEdit(avTop, ahLeft, cdCAM->BUILDLIC);
        if (authority == 1)
            row->NewLabelBlue(avTop, ahLeft, Text("(範例:100建字第00001號)"));
        row = group->NewSubHoriGroup(avTop, ahClient, QString());
        row->NewDBTextEdit(avTop, ahLeft, cdCAM->USELIC);
        if (authority == 1)
            row->NewLabelBlue(avTop, ahLeft, Text("(範例:100使字第00001號)"));
    }
    row = group->NewSubHoriGroup(avTop, ahClient, QString());
    for (data::Field* f : {cdCAM->BHEIGHT, cdCAM->UFLOOR, cdCAM->DFLOOR})
        row->NewDBTextEdit(avTop, ahLeft, f);
    row = group->NewSubHoriGroup(avTop, ahClient, QString());
    row->NewDBTextEdit(avTop, ahLeft, cdCAM->ALLAREA);
    if (authority != 0)
        row->NewDBTextEdit(avTop, ahLeft, cdCAM->CASEAREA);
    row = group->NewSubHoriGroup(avTop, ahClient, QString());
    row->NewDBLookups(avTop, ahLeft, cdCAM->S204, cdCAM->S204Name,
                      NewLookupProperties(*cdCAM->cdS204, cdCAM->cdS204->S204,
                                          {cdCAM->cdS204->S204, cdCAM->cdS204->S204NAME}, 0));

    if (cdCAMKD->IsEmpty())
        return;
    data::ClientDataSet* items = cdCAMKD->ClientDataSet();
    if (authority != 0) {
        TevLayoutGroup* other = body->NewSubGroup(avClient, ahRight, Text("其他申請項目"));
        aKinds = other->NewCheckListBox(avClient, ahClient);
        aKinds->setFixedWidth(170);
        for (int r = 0; r < cdCAMKD->RecordCount(); ++r) {
            const QString code = items->ValueAt(r, cdCAMKD->CAMKDID).toString();
            if (OffersApplicationItem(authority, code))
                aKinds->AddItem(items->DisplayTextAt(r, cdCAMKD->CAMKDNAME))
                    ->setData(Qt::UserRole, code.toInt());
        }
    } else {
        TevLayoutGroup* building = body->NewSubGroup(avTop, ahRight, Text("建築物種類"));
        aQRAKinds = building->NewImageComboBox(avTop, ahLeft, QString());
        for (int r = 0; r < cdCAMKD->RecordCount(); ++r)
            AddImageComboItem(aQRAKinds->properties(), items->ValueAt(r, cdCAMKD->CAMKDID).toString().toInt(),
                              items->DisplayTextAt(r, cdCAMKD->CAMKDNAME));
        aQRAKinds->setEditValue(QVariant());
    }
}

bool TCAMNewDialog::CanFinish()
{
    const bool buildingKind =
        aQRAKinds && aQRAKinds->editValue().isValid() && !aQRAKinds->editValue().isNull();
    SetHintMessage(NewCaseHint(*cdCAM, AuthorityIndex, buildingKind));
    return HintMessage().isEmpty();
}

void TCAMNewDialog::OnConfirm()
{
    if (aKinds) {
        for (int i = 0; i < aKinds->count(); ++i) {
            if (!aKinds->Checked(i))
                continue;
            cdCAMKS->Append();
            cdCAMKS->CAMKDID->setAsString(
                QStringLiteral("%1").arg(aKinds->item(i)->data(Qt::UserRole).toInt(), 2, 10, QChar(u'0')));
            cdCAMKS->CAMKDNAME->setAsString(aKinds->item(i)->text());
            cdCAMKS->Post();
        }
    } else if (aQRAKinds) {
        cdCAMKS->Append();
        cdCAMKS->CAMKDID->setAsString(
            QStringLiteral("%1").arg(aQRAKinds->editValue().toInt(), 2, 10, QChar(u'0')));
        cdCAMKS->CAMKDNAME->setAsString(aQRAKinds->currentText());
        cdCAMKS->Post();
    }
}

void TCAMNewDialog::KindChanged()
{
    const QString kind = cdCAM->KIND->AsString();
    if (m_inKindChange || !NeedsEarlierReview(kind))
        return;
    m_inKindChange = true;
    struct Reset {
        bool& flag;
        ~Reset() { flag = false; }
    } reset{m_inKindChange};
    const EarlierReviewSearch start{cdCAM->CAMNAME->AsString(), cdCAM->ADDR->AsString(),
                                    cdCAM->BUILDLIC->AsString(), cdCAM->USELIC->AsString()};
    auto picker =
        TEvCustomDialog::Create<TCAMOriDialog>(oCon, EarlierReviewMayBeMissing(AuthorityIndex, kind), start);
    cdCAM->Edit();
    if (!picker->Execute()) {
        cdCAM->KIND->Clear();
        return;
    }
    if (picker->edCanNotFond->isChecked()) {
        cdCAM->CAMPID->Clear();
        return;
    }
    const TCAMOriListCDS* chosen = picker->cdCAMOriList;
    cdCAM->CAMPID->setAsString(chosen->CAMID->AsString());
    cdCAM->CAMNAME->setValue(chosen->CAMNAME->Value());
    cdCAM->ADDR->setValue(chosen->ADDR->Value());
    if (chosen->BUILDDATE->AsFloat() > 0)
        cdCAM->BUILDDATE->setValue(chosen->BUILDDATE->Value());
    cdCAM->BUILDLIC->setValue(chosen->BUILDLIC->Value());
    cdCAM->USETYPE->setValue(chosen->USETYPE->Value());
    cdCAM->USELIC->setValue(chosen->USELIC->Value());
}

TCAMOriDialog::TCAMOriDialog(TCAMRMDataSnapConnection* aCon, bool cannotFindShown,
                             const EarlierReviewSearch& start)
    : oCon(aCon), FCannotFindShown(cannotFindShown), FStart(start)
{
}

TCAMOriDialog::~TCAMOriDialog()
{
    delete cdCAMOriList;
}

void TCAMOriDialog::BuildControls()
{
    TAskConfirmDialog::BuildControls();
    SetWidth(850);
    SetHeight(600);
    cdCAMOriList = TBaseCAMRMCDS::CreateByConnection<TCAMOriListCDS>(oCon);
    TevLayoutGroup* group = lcDialog->NewGroup(avClient, ahClient, Text("原審案件"));
    TevLayoutGroup* row = group->NewSubHoriGroup(avTop, ahClient, QString());
    edName = row->NewTextEdit(avTop, ahLeft, Text("名稱"), 20);
    edAddr = row->NewTextEdit(avTop, ahLeft, Text("地點"), 20);
    row->NewButton(lcDialog->NewAction(
                       Text("查詢"), [this] { Search(); }, nullptr),
                   ahLeft, avTop);
    row = group->NewSubHoriGroup(avTop, ahClient, QString());
    edBuildLic = row->NewTextEdit(avTop, ahLeft, Text("建照號碼"), 20);
    edUseLic = row->NewTextEdit(avTop, ahLeft, Text("使照號碼"), 20);
    edName->setText(FStart.name);
    edAddr->setText(FStart.address);
    edBuildLic->setText(FStart.buildPermit);
    edUseLic->setText(FStart.usePermit);
    group->NewLabelBlue(avTop, ahLeft, Text("請使用名稱或地點關鍵字查詢,如找不到可縮短關鍵字"));
    group->NewGrid(avClient, ahClient)
        ->NewRecordView(cdCAMOriList->NewDataSource(), true)
        ->setEditTriggers(QAbstractItemView::NoEditTriggers);
    lgCantFind = group->NewSubGroup(avBottom, ahClient, Text("找不到原審案件"));
    edCanNotFond = lgCantFind->NewCheckBox(Text("確認在系統找不到原審案件"), ahLeft, avTop);
    lgCantFind->SetVisible(FCannotFindShown);
}

void TCAMOriDialog::Search()
{
    cdCAMOriList->Close();
    cdCAMOriList->Params().Clear();
    for (const QString& condition :
         EarlierReviewConditions({edName->text(), edAddr->text(), edBuildLic->text(), edUseLic->text()}))
        cdCAMOriList->AddSqlParam(condition);
    cdCAMOriList->Open();
}

bool TCAMOriDialog::CanFinish()
{
    SetHintMessage(EarlierReviewHint(edCanNotFond->isChecked() && lgCantFind->Visible(),
                                     cdCAMOriList->Active() && !cdCAMOriList->IsEmpty(),
                                     lgCantFind->Visible()));
    return HintMessage().isEmpty();
}

}  // namespace casedesk::camrm
