#include "cases/cam_cbm/widgets/camform.h"

#include "cases/cam_cbm/camregistration.h"
#include "cases/cam_cbm/caserules.h"
#include "cases/cam_cbm/casesession.h"
#include "cases/cam_cbm/widgets/camframe.h"
#include "cases/cam_cbm/widgets/cannyattsdialog.h"
#include "cases/cam_cbm/widgets/closingsignature.h"
#include "cases/cam_cbm/widgets/equipmentdialog.h"
#include "cases/workspace/widgets/tabworkspace.h"
#include "framework/core/dates.h"
#include "framework/core/programfiles.h"
#include "framework/core/tempfiles.h"
#include "framework/gui/grids/grids.h"
#include "framework/gui/layout.h"
#include "framework/gui/questions.h"
#include "framework/gui/statusbar.h"
#include "services/qrakalibrary.h"
#include "shell/authority.h"
#include "shell/data/pubrmcds.h"
#include "shell/mainform.h"
#include "shell/modulewindows.h"

#include <QFile>

namespace casedesk::camrm {

QPointer<TCAMForm> CAMForm;

namespace {

// The main window's status-bar hint while the application form is made, cleared on every path.
class StatusHint {
public:
    explicit StatusHint(const QString& text)
    {
        if (MainForm && MainForm->StatusBar)
            MainForm->StatusBar->SetHint(text);
    }
    ~StatusHint()
    {
        if (MainForm && MainForm->StatusBar)
            MainForm->StatusBar->ClearHint();
    }
    StatusHint(const StatusHint&) = delete;
    StatusHint& operator=(const StatusHint&) = delete;
};

QByteArray ApplicationFormOf(const QString& camId)
{
    return CoCAMPrintService::Create(*MainForm->ROMessage, *MainForm->ROChannel)->PreViewCAM(camId);
}

}  // namespace

TCAMForm::TCAMForm()
{
    CAMForm = this;
}

TCAMForm::~TCAMForm()
{
    if (CAMForm == this)
        CAMForm = nullptr;
}

void TCAMForm::AddAction(TevLayoutGroup* bar, const QString& caption, void (TCAMForm::*execute)(),
                         bool (TCAMForm::*enabled)() const, bool left)
{
    TevAction* action = bar->LayoutControl()->NewAction(caption, [this, execute] { (this->*execute)(); }, {});
    if (enabled)
        action->OnUpdate = [this, action, enabled] { action->setEnabled((this->*enabled)()); };
    bar->NewButton(action, left ? ahLeft : ahRight, avTop);
    m_actions.append(action);
}

void TCAMForm::AfterConstruction()
{
    const CaseListTexts& texts = PlanReviewListTexts();
    setWindowTitle(texts.caption);
    TMDIBASE::AfterConstruction();
    oCon = NewMainConnection<TCAMRMDataSnapConnection>(this);
    cdCAMList = TBaseCAMRMCDS::CreateByConnection<TCAMListCDS>(oCon);
    cdCAMList->ISPROOFED->setVisible(CurrentAuthority().SProofFunc);
    cdCAMList->A02->setVisible(AuthorityIndex == 2);

    auto* host = new QWidget;
    setWidget(host);
    pcCAM = TevPageControl::CreateByOwner(host);
    pcCAM->SetMaxActiveCloseIndex(1);
    pcCAM->OnCanClose = [this](int index) { return CanCloseCaseTab(index); };
    tsCAM = pcCAM->NewTabSheet(texts.caption);
    TevLayOutControl* lc = tsCAM->NewLayOutControl();

    if (AuthorityIndex == 0)
        OpenURL(CaseBulletinAddress());  // the authority's bulletin, in the system browser

    TevLayoutGroup* query = lc->Group()->NewSubHoriGroup(avTop, ahClient, QStringLiteral("查詢條件"));
    edAllCase = query->NewCheckBox(QStringLiteral("顯示所有歷史案件(1年以上)"), ahLeft, avCenter);
    query->NewButton(lc->NewAction(QStringLiteral("讀取資料"), [this] { QueryCases(); }, {}), ahLeft,
                     avCenter);
    edCAMNum = query->NewSpinEdit(avCenter, ahLeft, QStringLiteral("案件號"), 10);
    edCAMNum->setRange(0, 999999999);
    edCAMName = query->NewTextEdit(avCenter, ahLeft, QStringLiteral("申請人(起造人)"), 20);
    edCAMAddr = query->NewTextEdit(avCenter, ahLeft, QStringLiteral("地址"), 20);
    if (QFile::exists(TestMarkerPath()))
        edCAMName->setText(texts.testCaseName);

    TevLayoutGroup* bar = lc->Group()->NewSubHoriGroup(avTop, ahClient, QString());
    AddAction(bar, QStringLiteral("刪除案件"), &TCAMForm::DeleteCase, &TCAMForm::CanDeleteCase, true);
    AddAction(bar, QStringLiteral("另存新案件"), &TCAMForm::CopyCase, &TCAMForm::HasCases);
    AddAction(bar, QStringLiteral("新案件"), &TCAMForm::NewCase, nullptr);
    AddAction(bar, QStringLiteral("編輯案件"), &TCAMForm::OpenSelectedCase, &TCAMForm::HasCases);
    AddAction(bar, QStringLiteral("網路掛號"), &TCAMForm::RegisterCase, &TCAMForm::CanRegister);
    AddAction(bar, QStringLiteral("結案簽章"), &TCAMForm::SignClosure, &TCAMForm::CanSignClosure);
    AddAction(bar, QStringLiteral("案件記錄"), &TCAMForm::ShowCaseRecord, &TCAMForm::HasCases);
    AddAction(bar, QStringLiteral("申請書預覽"), &TCAMForm::PreviewApplication,
              &TCAMForm::CanPreviewApplication);
    AddAction(bar, QStringLiteral("取消掛件"), &TCAMForm::WithdrawRegistration, &TCAMForm::CanWithdraw);

    TevGrid* grid = lc->Group()->NewGrid(avClient, ahClient);
    View = grid->NewRecordView(cdCAMList->NewDataSource(), true);
    View->SetColumnFooter(cdCAMList->USERCAMID, skCount, QString());
    QueryCases();
}

TevAction* TCAMForm::ActionOf(const QString& caption) const
{
    for (TevAction* action : m_actions)
        if (action->text() == caption)
            return action;
    return nullptr;
}

QString TCAMForm::SelectedCaseID() const
{
    return cdCAMList->CAMID->AsString();
}

// Rules ------------------------------------------------------------------------------------------

bool TCAMForm::HasCases() const
{
    return cdCAMList->Active() && !cdCAMList->IsEmpty();
}

bool TCAMForm::CanRegister() const
{
    return HasCases() && camrm::CanRegister(RowOf(*cdCAMList));
}

bool TCAMForm::CanPreviewApplication() const
{
    return HasCases() && camrm::CanPreviewApplication(RowOf(*cdCAMList));
}

bool TCAMForm::CanSignClosure() const
{
    return HasCases() && camrm::CanSignClosure(RowOf(*cdCAMList));
}

bool TCAMForm::CanWithdraw() const
{
    return HasCases() && camrm::CanWithdraw(RowOf(*cdCAMList), *MainForm->UserInfo);
}

bool TCAMForm::CanDeleteCase() const
{
    return HasCases() && camrm::CanDeleteCase(RowOf(*cdCAMList), AuthorityIndex);
}

// Actions ----------------------------------------------------------------------------------------

void TCAMForm::QueryCases()
{
    const TCAMListQuery query{edCAMNum->value(), edAllCase->isChecked(), edCAMName->text(),
                              edCAMAddr->text()};
    cdCAMList->Close();
    cdCAMList->Params().Clear();
    cdCAMList->AddSqlParam(CaseListCondition(query, QDate::currentDate()));
    cdCAMList->Open();
}

void TCAMForm::DeleteCase()
{
    cdCAMList->AskDeleteRecord(true);
}

void TCAMForm::OpenCase(const QString& caption, const QString& camId)
{
    OpenFramePage(pcCAM, caption, camId, [](QWidget* owner) { return TBaseFrame::Create<TCAMFrame>(owner); });
}

void TCAMForm::OpenSelectedCase()
{
    OpenCase(QStringLiteral("案件:") + cdCAMList->CAMNAME->AsString(), SelectedCaseID());
}

TCAMFrame* TCAMForm::FrameOf(const QString& camId) const
{
    for (int i = 0; i < pcCAM->count(); ++i)
        if (!camId.isEmpty() && GetPageID(pcCAM->widget(i)) == camId)
            return pcCAM->widget(i)->findChild<TCAMFrame*>();
    return nullptr;
}

bool TCAMForm::RunNewCaseDialog(TCAMNewDialog& dialog)
{
    return dialog.Execute();
}

void TCAMForm::NewCase()
{
    const auto dialog = TEvCustomDialog::Create<TCAMNewDialog>(oCon);
    if (!RunNewCaseDialog(*dialog))
        return;
    TCAMCDSEx* cam = dialog->cdCAM;
    cam->Post();
    if (cam->ApplyUpdates(0) != 0)
        return;
    OpenCase(cam->CAMNAME->AsString(), cam->CAMID->AsString());
}

void TCAMForm::CopyCase()
{
    const QString camId = SelectedCaseID();
    for (int i = 0; i < pcCAM->count(); ++i)
        if (GetPageID(pcCAM->widget(i)) == camId)
            throw CaseListError(PlanReviewListTexts().copyOpenCase);
    if (!AskYesNo(PlanReviewListTexts().copyQuestion, false, QStringLiteral("請確認")))
        return;
    const QString newId = CopyCaseToNew(oCon, camId, *MainForm->UserInfo, QDate::currentDate());
    cdCAMList->Close();
    cdCAMList->Open();
    if (cdCAMList->Locate(QStringLiteral("CAMID"), newId))
        OpenSelectedCase();
}

void TCAMForm::WithdrawRegistration()
{
    if (!AskTwice(QStringLiteral("取消掛件")))
        return;
    camrm::WithdrawRegistration(oCon, SelectedCaseID(), MainForm->UserInfo->UserName());
    QueryCases();
}

void TCAMForm::SignClosure()
{
    RunClosingSignature(SelectedCaseID());
}

void TCAMForm::RunClosingSignature(const QString& camId)
{
    RunCAMClosingSignature(camId, this);
    QueryCases();
}

void TCAMForm::ShowCaseRecord()
{
    auto history = std::unique_ptr<TCAMHistoryCDS>(TBaseCAMRMCDS::CreateByConnection<TCAMHistoryCDS>(oCon));
    history->ParamCAMID->setAsString(SelectedCaseID());
    history->Open();
    std::unique_ptr<TConfirmDialog> dialog = NewConfirmDialog(cdCAMList->CAMNAME->AsString(), 800, 500);
    TevGrid* grid = dialog->lcDialog->Group()->NewGrid(avClient, ahClient);
    grid->NewRecordView(history->NewDataSource(), true);
    dialog->Execute();
}

void TCAMForm::PreviewApplication()
{
    const QString camId = SelectedCaseID();
    NormaliseCaseData(oCon, camId, AuthorityIndex);
    OpenBytesAsTempFile(ApplicationFormOf(camId), PlanReviewListTexts().applicationFormName);
}

bool TCAMForm::CheckCompanyPermit()
{
    const QString companyId = cdCAMList->KaCOMPID->AsString();
    if (companyId.isEmpty())
        return true;
    auto* con = NewMainConnection<pubrm::TPubRMDataSnapConnection>(nullptr);
    std::unique_ptr<pubrm::TPubRMDataSnapConnection> owner(con);
    auto* company = pubrm::TBasePubRMCDS::CreateByConnection<pubrm::TECompCDS>(con);
    company->ParamKaCOMPID->setAsString(companyId);
    company->Open();
    const std::optional<QString> refusal =
        CompanyPermitRefusal(company->VALIDTRU->Value(), QDate::currentDate());
    if (!refusal)
        return true;
    ShowTextConfirm(*refusal);
    return false;
}

bool TCAMForm::RunEquipmentCalculator(TCAMCDS* cam, TCAMFloorCDS* floors)
{
    auto dialog = TEvCustomDialog::Create<TCalcSYA01Dialog>(this, oCon, cam->CAMID->AsString());
    dialog->cdCAM = cam;
    dialog->cdCAMFloor = floors;
    return dialog->Execute();
}

void TCAMForm::RegisterCase()
{
    const QString camId = SelectedCaseID();
    const int authority = AuthorityIndex;
    NormaliseCaseData(oCon, camId, authority);
    if (!CheckCompanyPermit())
        return;
    TCAMRegistration registration(oCon, camId);
    registration.Open();
    const QStringList failures = RegistrationFailures(registration.Facts(cases::CurrentCaseSession()));
    if (!failures.isEmpty()) {
        ShowTextConfirm(failures.join(u'\n'));
        return;
    }
    if (authority == 0 &&
        !CheckCAMRequiredAtts(registration.cdCAM->KIND->AsString(), registration.FirstApplicationKindName(),
                              registration.cdCAMAtts))
        return;
    if (authority == 1 && !RunEquipmentCalculator(registration.cdCAM, registration.cdCAMFloor))
        return;
    if (!AskYesNo(QStringLiteral("是否掛號 ?"), false, QStringLiteral("請確認")))
        return;
    {
        StatusHint hint(QStringLiteral("正產生申請書..."));
        registration.Store(ApplicationFormOf(camId), MainForm->UserInfo->UserName(), LocalNow(), authority);
    }
    QueryCases();
}

bool TCAMForm::CanCloseCaseTab(int index)
{
    QWidget* sheet = pcCAM->widget(index);
    const QString camId = GetPageID(sheet);
    if (auto* frame = sheet ? sheet->findChild<TCAMFrame*>() : nullptr)
        if (frame->HasPendingChanges() &&
            AskYesNo(QStringLiteral("資料未上傳, 是否上傳"), true, QStringLiteral("請確認")))
            frame->SaveAndUpload();
    cdCAMList->Close();
    cdCAMList->Open();
    if (!camId.isEmpty())
        cdCAMList->Locate(QStringLiteral("CAMID"), camId);
    return true;
}

void RegisterCAMForm()
{
    cases::InstallCaseSession([] {
        cases::CaseSession session;
        if (MainForm && MainForm->UserInfo)
            session.user = *MainForm->UserInfo;
        session.authorityIndex = AuthorityIndex;
        session.camAttachmentReview = CurrentAuthority().SCAMATTSCHK;
        session.camReviewMaxArea = CurrentAuthority().SCAMMINAREA;
        return session;
    });
    RegisterMenuCommand(MenuEntry::CAM, [] { MainForm->ShowMDIForm(CAMForm); });
}

}  // namespace casedesk::camrm
