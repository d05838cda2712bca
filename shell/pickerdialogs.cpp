#include "shell/pickerdialogs.h"

#include "framework/gui/dbeditors.h"
#include "framework/gui/grids/grids.h"
#include "shell/mainform.h"

#include <QHeaderView>

namespace casedesk {

using pubrm::TBasePubRMCDS;
using pubrm::TPubRMDataSnapConnection;

// ---------------------------------------------------------------------------------------------
// Cards

namespace {

// A captioned label of the field that fills what its row leaves (not its field's display width,
// which would make the card wider than the dialog).
void FillingLabel(TevLayoutGroup* group, AlignVert vert, data::Field* field)
{
    ui::setControlWidth(group->NewDBLabel(vert, ahClient, field, true), 0);
}

}  // namespace

TKaCompDialog::TKaCompDialog(const QString& aCompID) : FCompID(aCompID) {}

std::unique_ptr<TKaCompDialog> TKaCompDialog::CreateByKey(const QString& aCompID)
{
    return TEvCustomDialog::Create<TKaCompDialog>(aCompID);
}

void TKaCompDialog::AfterConstruction()
{
    TConfirmDialog::AfterConstruction();
    SetHeight(250);
    oCon = NewMainConnection<TPubRMDataSnapConnection>(this);
    cdEComp = TBasePubRMCDS::CreateByConnection<pubrm::TECompCDS>(oCon);
    cdEComp->ParamKaCOMPID->setAsString(FCompID);
    lcDialog->DataSource = cdEComp->NewDataSource();
    TevLayoutGroup* group = lcDialog->NewGroup(avClient, ahClient, QStringLiteral("檢修公司"));
    TevLayoutGroup* name = group->NewSubHoriGroup(avTop, ahClient, QString());
    name->NewDBLabel(avTop, ahLeft, cdEComp->KaCOMPID, true);
    FillingLabel(name, avTop, cdEComp->CNAME);
    FillingLabel(group, avTop, cdEComp->IDNO);
    FillingLabel(group, avTop, cdEComp->CADDR);
    TevLayoutGroup* people = group->NewSubHoriGroup(avTop, ahClient, QString());
    people->NewDBLabel(avTop, ahLeft, cdEComp->CMAN, true);
    people->NewDBLabel(avTop, ahLeft, cdEComp->CBIRTH, true);
    FillingLabel(people, avTop, cdEComp->XMAN);
    FillingLabel(group, avTop, cdEComp->HADDR);
    FillingLabel(group, avTop, cdEComp->CTEL);
    cdEComp->Open();
}

TKaManDialog::TKaManDialog(const QString& aKaUSERID) : cKaUSERID(aKaUSERID)
{
    oCon = NewMainConnection<TPubRMDataSnapConnection>(this);
    cdEMan = TBasePubRMCDS::CreateByConnection<pubrm::TEManCDS>(oCon);
    cdEMan->ParamKaUSER->setAsString(cKaUSERID);
    cdEMan->Open();
    dsEMan = cdEMan->NewDataSource();
}

std::unique_ptr<TKaManDialog> TKaManDialog::CreateByKey(const QString& aKaUSERID)
{
    return TEvCustomDialog::Create<TKaManDialog>(aKaUSERID);
}

void TKaManDialog::AfterConstruction()
{
    TConfirmDialog::AfterConstruction();
    SetHeight(250);
    lcDialog->DataSource = dsEMan;
    TevLayoutGroup* group = lcDialog->NewGroup(avClient, ahClient, QStringLiteral("專技人員"));
    TevLayoutGroup* name = group->NewSubHoriGroup(avTop, ahClient, QString());
    name->NewDBLabel(avTop, ahLeft, cdEMan->CNAME, true);
    name->NewDBLabel(avTop, ahLeft, cdEMan->CBIRTH, true);
    TevLayoutGroup* phones = group->NewSubHoriGroup(avTop, ahClient, QString());
    phones->NewDBLabel(avTop, ahLeft, cdEMan->CTEL, true);
    phones->NewDBLabel(avTop, ahRight, cdEMan->CMOBIL, true);
    FillingLabel(group, avTop, cdEMan->CADDR);
    FillingLabel(group, avTop, cdEMan->HADDR);
    FillingLabel(group, avClient, cdEMan->KaLNO);
    FillingLabel(group, avClient, cdEMan->KaHNO);
}

// ---------------------------------------------------------------------------------------------
// Pickers

TPubRMDataSnapConnection* TKaPickDialog::NewPubRMConnection()
{
    return NewMainConnection<TPubRMDataSnapConnection>(this);
}

TevRecordGridView* TKaPickDialog::ShowList(TevLayoutGroup* group)
{
    TevGrid* grid = group->NewGrid(avClient, ahClient);
    m_view = grid->NewRecordView(m_list->NewDataSource(), true);
    return m_view;
}

void TKaPickDialog::BuildPeopleList(const QString& caption)
{
    SetWidth(230);
    TevRecordGridView* view = ShowList(lcDialog->NewGroup(avClient, ahClient, caption));
    view->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    m_list->First();
    SetActiveControl(view);
}

bool TKaPickDialog::CanFinish()
{
    return m_list && m_list->Active() && !m_list->IsEmpty();
}

void TKaCompSelectDialog::AfterConstruction()
{
    TKaPickDialog::AfterConstruction();
    cdKaCompList = OpenList<pubrm::TKaCompListCDS>();
    SetWidth(366);
    TevLayoutGroup* group = lcDialog->NewGroup(avClient, ahClient, QStringLiteral("選取檢修公司"));
    TevAction* clear = lcDialog->NewAction(QStringLiteral("清除設定"), [this] { SetModalResult(mrYes); }, {});
    group->NewButton(clear, ahRight, avTop);
    ShowList(group);
}

void TKaManSelectDialog::AfterConstruction()
{
    TKaPickDialog::AfterConstruction();
    cdKaUserList = OpenList<pubrm::TKaUserListsCDS>();
    BuildPeopleList(QStringLiteral("選取專技人員"));
}

void TKaSubUserSelectDialog::AfterConstruction()
{
    TKaPickDialog::AfterConstruction();
    cdKaSubUserList = OpenList<pubrm::TKaSubUserListCDS>();
    BuildPeopleList(QStringLiteral("選取助理"));
}

}  // namespace casedesk
