/*
 * Shows the cases of one module in a list tab and each opened case in a tab of its own. The module
 * description supplies field names and texts, and the steps object does the server work, so the
 * same form serves both twins. AfterConstruction makes the connection, list, tabs and actions, and
 * everything else relies on them. The buttons act on the list's current row and are enabled by
 * rules read from it. Registration, withdrawal, signing and preview run their writes through
 * WritingCase, which reads the list and an open frame of that case again. Closing a case tab or
 * the form first offers to upload pending changes.
 */
#include "cases/cam_cbm/widgets/caselistform.h"

#include "cases/cam_cbm/caseregistration.h"
#include "cases/cam_cbm/casesession.h"
#include "cases/workspace/widgets/tabworkspace.h"
#include "framework/core/dates.h"
#include "framework/core/tempfiles.h"
#include "framework/gui/applicationerrors.h"
#include "framework/gui/baseframe.h"
#include "framework/gui/grids/grids.h"
#include "framework/gui/layout.h"
#include "framework/gui/pagecontrol.h"
#include "framework/gui/questions.h"
#include "framework/gui/statusbar.h"
#include "framework/gui/web/bulletinpanel.h"
#include "shell/authority.h"
#include "shell/data/pubrmcds.h"
#include "shell/mainform.h"

#include <QFile>

namespace casedesk::cases {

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
    // Not copyable, because the destructor of a copy would clear the hint while the work is still
    // running.
    StatusHint(const StatusHint&) = delete;
    StatusHint& operator=(const StatusHint&) = delete;
};

// The case frame a case tab shows (OpenFramePage makes it the tab's child); null for the list tab.
TBaseFrame* FrameOfSheet(QWidget* sheet)
{
    // Looks at direct children only, so a frame nested deeper inside the sheet's contents is not
    // taken for the case frame.
    return sheet ? sheet->findChild<TBaseFrame*>(QString(), Qt::FindDirectChildrenOnly) : nullptr;
}

}  // namespace

TCaseListForm::TCaseListForm(const TwinCase& module, const CaseListSteps& steps)
    : m_module(module), m_steps(steps)
{
}

TCaseListForm::~TCaseListForm() = default;

// Finds a list field by a pattern such as u"@ID", which the module turns into its own field name.
// It needs m_list and so works only once AfterConstruction has made it.
data::Field* TCaseListForm::ListField(QStringView pattern) const
{
    return TwinField(*m_list, m_module, pattern);
}

// Makes one button of the bar from two member functions, what it runs and when it is enabled. A
// null enabled leaves the action without an update handler, as for a new case, which needs no
// selected row.
void TCaseListForm::AddAction(TevLayoutGroup* bar, const QString& caption, void (TCaseListForm::*execute)(),
                              bool (TCaseListForm::*enabled)() const, bool left)
{
    TevAction* action = bar->LayoutControl()->NewAction(caption, [this, execute] { (this->*execute)(); }, {});
    if (enabled)
        action->OnUpdate = [this, action, enabled] { action->setEnabled((this->*enabled)()); };
    bar->NewButton(action, left ? ahLeft : ahRight, avTop);
    m_actions.append(action);
}

void TCaseListForm::AfterConstruction()
{
    const CaseListTexts& texts = m_module.texts;
    setWindowTitle(texts.caption);
    TMDIBASE::AfterConstruction();
    m_con = m_steps.NewConnection(this, *MainForm->ROMessage, *MainForm->ROChannel);
    m_list = m_steps.NewList(m_con);
    // Two columns depend on the user: the proofreading mark shows if the module always wants it or
    // the user has that function, and A02 shows for authority 2 alone.
    ListField(u"ISPROOFED")->setVisible(m_module.proofreadColumnAlways || CurrentAuthority().SProofFunc);
    ListField(u"A02")->setVisible(AuthorityIndex == 2);

    auto* host = new QWidget;
    setWidget(host);
    m_pages = TevPageControl::CreateByOwner(host);
    m_pages->SetMaxActiveCloseIndex(1);
    m_pages->OnCanClose = [this](int index) { return CanCloseCaseTab(index); };
    m_listTab = m_pages->NewTabSheet(texts.caption);
    // Back on the list after a case tab (whose frame may have uploaded the case): the list
    // holds the server's rows again, standing where it stood.
    connect(m_pages, &ui::PageControl::pageChanged, this, [this](int index) {
        if (m_pages->widget(index) != m_listTab) {
            m_caseTabSeen = true;
            return;
        }
        // The flag limits the reading to a return from a case tab. Closing a tab has already read
        // the list in CanCloseCaseTab, which cleared the flag, so landing on the list right after
        // that does not read it a second time.
        if (!m_caseTabSeen || !m_list->Active())
            return;
        try {
            // Passing false keeps the conditions of the last query: filter text typed since then
            // takes effect only when the user asks for the data.
            ReadListAgain(SelectedCaseID(), false);
        } catch (...) {
            HandleCurrentException();  // a tab change has no caller to hand it to
        }
    });
    TevLayOutControl* lc = m_listTab->NewLayOutControl();

    if (AuthorityIndex == 0) {
        auto* bulletin = new BulletinPanel(CaseBulletinAddress(m_module));
        lc->Group()->NewControl(avTop, ahClient, bulletin, QString());
        ui::setControlHeight(bulletin, 130);
    }

    TevLayoutGroup* query = lc->Group()->NewSubHoriGroup(avTop, ahClient, QStringLiteral("查詢條件"));
    edAllCase = query->NewCheckBox(QStringLiteral("顯示所有歷史案件(1年以上)"), ahLeft, avCenter);
    query->NewButton(lc->NewAction(QStringLiteral("讀取資料"), [this] { QueryCases(); }, {}), ahLeft,
                     avCenter);
    m_number = query->NewSpinEdit(avCenter, ahLeft, QStringLiteral("案件號"), 10);
    // The upper bound lies below the largest 32-bit int, 2147483647, so the cast to int in
    // QueryCases loses nothing.
    m_number->setRange(0, 999999999);
    m_name = query->NewTextEdit(avCenter, ahLeft, texts.nameFilterCaption, 20);
    m_address = query->NewTextEdit(avCenter, ahLeft, QStringLiteral("地址"), 20);
    // Prefills the name filter on a machine that has the test marker file. The query at the end of
    // this method reads the box, so the first list is already filtered by it.
    if (!texts.testCaseName.isEmpty() && QFile::exists(TestMarkerPath()))
        m_name->setText(texts.testCaseName);

    TevLayoutGroup* bar = lc->Group()->NewSubHoriGroup(avTop, ahClient, QString());
    AddAction(bar, QStringLiteral("刪除案件"), &TCaseListForm::DeleteCase, &TCaseListForm::CanDeleteCase,
              true);
    AddAction(bar, QStringLiteral("另存新案件"), &TCaseListForm::CopyCase, &TCaseListForm::HasCases);
    AddAction(bar, QStringLiteral("新案件"), &TCaseListForm::NewCase, nullptr);
    AddAction(bar, QStringLiteral("編輯案件"), &TCaseListForm::OpenSelectedCase, &TCaseListForm::HasCases);
    AddAction(bar, QStringLiteral("網路掛號"), &TCaseListForm::RegisterCase, &TCaseListForm::CanRegister);
    AddAction(bar, QStringLiteral("結案簽章"), &TCaseListForm::SignClosure, &TCaseListForm::CanSignClosure);
    AddAction(bar, QStringLiteral("案件記錄"), &TCaseListForm::ShowCaseRecord, &TCaseListForm::HasCases);
    AddAction(bar, QStringLiteral("申請書預覽"), &TCaseListForm::PreviewApplication,
              &TCaseListForm::CanPreviewApplication);
    AddAction(bar, QStringLiteral("取消掛件"), &TCaseListForm::WithdrawRegistration,
              &TCaseListForm::CanWithdraw);

    TevGrid* grid = lc->Group()->NewGrid(avClient, ahClient);
    View = grid->NewRecordView(m_list->NewDataSource(), true);
    View->SetColumnFooter(ListField(u"USER@ID"), skCount, QString());
    // Comes last because the query reads the check box and the filter editors, which all have to
    // exist by now.
    QueryCases();
}

// Finds an action by its exact caption, so changing a caption in AfterConstruction also changes
// the key callers must use. An unknown caption gives null.
TevAction* TCaseListForm::ActionOf(const QString& caption) const
{
    for (TevAction* action : m_actions)
        if (action->text() == caption)
            return action;
    return nullptr;
}

QString TCaseListForm::SelectedCaseID() const
{
    return ListField(u"@ID")->AsString();
}

// An empty id is ruled out explicitly; otherwise it would match a tab that carries no page id. The
// result is null when the case has no open tab.
TBaseFrame* TCaseListForm::CaseFrameOf(const QString& caseId) const
{
    for (int i = 0; i < m_pages->count(); ++i)
        if (!caseId.isEmpty() && GetPageID(m_pages->widget(i)) == caseId)
            return FrameOfSheet(m_pages->widget(i));
    return nullptr;
}

// Rules ------------------------------------------------------------------------------------------

bool TCaseListForm::HasCases() const
{
    return m_list->Active() && !m_list->IsEmpty();
}

bool TCaseListForm::CanRegister() const
{
    // HasCases comes first so that no row is read from a closed or empty list. The cases:: prefix
    // is needed here and in the rules below: without it the name would mean this member, which
    // takes no row.
    return HasCases() && cases::CanRegister(RowOf(*m_list, m_module));
}

bool TCaseListForm::CanPreviewApplication() const
{
    return HasCases() && cases::CanPreviewApplication(RowOf(*m_list, m_module));
}

bool TCaseListForm::CanSignClosure() const
{
    return HasCases() && cases::CanSignClosure(RowOf(*m_list, m_module));
}

bool TCaseListForm::CanWithdraw() const
{
    // There may be no session user; the pointer is tested before it is dereferenced for the rule.
    const TKaUserInfo* user = SessionUser();
    return HasCases() && user && cases::CanWithdraw(RowOf(*m_list, m_module), *user);
}

bool TCaseListForm::CanDeleteCase() const
{
    return HasCases() && cases::CanDeleteCase(RowOf(*m_list, m_module), AuthorityIndex);
}

// Actions ----------------------------------------------------------------------------------------

void TCaseListForm::QueryCases()
{
    const CaseListQuery query{static_cast<int>(m_number->value()), edAllCase->isChecked(), m_name->text(),
                              m_address->text()};
    m_list->Close();
    // The old parameters are removed before the new condition is added, so conditions do not pile
    // up from one query to the next.
    m_list->Params().Clear();
    m_list->AddSqlParam(CaseListCondition(query, QDate::currentDate(), m_module));
    m_list->Open();
}

// With requery the filter boxes are read afresh; without it the list reopens with the parameters
// it had. Reopening loses the position, so the row of caseId is looked up again afterwards, and an
// empty id skips that.
void TCaseListForm::ReadListAgain(const QString& caseId, bool requery)
{
    m_caseTabSeen = false;
    if (requery) {
        QueryCases();
    } else {
        m_list->Close();
        m_list->Open();
    }
    if (!caseId.isEmpty())
        m_list->Locate(m_module.Name(u"@ID"), caseId);
}

// Runs a step that changes the case on the server and brings the screen up to date whether the
// step succeeds or throws. A step that simply returns early also counts as success and is followed
// by the reading.
void TCaseListForm::WritingCase(const QString& caseId, bool requery, const std::function<void()>& step)
{
    try {
        step();
    } catch (...) {
        // What the step wrote before it failed is on the server too; the step's failure is the
        // one to report.
        try {
            ReadServerCaseAgain(caseId, requery);
        } catch (...) {
        }
        // The inner handler has ended by now, so this rethrows the step's own exception and not
        // one from the second reading.
        throw;
    }
    // After a successful step a failed reading is not swallowed; it goes to the caller.
    ReadServerCaseAgain(caseId, requery);
}

void TCaseListForm::ReadServerCaseAgain(const QString& caseId, bool requery)
{
    ReadListAgain(caseId, requery);
    if (TBaseFrame* frame = CaseFrameOf(caseId))
        RefreshCaseRecord(*frame);
}

void TCaseListForm::DeleteCase()
{
    // Taken before the deletion, since afterwards the list stands on another row or on none. The
    // case's tab is closed only if the record was really deleted.
    const QString caseId = SelectedCaseID();
    if (m_list->AskDeleteRecord(true))
        CloseFramePage(m_pages, caseId);
}

void TCaseListForm::OpenCase(const QString& caption, const QString& caseId)
{
    OpenFramePage(m_pages, caption, caseId, [this](QWidget* owner) { return NewCaseFrame(owner); });
}

void TCaseListForm::OpenSelectedCase()
{
    OpenCase(QStringLiteral("案件:") + ListField(u"@NAME")->AsString(), SelectedCaseID());
}

void TCaseListForm::NewCase()
{
    // Declared outside the call and kept to the end of the method, because the new case is still
    // read after the dialog is done.
    std::unique_ptr<QObject> dialog;
    TBaseGenCDS* newCase = NewCaseFromDialog(dialog);
    if (!newCase)
        return;
    newCase->Post();
    // ApplyUpdates returns the number of errors, so anything but 0 means the case was not stored,
    // and no tab is opened for it.
    if (newCase->ApplyUpdates(0) != 0)
        return;
    OpenCase(TwinField(*newCase, m_module, u"@NAME")->AsString(),
             TwinField(*newCase, m_module, u"@ID")->AsString());
}

void TCaseListForm::CopyCase()
{
    const QString caseId = SelectedCaseID();
    // The copy is made from the connection and the case id alone, so changes not yet sent from an
    // open tab would be missing in it. A case with a tab is therefore refused before the question
    // is asked.
    for (int i = 0; i < m_pages->count(); ++i)
        if (GetPageID(m_pages->widget(i)) == caseId)
            throw CaseListError(m_module.texts.copyOpenCase);
    if (!AskYesNo(m_module.texts.copyQuestion, false, QStringLiteral("請確認")))
        return;
    const QString newId = m_steps.CopyCaseToNew(m_con, caseId, RequireSessionUser(), QDate::currentDate());
    ReadListAgain(QString(), false);
    // The list still has its earlier conditions. If the name filter does not match the new case,
    // Locate fails and the copy exists without being opened.
    if (m_list->Locate(m_module.Name(u"@ID"), newId))
        OpenSelectedCase();
}

void TCaseListForm::WithdrawRegistration()
{
    const QString userName = RequireSessionUser().UserName();
    if (!AskTwice(QStringLiteral("取消掛件")))
        return;
    // Kept in a variable because the step is followed by a new query, which moves the list's
    // current row.
    const QString caseId = SelectedCaseID();
    WritingCase(caseId, true, [&] { m_steps.WithdrawRegistration(m_con, caseId, userName); });
}

void TCaseListForm::SignClosure()
{
    const QString caseId = SelectedCaseID();
    WritingCase(caseId, true, [&] { RunClosingSignature(caseId); });
}

void TCaseListForm::ShowCaseRecord()
{
    // Declared before the dialog and thus destroyed after it: the dialog's grid shows this dataset
    // for as long as it exists.
    const std::unique_ptr<TBaseGenCDS> history = m_steps.OpenHistory(m_con, SelectedCaseID());
    std::unique_ptr<TConfirmDialog> dialog = NewConfirmDialog(ListField(u"@NAME")->AsString(), 800, 500);
    TevGrid* grid = dialog->lcDialog->Group()->NewGrid(avClient, ahClient);
    grid->NewRecordView(history->NewDataSource(), true);
    dialog->Execute();
}

void TCaseListForm::PreviewApplication()
{
    const QString caseId = SelectedCaseID();
    // The data is normalised on the server before the form is requested, so the preview is made
    // from the corrected case. If this step throws, no form is opened.
    WritingCase(caseId, false, [&] { m_steps.NormaliseCaseData(m_con, caseId, AuthorityIndex); });
    OpenBytesAsTempFile(m_steps.ApplicationForm(*MainForm->ROMessage, *MainForm->ROChannel, caseId),
                        m_module.texts.applicationFormName);
}

// Returns true when registration may go on. A case without a company passes at once; otherwise the
// company is read over a connection of its own, and a refusal is shown to the user before false is
// returned.
bool TCaseListForm::CheckCompanyPermit()
{
    const QString companyId = ListField(u"KaCOMPID")->AsString();
    if (companyId.isEmpty())
        return true;
    std::unique_ptr<pubrm::TPubRMDataSnapConnection> con(
        NewMainConnection<pubrm::TPubRMDataSnapConnection>(nullptr));
    auto* company = pubrm::TBasePubRMCDS::CreateByConnection<pubrm::TECompCDS>(con.get());
    company->ParamKaCOMPID->setAsString(companyId);
    company->Open();
    const std::optional<QString> refusal =
        CompanyPermitRefusal(company->VALIDTRU->Value(), QDate::currentDate());
    if (!refusal)
        return true;
    ShowTextConfirm(*refusal);
    return false;
}

void TCaseListForm::RegisterCase()
{
    const QString caseId = SelectedCaseID();
    // Read once, so the data fix and the stored registration work with the same authority.
    const int authority = AuthorityIndex;
    // The data fix is written first, whether or not the registration goes on.
    WritingCase(caseId, true, [&] {
        m_steps.NormaliseCaseData(m_con, caseId, authority);
        // This return, like the ones below, leaves only the lambda. WritingCase still reads the
        // list again, which matters because the data fix above has already been written.
        if (!CheckCompanyPermit())
            return;
        const std::unique_ptr<TCaseRegistration> registration = m_steps.NewRegistration(m_con, caseId);
        registration->Open();
        // All failures are collected and shown together, one per line, so the user can deal with
        // them in one go.
        const QStringList failures = registration->Failures(CurrentCaseSession());
        if (!failures.isEmpty()) {
            ShowTextConfirm(failures.join(u'\n'));
            return;
        }
        if (!PassRegistrationGates(*registration))
            return;
        if (AskYesNo(QStringLiteral("是否掛號 ?"), false, QStringLiteral("請確認"))) {
            // Lives to the end of this block, so the hint stays up while the form is made and
            // stored and goes away even if either throws.
            StatusHint hint(QStringLiteral("正產生申請書..."));
            registration->Store(m_steps.ApplicationForm(*MainForm->ROMessage, *MainForm->ROChannel, caseId),
                                RequireSessionUser().UserName(), LocalNow(), authority);
        }
    });
}

// Answers whether the tab may close as far as unsent changes go. The list tab has no frame and
// passes at once.
bool TCaseListForm::OfferUpload(int index)
{
    QWidget* sheet = m_pages->widget(index);
    TBaseFrame* frame = FrameOfSheet(sheet);
    if (!frame)
        return true;
    try {
        return OfferUploadBeforeClosing(
            sheet, [&] { return HasPendingChanges(*frame); }, [&] { SaveAndUpload(*frame); });
    } catch (...) {
        // An upload that does not reach the server keeps the tab open with what it holds.
        HandleCurrentException();
        return false;
    }
}

bool TCaseListForm::CanCloseCaseTab(int index)
{
    // The id is taken while the tab still exists. The upload comes before the reading, so the list
    // shows what was just sent, and a refused upload keeps the tab without reading anything.
    const QString caseId = GetPageID(m_pages->widget(index));
    if (!OfferUpload(index))
        return false;
    try {
        ReadListAgain(caseId, false);
    } catch (...) {
        HandleCurrentException();  // the tab closes all the same: nothing of it is left unsent
    }
    return true;
}

bool TCaseListForm::CloseQuery()
{
    // Uses OfferUpload and not CanCloseCaseTab, so the list is not read again for each tab while
    // the whole form is closing.
    return OfferUploadOfEveryCaseTab(m_pages, [this](int index) { return OfferUpload(index); });
}

}  // namespace casedesk::cases
