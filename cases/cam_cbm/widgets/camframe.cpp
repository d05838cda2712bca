#include "cases/cam_cbm/widgets/camframe.h"

#include "cases/cam_cbm/caserules.h"
#include "cases/cam_cbm/casesession.h"
#include "cases/cam_cbm/widgets/camdialogs.h"
#include "cases/cam_cbm/widgets/letterspdf.h"
#include "cases/cam_cbm/widgets/mainformsession.h"
#include "cases/cam_cbm/widgets/selfcheckdialog.h"
#include "cases/workspace/widgets/tabworkspace.h"
#include "framework/core/dates.h"
#include "framework/gui/datasetlookuplist.h"
#include "framework/gui/dbeditors.h"
#include "framework/gui/grids/grids.h"
#include "framework/gui/questions.h"
#include "framework/gui/repository.h"
#include "pages/widgets/pageselectdialog.h"
#include "shell/addressdialog.h"
#include "shell/authority.h"
#include "shell/fireplandialog.h"
#include "shell/mainform.h"
#include "shell/permitdialogs.h"
#include "shell/pickerdialogs.h"

#include <QMenu>

namespace casedesk::camrm {
namespace {

QString Text(const char* utf8)
{
    return QString::fromUtf8(utf8);
}

// The text a permit or land-lot dialog composes, put into the case's field on confirmation.
template <class Dialog, class Getter>
void SetFromDialog(TCAMCDS* cam, data::Field* field, Getter get)
{
    auto dialog = TEvCustomDialog::Create<Dialog>();
    if (!dialog->Execute())
        return;
    cam->Edit();
    field->setAsString(((*dialog).*get)());
    cam->Post();
}

}  // namespace

TCAMFrame::TCAMFrame(QWidget* aOwner) : TBaseFrame(aOwner)
{
    cases::UseMainFormCaseSession();
}

void TCAMFrame::AfterConstruction()
{
    OpenDataSets();
    SetAttachmentReviewState();
    m_layout = CAMFrameLayoutFor(CaseState());
    BuildTabs();
}

void TCAMFrame::OpenDataSets()
{
    oCon = NewMainConnection<TCAMRMDataSnapConnection>(this);
    cdCAM = TBaseCAMRMCDS::CreateByConnection<TCAMCDSEx>(oCon);
    cdCAMMan = TBaseGenCDS::CreateByDataSetField<TCAMManCDSEx>(cdCAM, cdCAM->qCAMMan);
    cdCAMFloor = TBaseGenCDS::CreateByDataSetField<TCAMFloorCDSEx>(cdCAM, cdCAM->qCAMFloor);
    cdCAMPage = TBaseGenCDS::CreateByDataSetField<TCAMPageCDSEx>(cdCAM, cdCAM->qCAMPage);
    cdCAMAtts = TBaseGenCDS::CreateByDataSetField<TCAMAttsCDSEx>(cdCAM, cdCAM->qCAMAtts);
    cdCAMNum = TBaseGenCDS::CreateByDataSetField<TCAMNumCDS>(cdCAM, cdCAM->qCAMNum);
    cdCAMKS = TBaseGenCDS::CreateByDataSetField<TCAMKSCDS>(cdCAM, cdCAM->qCAMKS);
    data::DataSource* caseSource = cdCAM->NewDataSource();
    connect(caseSource, &data::DataSource::recordChanged, this, [this](data::Field* field) {
        if (field == cdCAM->CAMNAME)
            CaseNameChanged();
    });
    cdCAMFX = TBaseCAMRMCDS::CreateByConnection<TCAMFiCDS>(oCon);
    cdCAMAttc = TBaseCAMRMCDS::CreateByConnection<TCAMAttcCDSEx>(oCon);
    cdCAMFiles = TBaseCAMRMCDS::CreateByConnection<TCAMFilesCDS>(oCon);
    cd_CAMFiles = TBaseCAMRMCDS::CreateByConnection<T_CAMFilesCDS>(oCon);

    const QString key = GetPageID(parentWidget());
    cdCAM->ParamCAMID->setAsString(key);
    cdCAM->Open();
    if (cdCAM->IsEmpty())
        cdCAM->Append();
    const QString camId = cdCAM->CAMID->AsString();

    // The case's other datasets, each on its own provider by the case key.
    const auto byCase = [&](TBaseCAMRMCDS* ds) {
        ds->Params().ParamByName(QStringLiteral("CAMID")).setAsString(camId);
        ds->Open();
    };
    byCase(cdCAMAttc);
    cdCAMFX->ParamCAMID->setAsString(camId);
    cdCAMAttz = TBaseCAMRMCDS::CreateByConnection<TCAMAttzCDS>(oCon);
    cdCAMAttz->LinkToMaster(cdCAMAtts->NewDataSource(), {cdCAMAtts->CAMATTSGUID}, {cdCAMAttz->CAMATTSGUID},
                            -1);
    byCase(cdCAMAttz);
    cdCAMAttf = TBaseCAMRMCDS::CreateByConnection<TCAMAttfCDS>(oCon);
    cdCAMAttf->LinkToMaster(cdCAMAttz->NewDataSource(), {cdCAMAttz->CAMATTZDATE}, {cdCAMAttf->CAMATTFDATE},
                            -1);
    byCase(cdCAMAttf);
    cdCAMAttfFiles = TBaseCAMRMCDS::CreateByConnection<TCAMAttfFilesCDS>(oCon);
    cdCAMHistory = TBaseCAMRMCDS::CreateByConnection<TCAMHistoryCDS>(oCon);
    byCase(cdCAMHistory);

    if (AuthorityIndex == 0) {
        cdCAMManX = TBaseCAMRMCDS::CreateByConnection<TCAMManXCDS>(oCon);
        byCase(cdCAMManX);
        cdCAMManY = TBaseCAMRMCDS::CreateByConnection<TCAMManYCDS>(oCon);
        byCase(cdCAMManY);
        cdCAMMANFiles = TBaseCAMRMCDS::CreateByConnection<TCAMManFilesCDS>(oCon);
        byCase(cdCAMMANFiles);
        cdCAMManXMemo = data::NewDataSet<TCAMManXMemoCDS>(this);
        cdCAMManXMemo->LoadFromField(*cdCAMManX->CAMMANMEMO);
    }
}

CAMCaseState TCAMFrame::CaseState() const
{
    CAMCaseState s;
    ReadCaseRow(*cdCAM, s);
    s.authorityIndex = AuthorityIndex;
    if (MainForm && MainForm->UserInfo)
        s.userKind = MainForm->UserInfo->UserKind();
    const TXRecord& profile = CurrentAuthority();
    s.attachmentReview = profile.SCAMATTSCHK;
    s.reviewMaxArea = profile.SCAMMINAREA;
    s.permitTools = profile.SQRA2018EXT;
    return s;
}

TCAMAttachments TCAMFrame::Attachments() const
{
    CAMAttachmentSets s;
    s.cam = cdCAM;
    s.atts = cdCAMAtts;
    s.files = cdCAMFiles;
    s.archivedFiles = cd_CAMFiles;
    s.requests = cdCAMAttc;
    s.superseded = cdCAMAttz;
    s.supersededFiles = cdCAMAttf;
    s.supersededContents = cdCAMAttfFiles;
    return TCAMAttachments(s);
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

void TCAMFrame::SetAttachmentReviewState()
{
    const CAMCaseState state = CaseState();
    CaseCanAttf = state.CaseCanAttf();
    const bool shown = state.ShowsAttachmentReview();
    for (data::Field* f : {cdCAMAtts->CAMCHK, cdCAMAtts->CAMCHKDATE, cdCAMAtts->CAMATTSMEMO})
        f->setVisible(shown);
}

void TCAMFrame::CaseNameChanged()
{
    if (auto* tab = qobject_cast<TevTabSheet*>(parentWidget()))
        tab->SetCaption(QStringLiteral("案件:") + cdCAM->CAMNAME->AsString());
    if (AuthorityIndex != 2)
        return;
    if (!cdCAMMan->Locate(QStringLiteral("KIND"), party::Applicant())) {
        cdCAMMan->Append();
        cdCAMMan->KIND->setAsString(party::Applicant());
    } else {
        cdCAMMan->Edit();
    }
    cdCAMMan->CNAME->setAsString(cdCAM->CAMNAME->AsString());
    cdCAMMan->Post();
}

TevLayOutControl* TCAMFrame::NewTab(const QString& caption)
{
    return pcTabs->NewLayOutControl(caption);
}

TevRecordGridView* TCAMFrame::NewReadOnlyGrid(TevLayoutGroup* group, TServerGenCDS* dataSet)
{
    TevRecordGridView* view =
        group->NewGrid(avClient, ahClient)->NewRecordView(dataSet->NewDataSource(), true);
    view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    return view;
}

// The header ---------------------------------------------------------------------------------

void TCAMFrame::BuildTabs()
{
    BuildHeader();
    pcTabs = lcGroup->Group()->NewPageControl(avClient, ahClient);
    if (m_layout.historyTabs) {
        NewReadOnlyGrid(NewTab(Text("處理歷程"))->Group(), cdCAMHistory);
        NewReadOnlyGrid(NewTab(Text("掛件記錄"))->Group(), cdCAMNum);
    }
    BuildPagesTab();
    BuildAttachmentsTab();
    BuildFloorsTab();
    BuildPartiesTab();
    if (m_layout.reviewRecordTab)
        BuildReviewRecordTab();
    if (m_layout.equipmentTab)
        BuildEquipmentTab();
    pcTabs->setCurrentIndex(0);
}

void TCAMFrame::BuildHeader()
{
    lcGroup = TevLayOutControl::CreateByOwner(this);
    lcGroup->DataSource = cdCAM->NewDataSource();
    TevLayoutGroup* head = lcGroup->Group()->NewSubGroup(avTop, ahClient, cdCAM->CAMNAME->AsString(), true);
    TevLayoutGroup* body = head->NewSubHoriGroup(avTop, ahClient, QString());
    TevLayoutGroup* column = body->NewSubGroup(avTop, ahClient, QString());

    // First row: the user's own number, the contact, the case actions and "存檔上傳".
    TevLayoutGroup* first = column->NewSubHoriGroup(avTop, ahClient, QString());
    SetEditHint(first->NewDBTextEdit(avTop, ahLeft, cdCAM->USERCAMID),
                Text("可自行輸入編號方便自行管理，本編號與申報流程無關"));
    if (m_layout.editContact) {
        SetEditHint(first->NewDBTextEdit(avTop, ahLeft, cdCAM->USERMAN),
                    Text("空白未填申報書以專技人員取代"));
        SetEditHint(first->NewDBTextEdit(avTop, ahLeft, cdCAM->USERTEL),
                    Text("空白未填申報書以專技人員聯絡電話取代"));
    } else {
        first->NewDBLabel(avTop, ahLeft, cdCAM->USERMAN, true);
        first->NewDBLabel(avTop, ahLeft, cdCAM->USERTEL, true);
    }
    if (m_layout.caseChangeRequest) {
        acCaseChange = lcGroup->NewAction(
            Text("案件變更申請"), [this] { RequestCaseChange(); }, nullptr);
        first->NewButton(acCaseChange, ahLeft, avTop);
    }
    if (m_layout.exportAttachments) {
        acExportAttachments = lcGroup->NewAction(
            Text("匯出附件"), [this] { ExportAttachments(); }, nullptr);
        first->NewButton(acExportAttachments, ahLeft, avTop);
    }
    acSaveAndUpload = lcGroup->NewAction(
        Text("存檔上傳"), [this] { SaveAndUpload(); },
        [this] { acSaveAndUpload->setEnabled(HasPendingChanges()); });
    first->NewButton(acSaveAndUpload, ahRight, avTop);

    BuildHeaderPeople(column->NewSubHoriGroup(avTop, ahClient, QString()));
    BuildSiteData(column);

    // "申請類別": the kind and the other application items.
    TevLayoutGroup* kinds = body->NewSubGroup(avTop, ahRight, Text("申請類別"));
    kinds->NewDBStaticText(avTop, ahLeft, cdCAM->KIND, true);
    TevGrid* kindGrid = kinds->NewGrid(avTop, ahLeft);
    kindGrid->NewRecordView(cdCAMKS->NewDataSource(), true)
        ->setEditTriggers(QAbstractItemView::NoEditTriggers);
    kindGrid->setMinimumWidth(100);
    kindGrid->setFixedHeight(110);
    if (m_layout.firePlan)
        kinds->NewButton(lcGroup->NewAction(
                             Text("施工中防護計畫"), [this] { EditFirePlan(); }, nullptr),
                         ahLeft, avTop);

    if (m_layout.editUserMemo) {
        head->NewDBMemoEdit(avTop, ahClient, cdCAM->CAMUSERMEMO, true)->setFixedHeight(40);
    } else {
        TevDBMemoEdit* memo = head->NewDBMemoEdit(avTop, ahClient, cdCAM->CAMUSERMEMO, true);
        memo->setFixedHeight(40);
        memo->setReadOnly(true);
    }
}

void TCAMFrame::BuildHeaderPeople(TevLayoutGroup* row)
{
    TevLayoutGroup* assistant = row->NewSubHoriGroup(avTop, ahLeft, Text("助理"));
    assistant->NewDBLabel(avTop, ahLeft, cdCAM->KaSUBUSERNAME, false);
    if (m_layout.chooseAssistant)
        assistant->NewButton(lcGroup->NewAction(
                                 Text("設定"), [this] { ChooseAssistant(); }, nullptr),
                             ahLeft, avTop);

    TevLayoutGroup* professional = row->NewSubHoriGroup(avTop, ahLeft, Text("專技人員"));
    professional->NewDBLabel(avTop, ahLeft, cdCAM->KaUSERNAME, false);
    professional->NewButton(m_layout.chooseProfessional
                                ? lcGroup->NewAction(
                                      Text("設定"), [this] { ChooseProfessional(); }, nullptr)
                                : lcGroup->NewAction(
                                      Text("查詢"), [this] { ShowProfessional(); }, nullptr),
                            ahLeft, avTop);

    TevLayoutGroup* company = row->NewSubHoriGroup(avTop, ahLeft, Text("公司"));
    company->NewDBLabel(avTop, ahLeft, cdCAM->KaCOMPNAME, false);
    company->NewButton(m_layout.chooseCompany ? lcGroup->NewAction(
                                                    Text("設定"), [this] { ChooseCompany(); }, nullptr)
                                              : lcGroup->NewAction(
                                                    Text("查詢"), [this] { ShowCompany(); }, nullptr),
                       ahLeft, avTop);

    TevLayoutGroup* officer = row->NewSubHoriGroup(avTop, ahClient, Text("承辦人"));
    officer->NewLabel(avTop, ahLeft, cdCAM->USERNAME->AsString());
    if (!cdCAM->USERID->IsNull()) {
        std::unique_ptr<TCAMSubUserCDS> subUsers(TBaseGenCDS::CreateByCDS<TCAMSubUserCDS>(cdCAM));
        subUsers->ParamCAMID->setAsString(cdCAM->CAMID->AsString());
        subUsers->Open();
        for (subUsers->First(); !subUsers->Eof(); subUsers->Next())
            officer->NewLabel(avTop, ahLeft, subUsers->USERNAME->AsString());
        std::unique_ptr<TCAMUserLinkCDS> links(TBaseGenCDS::CreateByCDS<TCAMUserLinkCDS>(cdCAM));
        links->ParamUSERID->setAsString(cdCAM->USERID->AsString());
        links->Open();
        for (links->First(); !links->Eof(); links->Next())
            officer->NewLabel(avTop, ahLeft, links->USERNAME->AsString());
    }
}

void TCAMFrame::BuildSiteData(TevLayoutGroup* column)
{
    TevLayoutGroup* site = column->NewSubGroup(avTop, ahClient, Text("場所資料"));
    const bool edit = m_layout.editSiteData;
    const auto field = [edit](TevLayoutGroup* row, data::Field* f) {
        if (edit)
            row->NewDBTextEdit(avTop, ahLeft, f);
        else
            row->NewDBLabel(avTop, ahLeft, f, true);
    };
    const auto tool = [this](TevLayoutGroup* row, data::Field* f, const char* caption,
                             std::function<void()> run) {
        row->NewDBStaticText(avTop, ahLeft, f, true);
        row->NewButton(lcGroup->NewAction(Text(caption), std::move(run), nullptr), ahLeft, avTop);
    };

    const auto row = [site] { return site->NewSubHoriGroup(avTop, ahClient, QString()); };

    TevLayoutGroup* line = row();
    if (edit) {
        TevDBComboBox* use = line->NewDBComboBox(avTop, ahLeft, cdCAM->USETYPE);
        if (MainForm && MainForm->erUseType)
            use->setRepositoryItem(MainForm->erUseType);
        line->NewDBDateEdit(avTop, ahLeft, cdCAM->BUILDDATE);
    } else {
        field(line, cdCAM->USETYPE);
        field(line, cdCAM->BUILDDATE);
    }
    if (edit && m_layout.permitTools) {
        tool(line, cdCAM->BUILDLIC, "建照工具", [this] { EditBuildPermit(); });
        line = row();
        tool(line, cdCAM->USELIC, "使照工具", [this] { EditUsePermit(); });
    } else {
        field(line, cdCAM->BUILDLIC);
        field(line, cdCAM->USELIC);
    }

    line = row();
    for (data::Field* f : {cdCAM->BHEIGHT, cdCAM->UFLOOR, cdCAM->DFLOOR, cdCAM->ALLAREA})
        field(line, f);
    line = row();
    if (edit && !m_layout.caseAreaAsLabel)
        line->NewDBTextEdit(avTop, ahLeft, cdCAM->CASEAREA);
    else
        line->NewDBLabel(avTop, ahLeft, cdCAM->CASEAREA, true);
    field(line, cdCAM->BASEAREA);
    if (edit) {
        ui::LookupComboBoxProperties* uses = NewLookupProperties(
            *cdCAM->cdS204, cdCAM->cdS204->S204, {cdCAM->cdS204->S204, cdCAM->cdS204->S204NAME}, 0);
        line->NewDBLookups(avTop, ahLeft, cdCAM->S204, cdCAM->S204Name, uses);
    } else {
        line->NewDBLabel(avTop, ahLeft, cdCAM->S204, true);
        line->NewDBLabel(avTop, ahLeft, cdCAM->S204Name, false);
    }

    line = row();
    field(line, cdCAM->CAMNAME);
    if (m_layout.landLotTool)
        tool(line, cdCAM->CAMGDDR, "地號工具", [this] { EditLandLot(); });
    else if (m_layout.landLotShown)
        field(line, cdCAM->CAMGDDR);
    line = row();
    field(line, cdCAM->ADDR);
    if (edit)
        line->NewButton(lcGroup->NewAction(
                            Text("地址工具"), [this] { EditCaseAddress(); }, nullptr),
                        ahLeft, avTop);
}

void TCAMFrame::ChooseAssistant()
{
    auto dialog = TEvCustomDialog::Create<TKaSubUserSelectDialog>();
    if (!dialog->Execute())
        return;
    cdCAM->Edit();
    cdCAM->KaSUBUSERID->setAsString(dialog->cdKaSubUserList->KaSUBUSERID->AsString());
    cdCAM->KaSUBUSERNAME->setAsString(dialog->cdKaSubUserList->KaSUBUSERNAME->AsString());
    cdCAM->Post();
}

void TCAMFrame::ChooseProfessional()
{
    auto dialog = TEvCustomDialog::Create<TKaManSelectDialog>();
    if (!dialog->Execute())
        return;
    const auto* list = dialog->cdKaUserList;
    cdCAM->Edit();
    cdCAM->KaUSERID->setAsString(list->KaUSERID->AsString());
    cdCAM->KaUSERNAME->setAsString(list->KaUSERNAME->AsString());
    if (list->KaCOMPID->IsNull())
        cdCAM->KaCOMPID->Clear();
    else
        cdCAM->KaCOMPID->setAsString(list->KaCOMPID->AsString());
    cdCAM->KaCOMPNAME->setAsString(list->KaCOMPNAME->AsString());
    cdCAM->Post();
}

void TCAMFrame::ChooseCompany()
{
    auto dialog = TEvCustomDialog::Create<TKaCompSelectDialog>();
    if (!dialog->Execute())
        return;
    cdCAM->Edit();
    if (dialog->result() == mrYes) {  // "清除設定"
        cdCAM->KaCOMPID->Clear();
        cdCAM->KaCOMPNAME->Clear();
    } else {
        cdCAM->KaCOMPID->setAsString(dialog->cdKaCompList->KaCOMPID->AsString());
        cdCAM->KaCOMPNAME->setAsString(dialog->cdKaCompList->KaCOMPNAME->AsString());
    }
    cdCAM->Post();
}

void TCAMFrame::ShowProfessional()
{
    TKaManDialog::CreateByKey(cdCAM->KaUSERID->AsString())->Execute();
}

void TCAMFrame::ShowCompany()
{
    TKaCompDialog::CreateByKey(cdCAM->KaCOMPID->AsString())->Execute();
}

void TCAMFrame::EditBuildPermit()
{
    SetFromDialog<TBuildLicDialog>(cdCAM, cdCAM->BUILDLIC, &TBuildLicDialog::GetBuildLic);
}

void TCAMFrame::EditUsePermit()
{
    SetFromDialog<TUseLicDialog>(cdCAM, cdCAM->USELIC, &TUseLicDialog::GetUseLic);
}

void TCAMFrame::EditLandLot()
{
    SetFromDialog<TGDDRDialog>(cdCAM, cdCAM->CAMGDDR, &TGDDRDialog::GetGddr);
}

void TCAMFrame::EditCaseAddress()
{
    EditSiteAddress(cdCAM->ADDR);
}

void TCAMFrame::EditFirePlan()
{
    cdCAMFX->Open();
    try {
        TEvCustomDialog::Create<TFirePlanDialog>(cdCAMFX->CAMFI, cdCAMKS->CAMKDID, cdCAMKS->CAMKDNAME)
            ->Execute();
    } catch (...) {
        cdCAMFX->Close();
        throw;
    }
    cdCAMFX->Close();
}

void TCAMFrame::RequestCaseChange()
{
    auto dialog = TEvCustomDialog::Create<TCAMModCaseDialog>();
    if (!dialog->Execute())
        return;
    cdCAMHistory->Append();
    cdCAMHistory->CAMID->setAsString(cdCAM->CAMID->AsString());
    cdCAMHistory->HDATE->setValue(LocalNow());
    cdCAMHistory->HMEMO->setAsString(dialog->Memo());
    cdCAMHistory->HKIND->setAsString(cases::history::CaseChange());
    cdCAMHistory->USERNAME->setAsString(MainForm && MainForm->UserInfo ? MainForm->UserInfo->UserName()
                                                                       : QString());
    cdCAMHistory->Post();
    cdCAMHistory->ApplyUpdates(0);
}

// Pages --------------------------------------------------------------------------------------

void TCAMFrame::BuildPagesTab()
{
    TevLayOutControl* lc = NewTab(Text("消防設備概要表"));
    TevLayoutGroup* buttons = lc->ButtonGroup();
    const auto hasPages = [this](TevAction* action) { action->setEnabled(!cdCAMPage->IsEmpty()); };
    if (!m_layout.editPages) {
        acViewPage = lc->NewAction(
            Text("查詢"), [this] { ViewPage(); }, [=] { hasPages(acViewPage); });
        buttons->NewButton(acViewPage, ahRight, avTop);
    } else {
        acDeletePage = lc->NewAction(
            Text("刪除"), [this] { DeletePage(); }, [=] { hasPages(acDeletePage); });
        buttons->NewButton(acDeletePage, ahLeft, avTop);
        acAddPages = lc->NewAction(
            Text("新增"), [this] { AddPages(); }, nullptr);
        buttons->NewButton(acAddPages, ahRight, avTop);
        acEditPage = lc->NewAction(
            Text("編輯"), [this] { EditPage(); }, [=] { hasPages(acEditPage); });
        buttons->NewButton(acEditPage, ahRight, avTop);
        acCopyPage = lc->NewAction(
            Text("複製"), [this] { CopyPage(); }, [=] { hasPages(acCopyPage); });
        buttons->NewButton(acCopyPage, ahRight, avTop);
    }
    NewReadOnlyGrid(lc->Group(), cdCAMPage);
}

void TCAMFrame::AddPages()
{
    auto dialog = TEvCustomDialog::Create<pages::TCAMPageSelectDialog>();
    if (!dialog->Execute())
        return;
    for (const pages::PageSelectEntry& e : dialog->Selection().Entries()) {
        cdCAMPage->Append();
        cdCAMPage->CAMCODEID->setAsInteger(e.Data.ID);
        cdCAMPage->CAMDISP->setAsInteger(e.Data.MainSeq);
        cdCAMPage->CAMSUBDISP->setAsInteger(e.Data.SubSeq);
        cdCAMPage->CAMDATA->setAsString(e.Data.PageData);
        cdCAMPage->Post();
    }
}

void TCAMFrame::CopyPage()
{
    if (!AskYesNo(QStringLiteral("複製本") + cdCAMPage->FCAMPageName->AsString() + QStringLiteral("資料 ?"),
                  true))
        return;
    const QVariant code = cdCAMPage->CAMCODEID->Value(), disp = cdCAMPage->CAMDISP->Value(),
                   subDisp = cdCAMPage->CAMSUBDISP->Value(), pageData = cdCAMPage->CAMDATA->Value(),
                   note = cdCAMPage->CAMPAGENOTE->Value();
    cdCAMPage->Append();
    cdCAMPage->CAMCODEID->setValue(code);
    cdCAMPage->CAMDISP->setValue(disp);
    cdCAMPage->CAMSUBDISP->setValue(subDisp);
    cdCAMPage->CAMDATA->setValue(pageData);
    cdCAMPage->CAMPAGENOTE->setValue(note);
    cdCAMPage->Post();
}

void TCAMFrame::DeletePage()
{
    cdCAMPage->AskDeleteRecord(false);
}

void TCAMFrame::EditPage()
{
    TCAMPageEditDialog::EditPage(this);
}

void TCAMFrame::ViewPage()
{
    TCAMPageViewDialog::ViewPage(this);
}

// Floors -------------------------------------------------------------------------------------

void TCAMFrame::BuildFloorsTab()
{
    TevLayOutControl* lc = NewTab(Text("樓層"));
    TevLayoutGroup* buttons = lc->ButtonGroup();
    if (m_layout.editFloors) {
        const auto hasFloors = [this](TevAction* action) { action->setEnabled(!cdCAMFloor->IsEmpty()); };
        acDeleteFloor = lc->NewAction(
            Text("刪除"), [this] { cdCAMFloor->AskDeleteRecord(false); }, [=] { hasFloors(acDeleteFloor); });
        buttons->NewButton(acDeleteFloor, ahLeft, avTop);
        acCopyFloor = lc->NewAction(
            Text("複製樓層資料"), [this] { CopyFloor(); }, [=] { hasFloors(acCopyFloor); });
        buttons->NewButton(acCopyFloor, ahLeft, avTop);
        if (m_layout.floorMoves) {
            const auto move = [this](TevAction* action) { action->setEnabled(cdCAMFloor->MoveUpdate()); };
            const struct {
                const char* caption;
                void (TCAMFloorCDSEx::*run)(QObject*);
            } moves[] = {{"上移", &TCAMFloorCDSEx::MoveUpExecute},
                         {"下移", &TCAMFloorCDSEx::MoveDnExecute},
                         {"置頂", &TCAMFloorCDSEx::MoveTopExecute},
                         {"置尾", &TCAMFloorCDSEx::MoveBotExecute}};
            for (const auto& m : moves) {
                TevAction* action = lc->NewAction(Text(m.caption), nullptr, nullptr);
                action->OnExecute = [this, run = m.run] { (cdCAMFloor->*run)(nullptr); };
                action->OnUpdate = [=] { move(action); };
                buttons->NewButton(action, ahLeft, avTop);
            }
        }
    }
    lc->Group()->NewLabelBlue(avTop, ahLeft,
                              Text("例:B1F=地下一樓, 05F=5樓, RF=頂樓，多棟:A-B1F表A棟地下一樓, "
                                   "B-B1F表B棟地下一樓, 各樓層請分開建立"));
    TevGrid* grid = lc->Group()->NewGrid(avClient, ahClient);
    TevBaseGridView* view = nullptr;
    if (m_layout.editFloors)
        view = grid->NewRecordInsert(cdCAMFloor->NewDataSource());
    else
        view = grid->NewRecordView(cdCAMFloor->NewDataSource(), true);
    view->SetColumnFooter(cdCAMFloor->BLEVEL, skCount, QStringLiteral("0"));
    for (data::Field* f : {cdCAMFloor->HEIGHT, cdCAMFloor->AREA_ORIGINAL, cdCAMFloor->AREA_APPLY})
        view->SetColumnFooter(f, skSum, QStringLiteral("0.00"));
}

void TCAMFrame::CopyFloor()
{
    auto dialog = NewConfirmDialog(Text("複製樓層資料"), 200, 120);
    TevTextEdit* level = dialog->lcDialog->Group()->NewTextEdit(avTop, ahLeft, Text("新樓層"),
                                                                cdCAMFloor->BLEVEL->DisplayWidth());
    dialog->SetActiveControl(level);
    if (!dialog->Execute())
        return;
    const double height = cdCAMFloor->HEIGHT->AsFloat(), original = cdCAMFloor->AREA_ORIGINAL->AsFloat(),
                 apply = cdCAMFloor->AREA_APPLY->AsFloat();
    const QVariant use = cdCAMFloor->S204->Value(), purpose = cdCAMFloor->PURPOSE->Value(),
                   change = cdCAMFloor->PURPOSE_CHANGE->Value(), property = cdCAMFloor->_PROPERTY->Value();
    cdCAMFloor->Append();
    try {
        cdCAMFloor->BLEVEL->setAsString(level->text());
        cdCAMFloor->HEIGHT->setAsFloat(height);
        cdCAMFloor->AREA_ORIGINAL->setAsFloat(original);
        cdCAMFloor->AREA_APPLY->setAsFloat(apply);
        cdCAMFloor->S204->setValue(use);
        cdCAMFloor->PURPOSE->setValue(purpose);
        cdCAMFloor->PURPOSE_CHANGE->setValue(change);
        cdCAMFloor->_PROPERTY->setValue(property);
        cdCAMFloor->Post();
    } catch (...) {
        cdCAMFloor->Cancel();
        throw;
    }
}

// Parties ------------------------------------------------------------------------------------

void TCAMFrame::BuildPartiesTab()
{
    TevLayOutControl* lc = NewTab(Text("人員"));
    TevLayoutGroup* buttons = lc->ButtonGroup();
    const auto hasParties = [this](TevAction* action) { action->setEnabled(!cdCAMMan->IsEmpty()); };
    if (m_layout.editParties) {
        acDeleteParty = lc->NewAction(
            Text("刪除"), [this] { cdCAMMan->AskDeleteRecord(false); }, [=] { hasParties(acDeleteParty); });
        buttons->NewButton(acDeleteParty, ahLeft, avTop);
        acAddParty = lc->NewAction(
            Text("新增"), [this] { AddParty(); }, nullptr);
        buttons->NewButton(acAddParty, ahRight, avTop);
        acEditParty = lc->NewAction(
            Text("修正"), [this] { EditParty(); }, [=] { hasParties(acEditParty); });
        buttons->NewButton(acEditParty, ahRight, avTop);
        if (m_layout.selfCheckReport) {
            const auto isSupervisor = [this] {
                return !cdCAMMan->IsEmpty() && cdCAMMan->KIND->AsString() == party::Supervisor();
            };
            acSelfCheckReport = lc->NewAction(
                Text("評估消防安全設備變更設計自我檢視報告表"), [this] { RunSelfCheckReport(); },
                [=] { acSelfCheckReport->setEnabled(isSupervisor()); });
            buttons->NewButton(acSelfCheckReport, ahRight, avTop);
            acSelfCheckSignature = lc->NewAction(
                Text("簽章執行評估報告表電子簽章"), [this] { RunSelfCheckSignature(); },
                [=] {
                    acSelfCheckSignature->setEnabled(
                        isSupervisor() && cdCAMManX && !cdCAMManX->IsEmpty() &&
                        (cdCAMMANFiles->IsEmpty() || cdCAMMANFiles->S1SIG->IsNull()));
                });
            buttons->NewButton(acSelfCheckSignature, ahRight, avTop);
        }
    }
    NewReadOnlyGrid(lc->Group(), cdCAMMan);
}

void TCAMFrame::AddParty()
{
    TEvCustomDialog::Create<TCAMManDialog>(this, true)->Execute();
}

void TCAMFrame::EditParty()
{
    TEvCustomDialog::Create<TCAMManDialog>(this, false)->Execute();
}

// Review record and equipment --------------------------------------------------------------------

void TCAMFrame::BuildReviewRecordTab()
{
    TevLayOutControl* lc = NewTab(Text("消防安全設備圖說審查紀錄表"));
    TevLayoutGroup* sheet = lc->Group()->NewSubGroup(avClient, ahClient, QString());
    TevRecordGridView* items =
        sheet->NewGrid(avClient, ahClient)->NewRecordView(new data::DataSource(cdCAMManXMemo, this), true);
    items->setEditTriggers(QAbstractItemView::NoEditTriggers);
    items->AutoMemoWidth();
    lc->Group()->NewSpliterItem();
    TevLayoutGroup* replies = lc->Group()->NewSubGroup(avBottom, ahClient, QString());
    acReplyReviewRecord = lc->NewAction(
        Text("回覆"), [this] { ReplyReviewRecord(); },
        [this] { acReplyReviewRecord->setEnabled(!cdCAMManY->IsEmpty()); });
    replies->NewButton(acReplyReviewRecord, ahLeft, avTop);
    NewReadOnlyGrid(replies, cdCAMManY);
}

void TCAMFrame::ReplyReviewRecord()
{
    auto dialog = NewConfirmDialog(Text("回覆"), 600, 300);
    TevMemoEdit* answer = dialog->lcDialog->Group()->NewMemoEdit(avClient, ahClient, QString());
    answer->setPlainText(cdCAMManY->ANS->AsString());
    if (!dialog->Execute())
        return;
    cdCAMManY->Edit();
    cdCAMManY->ANS->setAsString(answer->toPlainText());
    cdCAMManY->Post();
    cdCAMManY->ApplyUpdates(0);
}

void TCAMFrame::BuildEquipmentTab()
{
    TevLayOutControl* lc = NewTab(Text("應設消防設備"));
    cdCAMEQP = TBaseCAMRMCDS::CreateByConnection<TCAMEQPCDS>(oCon);
    cdCAMEQP->ParamCAMID->setAsString(cdCAM->CAMID->AsString());
    cdCAMEQP->Open();
    NewReadOnlyGrid(lc->Group(), cdCAMEQP)->AutoMemoWidth();
}

// Hooks of the self-check report and the letters ----------------------------------------------

SelfCheckRecords TCAMFrame::SelfCheckRecordsOfParty() const
{
    return SelfCheckRecords{cdCAM, cdCAMMan, cdCAMManX, cdCAMMANFiles};
}

void TCAMFrame::RunSelfCheckReport()
{
    TEvCustomDialog::Create<TCAMManXDialog>(SelfCheckRecordsOfParty(), this)->Execute();
}

void TCAMFrame::RunSelfCheckSignature()
{
    TEvCustomDialog::Create<TCAMManS1Signature>(SelfCheckRecordsOfParty(), this)->Execute();
}

void TCAMFrame::PrintAuthorizationLetter(const QString& kind)
{
    if (kind == QStringLiteral("監造人委託書"))
        PrintSupervisorLetter(cdCAM, cdCAMMan);
    else
        PrintDesignerLetter(cdCAM, cdCAMMan);
}

void TCAMFrame::PrintAttendanceChecklist()
{
    camrm::PrintAttendanceChecklist(cdCAM, cdCAMMan);
}

}  // namespace casedesk::camrm
