/*
 * Builds the tab of one plan-review case: opens the case and its dependent datasets, derives from
 * the case row, user and authority what may be shown, and lays the tabs out around those datasets.
 * The order is fixed: the state and layout read the opened row, and the tab builders read the
 * layout. Parties, floors, pages and attachments are nested in the case dataset and are saved
 * through it, while the history, requests and self-check sets are opened on their own by the case
 * key. Dialogs started here work on the frame's own datasets, so what they post shows in its
 * grids.
 */
#include "cases/cam_cbm/widgets/camframe.h"

#include "cases/cam_cbm/caserules.h"
#include "cases/cam_cbm/widgets/camdialogs.h"
#include "cases/cam_cbm/widgets/captiontext.h"
#include "cases/cam_cbm/widgets/caseattachmentstab.h"
#include "cases/cam_cbm/widgets/caseheader.h"
#include "cases/cam_cbm/widgets/casetabs.h"
#include "cases/cam_cbm/widgets/letterspdf.h"
#include "cases/cam_cbm/widgets/mainformsession.h"
#include "cases/cam_cbm/widgets/selfcheckdialog.h"
#include "cases/workspace/widgets/tabworkspace.h"
#include "framework/gui/dbeditors.h"
#include "framework/gui/grids/columneditors.h"
#include "framework/gui/grids/grids.h"
#include "framework/gui/dialogs.h"
#include "framework/gui/repository.h"
#include "pages/widgets/pageselectdialog.h"
#include "shell/authority.h"
#include "shell/mainform.h"

namespace casedesk::camrm {
TCAMFrame::TCAMFrame(QWidget* aOwner) : TBaseFrame(aOwner)
{
    // Must be in place before AfterConstruction opens the case datasets, which read the session
    // from the main window.
    cases::UseMainFormCaseSession();
}

TCAMFrame::~TCAMFrame() = default;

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
    // These six are details nested in the case row. They are created from its dataset fields
    // before the case opens and get their rows with it, so they need neither a key nor an Open of
    // their own.
    cdCAMMan = TBaseGenCDS::CreateByDataSetField<TCAMManCDSEx>(cdCAM, cdCAM->qCAMMan);
    cdCAMFloor = TBaseGenCDS::CreateByDataSetField<TCAMFloorCDSEx>(cdCAM, cdCAM->qCAMFloor);
    cdCAMPage = TBaseGenCDS::CreateByDataSetField<TCAMPageCDSEx>(cdCAM, cdCAM->qCAMPage);
    cdCAMAtts = TBaseGenCDS::CreateByDataSetField<TCAMAttsCDSEx>(cdCAM, cdCAM->qCAMAtts);
    cdCAMNum = TBaseGenCDS::CreateByDataSetField<TCAMNumCDS>(cdCAM, cdCAM->qCAMNum);
    cdCAMKS = TBaseGenCDS::CreateByDataSetField<TCAMKSCDS>(cdCAM, cdCAM->qCAMKS);
    data::DataSource* caseSource = cdCAM->NewDataSource();
    connect(caseSource, &data::DataSource::recordChanged, this, [this](data::Field* field) {
        // Notices for other fields are dropped, because CaseNameChanged may write a party row.
        if (field == cdCAM->CAMNAME)
            CaseNameChanged();
    });
    cdCAMFX = TBaseCAMRMCDS::CreateByConnection<TCAMFiCDS>(oCon);
    cdCAMAttc = TBaseCAMRMCDS::CreateByConnection<TCAMAttcCDSEx>(oCon);
    // The sets for file contents are created but not opened here, so opening a case does not fetch
    // its files.
    cdCAMFiles = TBaseCAMRMCDS::CreateByConnection<TCAMFilesCDS>(oCon);
    cd_CAMFiles = TBaseCAMRMCDS::CreateByConnection<T_CAMFilesCDS>(oCon);

    const QString key = GetPageID(parentWidget());
    cdCAM->ParamCAMID->setAsString(key);
    cdCAM->Open();
    // A key that finds no row starts a new case. The key for the other datasets is therefore read
    // back from the row below and not taken from the page id.
    if (cdCAM->IsEmpty())
        cdCAM->Append();
    const QString camId = cdCAM->CAMID->AsString();

    // The case's other datasets, each on its own provider by the case key.
    const auto byCase = [&](TBaseCAMRMCDS* ds) {
        // Set by name, so one function serves dataset classes of different types.
        ds->Params().ParamByName(QStringLiteral("CAMID")).setAsString(camId);
        ds->Open();
    };
    byCase(cdCAMAttc);
    // Only the key is set; unlike the sets given to byCase, this one is not opened here.
    cdCAMFX->ParamCAMID->setAsString(camId);
    cdCAMAttz = TBaseCAMRMCDS::CreateByConnection<TCAMAttzCDS>(oCon);
    // A chain of two links: the superseded attachments follow the current attachment by its GUID,
    // and their files follow the current superseded row by date. Each link is made before its set
    // is opened by the case key.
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

    // At any other authority these pointers stay null, so HasPendingChanges and SaveAndUpload test
    // cdCAMMANFiles before using it.
    if (AuthorityIndex == 0) {
        cdCAMManX = TBaseCAMRMCDS::CreateByConnection<TCAMManXCDS>(oCon);
        byCase(cdCAMManX);
        cdCAMManY = TBaseCAMRMCDS::CreateByConnection<TCAMManYCDS>(oCon);
        byCase(cdCAMManY);
        cdCAMMANFiles = TBaseCAMRMCDS::CreateByConnection<TCAMManFilesCDS>(oCon);
        byCase(cdCAMMANFiles);
        cdCAMManXMemo = data::NewDataSet<TCAMManXMemoCDS>(this);
        // Reads a field of cdCAMManX, which must be open by now.
        cdCAMManXMemo->LoadFromField(*cdCAMManX->CAMMANMEMO);
    }
}

// Gathers what the layout and the review rules depend on into one plain value, read anew at each
// call. Without a session user, userKind keeps its default.
CAMCaseState TCAMFrame::CaseState() const
{
    CAMCaseState s;
    ReadCaseRow(*cdCAM, s);
    s.authorityIndex = AuthorityIndex;
    if (const TKaUserInfo* user = SessionUser())
        s.userKind = user->UserKind();
    const TXRecord& profile = CurrentAuthority();
    s.attachmentReview = profile.SCAMATTSCHK;
    s.reviewMaxArea = profile.SCAMMINAREA;
    s.permitTools = profile.SQRA2018EXT;
    return s;
}

// Hands over pointers to the frame's live sets, so a change made through them is a change to this
// case's data.
CAMAttachmentSets TCAMFrame::AttachmentSets() const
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
    return s;
}

// One set with something to send is enough. A report deletion that the party dialog could not send
// counts too, so it can still be uploaded from the header.
bool TCAMFrame::HasPendingChanges()
{
    return cdCAM->CheckCanApply() || cdCAMMan->CheckCanApply() || cdCAMFloor->CheckCanApply() ||
           cdCAMPage->CheckCanApply() || cdCAMAtts->CheckCanApply() ||
           (cdCAMMANFiles && cdCAMMANFiles->CheckCanApply());
}

// Posts the detail rows first, so that one still being edited is sent along. The number returned
// is that of the case's own update.
int TCAMFrame::SaveAndUpload()
{
    // Post does nothing outside edit or insert state.
    cdCAMAtts->Post();
    cdCAMPage->Post();
    cdCAMFloor->Post();
    cdCAMMan->Post();
    // A self-check report deletion the party dialog could not send goes first, as it does there.
    if (cdCAMMANFiles && cdCAMMANFiles->ChangeCount() > 0)
        cdCAMMANFiles->ApplyUpdates(0);
    // The nested details travel with the case, so they get no ApplyUpdates of their own.
    return cdCAM->ApplyUpdates(0);
}

void TCAMFrame::SetAttachmentReviewState()
{
    const CAMCaseState state = CaseState();
    CaseCanAttf = state.CaseCanAttf();
    const bool shown = state.ShowsAttachmentReview();
    // Visibility is set on the fields, before BuildTabs creates the grids that show them.
    for (data::Field* f : {cdCAMAtts->CAMCHK, cdCAMAtts->CAMCHKDATE, cdCAMAtts->CAMATTSMEMO})
        f->setVisible(shown);
}

// Keeps the tab's caption in step with the case name. At authority index 2 the name is also the
// applicant's: renaming the case to "A" gives the applicant's row the CNAME "A", and a missing row
// is appended.
void TCAMFrame::CaseNameChanged()
{
    // Outside a tab sheet the cast gives null and there is no caption to set.
    if (auto* tab = qobject_cast<TevTabSheet*>(parentWidget()))
        tab->SetCaption(QStringLiteral("案件:") + cdCAM->CAMNAME->AsString());
    if (AuthorityIndex != 2)
        return;
    // Finding the row first avoids a second applicant. It also makes the applicant the current
    // party, so the position among the parties may move.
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
    return NewReadOnlyCaseGrid(group, dataSet);
}

// The header ---------------------------------------------------------------------------------

void TCAMFrame::BuildTabs()
{
    // The header comes first because it creates lcGroup, which holds pcTabs; NewTab in turn needs
    // pcTabs.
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
    // Shows the tab built first: "處理歷程" when the layout has the history tabs, otherwise the pages
    // tab.
    pcTabs->setCurrentIndex(0);
}

void TCAMFrame::BuildHeader()
{
    lcGroup = TevLayOutControl::CreateByOwner(this);
    lcGroup->DataSource = cdCAM->NewDataSource();
    CaseHeaderFields f;
    SetCommonHeaderFields(f, cdCAM);
    f.userNumber = cdCAM->USERCAMID;
    f.name = cdCAM->CAMNAME;
    f.landLot = cdCAM->CAMGDDR;
    f.userMemo = cdCAM->CAMUSERMEMO;
    f.kinds = cdCAMKS;
    f.firePlan = cdCAMFX;
    f.firePlanCheck = cdCAMFX->CAMFI;
    f.kindId = cdCAMKS->CAMKDID;
    f.kindName = cdCAMKS->CAMKDNAME;
    // Reads the case key and user when it is called, not while the header is built.
    f.officerNames = [this] {
        return OfficerNames<TCAMSubUserCDS, TCAMUserLinkCDS>(
            cdCAM, QStringLiteral("CAMID"), cdCAM->CAMID->AsString(), cdCAM->USERID->AsString());
    };
    // The callbacks go through the frame when they run. This matters for m_attachments, as the
    // attachments tab is built after the header.
    m_header = std::make_unique<TCaseHeader>(
        f, m_layout, CaseState(),
        CaseHeaderCallbacks{[this] { RequestCaseChange(); }, [this] { m_attachments->ExportAttachments(); },
                            [this] { SaveAndUpload(); }, [this] { return HasPendingChanges(); }});
    m_header->Build(lcGroup);
    acSaveAndUpload = m_header->acSaveAndUpload;
    acCaseChange = m_header->acCaseChange;
    acExportAttachments = m_header->acExportAttachments;
}

void TCAMFrame::RequestCaseChange()
{
    RequestCaseChangeInto(cdCAMHistory, cdCAMHistory->CAMID, cdCAM->CAMID->AsString());
}

// Pages --------------------------------------------------------------------------------------

void TCAMFrame::BuildPagesTab()
{
    // The pages tab is given its dialogs as hooks, so it needs to know neither the frame nor the
    // plan-review dialog classes. Whether EditPage wrote anything is not passed on.
    CasePagesTabHooks hooks;
    hooks.newSelectDialog = [] { return TEvCustomDialog::Create<pages::TCAMPageSelectDialog>(); };
    hooks.editPage = [this] { TCAMPageEditDialog::EditPage(this); };
    hooks.viewPage = [this] { TCAMPageViewDialog::ViewPage(this); };
    auto* tab = new TCasePagesTab(PlanReviewPageSets(this), cdCAMPage->CAMDISP, cdCAMPage->CAMSUBDISP,
                                  std::move(hooks), this);
    tab->Build(NewTab(Text("消防設備概要表")), m_layout);
    acAddPages = tab->acAddPages;
    acEditPage = tab->acEditPage;
    acCopyPage = tab->acCopyPage;
    acDeletePage = tab->acDeletePage;
    acViewPage = tab->acViewPage;
}

// Floors -------------------------------------------------------------------------------------

void TCAMFrame::BuildFloorsTab()
{
    CaseFloorSets sets;
    sets.floors = cdCAMFloor;
    sets.uses = cdCAMFloor->cdS204;
    sets.propertyItems = cases::FloorPropertyItems();
    sets.moveUp = [this] { cdCAMFloor->MoveUpExecute(); };
    sets.moveDown = [this] { cdCAMFloor->MoveDnExecute(); };
    sets.moveTop = [this] { cdCAMFloor->MoveTopExecute(); };
    sets.moveBottom = [this] { cdCAMFloor->MoveBotExecute(); };
    // One condition serves all four moves.
    sets.canMove = [this] { return cdCAMFloor->MoveUpdate(); };
    auto* tab = new TCaseFloorsTab(sets, this);
    tab->Build(NewTab(Text("樓層")), m_layout);
    acDeleteFloor = tab->acDeleteFloor;
    acCopyFloor = tab->acCopyFloor;
    gvFloors = tab->gvFloors;
}

// Parties ------------------------------------------------------------------------------------

void TCAMFrame::BuildPartiesTab()
{
    TevLayOutControl* lc = NewTab(Text("人員"));
    TevLayoutGroup* buttons = lc->ButtonGroup();
    const auto hasParties = [this](TevAction* action) { action->setEnabled(!cdCAMMan->IsEmpty()); };
    if (m_layout.editParties) {
        // The update function reads acDeleteParty through the frame when it runs. The member is
        // assigned only after NewAction returns, so a copy of the pointer captured here would be
        // stale. The other actions follow the same pattern.
        acDeleteParty = lc->NewAction(
            Text("刪除"), [this] { cdCAMMan->AskDeleteRecord(false); },
            [this, hasParties] { hasParties(acDeleteParty); });
        buttons->NewButton(acDeleteParty, ahLeft, avTop);
        // No update function: a party can be added while the list is empty.
        acAddParty = lc->NewAction(
            Text("新增"), [this] { AddParty(); }, nullptr);
        buttons->NewButton(acAddParty, ahRight, avTop);
        acEditParty = lc->NewAction(
            Text("修正"), [this] { EditParty(); }, [this, hasParties] { hasParties(acEditParty); });
        buttons->NewButton(acEditParty, ahRight, avTop);
        if (m_layout.selfCheckReport) {
            // The two long report buttons on a row of their own under the others, so the row
            // stays narrower than a window at the least screen.
            TevLayoutGroup* reports = lc->Group()->NewSubHoriGroup(avTop, ahClient, QString(), false);
            const auto isSupervisor = [this] {
                return !cdCAMMan->IsEmpty() && cdCAMMan->KIND->AsString() == party::Supervisor();
            };
            acSelfCheckReport = lc->NewAction(
                Text("評估消防安全設備變更設計自我檢視報告表"), [this] { RunSelfCheckReport(); },
                [this, isSupervisor] { acSelfCheckReport->setEnabled(isSupervisor()); });
            reports->NewButton(acSelfCheckReport, ahRight, avTop);
            acSelfCheckSignature = lc->NewAction(
                Text("簽章執行評估報告表電子簽章"), [this] { RunSelfCheckSignature(); },
                [this, isSupervisor] {
                    // Needs the supervisor as current party, a row in cdCAMManX, and a report that
                    // is either absent or unsigned; once S1SIG is filled the button greys.
                    // cdCAMMANFiles needs no null test of its own, being created together with
                    // cdCAMManX.
                    acSelfCheckSignature->setEnabled(
                        isSupervisor() && cdCAMManX && !cdCAMManX->IsEmpty() &&
                        (cdCAMMANFiles->IsEmpty() || cdCAMMANFiles->S1SIG->IsNull()));
                });
            reports->NewButton(acSelfCheckSignature, ahRight, avTop);
        }
    }
    gvParties = NewReadOnlyGrid(lc->Group(), cdCAMMan);
    // The same two texts in the same order as in the party dialog, so a stored number reads alike
    // in both.
    if (cdCAMMan->CAMNOTIFY->Visible())
        SetColumnCheckComboEditor(gvParties, cdCAMMan->CAMNOTIFY,
                                  NewIntegerCheckComboBoxItem(gvParties, {Text("郵件"), Text("簡訊")}));
}

// The dialog posts and applies the row itself, so the answer of Execute is not needed here.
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
    // Uses cdCAMManXMemo and cdCAMManY, which exist only at authority index 0, so the layout must
    // not ask for this tab elsewhere.
    TevLayOutControl* lc = NewTab(Text("消防安全設備圖說審查紀錄表"));
    TevLayoutGroup* sheet = lc->Group()->NewSubGroup(avClient, ahClient, QString());
    TevRecordGridView* items =
        sheet->NewGrid(avClient, ahClient)->NewRecordView(new data::DataSource(cdCAMManXMemo, this), true);
    // The rows are a local set loaded from a memo field, so the grid takes no edits.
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
    // The reply may be given up with "取消" as well as confirmed.
    auto dialog = TEvCustomDialog::Create<TAskConfirmDialog>(nullptr);
    dialog->SetCaption(Text("回覆"));
    dialog->SetWidth(600);
    dialog->SetHeight(300);
    TevMemoEdit* answer = dialog->lcDialog->Group()->NewMemoEdit(avClient, ahClient, QString());
    // Starts from the stored answer, so a second reply amends the first.
    answer->setPlainText(cdCAMManY->ANS->AsString());
    // Applied while the dialog shows: a reply that does not reach the server, or that it
    // refuses, leaves the record as it was and the dialog open with the answer typed.
    dialog->OnFinish = [this, answer] {
        cdCAMManY->ApplyFilled(false, [&] { cdCAMManY->ANS->setAsString(answer->toPlainText()); });
    };
    dialog->Execute();
}

void TCAMFrame::BuildEquipmentTab()
{
    TevLayOutControl* lc = NewTab(Text("應設消防設備"));
    // Created only with its tab; where the layout leaves the tab out, cdCAMEQP is never opened
    // here.
    cdCAMEQP = TBaseCAMRMCDS::CreateByConnection<TCAMEQPCDS>(oCon);
    cdCAMEQP->ParamCAMID->setAsString(cdCAM->CAMID->AsString());
    cdCAMEQP->Open();
    NewReadOnlyGrid(lc->Group(), cdCAMEQP)->AutoMemoWidth();
}

// Hooks of the self-check report and the letters ----------------------------------------------

SelfCheckRecords TCAMFrame::SelfCheckRecordsOfParty() const
{
    // The last two sets are null except at authority index 0, so the report and signature dialogs
    // belong to that authority alone.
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
    // Any other kind, an empty one included, prints the designer's letter.
    if (kind == QStringLiteral("監造人委託書"))
        PrintSupervisorLetter(cdCAM, cdCAMMan);
    else
        PrintDesignerLetter(cdCAM, cdCAMMan);
}

void TCAMFrame::PrintAttendanceChecklist()
{
    // The namespace is needed: the bare name would find this member, which takes no arguments.
    camrm::PrintAttendanceChecklist(cdCAM, cdCAMMan);
}

}  // namespace casedesk::camrm
