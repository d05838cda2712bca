/*
 * Loads one supervision case and lays out its tab over the loaded datasets. AfterConstruction sets
 * the order: the datasets are created and filtered on one connection, the case record is opened,
 * then its dependent lists, and the controls come last because their shape depends on the case's
 * status and the session user. m_tabs is the shared table tying each document category number to
 * its dataset, kind list and optional summary; button handlers carry only the number and look the
 * rest up there. Choices made on the case record are posted locally, while uploads, deletions and
 * replies go through helpers that talk to the server within the same call.
 */
#include "cases/ccm_cdm/widgets/cdmframe.h"

#include "cases/ccm_cdm/cdmletter.h"
#include "cases/ccm_cdm/cdmrules.h"
#include "cases/ccm_cdm/cdmsteps.h"
#include "cases/ccm_cdm/widgets/cdmdialogs.h"
#include "cases/ccm_cdm/widgets/cdmletterreport.h"
#include "cases/workspace/widgets/graphicframe.h"
#include "cases/workspace/widgets/tabworkspace.h"
#include "cases/workspace/widgets/uploaddialogs.h"
#include "framework/core/dates.h"
#include "framework/core/tempfiles.h"
#include "framework/gui/actions.h"
#include "framework/gui/dbeditors.h"
#include "framework/gui/editors.h"
#include "framework/gui/grids/columneditors.h"
#include "framework/gui/grids/grids.h"
#include "framework/gui/layout.h"
#include "framework/gui/pagecontrol.h"
#include "framework/gui/questions.h"
#include "framework/gui/repository.h"
#include "framework/gui/statusbar.h"
#include "framework/gui/uploaddialog.h"
#include "platform/data/datasource.h"
#include "platform/ui/repositoryitems.h"
#include "shell/authority.h"
#include "shell/mainform.h"
#include "shell/pickerdialogs.h"

#include <QFileInfo>

#include <algorithm>

namespace casedesk::cdmrm {
namespace {

// The status bar's progress from begin to end, also when a step fails.
class StatusProgress {
public:
    // The count is the number of files picked, and the upload loops step once per file, including
    // files skipped as empty, so the bar reaches its end.
    explicit StatusProgress(int count)
    {
        MainForm->StatusBar->BeginProgress(count, QStringLiteral("資料處理中..."));
    }
    ~StatusProgress() { MainForm->StatusBar->EndProgress(); }
    // A copy would run the destructor a second time and end the progress while the upload is still
    // going.
    StatusProgress(const StatusProgress&) = delete;
    StatusProgress& operator=(const StatusProgress&) = delete;
    void Step() { MainForm->StatusBar->StepProgress(); }
};

QString UserName()
{
    return RequireSessionUser().UserName();
}

TKaUserKind UserKind()
{
    return RequireSessionUser().UserKind();
}

bool AskDeleteData()
{
    return AskYesNo(QStringLiteral("刪除資料 ?"), true);
}

}  // namespace

TCDMFrame::TCDMFrame(QWidget* aOwner) : TBaseFrame(aOwner) {}

// The key is read from the parent widget at each call, so the frame has to stay a direct child of
// its case tab; uploads also use it as the case their documents belong to.
QString TCDMFrame::CaseKey() const
{
    return GetPageID(parentWidget());
}

// The steps build on each other: the SQL conditions and key parameter must be set before opening,
// CanModify needs the opened status, and the kind lists need m_tabs filled. BuildCaseTab comes
// last because it reads all of these only once.
void TCDMFrame::AfterConstruction()
{
    oCon = NewMainConnection<TCDMRMDataSnapConnection>(this);
    cdCDM = TBaseCDMRMCDS::CreateByConnection<TCDMCDSEx>(oCon);
    // Only a change reported for SAMNAME itself touches the tab caption; edits of other fields
    // pass through here without effect.
    connect(cdCDM->NewDataSource(), &data::DataSource::recordChanged, this, [this](data::Field* field) {
        if (field == cdCDM->SAMNAME)
            CaseNameChanged();
    });

    const QString key = CaseKey();
    cdCDMAtts = TBaseCDMRMCDS::CreateByConnection<TCDMATTSCDSEx>(oCon);
    cdCDMAtt2 = TBaseCDMRMCDS::CreateByConnection<TCDMATTSCDSEx>(oCon);
    TCDMATTSCDS** plain[] = {&cdCDMAtt3, &cdCDMAtt4, &cdCDMAtt5, &cdCDMAtt6, &cdCDMAtt7, &cdCDMAtt9};
    for (TCDMATTSCDS** ds : plain)
        *ds = TBaseCDMRMCDS::CreateByConnection<TCDMATTSCDS>(oCon);
    // The pointers are copied here, so the datasets must exist already. Position matters: entry i
    // belongs to categories[i], so the category list must keep the order 1 to 7, then 9, and may
    // not grow beyond these eight entries without a dataset being added, or the loop below would
    // read past the array.
    TCDMATTSCDS* byCategory[] = {cdCDMAtts, cdCDMAtt2, cdCDMAtt3, cdCDMAtt4,
                                 cdCDMAtt5, cdCDMAtt6, cdCDMAtt7, cdCDMAtt9};
    const std::vector<cdm::CDMDocumentCategory>& categories = cdm::CDMDocumentCategories();
    for (size_t i = 0; i < categories.size(); ++i) {
        DocumentTab tab;
        tab.category = &categories[i];
        tab.documents = byCategory[i];
        // The conditions limit the dataset to this case and category. They have to be in place
        // before OpenDataSets opens it.
        for (const QString& condition : cdm::CategoryConditions(categories[i], key))
            tab.documents->AddSqlParam(condition);
        m_tabs.push_back(tab);
    }
    cdCDMAtts->CDMATTSKIND->setDisplayWidth(14);
    cdCDMAtt2->CDMATTSKIND->setVisible(false);

    cdCDMFiles = TBaseCDMRMCDS::CreateByConnection<TCDMFilesCDS>(oCon);
    cdCDMWork = TBaseCDMRMCDS::CreateByConnection<TCDMWorkCDS>(oCon);
    // Work rows and history follow the case record through CDMID, so they are linked now but
    // opened only after the case itself is open.
    cdCDMWork->LinkToMaster(cdCDM->NewDataSource(), {cdCDM->CDMID}, {cdCDMWork->CDMID}, 0);
    cdCDMHistory = TBaseCDMRMCDS::CreateByConnection<TCDMHistoryCDS>(oCon);
    cdCDMHistory->LinkToMaster(cdCDM->NewDataSource(), {cdCDM->CDMID}, {cdCDMHistory->CDMID}, 0);

    // The parameter selects the one case to load and must be set before Open.
    cdCDM->ParamCDMID->setAsString(key);
    cdCDM->Open();
    // When no case is found for the key, a new record is started, so the status, names and links
    // read further down come from that record instead of from an empty dataset.
    if (cdCDM->IsEmpty())
        cdCDM->Append();
    OpenDataSets();
    // Must run after the case is open and before BuildCaseTab, which chooses between editors and
    // labels by this flag and does not look at it again later.
    UpdateCanModify();
    // Gives each category its list of kinds; category 2 gets null, which BuildDocumentTab takes as
    // having no kind column to translate.
    for (DocumentTab& tab : m_tabs)
        tab.kinds = NewKindList(tab.category->number);
    erCDMAttsKind = Tab(1).kinds;
    erAtt3Kind = Tab(3).kinds;
    erAtt4Kind = Tab(4).kinds;
    erAtt5Kind = Tab(5).kinds;
    erAtt6Kind = Tab(6).kinds;
    erAtt7Kind = Tab(7).kinds;
    erAtt9Kind = Tab(9).kinds;

    cdCAM = TBaseCDMRMCDS::CreateByConnection<TCAMCDS>(oCon);
    cdCAM->LinkToMaster(cdCDM->NewDataSource(), {cdCDM->CAMID}, {cdCAM->CAMID}, 0);
    // The three detail datasets are nested in fields of cdCAM and get their rows from its current
    // record, so they need no query or open call here.
    cdCAMHistory = TBaseGenCDS::CreateByDataSetField<TCAMHistoryCDS>(cdCAM, cdCAM->qCAMHistory);
    cdCAMMan = TBaseGenCDS::CreateByDataSetField<TCAMManCDS>(cdCAM, cdCAM->qCAMMan);
    cdCAMFloor = TBaseGenCDS::CreateByDataSetField<TCAMFloorCDS>(cdCAM, cdCAM->qCAMFloor);
    cdCAM->Open();  // nothing for a case that follows no plan review

    BuildCaseTab();
}

// Expects the case record to be open and m_tabs to be filled, since it walks that table and the
// work log and history depend on the case.
void TCDMFrame::OpenDataSets()
{
    for (DocumentTab& tab : m_tabs)
        tab.documents->Open();
    cdCDMWork->Open();
    cdCDMHistory->Open();
    TCDMAttxCDX** summaries[] = {&cdCDMAtx3, &cdCDMAtx4, &cdCDMAtx5, &cdCDMAtx6, &cdCDMAtx7};
    // Only categories 3 to 7 have a summary. Their number is one more than their position:
    // category 3 sits in m_tabs[2] and fills summaries[0], category 7 sits in m_tabs[6] and fills
    // summaries[4]. ReCalc runs after the documents were opened above, so it has their rows to
    // work from.
    for (int category = 3; category <= 7; ++category) {
        DocumentTab& tab = m_tabs[static_cast<size_t>(category - 1)];
        tab.summary = data::NewDataSet<TCDMAttxCDX>(tab.documents);
        tab.summary->ReCalc();
        *summaries[category - 3] = tab.summary;
    }
}

// Searches by number because number and position part after 7: category 9 is the eighth entry, and
// 8 does not exist and throws. The reference points into m_tabs, so it holds only as long as no
// entry is added, which happens solely in AfterConstruction.
const TCDMFrame::DocumentTab& TCDMFrame::Tab(int category) const
{
    for (const DocumentTab& tab : m_tabs)
        if (tab.category->number == category)
            return tab;
    throw std::out_of_range("no such document category");
}

TCDMATTSCDS* TCDMFrame::CategoryDataSet(int category) const
{
    return Tab(category).documents;
}

// The list belongs to the frame, so grids and dialogs may share it while the frame lives. The
// number must be a known category, as the pointer found for it is used without a check.
ui::ImageComboBoxProperties* TCDMFrame::NewKindList(int category)
{
    const cdm::CDMDocumentCategory* c = cdm::CDMCategory(category);
    if (category == 2)
        return nullptr;  // the plan's one kind is not shown
    auto* list = new ui::ImageComboBoxProperties(this);
    for (const cdm::CDMDocumentKind& kind : c->kinds)
        AddImageComboItem(list, kind.code, kind.name);
    // The drop-down shows all kinds up to 20 and scrolls beyond that: 6 kinds give 6 rows, 25 give
    // 20.
    list->dropDownRows = std::min(static_cast<int>(c->kinds.size()), 20);
    return list;
}

void TCDMFrame::UpdateCanModify()
{
    CanModify = cdm::CanModifyCase(cdCDM->CDMSTATUS->AsString());
}

void TCDMFrame::CaseNameChanged()
{
    // Under a parent that is not a tab sheet the cast gives null and the caption is simply left
    // alone.
    if (auto* sheet = qobject_cast<TevTabSheet*>(parentWidget()))
        sheet->SetCaption(QStringLiteral("案件:") + cdCDM->SAMNAME->AsString());
}

// The case tab -------------------------------------------------------------------------------------

void TCDMFrame::BuildCaseTab()
{
    TevLayOutControl* frameLayout = TevLayOutControl::CreateByOwner(this);
    // The case tab is the first page of this outer control; document viewers are later opened in
    // it too, which is why it is kept as a member.
    pcPage = frameLayout->Group()->NewPageControl(avClient, ahClient);
    pcPage->SetMaxActiveCloseIndex(1);
    TevLayOutControl* lc = pcPage->NewLayOutControl(QStringLiteral("監造案件"));
    lc->DataSource = cdCDM->NewDataSource();
    const TKaUserKind kind = UserKind();

    TevLayoutGroup* first = lc->NewHoriGroup(avTop, ahClient, QString());
    SetEditHint(first->NewDBTextEdit(avTop, ahLeft, cdCDM->USERCDMID),
                QStringLiteral("中文|可自行輸入編號方便自行管理，本編號與申報流程無關"));
    if (CanModify) {
        SetEditHint(first->NewDBTextEdit(avTop, ahLeft, cdCDM->USERMAN),
                    QStringLiteral("空白未填申報書以專技人員取代"));
        SetEditHint(first->NewDBTextEdit(avTop, ahLeft, cdCDM->USERTEL),
                    QStringLiteral("空白未填申報書以專技人員聯絡電話取代"));
        TevAction* save = lc->NewAction(QStringLiteral("存檔上傳"), [this] { SaveAndUpload(); }, {});
        // The button state is recomputed from the datasets at each update, so edits, posts and
        // applies need not report to it.
        save->OnUpdate = [this, save] { save->setEnabled(HasPendingChanges()); };
        first->NewButton(save, ahRight, avTop);
    } else {
        first->NewDBLabel(avTop, ahLeft, cdCDM->USERMAN, true);
        first->NewDBLabel(avTop, ahLeft, cdCDM->USERTEL, true);
    }

    TevLayoutGroup* parties = lc->NewHoriGroup(avTop, ahClient, QString());
    const auto party = [&](const QString& caption, AlignHorz horz, data::Field* name) {
        TevLayoutGroup* g = parties->NewSubHoriGroup(avTop, horz, caption, false);
        g->NewDBLabel(avTop, ahLeft, name, false);
        return g;
    };
    const auto button = [lc](TevLayoutGroup* g, const QString& caption, TevAction::Handler run) {
        g->NewButton(lc->NewAction(caption, std::move(run), {}), ahLeft, avTop);
    };
    TevLayoutGroup* assistant = party(QStringLiteral("助理"), ahLeft, cdCDM->KaSUBUSERNAME);
    // An assistant cannot reassign the assistant. Unlike the two parties below, there is no lookup
    // button in its place.
    if (CanModify && kind != TKaUserKind_KaSUBUSER)
        button(assistant, QStringLiteral("設定"), [this] { ChooseAssistant(); });
    TevLayoutGroup* professional = party(QStringLiteral("專技人員"), ahLeft, cdCDM->KaUSERNAME);
    // Users cannot replace themselves: a professional gets the lookup button here even while the
    // case is editable, and a company user likewise in the next group.
    if (CanModify && kind != TKaUserKind_KaUSER)
        button(professional, QStringLiteral("設定"), [this] { ChooseProfessional(); });
    else
        button(professional, QStringLiteral("查詢"), [this] { ShowProfessional(); });
    TevLayoutGroup* company = party(QStringLiteral("檢修公司"), ahClient, cdCDM->KaCOMPNAME);
    if (CanModify && kind != TKaUserKind_KaCOMPANY)
        button(company, QStringLiteral("設定"), [this] { ChooseCompany(); });
    else
        button(company, QStringLiteral("查詢"), [this] { ShowCompany(); });
    parties->NewSubHoriGroup(avTop, ahRight, QStringLiteral("承辦人"), false)
        ->NewLabel(avTop, ahLeft, cdCDM->USERNAME->AsString());

    TevLayoutGroup* building = lc->NewGroup(avTop, ahClient, QStringLiteral("建物概要"));
    const auto editOrLabel = [this](TevLayoutGroup* g, AlignHorz horz, data::Field* field, bool editable) {
        if (editable)
            g->NewDBTextEdit(avTop, horz, field);
        else
            g->NewDBLabel(avTop, horz, field, true);
    };
    TevLayoutGroup* names = building->NewSubHoriGroup(avTop, ahClient, QString(), false);
    // A case with a CAMID follows a plan review, so its name and address are shown as labels even
    // while the rest can be edited. With an empty CAMID they are editable whenever CanModify is
    // true.
    const bool linked = !cdCDM->CAMID->AsString().isEmpty();
    editOrLabel(names, ahLeft, cdCDM->SAMNAME, CanModify && !linked);
    editOrLabel(names, ahClient, cdCDM->SAMADDR, CanModify && !linked);
    TevLayoutGroup* permits = building->NewSubHoriGroup(avTop, ahClient, QString(), false);
    permits->NewDBLabel(avTop, ahLeft, cdCDM->CAMBUILDLIC, true);
    permits->NewDBLabel(avTop, ahLeft, cdCDM->CAMUSELIC, true);
    // This authority chooses from two fixed values, while the others type the kind freely. Once
    // the case is locked both cases fall through to a label.
    if (CanModify && AuthorityIndex == 3)
        permits->NewDBComboBox(avTop, ahLeft, cdCDM->SAMKIND,
                               {QStringLiteral("危險物品"), QStringLiteral("高壓氣體")}, false);
    else
        editOrLabel(permits, ahLeft, cdCDM->SAMKIND, CanModify);
    TevLayoutGroup* dates = building->NewSubHoriGroup(avTop, ahClient, QString(), false);
    for (data::Field* date : {cdCDM->BDATE, cdCDM->EDATE}) {
        if (CanModify)
            dates->NewDBDateEdit(avTop, ahLeft, date);
        else
            dates->NewDBLabel(avTop, ahLeft, date, true);
    }
    QWidget* memo =
        CanModify ? static_cast<QWidget*>(building->NewDBMemoEdit(avTop, ahClient, cdCDM->USERMEMO, true))
                  : building->NewDBStaticMemo(avTop, ahClient, cdCDM->USERMEMO, false, true);
    ui::setControlHeight(memo, 72);  // room for the tabs below

    TevPageControl* inner = lc->Group()->NewPageControl(avClient, ahClient);
    BuildHistoryTab(inner);
    BuildDocumentTab(inner, Tab(1));
    // Other authorities see only the history, category 1 and the plan review. The remaining
    // datasets are still opened and still take part in saving for them.
    if (AuthorityIndex == 0) {
        for (const DocumentTab& tab : m_tabs)
            if (tab.category->number != 1)
                BuildDocumentTab(inner, tab);
        BuildWorkTab(inner);
    }
    BuildPlanReviewTab(inner);
}

void TCDMFrame::BuildHistoryTab(TevPageControl* pc)
{
    TevLayOutControl* lc = pc->NewLayOutControl(QStringLiteral("處理歷程"));
    // The status is examined once while building, so the reply bar does not appear or vanish if
    // the status changes while the tab is open.
    if (cdm::OffersReply(cdCDM->CDMSTATUS->AsString())) {
        TevLayoutGroup* bar = lc->ButtonGroup();
        bar->NewButton(lc->NewAction(QStringLiteral("案件回覆"), [this] { ReplyCase(); }, {}), ahLeft, avTop);
        bar->NewLabelBlue(avTop, ahLeft, QStringLiteral("回報案件處理進度，請使用案件回覆"));
    }
    lc->Group()->NewGrid(avClient, ahClient)->NewRecordView(cdCDMHistory->NewDataSource(), true);
}

void TCDMFrame::BuildDocumentTab(TevPageControl* pc, const DocumentTab& tab)
{
    const int category = tab.category->number;
    TevLayOutControl* lc = pc->NewLayOutControl(tab.category->tab);
    if (tab.summary) {
        TevGrid* summary = lc->Group()->NewGrid(avTop, ahClient);
        ui::setControlHeight(summary, 130);
        SetColumnImageComboEditor(summary->NewRecordView(tab.summary->NewDataSource(), true),
                                  tab.summary->AttxKey, tab.kinds);
    }
    TevLayoutGroup* bar = lc->Group()->NewSubHoriGroup(avTop, ahClient, QString(), false);
    // A locked case normally loses the delete and add buttons; categories marked
    // changesInEveryStatus keep them, and viewing is offered in either case.
    const bool changes = CanModify || tab.category->changesInEveryStatus;
    if (changes) {
        TevAction* del =
            lc->NewAction(QStringLiteral("刪除"), [this, category] { DeleteAttachment(category); }, {});
        del->OnUpdate = [this, del, category] { del->setEnabled(CanDeleteAttachment(category)); };
        bar->NewButton(del, ahLeft, avTop);
        if (category == 1) {
            bar->NewLabelBlue(avTop, ahLeft,
                              cdCDMAtts->CDMATTSKIND->DisplayLabel() + QStringLiteral("請使用滑鼠右鍵設定"));
            if (AuthorityIndex == 0)
                bar->NewButton(
                    lc->NewAction(QStringLiteral("監造人委託書"), [this] { PrintAuthorizationLetter(); }, {}),
                    ahRight, avTop);
        }
        // Each lambda has its own type, so they are wrapped in Handler to let the conditional
        // choose among them. Category 1 stores no kind, 2 its fixed kind, and the rest ask for one
        // per file.
        TevAction::Handler upload =
            category == 1   ? TevAction::Handler([this] { UploadAttachments(); })
            : category == 2 ? TevAction::Handler([this] { UploadPlanFiles(); })
                            : TevAction::Handler([this, category] { UploadCategoryFiles(category); });
        bar->NewButton(lc->NewAction(QStringLiteral("新增"), std::move(upload), {}), ahRight, avTop);
    }
    TevAction* view =
        lc->NewAction(QStringLiteral("查看檔案"), [this, category] { ViewAttachment(category); }, {});
    view->OnUpdate = [documents = tab.documents, view] { AcNotEmpty(*documents, view); };
    bar->NewButton(view, ahRight, avTop);

    TevRecordGridView* grid =
        lc->Group()->NewGrid(avClient, ahClient)->NewRecordView(tab.documents->NewDataSource(), true);
    if (tab.kinds)  // the plan's kind is not shown
        SetColumnImageComboEditor(grid, tab.documents->CDMATTSKIND, tab.kinds);
    // Kinds of general attachments are set after the upload, through this menu, so a locked case
    // does not get it.
    if (category == 1 && CanModify) {
        QList<QAction*> kinds;
        for (const cdm::CDMDocumentKind& kind : tab.category->kinds)
            kinds << lc->NewAction(kind.name, [this, code = kind.code] { SetGeneralKind(code); }, {});
        NewGridViewPopupMenu(grid, kinds, gvhtCell);
    }
}

// CanModify is not consulted here: adding and editing stay available in every status, and deletion
// depends on the row alone.
void TCDMFrame::BuildWorkTab(TevPageControl* pc)
{
    TevLayOutControl* lc = pc->NewLayOutControl(QStringLiteral("消防工程進度登錄"));
    TevLayoutGroup* bar = lc->ButtonGroup();
    TevAction* del = lc->NewAction(QStringLiteral("刪除"), [this] { DeleteWorkEntry(); }, {});
    del->OnUpdate = [this, del] { del->setEnabled(CanDeleteWorkEntry()); };
    bar->NewButton(del, ahLeft, avTop);
    bar->NewButton(lc->NewAction(QStringLiteral("新增"), [this] { AddWorkEntry(); }, {}), ahRight, avTop);
    TevAction* edit = lc->NewAction(QStringLiteral("編輯"), [this] { EditWorkEntry(); }, {});
    edit->OnUpdate = [this, edit] { AcNotEmpty(*cdCDMWork, edit); };
    bar->NewButton(edit, ahRight, avTop);
    lc->Group()->NewGrid(avClient, ahClient)->NewRecordView(cdCDMWork->NewDataSource(), true);
}

void TCDMFrame::BuildPlanReviewTab(TevPageControl* pc)
{
    TevLayOutControl* lc = pc->NewLayOutControl(QStringLiteral("關聯會審資料"));
    TevGrid* plan = lc->Group()->NewGrid(avTop, ahClient);
    ui::setControlHeight(plan, 60);
    plan->NewRecordView(cdCAM->NewDataSource(), true);
    TevPageControl* details = lc->Group()->NewPageControl(avClient, ahClient);
    const std::pair<QString, TServerGenCDS*> tabs[] = {{QStringLiteral("會審處理歷程"), cdCAMHistory},
                                                       {QStringLiteral("人員"), cdCAMMan},
                                                       {QStringLiteral("建築物資料"), cdCAMFloor}};
    for (const auto& [caption, cds] : tabs)
        details->NewLayOutControl(caption)
            ->Group()
            ->NewGrid(avClient, ahClient)
            ->NewRecordView(cds->NewDataSource(), true);
}

// The case comes first because the other rows refer to it. cdCDMAtts is placed explicitly and
// skipped in the loop, otherwise it would be applied twice; with eight categories the result has
// eleven datasets.
std::vector<TServerGenCDS*> TCDMFrame::SavedDataSets() const
{
    std::vector<TServerGenCDS*> saved{cdCDM, cdCDMAtts};
    for (const DocumentTab& tab : m_tabs)
        if (tab.documents != cdCDMAtts)
            saved.push_back(tab.documents);
    saved.push_back(cdCDMWork);
    saved.push_back(cdCDMHistory);
    return saved;
}

bool TCDMFrame::HasPendingChanges()
{
    const std::vector<TServerGenCDS*> saved = SavedDataSets();
    return std::any_of(saved.begin(), saved.end(), [](TServerGenCDS* cds) { return cds->CheckCanApply(); });
}

// Post first moves the values still being edited into the change set, so they are part of the
// upload. A refusal stops the sequence without undoing it: if the third dataset is refused, the
// first two stay applied and the rest stay pending.
void TCDMFrame::SaveAndUpload()
{
    cdCDM->Post();
    for (TServerGenCDS* cds : SavedDataSets())
        if (cds->ApplyUpdates(0) != 0)
            return;
}

void TCDMFrame::ChooseAssistant()
{
    auto pick = TEvCustomDialog::Create<TKaSubUserSelectDialog>();
    if (!pick->Execute())
        return;
    cdCDM->Edit();
    cdCDM->KaSUBUSERID->setAsString(pick->cdKaSubUserList->KaSUBUSERID->AsString());
    cdCDM->KaSUBUSERNAME->setAsString(pick->cdKaSubUserList->KaSUBUSERNAME->AsString());
    cdCDM->Post();
}

void TCDMFrame::ChooseProfessional()
{
    auto pick = TEvCustomDialog::Create<TKaManSelectDialog>();
    if (!pick->Execute())
        return;
    // The row lives in the dialog's dataset, so pick must outlive the copying below.
    const pubrm::TKaUserListsCDS& row = *pick->cdKaUserList;
    cdCDM->Edit();
    cdCDM->KaUSERID->setAsString(row.KaUSERID->AsString());
    cdCDM->KaUSERNAME->setAsString(row.KaUSERNAME->AsString());
    // Choosing a professional also replaces the case's company with that person's. A missing
    // company is stored as null, not as an empty string, the same way ChooseCompany clears it.
    if (row.KaCOMPID->AsString().isEmpty())
        cdCDM->KaCOMPID->Clear();
    else
        cdCDM->KaCOMPID->setAsString(row.KaCOMPID->AsString());
    cdCDM->KaCOMPNAME->setAsString(row.KaCOMPNAME->AsString());
    cdCDM->Post();
}

void TCDMFrame::ChooseCompany()
{
    auto pick = TEvCustomDialog::Create<TKaCompSelectDialog>();
    if (!pick->Execute())
        return;
    cdCDM->Edit();
    // mrYes is the dialog's answer for having no company, so the current row of its list is
    // ignored and both fields are emptied.
    if (pick->result() == mrYes) {
        cdCDM->KaCOMPID->Clear();
        cdCDM->KaCOMPNAME->Clear();
    } else {
        cdCDM->KaCOMPID->setAsString(pick->cdKaCompList->KaCOMPID->AsString());
        cdCDM->KaCOMPNAME->setAsString(pick->cdKaCompList->KaCOMPNAME->AsString());
    }
    cdCDM->Post();
}

void TCDMFrame::ShowProfessional()
{
    TKaManDialog::CreateByKey(cdCDM->KaUSERID->AsString())->Execute();
}

void TCDMFrame::ShowCompany()
{
    TKaCompDialog::CreateByKey(cdCDM->KaCOMPID->AsString())->Execute();
}

void TCDMFrame::ReplyCase()
{
    auto dialog = TEvCustomDialog::Create<TCDMAnsDialog>(this);
    const QString kind = cdm::history::Reply();
    QDateTime stored;
    dialog->OnStore = [&](const QString& text) {
        // An invalid time means the row was not stored, and returning false reports that to the
        // dialog. A valid one is kept, so the case's latest-history date is exactly that of the
        // row.
        stored = AppendHistory(*cdCDMHistory, cdCDM->CDMID->AsString(), kind, text, UserName());
        return stored.isValid();
    };
    if (dialog->Execute())
        MarkLatestHistory(*cdCDM, cdCDM->LHDATE, cdCDM->LHKIND, stored, kind);
}

// Documents ----------------------------------------------------------------------------------------

bool TCDMFrame::CanDeleteAttachment(int category) const
{
    return CanDeleteDocument(*CategoryDataSet(category));
}

void TCDMFrame::DeleteAttachment(int category)
{
    TCDMATTSCDS* documents = CategoryDataSet(category);
    // The button is already disabled for such a document, but the check is repeated here so that a
    // direct call neither asks nor deletes.
    if (!CanDeleteDocument(*documents) || !AskDeleteData())
        return;
    // A deletion the server did not take is taken back: the document shows again.
    ApplyDeletion(*documents->ClientDataSet(), true, [documents] { documents->Delete(); });
}

void TCDMFrame::ViewAttachment(int category)
{
    TCDMATTSCDS* documents = CategoryDataSet(category);
    if (documents->IsEmpty())
        return;
    const QString key = documents->CDMATTSID->AsString();
    const ViewedName name = SplitStoredName(documents->CDMATTSNAME->AsString());
    ShowAttachmentStream(pcPage, ReadDocumentContent(*cdCDMFiles, key), name.base, name.extension, key);
}

void TCDMFrame::UploadAttachments()
{
    UploadWithoutKind(cdCDMAtts, QString());
}

void TCDMFrame::UploadPlanFiles()
{
    // Takes the first kind of category 2, which must therefore define at least one.
    UploadWithoutKind(cdCDMAtt2, cdm::CDMCategory(2)->kinds.front().code);
}

// The uploads store while their dialog shows, file by file, each file stored leaving the dialog's
// list: a file the server did not take stops there, the dialog open with it and the files after it.

void TCDMFrame::UploadWithoutKind(TCDMATTSCDS* documents, const QString& kind)
{
    auto dialog = TEvCustomDialog::Create<TUploadFileDialog>(this);
    dialog->OnFinish = [&] {
        // The loop walks its own copy, since RemoveFile shortens the dialog's list on the way.
        const QStringList files = dialog->Files();
        StatusProgress progress(static_cast<int>(files.size()));
        for (const QString& picked : files) {
            // ProcessFile gets a separate string: the stored name is taken from it after the call,
            // while the dialog's entry must be removed under the name originally picked.
            QString file = picked;
            const QByteArray content = dialog->ProcessFile(file);
            // A file without content is not stored, yet it still leaves the list and counts as a
            // step.
            if (!content.isEmpty()) {
                const ViewedName name = SplitStoredName(file);
                const QString stored = StoredDocumentName(name.base, name.extension);
                // The throw skips RemoveFile, so the refused file stays listed, and the progress
                // bar is ended as the exception leaves the handler.
                if (AddDocument(*documents, *cdCDMFiles, CaseKey(), kind, stored, content, LocalNow()) != 0)
                    throw CDMStepError(UploadRefusedMessage(QFileInfo(file).fileName()));
            }
            dialog->RemoveFile(picked);
            progress.Step();
        }
    };
    dialog->Execute();
}

void TCDMFrame::UploadCategoryFiles(int category)
{
    const DocumentTab& tab = Tab(category);
    auto dialog = TEvCustomDialog::Create<TFileUploadWithImageComboDialog>(tab.kinds);
    dialog->OnFinish = [&] {
        data::TMemDataSet& files = dialog->cdFiles();
        StatusProgress progress(files.RecordCount());
        // Always handles the first row and deletes it, so the loop ends when the list is empty.
        // With three files and the second refused, the first is gone and the other two remain for
        // another try.
        for (files.First(); !files.IsEmpty(); files.First()) {
            const QString stored =
                StoredDocumentName(dialog->fFileName->AsString(), dialog->FFile_Ext->AsString());
            const QByteArray content = dialog->fBlobFile->AsBytes();
            // The content test comes first, so an empty file never reaches AddDocument and is just
            // dropped from the list.
            if (!content.isEmpty() &&
                AddDocument(*tab.documents, *cdCDMFiles, CaseKey(), dialog->fKindName->AsString(), stored,
                            content, LocalNow()) != 0)
                throw CDMStepError(UploadRefusedMessage(stored));
            files.Delete();
            progress.Step();
        }
    };
    dialog->Execute();
}

void TCDMFrame::SetGeneralKind(const QString& kindCode)
{
    if (!cdCDMAtts->IsEmpty())
        cdmrm::SetGeneralKind(*cdCDMAtts, kindCode);
}

void TCDMFrame::PrintAuthorizationLetter()
{
    const QString path = TempFileName(AuthorizationLetterFileName());
    // The export has to finish writing the file before the next line hands the path to the shell.
    ExportAuthorizationLetter(ReadAuthorizationLetterData(*cdCDM, CurrentAuthority().FireDepName), path);
    OpenFileWithShell(path);
}

// Work log -----------------------------------------------------------------------------------------

bool TCDMFrame::CanDeleteWorkEntry() const
{
    // Without the qualifier the name would resolve to this member function instead of the free
    // one.
    return cdmrm::CanDeleteWorkEntry(*cdCDMWork);
}

void TCDMFrame::DeleteWorkEntry()
{
    // The row is checked before the question, so the user is not asked to confirm a deletion that
    // is not allowed.
    if (!CanDeleteWorkEntry() || !AskDeleteData())
        return;
    // A deletion the server did not take is taken back: the row shows again.
    ApplyDeletion(*cdCDMWork->ClientDataSet(), true, [this] { cdCDMWork->Delete(); });
}

void TCDMFrame::AddWorkEntry()
{
    // The flag tells the shared dialog whether to start a new row or, as in EditWorkEntry, to work
    // on the current one.
    TEvCustomDialog::Create<TCDMWorkDialog>(cdCDMWork, true, this)->Execute();
}

void TCDMFrame::EditWorkEntry()
{
    // Editing needs a current row, so with an empty log nothing opens.
    if (!cdCDMWork->IsEmpty())
        TEvCustomDialog::Create<TCDMWorkDialog>(cdCDMWork, false, this)->Execute();
}

}  // namespace casedesk::cdmrm
