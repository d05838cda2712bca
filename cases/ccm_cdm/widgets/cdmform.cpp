/*
 * Lists supervision cases, opens each in its own tab and runs the steps that move a case on. The
 * query fields feed AcReloadExecute, which fills cdCDMList, and the actions work on that list's
 * current row. Page 0 is the list and the later pages hold one TCDMFrame each, found by the case
 * key. Registering and applying for closing refuse a case whose tab is open, and closing a tab
 * first offers to upload its pending changes. RegisterCDMForm connects the window to the menu and
 * supplies the session data that case code asks for.
 */
#include "cases/ccm_cdm/widgets/cdmform.h"

#include "cases/cam_cbm/casesession.h"
#include "cases/ccm_cdm/cdmrmcdsex.h"
#include "cases/ccm_cdm/cdmrules.h"
#include "cases/ccm_cdm/cdmsteps.h"
#include "cases/ccm_cdm/widgets/cdmdialogs.h"
#include "cases/ccm_cdm/widgets/cdmframe.h"
#include "cases/workspace/widgets/tabworkspace.h"
#include "framework/core/guid.h"
#include "framework/core/settings.h"
#include "framework/gui/actions.h"
#include "framework/gui/editors.h"
#include "framework/gui/grids/grids.h"
#include "framework/gui/layout.h"
#include "framework/gui/pagecontrol.h"
#include "framework/gui/questions.h"
#include "framework/gui/web/bulletinpanel.h"
#include "shell/authority.h"
#include "shell/mainform.h"
#include "shell/modulewindows.h"

#include <memory>

namespace casedesk::cdmrm {

// The window the menu command shows. As a QPointer it reads null once the window is destroyed.
QPointer<TCDMForm> CDMForm;

namespace {

const QString kOpenCaseMessage = QStringLiteral("案件編輯中...請先上傳及關閉視窗後再申請");

// The first authority's bulletin page for supervision cases, shown above the query.
QString BulletinPage()
{
    return SettingText(QStringLiteral("Bulletin/CDMPage"), QStringLiteral("https://www.tfd.gov.tw/"));
}

}  // namespace

TCDMForm::TCDMForm()
{
    // The caption is set before the window bar takes it.
    setWindowTitle(QStringLiteral("監造案件"));
    setObjectName(QStringLiteral("CDMForm"));
}

TCDMForm::~TCDMForm()
{
    // Cleared here rather than left to QObject's destructor, so the pointer is already null while
    // the base classes are torn down. The test keeps a pointer to another window intact.
    if (CDMForm == this)
        CDMForm = nullptr;
}

void TCDMForm::AfterConstruction()
{
    resize(642, 466);  // the window's own size, before the main window shows it maximised
    TMDIBASE::AfterConstruction();
    oCon = NewMainConnection<TCDMRMDataSnapConnection>(this);
    cdCDMList = TBaseCDMRMCDS::CreateByConnection<TCDMListCDS>(oCon);

    auto* client = new QWidget;
    setWidget(client);
    pcCDM = TevPageControl::CreateByOwner(client);
    TevLayOutControl* lc = pcCDM->NewLayOutControl(QStringLiteral("監造案件"));
    // Made before BuildQuery, which places a button for this action.
    AcReload = lc->NewAction(QStringLiteral("重新讀取"), [this] { AcReloadExecute(); }, {});
    BuildQuery(lc);

    TevLayoutGroup* cases = lc->NewGroup(avClient, ahClient, QStringLiteral("監造案件"));
    TevLayoutGroup* bar = cases->NewSubHoriGroup(avTop, ahClient, QString(), false);
    // Ties an action to the current row. HasRow is tested first, so the rules can read the row's
    // status without checking for an empty list themselves.
    const auto onRow = [this](TevAction* action, std::function<bool()> rule) {
        action->OnUpdate = [this, action, rule = std::move(rule)] { action->setEnabled(HasRow() && rule()); };
        return action;
    };
    AcDelCase = onRow(lc->NewAction(QStringLiteral("刪除案件"), [this] { AcDelCaseExecute(); }, {}),
                      [this] { return cdm::CanDeleteCase(RowStatus()); });
    // Has no row rule, since a new case can be started from an empty list.
    AcNewCase = lc->NewAction(QStringLiteral("新案件"), [this] { NewCase(); }, {});
    AcModCase = onRow(lc->NewAction(QStringLiteral("編輯案件"), [this] { AcModCaseExecute(); }, {}),
                      [] { return true; });
    AcCDMStart = onRow(lc->NewAction(QStringLiteral("申請監造"), [this] { AcCDMStartExecute(); }, {}),
                       [this] { return IsProfessional() && cdm::CanRegister(RowStatus()); });
    AcSign = onRow(lc->NewAction(QStringLiteral("申請結案"), [this] { AcSignExecute(); }, {}),
                   [this] { return IsProfessional() && cdm::CanApplyForClosing(RowStatus()); });
    AcWithdraw = onRow(lc->NewAction(QStringLiteral("取消掛件"), [this] { WithdrawRegistration(); }, {}),
                       [this] { return CanWithdraw(); });
    bar->NewButton(AcDelCase, ahLeft, avTop);
    for (TevAction* action : {AcNewCase, AcModCase, AcCDMStart, AcSign, AcWithdraw})
        bar->NewButton(action, ahRight, avTop);

    View = cases->NewGrid(avClient, ahClient)->NewRecordView(cdCDMList->NewDataSource(), true);
    View->NewSaveXlsButton(bar);
    View->SetFirstColumnCount();
    connect(View, &QAbstractItemView::doubleClicked, this, [this] {
        // A double click does not pass through the action's enabled state, so the row is tested
        // again here.
        if (HasRow())
            AcModCaseExecute();
    });

    pcCDM->OnCanClose = [this](int index) { return pcCDMCanClose(index); };
    connect(pcCDM, &ui::PageControl::pageChanged, this, [this](int index) { pcCDMChange(index); });
    // The first read comes last because it takes its conditions from the query fields built above.
    AcReloadExecute();
}

void TCDMForm::BuildQuery(TevLayOutControl* lc)
{
    // The bulletin is shown for the authority with index 0 only; the others start with the query
    // group.
    if (AuthorityIndex == 0) {
        auto* bulletin = new BulletinPanel(BulletinPage());
        lc->NewGroup(avTop, ahClient, QString())->NewControl(avTop, ahClient, bulletin, QString());
        ui::setControlHeight(bulletin, 130);
    }
    TevLayoutGroup* query = lc->NewGroup(avTop, ahClient, QStringLiteral("查詢條件"));
    TevLayoutGroup* row = query->NewSubHoriGroup(avTop, ahClient, QString(), false);
    edClosed = row->NewCheckBox(cdm::StatusText(cdm::CDMStatus::Closed), ahLeft, avTop);
    edBDate = row->NewDateEdit(avTop, ahLeft, QStringLiteral("結案期間"));
    // The period defaults to the last month up to today. addMonths keeps to valid dates, so on 31
    // March it starts on the last day of February.
    edBDate->setValue(QDate::currentDate().addMonths(-1));
    edEDate = row->NewDateEdit(avTop, ahLeft, QStringLiteral("~"));
    edEDate->setValue(QDate::currentDate());
    edCDMNum = row->NewSpinEdit(avTop, ahLeft, QStringLiteral("案件號"), 6);
    edCDMNum->setMaximum(999999);
    row->NewButton(AcReload, ahLeft, avTop);
    TevLayoutGroup* texts = query->NewSubHoriGroup(avTop, ahClient, QString(), false);
    edSAMName = texts->NewTextEdit(avTop, ahClient, QStringLiteral("建物名稱"));
    edSAMAddr = texts->NewTextEdit(avTop, ahClient, QStringLiteral("地址"));
}

// Must hold before a field of the current row is read. The list is briefly closed during a reload
// and may come back empty.
bool TCDMForm::HasRow() const
{
    return cdCDMList->Active() && !cdCDMList->IsEmpty();
}

QString TCDMForm::RowStatus() const
{
    return cdCDMList->CDMSTATUS->AsString();
}

bool TCDMForm::IsProfessional() const
{
    const TKaUserInfo* user = SessionUser();
    // Without a session user the answer is false, which disables the professional's actions
    // instead of failing.
    return user && user->UserKind() == TKaUserKind_KaUSER;
}

// Reads the list again with the fields as they stand now and tries to return to the same case.
void TCDMForm::AcReloadExecute()
{
    // The key is taken before Close, which loses the current row. If the new conditions no longer
    // include that case, Locate finds nothing and the cursor is not moved to it.
    const QString key = HasRow() ? cdCDMList->CDMID->AsString() : QString();
    CDMListQuery query;
    query.closed = edClosed->isChecked();
    query.from = edBDate->value();
    query.to = edEDate->value();
    query.number = static_cast<int>(edCDMNum->value());
    query.name = edSAMName->text();
    query.address = edSAMAddr->text();
    cdCDMList->Close();
    // Emptied so that conditions from earlier reads do not add up.
    cdCDMList->Params().Clear();
    cdCDMList->AddSqlParam(CDMListCondition(query));
    cdCDMList->Open();
    if (!key.isEmpty())
        cdCDMList->Locate(QStringLiteral("CDMID"), key);
}

// Answers null when the case has no open tab. The search starts at 1 because page 0 is the list.
// The frame belongs to its page, so the pointer must not be kept beyond the tab.
TCDMFrame* TCDMForm::FrameOf(const QString& caseKey) const
{
    for (int i = 1; i < pcCDM->count(); ++i)
        if (GetPageID(pcCDM->widget(i)) == caseKey)
            return pcCDM->widget(i)->findChild<TCDMFrame*>();
    return nullptr;
}

void TCDMForm::OpenCase(const QString& caption, const QString& key)
{
    // The page is opened under the case key, the same key that FrameOf and CloseFramePage search
    // by.
    OpenFramePage(pcCDM, caption, key, [](QWidget* owner) { return TBaseFrame::Create<TCDMFrame>(owner); });
}

void TCDMForm::AcModCaseExecute()
{
    OpenCase(QStringLiteral("案件:") + cdCDMList->SAMNAME->AsString(), cdCDMList->CDMID->AsString());
}

void TCDMForm::NewCase()
{
    auto pick = TEvCustomDialog::Create<TCAMOriDialog>(oCon, this);
    // Declared outside the callback because the stored case is still needed for its caption and
    // key after the dialog has finished.
    std::unique_ptr<TCDMCDSEx> cds;
    pick->OnStore = [&] {
        // Each attempt starts with a fresh dataset and a new key, so a refused attempt leaves
        // nothing behind for the next one.
        cds.reset(TBaseCDMRMCDS::CreateByConnection<TCDMCDSEx>(oCon));
        cds->ParamCDMID->setAsString(NewGuidString());
        // Opening on a key just generated matches no stored case, which gives an empty dataset
        // ready for the single appended row.
        cds->Open();
        cds->Append();
        const TCAMOriListCDS& plan = *pick->cdCAMOriList;
        FollowPlanReviewCase(*cds, plan.CAMID->AsString(), plan.CAMNAME->AsString(), plan.ADDR->AsString());
        cds->Post();
        // ApplyUpdates answers the number of errors, so 0 means the case is stored. Any other
        // count keeps the picker open for another try.
        return cds->ApplyUpdates(0) == 0;
    };
    // The dataset may be read only on this path: a cancelled dialog may never have run the
    // callback, and the pointer would be null.
    if (pick->Execute())
        OpenCase(cds->SAMNAME->AsString(), cds->CDMID->AsString());
}

void TCDMForm::AcDelCaseExecute()
{
    if (!HasRow() || !AskDelete())
        return;
    // Read before the deletion, after which the cursor stands on another row or on none.
    const QString key = cdCDMList->CDMID->AsString();
    // A deletion the server did not take is taken back: the case shows again, its tab stays.
    if (ApplyDeletion(*cdCDMList->ClientDataSet(), true, [this] { cdCDMList->Delete(); }))
        CloseFramePage(pcCDM, key);
}

// Throws instead of answering, so the calling step ends before it asks or changes anything. An
// open tab may hold edits that were not uploaded yet.
void TCDMForm::CheckNotOpen() const
{
    if (FrameOf(cdCDMList->CDMID->AsString()))
        throw CDMStepError(kOpenCaseMessage);
}

void TCDMForm::AcCDMStartExecute()
{
    CheckNotOpen();
    // The session user is required before the question, so the user is not asked about a step that
    // has no name to record.
    const QString userName = RequireSessionUser().UserName();
    if (AskYesNo(QStringLiteral("是否申請監造 ?"), true))
        RegisterCase(*cdCDMList, userName);
}

void TCDMForm::AcSignExecute()
{
    CheckNotOpen();
    const QString userName = RequireSessionUser().UserName();
    auto dialog = TEvCustomDialog::Create<TCDMAskDialog>(this);
    // The step lives in this function and the callback only refers to it. That holds because
    // Execute is modal and returns before the step goes out of scope.
    CDMStatusStep closing(*cdCDMList, cdm::CDMStatus::Closing, cdm::history::ClosingApplication(), userName);
    // Run answers 0 on success, which is turned into the true that lets the dialog close. After a
    // refusal the same step can be run again with a changed reason.
    dialog->OnStore = [&closing](const QString& reason) { return closing.Run(reason) == 0; };
    dialog->Execute();
}

// Beyond the status rule, the row must carry the session user's own name, so a case registered
// under another name cannot be withdrawn here.
bool TCDMForm::CanWithdraw() const
{
    const TKaUserInfo* user = SessionUser();
    return HasRow() && user && cdCDMList->KaUSERNAME->AsString() == user->UserName() &&
           cdm::CanWithdraw(RowStatus());
}

void TCDMForm::WithdrawRegistration()
{
    const QString userName = RequireSessionUser().UserName();
    if (!AskTwice(cdm::history::Withdrawal()))
        return;
    // The namespace is needed: the bare name would find this member function, which takes no
    // arguments. The withdrawal goes over the connection and not through the list, so the list has
    // to be read again afterwards.
    cdmrm::WithdrawRegistration(oCon, cdCDMList->CDMID->AsString(), userName);
    AcReloadExecute();
}

// Answers whether the page may go. A page without a case frame has nothing to upload and may go at
// once.
bool TCDMForm::OfferUpload(int index)
{
    QWidget* page = pcCDM->widget(index);
    auto* frame = page->findChild<TCDMFrame*>();
    // Asked for anything "存檔上傳" would send: the case and the kinds set on its attachments.
    return !frame ||
           OfferUploadBeforeClosing(
               page, [frame] { return frame->HasPendingChanges(); }, [frame] { frame->SaveAndUpload(); });
}

bool TCDMForm::pcCDMCanClose(int index)
{
    auto* frame = pcCDM->widget(index)->findChild<TCDMFrame*>();
    if (!frame)
        return true;
    // The key is read while the frame still exists, for use after the reload.
    const QString key = frame->CaseKey();
    if (!OfferUpload(index))
        return false;
    // The reload comes after the upload offer so that it picks up what was just sent. It returns
    // to the row that was current before, and the Locate then moves to the closing case: with A
    // current and B closing, the list ends on B.
    AcReloadExecute();
    cdCDMList->Locate(QStringLiteral("CDMID"), key);
    return true;
}

// Puts the same offer to the case tabs when the whole window closes, without the reload that
// closing a single tab brings.
bool TCDMForm::CloseQuery()
{
    return OfferUploadOfEveryCaseTab(pcCDM, [this](int index) { return OfferUpload(index); });
}

void TCDMForm::pcCDMChange(int index)
{
    UpdatePageCloseButton(pcCDM, 0);
    // Coming back to the list rereads it, since work in a case tab may have changed what its row
    // shows.
    if (index == 0)
        AcReloadExecute();
}

void RegisterCDMForm()
{
    // The function is installed, not its result, so each call reads the user and authority
    // settings of that moment. With nobody signed in, the session keeps its default user.
    cases::InstallCaseSession([] {
        cases::CaseSession session;
        if (const TKaUserInfo* user = SessionUser())
            session.user = *user;
        session.authorityIndex = AuthorityIndex;
        session.camAttachmentReview = CurrentAuthority().SCAMATTSCHK;
        session.camReviewMaxArea = CurrentAuthority().SCAMMINAREA;
        return session;
    });
    RegisterMenuCommand(MenuEntry::CDM, [] { MainForm->ShowMDIForm(CDMForm); });
}

}  // namespace casedesk::cdmrm
