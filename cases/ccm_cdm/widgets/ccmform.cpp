/*
 * Runs the window that lists inspection-report cases and starts the work on them: editing in tabs,
 * copying, filing, export, server PDFs, return records and cancelling. The first tab holds the
 * query and the grid, and case frames open in the tabs after it. The list's current row supplies
 * the case key, and ListActionsFor decides from that row and the user both which buttons are
 * enabled and whether a handler goes on. A filing passes the checks of CheckCanFile, then the
 * signature with its questions, then a list reload. Two small dialogs at the end show the return
 * records and store the floor-plan marking.
 */
#include "cases/ccm_cdm/widgets/ccmform.h"

#include "cases/cam_cbm/caselist.h"
#include "cases/ccm_cdm/ccmstatus.h"
#include "cases/ccm_cdm/widgets/ccmframe.h"
#include "cases/ccm_cdm/widgets/ccmsign.h"
#include "cases/workspace/widgets/tabworkspace.h"
#include "framework/core/guid.h"
#include "framework/core/tempfiles.h"
#include "framework/gui/coderep/reportdatasets.h"
#include "framework/gui/dialogsizes.h"
#include "framework/gui/grids/grids.h"
#include "framework/gui/questions.h"
#include "framework/gui/statusbar.h"
#include "platform/data/dataerror.h"
#include "services/qrakalibrary.h"
#include "shell/authority.h"
#include "shell/data/pubrmcds.h"
#include "shell/mainform.h"
#include "shell/modulewindows.h"

#include <QCoreApplication>
#include <QFile>
#include <QScopeGuard>

namespace casedesk::ccmrm {

// Turns null by itself once the window object is gone. The menu command hands it to ShowMDIForm.
QPointer<TCCMForm> CCMForm;

namespace {

// Searches the whole widget tree below the page. Null for a null page or one without a frame, such
// as the list page; the callers use that to tell a case tab from other tabs.
TCCMFrame* FrameOfPage(QWidget* page)
{
    return page ? page->findChild<TCCMFrame*>() : nullptr;
}

TCCMFrame* NewFrame(QWidget* owner)
{
    return TBaseFrame::Create<TCCMFrame>(owner);
}

}  // namespace

TCCMForm::TCCMForm()
{
    // The caption is set before the window bar takes it.
    setWindowTitle(QStringLiteral("檢修申報案件"));
    setObjectName(QStringLiteral("CCMForm"));
}

TCCMForm::~TCCMForm()
{
    // On its own the QPointer would be cleared only in the base class destructors; doing it here
    // keeps others from reaching a half-destroyed window. The comparison leaves the pointer alone
    // when it refers to another window.
    if (CCMForm == this)
        CCMForm = nullptr;
}

// The order matters: the grid of BuildListPage needs the list dataset and the page control, and
// the first AcReloadExecute needs the query fields that BuildListPage creates.
void TCCMForm::AfterConstruction()
{
    resize(1000, 600);  // the window's own size, before the main window shows it maximised
    TMDIBASE::AfterConstruction();
    oCon = NewMainConnection<TCCMRMDataSnapConnection>(this);
    cdCCMList = TBaseCCMRMCDS::CreateByConnection<TCCMListCDS>(oCon);

    auto* client = new QWidget;
    setWidget(client);
    pcCCM = TevPageControl::CreateByOwner(client);
    pcCCM->SetMaxActiveCloseIndex(1);
    pcCCM->OnCanClose = [this](int index) { return CanCloseCaseTab(index); };
    // The reload goes back to the row that was current before; the closed case's key then takes
    // precedence, so the user lands on the case he just left. CanCloseCaseTab stored that key
    // while the frame could still be asked.
    connect(pcCCM, &TevPageControl::PageClosed, this, [this] {
        AcReloadExecute();
        if (!m_closedCaseKey.isEmpty())
            cdCCMList->Locate(QStringLiteral("CCMID"), m_closedCaseKey);
    });
    BuildListPage();
    AcReloadExecute();
}

void TCCMForm::BuildListPage()
{
    TevLayOutControl* lc = pcCCM->NewLayOutControl(QStringLiteral("申報案件"));

    TevLayoutGroup* query = lc->NewHoriGroup(avTop, ahClient, QStringLiteral("查詢條件"));
    ed6 = query->NewCheckBox(QStringLiteral("已受理"), ahLeft, avTop);
    ed61 = query->NewDateEdit(avTop, ahLeft, QStringLiteral("受理期間"));
    // The default period is one month up to today. addMonths clamps to the end of a shorter month:
    // 31 March gives 28 or 29 February.
    ed61->setDate(QDate::currentDate().addMonths(-1));
    ed62 = query->NewDateEdit(avTop, ahLeft, QStringLiteral("-"));
    ed62->setDate(QDate::currentDate());
    query->NewButton(lc->NewAction(QStringLiteral("重新讀取"), [this] { AcReloadExecute(); }, {}), ahLeft,
                     avTop);
    edSBMName = query->NewTextEdit(avTop, ahLeft, QStringLiteral("場所名稱"));
    // With the marker file present the site name is filled in before the first load, so that load
    // is already filtered by it.
    if (QFile::exists(cases::TestMarkerPath()))
        edSBMName->setText(QStringLiteral("TEST"));
    edSBMAddr = query->NewTextEdit(avTop, ahLeft, QStringLiteral("地址"));

    TevLayoutGroup* buttons = lc->NewHoriGroup(avTop, ahClient, QString());
    // Makes one button whose enabled state is a flag of CCMListActions, named by member pointer.
    // OnUpdate asks Actions() afresh, so the button follows the current row. The inner lambda
    // copies its captures because the parameters are gone when it runs.
    const auto add = [this, lc, buttons](const QString& caption, std::function<void()> run,
                                         bool CCMListActions::*enabled, AlignHorz align) {
        TevAction* action = lc->NewAction(caption, std::move(run), {});
        action->OnUpdate = [this, action, enabled] { action->setEnabled(Actions().*enabled); };
        buttons->NewButton(action, align, avTop);
    };
    add(
        QStringLiteral("刪除案件"), [this] { DeleteCase(); }, &CCMListActions::Delete, ahLeft);
    add(
        QStringLiteral("另存新案件"), [this] { CopyToNewCase(); }, &CCMListActions::CopyToNew, ahRight);
    add(
        QStringLiteral("新案件"), [this] { NewCase(); }, &CCMListActions::NewCase, ahRight);
    add(
        QStringLiteral("編輯案件"), [this] { EditCase(); }, &CCMListActions::Edit, ahRight);
    add(
        QStringLiteral("申報簽章"), [this] { FileCase(); }, &CCMListActions::File, ahRight);
    add(
        QStringLiteral("匯出光碟"), [this] { ExportCase(); }, &CCMListActions::Export, ahRight);
    add(
        QStringLiteral("受理單"), [this] { PrintAcceptForm(); }, &CCMListActions::AcceptForm, ahRight);
    add(
        QStringLiteral("申報書預覽"), [this] { PreviewApplication(); }, &CCMListActions::Preview, ahRight);
    add(
        QStringLiteral("退件記錄"), [this] { ShowHistory(); }, &CCMListActions::History, ahRight);
    add(
        QStringLiteral("取消掛件"), [this] { CancelFiling(); }, &CCMListActions::CancelFiling, ahRight);

    Grid = lc->Group()->NewGrid(avClient, ahClient);
    GridView = Grid->NewRecordView(cdCCMList->NewDataSource(), true);
    GridView->SetColumnFooter(cdCCMList->USERCCMID, skCount, QString());
    GridView->SetCellTextMaxLineCount(5);
    GridView->NewSaveXlsButton(buttons);
    GridView->setFocus();
}

// Used by the buttons' OnUpdate and again by the handlers, so both follow one decision.
CCMListActions TCCMForm::Actions() const
{
    const TKaUserInfo* user = SessionUser();
    if (!user)
        return {};  // without a user nothing is offered
    CCMListRow row;
    // Fields are read only from an open list that has a row. Otherwise a default CCMListRow goes
    // to ListActionsFor, which still decides what the user may do without a case.
    if (cdCCMList && cdCCMList->Active() && !cdCCMList->IsEmpty())
        row = {false, cdCCMList->KaSTATUS->AsString(), cdCCMList->KaUSERID->AsString()};
    return ListActionsFor(row, *user);
}

void TCCMForm::AcReloadExecute()
{
    // Events still waiting in the queue are handled before the query fields are read and the load
    // begins.
    QCoreApplication::processEvents();
    CCMListQuery query;
    query.accepted = ed6->isChecked();
    query.acceptedCaption = ed6->text();
    query.from = ed61->value();
    query.to = ed62->value();
    query.siteName = edSBMName->text();
    query.siteAddress = edSBMAddr->text();
    // The case the user was on stays current when the list still holds it (after a filing, say).
    const QString current =
        cdCCMList->Active() && !cdCCMList->IsEmpty() ? cdCCMList->CCMID->AsString() : QString();
    // Without the clearing, the condition of the previous load would stay beside the new one.
    // Close comes before Open so that the rows are fetched again under the new condition.
    cdCCMList->Params().Clear();
    cdCCMList->AddSqlParam(CCMListCondition(query));
    cdCCMList->Close();
    cdCCMList->Open();
    if (!current.isEmpty())
        cdCCMList->Locate(QStringLiteral("CCMID"), current);
}

// Index of the tab showing the case, or -1. A tab matches by its page ID or by the key in its open
// frame. The search starts at 1, past the list page, so 0 is never returned and the callers' tests
// "> 0" and ">= 0" mean the same.
int TCCMForm::CaseTabIndex(const QString& ccmId) const
{
    for (int i = 1; i < pcCCM->count(); ++i) {
        QWidget* page = pcCCM->widget(i);
        if (GetPageID(page) == ccmId)
            return i;
        if (const TCCMFrame* frame = FrameOfPage(page);
            frame && frame->cdCCM->Active() && frame->cdCCM->CCMID->AsString() == ccmId)
            return i;
    }
    return -1;
}

// Shared by closing one tab and closing the window. A page without a frame may close at once; for
// a case, the first callback tells whether there is anything to upload and the second uploads it.
// False keeps the tab open.
bool TCCMForm::OfferUpload(int index)
{
    QWidget* page = pcCCM->widget(index);
    TCCMFrame* frame = FrameOfPage(page);
    return !frame || OfferUploadBeforeClosing(
                         page, [frame] { return frame->HasPendingChanges(); }, [frame] { frame->Upload(); });
}

bool TCCMForm::CanCloseCaseTab(int index)
{
    // Cleared first, so that closing a tab without a frame does not send the PageClosed handler to
    // the case of an earlier close.
    m_closedCaseKey.clear();
    TCCMFrame* frame = FrameOfPage(pcCCM->widget(index));
    if (!frame)
        return true;
    m_closedCaseKey = frame->cdCCM->CCMID->AsString();
    return OfferUpload(index);
}

// Puts the question of OfferUpload for the case tabs before the whole window closes.
bool TCCMForm::CloseQuery()
{
    return OfferUploadOfEveryCaseTab(pcCCM, [this](int index) { return OfferUpload(index); });
}

// The actions ----------------------------------------------------------------------------------------

void TCCMForm::DeleteCase()
{
    // Tested again here, because the button's state is only as fresh as its last OnUpdate.
    if (!Actions().Delete)
        return;
    // Read before the deletion: afterwards the list stands on another row or on none, and the key
    // is still needed to find the tab.
    const QString ccmId = cdCCMList->CCMID->AsString();
    if (!cdCCMList->AskDeleteRecord(true))
        return;
    // The deleted case's tab goes with it.
    if (const int tab = CaseTabIndex(ccmId); tab > 0)
        delete pcCCM->widget(tab);
}

void TCCMForm::NewCase()
{
    // The fresh GUID serves as the page's ID, so the new tab cannot be mistaken for one already
    // open.
    OpenFramePage(pcCCM, QStringLiteral("新案件"), NewGuidString(), NewFrame);
}

void TCCMForm::EditCase()
{
    if (!Actions().Edit)
        return;
    const QString ccmId = cdCCMList->CCMID->AsString();
    // A case already open is brought to the front; a second frame would hold a second copy of the
    // same records.
    if (const int open = CaseTabIndex(ccmId); open >= 0)
        ShowFramePage(pcCCM, open);
    else
        OpenFramePage(pcCCM, cdCCMList->SBMNAME->AsString(), ccmId, NewFrame);
}

void TCCMForm::CopyToNewCase()
{
    if (!Actions().CopyToNew)
        return;
    const QString sourceId = cdCCMList->CCMID->AsString();
    // The copy is made from the stored case, so edits not yet uploaded from an open tab would be
    // missing in it.
    if (IsCaseOpen(sourceId))
        throw data::DataSetError(QStringLiteral("案件開啟中...請先上傳及關閉視窗後再複製"));
    if (!AskYesNo(QStringLiteral("複製本案件到新案件編輯 ?"), false))
        return;

    // The stored source case, read for the copy only.
    const std::unique_ptr<TCCMCDS> source(TBaseCCMRMCDS::CreateByConnection<TCCMCDS>(oCon));
    // Reads the pages through the nested field qCCMPage, so it has no key or Open of its own:
    // opening the source case brings its pages along. It must not be used after the source is
    // released.
    auto* sourcePages = TBaseGenCDS::CreateByDataSetField<TCCMPageCDS>(source.get(), source->qCCMPage);
    source->ParamCCMID->setAsString(sourceId);
    source->Open();

    // The tab carries the source's site name but a new GUID, so the copy becomes a case of its
    // own.
    auto* sheet = OpenFramePage(pcCCM, cdCCMList->SBMNAME->AsString(), NewGuidString(), NewFrame);
    TCCMFrame* target = FrameOfPage(sheet);
    // The frame already stands on the record of the new case, which is why it is edited and not
    // appended.
    target->cdCCM->Edit();
    CopyCCMCaseFields(*source, *target->cdCCM);
    target->cdCCM->Post();
    for (sourcePages->First(); !sourcePages->Eof(); sourcePages->Next()) {
        // Only these four fields are carried over; whatever else the new row holds does not come
        // from the source page. The copy stays in the new tab's datasets, as nothing is uploaded
        // here.
        target->cdCCMPage->Append();
        target->cdCCMPage->CCMDATA->setValue(sourcePages->CCMDATA->Value());
        target->cdCCMPage->CCMCODEID->setValue(sourcePages->CCMCODEID->Value());
        target->cdCCMPage->CCMPAGENOTE->setValue(sourcePages->CCMPAGENOTE->Value());
        target->cdCCMPage->CCMDISP->setValue(sourcePages->CCMDISP->Value());
        target->cdCCMPage->Post();
    }
}

void TCCMForm::FileCase()
{
    if (!Actions().File)
        return;
    // What is filed is the stored case, so changes waiting in an open tab would be left out of the
    // signature.
    if (IsCaseOpen(cdCCMList->CCMID->AsString()))
        throw data::DataSetError(QStringLiteral("案件開啟中...請先上傳及關閉視窗後再申報"));
    if (!CheckCanFile())
        return;
    // A user of kind KaUSER signs as the professional; the other kinds sign for the company.
    RunFilingSignature(RequireSessionUser().UserKind() == TKaUserKind_KaUSER);
}

// The questions depend on the authority. With index 1 the notice is shown and the filing goes on;
// with index 0 both questions are asked; with another index, 3 for instance, nothing is asked.
// Only AskPlanMarking can return false: the employment answer is recorded but stops nothing.
bool TCCMForm::AskBeforeProfessionalFiling()
{
    if (AuthorityIndex == 1)
        ShowSubsidyNotice();
    if (AuthorityIndex != 0)
        return true;
    AskStaffEmployment();
    return AskPlanMarking();
}

void TCCMForm::RunFilingSignature(bool professional)
{
    // Kept as a copy, so the signature stays with this case even when reloadList moves the current
    // row. Only the professional's filing gets the questions callback.
    const QString caseKey = cdCCMList->CCMID->AsString();
    const auto reloadList = [this] { AcReloadExecute(); };
    if (professional)
        FileCCMCase(this, caseKey, reloadList, [this] { return AskBeforeProfessionalFiling(); });
    else
        SignCCMCaseAsCompany(this, caseKey, reloadList);
}

void TCCMForm::RunExportSignature()
{
    ExportCCMCase(this, cdCCMList->CCMID->AsString());
}

void TCCMForm::ExportCase()
{
    if (Actions().Export)
        RunExportSignature();
}

// Both checks run even when the first fails, so the user learns of every obstacle in one go.
bool TCCMForm::CheckCanFile()
{
    bool canFile = true;
    // Has no owner; the unique_ptr below frees it on leaving the method, also when opening a
    // dataset throws.
    auto* con = NewMainConnection<pubrm::TPubRMDataSnapConnection>(nullptr);
    const std::unique_ptr<pubrm::TPubRMDataSnapConnection> conOwner(con);
    const QString compId = cdCCMList->KaCOMPID->AsString();
    if (!compId.isEmpty()) {
        auto* comp = pubrm::TBasePubRMCDS::CreateByConnection<pubrm::TECompCDS>(con);
        comp->ParamKaCOMPID->setAsString(compId);
        comp->Open();
        // Only the dates are compared, so the last valid day still counts: a licence valid to 31
        // May passes on 31 May and fails from 1 June. A missing date does not block the filing.
        if (!comp->VALIDTRU->IsNull() && QDate::currentDate() > comp->VALIDTRU->AsDateTime().date()) {
            ShowTextConfirm(QStringLiteral("機構證照資料已過期(") + comp->VALIDTRU->DisplayText() +
                            QStringLiteral("),無法申報案件"));
            canFile = false;
        }
    }
    if (AuthorityIndex == 3) {
        auto* files = pubrm::TBasePubRMCDS::CreateByConnection<pubrm::TKoUserFilesCDS>(con);
        files->ParamKaUSERID->setAsString(cdCCMList->KaUSERID->AsString());
        files->Open();
        // One missing document of the two is enough to refuse.
        if (files->KaUSERIDNOFILE->IsNull() || files->KaUSERPASSFILE->IsNull()) {
            ShowTextConfirm(
                QStringLiteral("未上傳專技人員證書或複訓證明\n請在系統->變更基本資料中更新\n"
                               "專技人員證書及複訓證明文件才可申報資料"));
            canFile = false;
        }
    }
    return canFile;
}

// Concerns a case filed without a company by a professional who is nevertheless recorded with one.
// The question is put only if that company has both a validity date and an IDNO; whether the date
// has passed makes no difference here.
void TCCMForm::AskStaffEmployment()
{
    if (!cdCCMList->KaCOMPID->AsString().isEmpty())
        return;
    auto* con = NewMainConnection<pubrm::TPubRMDataSnapConnection>(nullptr);
    const std::unique_ptr<pubrm::TPubRMDataSnapConnection> conOwner(con);
    auto* man = pubrm::TBasePubRMCDS::CreateByConnection<pubrm::TEManCDS>(con);
    man->ParamKaUSER->setAsString(cdCCMList->KaUSERID->AsString());
    man->Open();
    if (man->KaCOMPID->AsString().isEmpty())
        return;
    auto* comp = pubrm::TBasePubRMCDS::CreateByConnection<pubrm::TECompCDS>(con);
    comp->ParamKaCOMPID->setAsString(man->KaCOMPID->AsString());
    comp->Open();
    if (comp->VALIDTRU->IsNull() || comp->IDNO->AsString().isEmpty())
        return;
    // The first answer reads "非任職", so true means not employed. Either answer is logged through
    // the service call below.
    const bool notEmployed = AskYesNo(
        QStringLiteral("依據消防安全設備檢修專業機構管理辦法第4條規定，任職於檢修機構之消防專技人員應為專任，"
                       "請確認本身是否任職於檢修專業機構。"),
        true, QStringLiteral("請確認"), QStringLiteral("非任職"), QStringLiteral("現任職"));
    CoKaPubService::Create(*MainForm->ROMessage, *MainForm->ROChannel)
        ->LogKaCompStaffNotify(cdCCMList->KaUSERID->AsString(), cdCCMList->KaUSERNAME->AsString(),
                               cdCCMList->SBMNAME->AsString(), notEmployed);
}

void TCCMForm::ShowSubsidyNotice()
{
    ShowTextConfirm(QStringLiteral(
        "為配合本府社會局及衛生局公共安全設施設備補助計畫等相關規定，有受補助機構設置119火災通報裝置、"
        "自動撒水設備(包含水道型、細水霧)應善盡設備維護及檢修之責、於工程竣工查驗合格後應列入年度消防安全設備"
        "檢修申報。"));
}

// False when the dialog is cancelled, which makes AskBeforeProfessionalFiling return false as
// well.
bool TCCMForm::AskPlanMarking()
{
    return TEvCustomDialog::Create<TCCMDODialog>(oCon, cdCCMList->CCMID->AsString())->Execute();
}

// Fetches a document for the current case and opens it as a temporary file; the callback picks the
// service call, so both PDFs share the hint and connection handling.
void TCCMForm::OpenServerPdf(const QString& fileName,
                             const std::function<QByteArray(IQRAKaPrintService&, const QString&)>& print)
{
    QByteArray document;
    {
        TStatusBar* bar = MainForm->StatusBar;
        if (bar)
            bar->SetHint(QStringLiteral("資料處理中..."));
        // Clears the hint at the end of the inner block, also when the service throws. The block
        // closes before the document is opened, so the hint covers only the wait for the server.
        const auto clearHint = qScopeGuard([bar] {
            if (bar)
                bar->ClearHint();
        });
        const auto service = CoQRAKaPrintService::Create(*MainForm->ROMessage, *MainForm->ROChannel);
        document = print(*service, cdCCMList->CCMID->AsString());
    }
    OpenBytesAsTempFile(document, fileName);
}

void TCCMForm::PrintAcceptForm()
{
    if (Actions().AcceptForm)
        OpenServerPdf(QStringLiteral("檢修申報受理單.pdf"),
                      [](IQRAKaPrintService& s, const QString& id) { return s.PrintAcceptCCM(id); });
}

void TCCMForm::PreviewApplication()
{
    if (Actions().Preview)
        OpenServerPdf(QStringLiteral("檢修申報書.pdf"),
                      [](IQRAKaPrintService& s, const QString& id) { return s.PreViewCCM(id); });
}

void TCCMForm::ShowHistory()
{
    if (Actions().History)
        TEvCustomDialog::Create<THistoryDialog>(cdCCMList->CCMID->AsString())->Execute();
}

void TCCMForm::CancelFiling()
{
    // Without the right to cancel, AskTwice is not reached and the user sees no question.
    if (!Actions().CancelFiling || !AskTwice(QStringLiteral("取消掛件")))
        return;
    CancelCCMFiling(oCon, cdCCMList->CCMID->AsString(), RequireSessionUser().UserName());
    // Fetches the list again after the cancelling and returns to the same case if it still meets
    // the query.
    AcReloadExecute();
}

void RegisterCCMForm()
{
    // MainForm is read when the command runs, not at registration, so the main window need not
    // exist yet.
    RegisterMenuCommand(MenuEntry::CCM, [] { MainForm->ShowMDIForm(CCMForm); });
}

// The return records -------------------------------------------------------------------------------

THistoryDialog::THistoryDialog(const QString& ccmId) : m_ccmId(ccmId) {}

void THistoryDialog::BuildControls()
{
    const QSize screen = ScreenSize();
    // The size is capped by the screen: 1366 x 768 gives a dialog of 1024 x 768.
    SetHeight(std::min(screen.height(), 800));
    SetWidth(std::min(screen.width(), 1024));
    SetCaption(QStringLiteral("退件記錄"));
    // A connection of its own, owned by the dialog and released with it.
    oCon = NewMainConnection<TCCMRMDataSnapConnection>(this);
    cdCCMHistory = TBaseCCMRMCDS::CreateByConnection<TCCMHistoryCDS>(oCon);
    cdCCMHistory->ParamCCMID->setAsString(m_ccmId);
    cdCCMHistory->Open();
    TevLayoutGroup* main = lcDialog->NewGroup(avClient, ahClient, QStringLiteral("退件記錄"));
    GridView = main->NewGrid(avClient, ahClient)->NewRecordView(cdCCMHistory->NewDataSource(), true);
    GridView->AutoMemoWidth();
    TevLayoutGroup* bottom = lcDialog->NewHoriGroup(avBottom, ahClient, QString());
    TevAction* print = lcDialog->NewAction(QStringLiteral("印表"), [this] { PrintHistory(); }, {});
    print->OnUpdate = [this, print] { print->setEnabled(!cdCCMHistory->IsEmpty()); };
    bottom->NewButton(print, ahLeft, avTop);
    GridView->NewSaveXlsButton(bottom);
}

std::unique_ptr<TCodeRep> THistoryDialog::NewHistoryReport()
{
    auto rep = std::make_unique<TCodeRep>(this);
    rep->AddStyle(QStringLiteral("1"), 10, TFontStyle::fsBold, false);
    TCodeReportPage* page = rep->NewA4PortraitPage();
    const QString style = QStringLiteral("1");
    // Positions and widths in millimetres. Each column starts where the one before ends: 0 + 30 =
    // 30, 30 + 30 = 60, 60 + 16 = 76, and 76 + 114 = 190, which stays within the 210 of an A4
    // page. A changed width must be carried through the later columns.
    struct Column {
        data::Field* field;
        double left, width;
        report::HAlign hAlign;
        report::VAlign vAlign;
    };
    // A date and time ("yyyy/mm/dd hh:nn") takes 30 mm on one line; the reason has the rest.
    const Column columns[] = {
        {cdCCMHistory->BACKDATE, 0, 30, report::HAlign::Center, report::VAlign::Center},
        {cdCCMHistory->SENDDATE, 30, 30, report::HAlign::Center, report::VAlign::Center},
        {cdCCMHistory->BACKUSER, 60, 16, report::HAlign::Center, report::VAlign::Center},
        {cdCCMHistory->BACKMEMO, 76, 114, report::HAlign::Left, report::VAlign::Top},
    };
    // The title, then the captions of the columns.
    report::Band* title = page->NewTitleBand(12);
    // The title takes 0 to 5 and the captions 7 to 12, which fills the band's height of 12
    // exactly.
    NewMemoText(title, style, QStringLiteral("退件記錄"), 0, 0, rep->PageWidth(), 5, report::HAlign::Center,
                report::VAlign::Center);
    for (const Column& c : columns)
        NewMemoText(title, style, c.field->DisplayLabel(), c.left, 7, c.width, 5, report::HAlign::Center,
                    report::VAlign::Center);
    report::Band* rows = page->NewMasterDataBand(rep->NewDataSet(cdCCMHistory->ClientDataSet()));
    // Uses the same column table as the captions, so both stay aligned. A long reason wraps and
    // makes its row higher; MaxHeight lets the other cells grow with it.
    for (const Column& c : columns)
        NewMemoField(rows, style, c.field->FieldName(), c.left, 0, c.width, 5, c.hAlign, c.vAlign,
                     report::StretchMode::MaxHeight);
    return rep;
}

void THistoryDialog::PrintHistory()
{
    // The report is a temporary, freed as soon as ShowReport returns.
    NewHistoryReport()->ShowReport();
}

// The floor-plan marking --------------------------------------------------------------------------

TCCMDODialog::TCCMDODialog(TCCMRMDataSnapConnection* con, const QString& ccmId) : m_con(con), m_ccmId(ccmId)
{
}

void TCCMDODialog::BuildControls()
{
    TAskConfirmDialog::BuildControls();
    SetWidth(550);
    SetHeight(150);
    TevLayoutGroup* g = lcDialog->NewGroup(
        avClient, ahClient, QStringLiteral("連動常開式防火門或防火鐵捲門之偵煙式探測器設置情形，於圖面標註"));
    edX = g->NewComboBox(avTop, ahClient, QString());
    // The order counts: DoFinish takes index 1 as "marked" and index 0 as "not marked".
    edX->LoadComboBox({QStringLiteral("平面圖無標註"),
                       QStringLiteral("圖面有標註連動之探測器(或標註常開式防火門或防火鐵捲門位置)")},
                      false);
    // Nothing is preselected, so the user has to make the choice himself; CanFinish refuses until
    // he has.
    edX->setCurrentIndex(-1);
}

bool TCCMDODialog::CanFinish()
{
    // The null test covers a call before BuildControls has created the box.
    const bool chosen = edX && edX->currentIndex() >= 0;
    SetHintMessage(chosen ? QString() : QStringLiteral("請選擇平面圖標註"));
    return chosen;
}

bool TCCMDODialog::DoFinish()
{
    // A result of 0 counts as stored; with another value DoFinish reports false and the dialog is
    // not finished.
    return StoreCCMPlanMarking(m_con, m_ccmId, edX->currentIndex() == 1) == 0;
}

}  // namespace casedesk::ccmrm
