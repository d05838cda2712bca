/*
 * Runs one site-inspection case in a tab: it opens the case's datasets, derives the case state and
 * layout from them, and builds the header and tabs over them. The parties, floors, pages and
 * attachments are nested in the case dataset and are saved with it, while other sets have
 * providers of their own and are opened by the case key. The tabs work directly on these shared
 * datasets, so an edit stays pending in them until SaveAndUpload sends it. The datasets must
 * therefore exist before the state is read, and the state before the tabs are built.
 */
#include "cases/cam_cbm/widgets/cbmframe.h"

#include "cases/cam_cbm/caserules.h"
#include "cases/cam_cbm/widgets/cannyattsdialog.h"
#include "cases/cam_cbm/widgets/captiontext.h"
#include "cases/cam_cbm/widgets/caseattachmentstab.h"
#include "cases/cam_cbm/widgets/caseheader.h"
#include "cases/cam_cbm/widgets/casetabs.h"
#include "cases/cam_cbm/widgets/cbmcountlists.h"
#include "cases/cam_cbm/widgets/cbmdefects.h"
#include "cases/cam_cbm/widgets/cbmdialogs.h"
#include "cases/cam_cbm/widgets/mainformsession.h"
#include "cases/workspace/widgets/tabworkspace.h"
#include "framework/core/tempfiles.h"
#include "framework/gui/grids/columneditors.h"
#include "framework/gui/grids/grids.h"
#include "framework/gui/repository.h"
#include "pages/widgets/pageselectdialog.h"
#include "services/qrakalibrary.h"
#include "shell/authority.h"
#include "shell/mainform.h"

namespace casedesk::cbmrm {

using camrm::Text;
TCBMFrame::TCBMFrame(QWidget* aOwner) : TBaseFrame(aOwner)
{
    // Set before AfterConstruction opens the datasets, since these read their session from the
    // main window.
    cases::UseMainFormCaseSession();
}

TCBMFrame::~TCBMFrame() = default;

void TCBMFrame::AfterConstruction()
{
    // The order matters: CaseState reads the opened case row, SetAttachmentReviewState sets the
    // CaseCanAttf that the attachments tab needs, and BuildTabs goes by m_layout. The layout is
    // computed this once and does not follow later changes of the case.
    OpenDataSets();
    SetAttachmentReviewState();
    m_layout = camrm::CAMFrameLayoutFor(CaseState());
    BuildTabs();
}

void TCBMFrame::OpenDataSets()
{
    oCon = NewMainConnection<TCBMRMDataSnapConnection>(this);
    cdCBM = TBaseCBMRMCDS::CreateByConnection<TCBMCDSEx>(oCon);
    data::DataSource* caseSource = cdCBM->NewDataSource();
    // Reacts to the case name alone; a change of another field passes without effect.
    connect(caseSource, &data::DataSource::recordChanged, this, [this](data::Field* field) {
        if (field == cdCBM->CBMNAME)
            CaseNameChanged();
    });
    cdCBMAttsKind = TBaseCBMRMCDS::CreateByConnection<TCBMAttsKindCDS>(oCon);
    cdCBMAttsKind->Open();
    // The sets made from a dataset field are details of cdCBM. They have no key parameter and no
    // Open of their own here: their rows come with the case opened below.
    cdCBMMan = TBaseGenCDS::CreateByDataSetField<TCBMManCDSEx>(cdCBM, cdCBM->qCBMMan);
    cdCBMFloor = TBaseGenCDS::CreateByDataSetField<TCBMFloorCDSEx>(cdCBM, cdCBM->qCBMFloor);
    cdCBMPage = TBaseGenCDS::CreateByDataSetField<TCBMPageCDSEx>(cdCBM, cdCBM->qCBMPage);
    cdCBMAtts = TBaseGenCDS::CreateByDataSetField<TCBMAttsCDSEx>(cdCBM, cdCBM->qCBMAtts);
    cdCBMProf = TBaseGenCDS::CreateByDataSetField<TCBMProfCDS>(cdCBM, cdCBM->qCBMProf);
    cdCBMNum = TBaseGenCDS::CreateByDataSetField<TCBMNumCDS>(cdCBM, cdCBM->qCBMNum);
    cdCBMKS = TBaseGenCDS::CreateByDataSetField<TCBMKSCDS>(cdCBM, cdCBM->qCBMKS);
    cdCBMCK = TBaseGenCDS::CreateByDataSetField<TCBMCKCDS>(cdCBM, cdCBM->qCBMCK);
    cdCBMFX = TBaseCBMRMCDS::CreateByConnection<TCBMFiCDS>(oCon);
    cdCBMAttc = TBaseCBMRMCDS::CreateByConnection<TCBMAttcCDSEx>(oCon);
    // Contents are opened around an operation by the current row's key.
    cdCBMFiles = TBaseCBMRMCDS::CreateByConnection<TCBMFilesCDS>(oCon);
    cd_CBMFiles = TBaseCBMRMCDS::CreateByConnection<T_CBMFilesCDS>(oCon);
    cdCBMProfFiles = TBaseCBMRMCDS::CreateByConnection<TCBMProfFilesCDS>(oCon);
    cd_CBMProfFiles = TBaseCBMRMCDS::CreateByConnection<T_CBMProfFilesCDS>(oCon);

    // The tab that holds the frame carries the case id. The parameter must be set before Open.
    cdCBM->ParamCBMID->setAsString(GetPageID(parentWidget()));
    cdCBM->Open();
    if (cdCBM->IsEmpty())
        cdCBM->Append();
    // Read from the row, after a possible Append, so that the sets below use the key the case row
    // really has.
    const QString cbmId = cdCBM->CBMID->AsString();

    // The case's other datasets, each on its own provider by the case key; new rows take it.
    const auto byCase = [&](TBaseCBMRMCDS* ds) {
        ds->Params().ParamByName(QStringLiteral("CBMID")).setAsString(cbmId);
        // A dataset without a CBMID field is not linked to the case row; the parameter alone
        // restricts it to the case.
        data::Field* key = ds->ClientDataSet()->FindField(QStringLiteral("CBMID"));
        if (key)
            ds->LinkToMaster(cdCBM->NewDataSource(), {cdCBM->CBMID}, {key}, -1);
        ds->Open();
    };
    // Only the key is set here; this dataset is not opened with the others.
    cdCBMFX->ParamCBMID->setAsString(cbmId);
    byCase(cdCBMAttc);
    cdCBMAttz = TBaseCBMRMCDS::CreateByConnection<TCBMAttzCDS>(oCon);
    // Two links form a chain: the current attachment selects the cdCBMAttz rows with its GUID, and
    // the current one of these selects the cdCBMAttf rows whose date equals its own. Both sets are
    // loaded for the whole case, so moving through the attachments only changes which rows show.
    cdCBMAttz->LinkToMaster(cdCBMAtts->NewDataSource(), {cdCBMAtts->CBMATTSGUID}, {cdCBMAttz->CBMATTSGUID},
                            -1);
    cdCBMAttz->ParamCBMID->setAsString(cbmId);
    cdCBMAttz->Open();
    cdCBMAttf = TBaseCBMRMCDS::CreateByConnection<TCBMAttfCDS>(oCon);
    cdCBMAttf->LinkToMaster(cdCBMAttz->NewDataSource(), {cdCBMAttz->CBMATTZDATE}, {cdCBMAttf->CBMATTFDATE},
                            -1);
    cdCBMAttf->ParamCBMID->setAsString(cbmId);
    cdCBMAttf->Open();
    cdCBMAttfFiles = TBaseCBMRMCDS::CreateByConnection<TCBMAttfFilesCDS>(oCon);
    cdCBMHistory = TBaseCBMRMCDS::CreateByConnection<TCBMHistoryCDS>(oCon);
    byCase(cdCBMHistory);
    // Created for index 0 only. The inspection record tab uses this dataset without testing it, so
    // the layout may offer that tab only where the dataset was created.
    if (AuthorityIndex == 0) {
        cdMCBMCHECKATTS = TBaseCBMRMCDS::CreateByConnection<TMCBCACDS>(oCon);
        byCase(cdMCBMCHECKATTS);
    }
    // The count lists exist for index 1 only, which is why HasPendingChanges and SaveAndUpload
    // test the pointers first.
    if (AuthorityIndex == 1) {
        cdCBMZ1 = OpenCountList<TCBMZ1CDSEx>(oCon, cdCBM);
        cdCBMZ2 = OpenCountList<TCBMZ2CDSEx>(oCon, cdCBM);
    }
}

camrm::CAMCaseState TCBMFrame::CaseState() const
{
    // Built anew on each call from the current case row, the session user and the authority's
    // profile, so callers that ask again see later changes. Without a session user the user kind
    // keeps its default.
    camrm::CAMCaseState s;
    camrm::ReadCaseRow(*cdCBM, s);
    s.authorityIndex = AuthorityIndex;
    if (const TKaUserInfo* user = SessionUser())
        s.userKind = user->UserKind();
    const TXRecord& profile = CurrentAuthority();
    s.attachmentReview = profile.SCBMATTSCHK;
    s.reviewMaxArea = profile.SCBMMINAREA;
    s.permitTools = profile.SQRA2018EXT;
    s.completionInspection = profile.SCBMCKFunc;
    // Needs three things together: a main window, its SysAdmin flag and the command-line setting.
    // The test of MainForm must stay first, because the other two read through it.
    s.supplementMode = MainForm && MainForm->SysAdmin && MainForm->CommandLine().supplementMode;
    return s;
}

camrm::CaseAttachmentSets TCBMFrame::AttachmentSets() const
{
    // Collects pointers to the frame's datasets and copies no data, so the attachment operations
    // move and change the same rows the tabs show.
    camrm::CaseAttachmentSets s;
    s.names = &camrm::SiteInspectionAttachmentNames();
    s.cases = cdCBM;
    s.atts = cdCBMAtts;
    s.files = cdCBMFiles;
    s.archivedFiles = cd_CBMFiles;
    s.requests = cdCBMAttc;
    s.superseded = cdCBMAttz;
    s.supersededFiles = cdCBMAttf;
    s.supersededContents = cdCBMAttfFiles;
    // The lambda captures the dataset pointer and not the frame. Each call creates a new dataset
    // that belongs to the caller, and cdCBMAttc must still exist at that time.
    TCBMAttcCDSEx* requests = cdCBMAttc;
    s.newRequestFile = [requests] {
        return std::unique_ptr<TServerGenCDS>(TBaseGenCDS::CreateByCDS<TCBMAttcFilesCDS>(requests));
    };
    s.proofs = cdCBMProf;
    s.proofFiles = cdCBMProfFiles;
    s.archivedProofFiles = cd_CBMProfFiles;
    return s;
}

bool TCBMFrame::HasPendingChanges()
{
    // The nested sets are asked as well as the case, and the first one with changes ends the
    // check.
    return cdCBM->CheckCanApply() || cdCBMMan->CheckCanApply() || cdCBMFloor->CheckCanApply() ||
           cdCBMPage->CheckCanApply() || cdCBMAtts->CheckCanApply() ||
           (cdCBMZ1 && cdCBMZ1->CheckCanApply()) || (cdCBMZ2 && cdCBMZ2->CheckCanApply());
}

int TCBMFrame::SaveAndUpload()
{
    // Post does nothing outside edit or insert state.
    cdCBMAtts->Post();
    cdCBMPage->Post();
    cdCBMFloor->Post();
    cdCBMMan->Post();
    // The posts above must come first: a row still being edited is not yet among the changes that
    // this request sends. The nested sets go along with the case, so they have no ApplyUpdates of
    // their own. The returned number is that of this request.
    const int errors = cdCBM->ApplyUpdates(0);
    // The count lists go in requests of their own after the case.
    for (TServerGenCDS* counts : {static_cast<TServerGenCDS*>(cdCBMZ1), static_cast<TServerGenCDS*>(cdCBMZ2)})
        if (counts) {
            // The open edit has to be posted before the list's own request, as with the case.
            counts->Post();
            counts->ApplyUpdates(0);
        }
    return errors;
}

void TCBMFrame::SetAttachmentReviewState()
{
    // Runs before the tabs are built, so the grids are made with the three review fields already
    // shown or hidden.
    const camrm::CAMCaseState state = CaseState();
    CaseCanAttf = state.CaseCanAttf();
    const bool shown = state.ShowsAttachmentReview();
    for (data::Field* f : {cdCBMAtts->CBMCHK, cdCBMAtts->CBMCHKDATE, cdCBMAtts->CBMATTSMEMO})
        f->setVisible(shown);
}

void TCBMFrame::CaseNameChanged()
{
    // The frame may have a parent that is not a tab, and then there is no caption to change.
    if (auto* tab = qobject_cast<TevTabSheet*>(parentWidget()))
        tab->SetCaption(QStringLiteral("案件:") + cdCBM->CBMNAME->AsString());
    // For index 2 the case name is also kept as the applicant's name among the parties. If the
    // name becomes "A" and no applicant exists, a row with that kind and the name "A" is added; a
    // later change to "B" finds this row and overwrites its name. The located or added row becomes
    // the current party.
    if (AuthorityIndex != 2)
        return;
    if (!cdCBMMan->Locate(QStringLiteral("KIND"), camrm::party::Applicant())) {
        cdCBMMan->Append();
        cdCBMMan->KIND->setAsString(camrm::party::Applicant());
    } else {
        cdCBMMan->Edit();
    }
    cdCBMMan->CNAME->setAsString(cdCBM->CBMNAME->AsString());
    // Posting leaves the row as a pending change, which goes to the server with the next
    // SaveAndUpload.
    cdCBMMan->Post();
}

TevLayOutControl* TCBMFrame::NewTab(const QString& caption)
{
    return pcTabs->NewLayOutControl(caption);
}

void TCBMFrame::BuildTabs()
{
    // The header comes first because it creates lcGroup, into which the page control is placed.
    // The calls that follow add the tabs in turn, and the layout flags decide which of the
    // optional ones appear.
    BuildHeader();
    pcTabs = lcGroup->Group()->NewPageControl(avClient, ahClient);
    if (m_layout.historyTabs) {
        camrm::NewReadOnlyCaseGrid(NewTab(Text("處理歷程"))->Group(), cdCBMHistory);
        camrm::NewReadOnlyCaseGrid(NewTab(Text("掛件記錄"))->Group(), cdCBMNum);
    }
    BuildPagesTab();
    BuildAttachmentsTab();
    if (m_layout.proofTab)
        BuildProofTab();
    BuildFloorsTab();
    BuildPartiesTab();
    if (m_layout.defectsTab)
        BuildDefectsTab();
    if (m_layout.inspectionRecordTab)
        BuildInspectionRecordTab();
    if (m_layout.countListTabs)
        BuildCountListTabs();
    // The frame opens on the first tab added: the history where the layout has it, otherwise the
    // pages.
    pcTabs->setCurrentIndex(0);
}

void TCBMFrame::BuildHeader()
{
    lcGroup = TevLayOutControl::CreateByOwner(this);
    lcGroup->DataSource = cdCBM->NewDataSource();
    camrm::CaseHeaderFields f;
    camrm::SetCommonHeaderFields(f, cdCBM);
    f.userNumber = cdCBM->USERCBMID;
    f.name = cdCBM->CBMNAME;
    f.landLot = cdCBM->CBMGDDR;
    f.userMemo = cdCBM->CBMUSERMEMO;
    f.kinds = cdCBMKS;
    f.firePlan = cdCBMFX;
    f.firePlanCheck = cdCBMFX->CBMFI;
    f.kindId = cdCBMKS->CBMKDID;
    f.kindName = cdCBMKS->CBMKDNAME;
    // The names are worked out when the header asks for them, with the case's id and user as they
    // are then.
    f.officerNames = [this] {
        return camrm::OfficerNames<TCBMSubUserCDS, TCBMUserLinkCDS>(
            cdCBM, QStringLiteral("CBMID"), cdCBM->CBMID->AsString(), cdCBM->USERID->AsString());
    };
    // The callbacks read the frame's members when they are called. This allows the header to be
    // built before BuildAttachmentsTab creates m_attachments.
    m_header = std::make_unique<camrm::TCaseHeader>(
        f, m_layout, CaseState(),
        camrm::CaseHeaderCallbacks{[this] { RequestCaseChange(); },
                                   [this] { m_attachments->ExportAttachments(); },
                                   [this] { SaveAndUpload(); }, [this] { return HasPendingChanges(); }});
    m_header->Build(lcGroup);
    acSaveAndUpload = m_header->acSaveAndUpload;
    acCaseChange = m_header->acCaseChange;
    acExportAttachments = m_header->acExportAttachments;
}

void TCBMFrame::RequestCaseChange()
{
    camrm::RequestCaseChangeInto(cdCBMHistory, cdCBMHistory->CBMID, cdCBM->CBMID->AsString());
}

// Pages ----------------------------------------------------------------------------------------

void TCBMFrame::BuildPagesTab()
{
    camrm::CasePagesTabHooks hooks;
    // A new selection dialog is made for each request, so nothing chosen earlier is carried over.
    hooks.newSelectDialog = [] { return TEvCustomDialog::Create<pages::TCBMPageSelectDialog>(); };
    hooks.editPage = [this] { EditPage(); };
    hooks.viewPage = [this] { ViewPage(); };
    auto* tab = new camrm::TCasePagesTab(SiteInspectionPageSets(this), cdCBMPage->CBMDISP,
                                         cdCBMPage->CBMSUBDISP, std::move(hooks), this);
    tab->Build(NewTab(Text("消防設備概要表")), m_layout);
    acAddPages = tab->acAddPages;
    acEditPage = tab->acEditPage;
    acCopyPage = tab->acCopyPage;
    acDeletePage = tab->acDeletePage;
    acViewPage = tab->acViewPage;
}

void TCBMFrame::EditPage()
{
    TCBMPageEditDialog::EditPage(this);
}

void TCBMFrame::ViewPage()
{
    TCBMPageViewDialog::ViewPage(this);
}

// Attachments ----------------------------------------------------------------------------------

void TCBMFrame::BuildAttachmentsTab()
{
    camrm::CaseAttachmentsTabSets sets;
    sets.ops = AttachmentSets();
    sets.kinds = cdCBMAttsKind;
    sets.sizeShown = cdCBMAtts->DSize;
    camrm::CaseAttachmentsTabHooks hooks;
    // The tab receives a function and not a finished state, so it can ask for the state as it is
    // at that moment.
    hooks.state = [this] { return CaseState(); };
    hooks.requiredAttachments = [this] {
        // The dialog is given the name of the current kind row, or an empty string when the case
        // has none, since an empty dataset has no row to read.
        auto dialog = TEvCustomDialog::Create<TCBMCannyAttsDialog>(
            cdCBM->KIND->AsString(), cdCBMKS->IsEmpty() ? QString() : cdCBMKS->CBMKDNAME->AsString(),
            cdCBMAtts, cdCBMFiles);
        dialog->Execute();
    };
    // A print service is made for each call over the main window's message and channel. MainForm
    // is used untested here, so the hook may run only while the main window exists.
    hooks.signedPdf = [](const QString& key) {
        auto print = CoCBMPrintService::Create(*MainForm->ROMessage, *MainForm->ROChannel);
        return print->GetSignedPDF(key);
    };
    m_attachments = new camrm::TCaseAttachmentsTab(sets, std::move(hooks), this);
    // CaseCanAttf must already have been set by SetAttachmentReviewState.
    m_attachments->Build(NewTab(Text("檢附資料")), m_layout, CaseCanAttf);
}

// "校對附件" -----------------------------------------------------------------------------------

void TCBMFrame::BuildProofTab()
{
    TevLayOutControl* lc = NewTab(Text("校對附件"));
    // The update handler reaches the action through the member, which is assigned once NewAction
    // returns. It disables the button while there is no row, so ViewProofAttachment has a current
    // row to read.
    acViewProofAttachment = lc->NewAction(
        Text("查看附件"), [this] { ViewProofAttachment(); },
        [this] { acViewProofAttachment->setEnabled(!cdCBMProf->IsEmpty()); });
    lc->ButtonGroup()->NewButton(acViewProofAttachment, ahRight, avTop);
    camrm::NewReadOnlyCaseGrid(lc->Group(), cdCBMProf)
        ->SetColumnFooter(cdCBMProf->CBMPROFNAME, skCount, QString());
}

void TCBMFrame::ViewProofAttachment()
{
    // The extension is stored without its dot: the name "plan" and the extension "pdf" give
    // "plan.pdf".
    OpenBlobAsTempFile(Attachments().ProofContent(),
                       cdCBMProf->CBMPROFNAME->AsString() + u'.' + cdCBMProf->CBMPROFEXT->AsString());
}

// Floors and parties ---------------------------------------------------------------------------

void TCBMFrame::BuildFloorsTab()
{
    // The tab gets functions for moving rows, so the reordering itself stays in cdCBMFloor. One
    // check, MoveUpdate, serves all four directions.
    camrm::CaseFloorSets sets;
    sets.floors = cdCBMFloor;
    sets.uses = cdCBMFloor->cdS204;
    sets.propertyItems = cases::SiteInspectionFloorPropertyItems(AuthorityIndex);
    sets.moveUp = [this] { cdCBMFloor->MoveUpExecute(); };
    sets.moveDown = [this] { cdCBMFloor->MoveDnExecute(); };
    sets.moveTop = [this] { cdCBMFloor->MoveTopExecute(); };
    sets.moveBottom = [this] { cdCBMFloor->MoveBotExecute(); };
    sets.canMove = [this] { return cdCBMFloor->MoveUpdate(); };
    auto* tab = new camrm::TCaseFloorsTab(sets, this);
    tab->Build(NewTab(Text("樓層")), m_layout);
    acDeleteFloor = tab->acDeleteFloor;
    acCopyFloor = tab->acCopyFloor;
    gvFloors = tab->gvFloors;
}

void TCBMFrame::BuildPartiesTab()
{
    TevLayOutControl* lc = NewTab(Text("人員"));
    if (m_layout.editParties) {
        // Parties are added and changed in place; "刪除" removes one without applying.
        acDeleteParty = lc->NewAction(
            Text("刪除"), [this] { cdCBMMan->AskDeleteRecord(false); },
            [this] { acDeleteParty->setEnabled(!cdCBMMan->IsEmpty()); });
        TevLayoutGroup* row = lc->Group()->NewSubHoriGroup(avTop, ahClient, QString());
        row->NewButton(acDeleteParty, ahLeft, avTop);
        row->NewLabel(avCenter, ahClient, Text("起造人為機關或公司，姓名欄請填寫機關或公司名"))
            ->setAlignment(Qt::AlignCenter);
        gvParties = lc->Group()->NewGrid(avClient, ahClient)->NewRecordInsert(cdCBMMan->NewDataSource());
        // Without a main window or its list of kinds the column keeps its ordinary editor.
        if (MainForm && MainForm->erManKind)
            SetColumnComboEditor(gvParties, cdCBMMan->KIND, MainForm->erManKind);
        // The notification editor is attached only when the field is visible.
        if (cdCBMMan->CBMNOTIFY->Visible())
            SetColumnCheckComboEditor(gvParties, cdCBMMan->CBMNOTIFY,
                                      NewIntegerCheckComboBoxItem(gvParties, {Text("郵件"), Text("簡訊")}));
    } else {
        // Without the right to edit, the same rows appear in a read-only grid, and acDeleteParty
        // is not created.
        gvParties = camrm::NewReadOnlyCaseGrid(lc->Group(), cdCBMMan);
    }
}

// "查驗紀錄附件" -------------------------------------------------------------------------------

void TCBMFrame::BuildInspectionRecordTab()
{
    TevLayOutControl* lc = NewTab(Text("查驗紀錄附件"));
    acViewInspectionRecord = lc->NewAction(
        Text("查看"), [this] { ViewInspectionRecord(); },
        [this] { acViewInspectionRecord->setEnabled(!cdMCBMCHECKATTS->IsEmpty()); });
    lc->ButtonGroup()->NewButton(acViewInspectionRecord, ahRight, avTop);
    camrm::NewReadOnlyCaseGrid(lc->Group(), cdMCBMCHECKATTS);
}

void TCBMFrame::ViewInspectionRecord()
{
    // The grid's dataset holds no contents, so the file is fetched by the record's key into a
    // temporary dataset that is freed on return. Key and name are joined without a dot: the key
    // "K1" and the name "a.pdf" give "K1a.pdf".
    const QString key = cdMCBMCHECKATTS->CBMCKATTSGUID->AsString();
    std::unique_ptr<TMCBMCHECKATTSFILESCDS> file(
        TBaseCBMRMCDS::CreateByConnection<TMCBMCHECKATTSFILESCDS>(oCon));
    file->ParamCBMCKATTSGUID->setAsString(key);
    file->Open();
    // A record without its file shows nothing.
    if (!file->IsEmpty())
        OpenBlobAsTempFile(file->CBMCKATTSFILE->AsBytes(), key + cdMCBMCHECKATTS->CBMCKATTSNAME->AsString());
}

// The defects and count-list tabs ------------------------------------------------------------------

void TCBMFrame::BuildDefectsTab()
{
    TCBMDefectsTab::AddTo(pcTabs, cdCBM, cdCBMCK);
}

void TCBMFrame::BuildCountListTabs()
{
    // Decided once, when the tabs are built, and shared by both lists. The lists exist only where
    // OpenDataSets created them, so countListTabs has to go with the same authority.
    const bool editable = CaseState().IsEditable();
    TCBMCountListTab::AddTo(pcTabs, cdCBM, DetectorCounts(cdCBMZ1), editable);
    TCBMCountListTab::AddTo(pcTabs, cdCBM, ResidentialAlarmCounts(cdCBMZ2), editable);
}

}  // namespace casedesk::cbmrm
