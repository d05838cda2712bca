/*
 * Runs one inspection-report case from loading to upload: the datasets are opened first, then the
 * page is built over them, with editors or read-only labels as the case status decides. Pages and
 * attachments are nested in the case's dataset, so a single apply of the case carries all three;
 * file contents and the second professional sit in datasets of their own and are applied
 * separately. Button steps mostly post into the client datasets, where the changes wait for the
 * upload. Adding or editing a page, adding attachments and setting the second professional apply
 * at once. The action states are computed again from the datasets, so no step has to refresh the
 * buttons itself.
 */
#include "cases/ccm_cdm/widgets/ccmframe.h"

#include "cases/ccm_cdm/ccmrules.h"
#include "cases/ccm_cdm/ccmstatus.h"
#include "cases/ccm_cdm/widgets/ccmdialogs.h"
#include "cases/workspace/widgets/tabworkspace.h"
#include "framework/core/guid.h"
#include "framework/core/tempfiles.h"
#include "framework/gui/datasetlookuplist.h"
#include "framework/gui/dbeditors.h"
#include "framework/gui/grids/gridmodel.h"
#include "framework/gui/grids/grids.h"
#include "framework/gui/questions.h"
#include "framework/gui/statusbar.h"
#include "framework/gui/uploaddialog.h"
#include "pages/pagedocument.h"
#include "pages/widgets/pageselectdialog.h"
#include "platform/data/dataerror.h"
#include "platform/ui/lookandfeel.h"
#include "shell/authority.h"
#include "shell/data/bookrecordadapter.h"
#include "shell/mainform.h"
#include "shell/pickerdialogs.h"

#include <QDate>
#include <QFileInfo>
#include <QMenu>
#include <QScopeGuard>
#include <QScrollBar>

namespace casedesk::ccmrm {

namespace {

// The one row a picker lists for the user, read without showing the picker; none for 0 or 2+.
std::optional<CCMOnlyParty> OnlyPickerRow(TKaUserKind kind)
{
    // The user's kind decides which picker is read: a KaUSER gets the company list, a KaSUBUSER
    // the professionals' list. The picker is created but not executed, so its list can be counted
    // without a window appearing.
    if (kind == TKaUserKind_KaUSER) {
        auto picker = TEvCustomDialog::Create<TKaCompSelectDialog>();
        if (picker->cdKaCompList->RecordCount() != 1)
            return std::nullopt;
        // The last two fields stay empty here because the party is itself a company; the
        // professional below fills them with the company he belongs to.
        return CCMOnlyParty{
            picker->cdKaCompList->KaCOMPID->AsString(), picker->cdKaCompList->KaCOMPNAME->AsString(), {}, {}};
    }
    if (kind == TKaUserKind_KaSUBUSER) {
        auto picker = TEvCustomDialog::Create<TKaManSelectDialog>();
        pubrm::TKaUserListsCDS* list = picker->cdKaUserList;
        if (list->RecordCount() != 1)
            return std::nullopt;
        return CCMOnlyParty{list->KaUSERID->AsString(), list->KaUSERNAME->AsString(),
                            list->KaCOMPID->AsString(), list->KaCOMPNAME->AsString()};
    }
    // Any other kind of user, a company included, has no party to preset.
    return std::nullopt;
}

TevLayoutGroup* Row(TevLayoutGroup* group, const QString& caption = QString())
{
    return group->NewSubHoriGroup(avTop, ahClient, caption, false);
}

}  // namespace

// The constructor leaves every dataset pointer null. The real setup is AfterConstruction, which
// Create runs, so a frame made with plain new would have no data and no page.
TCCMFrame::TCCMFrame(QWidget* aOwner) : TBaseFrame(aOwner) {}

// The order matters: connection, lookup lists, the case dataset, its nested details with their
// handlers, then Open, and the page last. The handlers must be in place before the case opens
// because a new case is appended right after it, and the builders read the open record for the
// status, the parties and the memo.
void TCCMFrame::AfterConstruction()
{
    oCon = NewMainConnection<TCCMRMDataSnapConnection>(this);
    cdS103 = TBaseCCMRMCDS::CreateByConnection<TS103CDS>(oCon);
    cdS103->Open();

    cdCCM = TBaseCCMRMCDS::CreateByConnection<TCCMCDS>(oCon);
    // The tab's key is the query's parameter. When it matches no stored case the result is empty,
    // and the IsEmpty branch further down starts a new one.
    cdCCM->ParamCCMID->setAsString(GetPageID(parentWidget()));
    cdCCM->ClientDataSet()->OnNewRecord = [this](data::ClientDataSet&) { NewCaseRecord(); };

    cdCCMAttsKind = TBaseCCMRMCDS::CreateByConnection<TCCMAttsKindCDS>(oCon);
    cdCCMAttsKind->Open();

    // Keeps the tab's caption in step with the site name as it is edited. The cast yields null
    // when the parent is not a tab sheet, and the caption step is then skipped.
    connect(cdCCM->NewDataSource(), &data::DataSource::recordChanged, this, [this](data::Field* field) {
        if (field == cdCCM->SBMNAME)
            if (auto* sheet = qobject_cast<TevTabSheet*>(parentWidget()))
                sheet->SetCaption(QStringLiteral("案件:") + cdCCM->SBMNAME->AsString());
    });

    cdCCMPage = TBaseGenCDS::CreateByDataSetField<TCCMPageCDSEx>(cdCCM, cdCCM->qCCMPage);
    // A note that was emptied is stored as null and not as an empty string, so a page without a
    // note has one representation.
    cdCCMPage->ClientDataSet()->BeforePost = [this](data::ClientDataSet&) {
        if (cdCCMPage->CCMPAGENOTE->AsString().isEmpty())
            cdCCMPage->CCMPAGENOTE->Clear();
    };
    // The page gets its key and its case on the client. AddPages and CopyPage rely on this and set
    // neither themselves.
    cdCCMPage->ClientDataSet()->OnNewRecord = [this](data::ClientDataSet&) {
        cdCCMPage->CCMPAGEGUID->setAsString(NewGuidString());
        cdCCMPage->CCMID->setAsString(cdCCM->CCMID->AsString());
    };

    cdCCMAtts = TBaseGenCDS::CreateByDataSetField<TCCMAttsCDSEx>(cdCCM, cdCCM->qCCMATTS);
    // The attachment row stores the kind's code; this lookup supplies the matching name from
    // cdCCMAttsKind, which therefore has to be open already.
    cdCCMAtts->NewLookupField(cdCCMAttsKind, cdCCMAtts->CCMATTSKIND, cdCCMAttsKind->CCMATTSKIND,
                              cdCCMAttsKind->CCMATTSKINDNAME);
    cdCCMAtts->ClientDataSet()->OnNewRecord = [this](data::ClientDataSet&) {
        cdCCMAtts->CCMATTSID->setAsString(NewGuidString());
        cdCCMAtts->CCMID->setAsString(cdCCM->CCMID->AsString());
        // Incremented before use: with a highest number of 3 the next attachment gets 4, and with
        // no attachments the first gets 1. New rows thus stay clear of 0, the number that
        // CanViewAttachment and SetAttachmentKind treat as the application form.
        cdCCMAtts->CCMSEQ->setAsInteger(++nCCMSeq);
    };

    // The two content datasets are only created here. They are opened for one attachment at a time
    // with its GUID as parameter and closed again, so file contents are not loaded along with the
    // case.
    cdCCMFiles = TBaseCCMRMCDS::CreateByConnection<TCCMFilesCDS>(oCon);
    cd_CCMFiles = TBaseCCMRMCDS::CreateByConnection<T_CCMFilesCDS>(oCon);
    cdCCMKa = TBaseCCMRMCDS::CreateByConnection<TCCMKaCDS>(oCon);

    cdCCM->Open();
    if (cdCCM->IsEmpty()) {
        // Append runs NewCaseRecord for the defaults, and the identity kind is set after it.
        // Posting at once gives the page builders a complete row to read, though the server knows
        // nothing of it until an apply.
        cdCCM->Append();
        cdCCM->MCIDKIND->setAsString(QStringLiteral("身分證號"));
        cdCCM->Post();
    }
    // The highest running number of the attachments (they come in running-number order).
    cdCCMAtts->Last();
    nCCMSeq = cdCCMAtts->IsEmpty() ? 0 : cdCCMAtts->CCMSEQ->AsInteger();
    cdCCMAtts->First();

    BuildPage();
}

void TCCMFrame::NewCaseRecord()
{
    // Runs inside the case dataset's OnNewRecord, so the row is already in insert state and must
    // not be posted here. A party is preset only when the user's picker holds exactly one row;
    // with none or several the choice is left to the user.
    const TKaUserInfo& user = RequireSessionUser();
    ApplyNewCCMCaseDefaults(*cdCCM, user, OnlyPickerRow(user.UserKind()));
}

bool TCCMFrame::HasPendingChanges()
{
    // The second professional is asked about only while his dataset is open, which happens when
    // the party row is built. The upload button's state follows this result.
    return cdCCM->CheckCanApply() || cdCCMPage->CheckCanApply() || cdCCMAtts->CheckCanApply() ||
           (cdCCMKa->Active() && cdCCMKa->CheckCanApply());
}

int TCCMFrame::Upload()
{
    // Rows still being edited in the two grids are posted first; the case's apply sends posted
    // changes, and an edit left open could miss it.
    cdCCMAtts->Post();
    cdCCMPage->Post();
    // The nested pages and attachments travel with the case in this one call. The count returned
    // is kept so that the second professional's refusals can be added to it.
    const int refused = cdCCM->ApplyUpdates(0);
    if (!cdCCMKa->Active())
        return refused;
    // Checked at upload because the case's own professional can change after the second one was
    // set. The row is deleted locally here, and the apply in the return statement sends the
    // deletion.
    if (AuthorityIndex == 0 && !cdCCMKa->IsEmpty() &&
        DropsSecondProfessional(cdCCM->KaUSERID->AsString(), cdCCMKa->KaUSERID->AsString()))
        cdCCMKa->Delete();
    // The second professional, with a change of his the server did not take when it was set.
    return refused + cdCCMKa->ApplyUpdates(0);
}

// The page ---------------------------------------------------------------------------------------

void TCCMFrame::BuildPage()
{
    // Must come before the builders, which all choose between editors and labels by this flag. A
    // later change of status does not alter controls already built.
    CanModify = CanModifyCase(cdCCM->KaSTATUS->AsString());
    pcMain = TevPageControl::CreateByOwner(this);
    lcMain = pcMain->NewLayOutControl(QStringLiteral("檢修申報"));
    lcMain->DataSource = cdCCM->NewDataSource();
    TevLayoutGroup* main = lcMain->Group();

    // The top row.
    TevLayoutGroup* top = Row(main);
    // The user's own number sits outside the CanModify branch, so it has an editor even on a case
    // that is otherwise read-only. That is also why the upload button is built in both modes.
    top->NewDBTextEdit(avTop, ahLeft, cdCCM->USERCCMID)
        ->setToolTip(QStringLiteral("可自行輸入編號方便自行管理，本編號與申報流程無關"));
    if (CanModify) {
        top->NewDBTextEdit(avTop, ahLeft, cdCCM->USERMAN)
            ->setToolTip(QStringLiteral("空白未填申報書以專技人員取代"));
        top->NewDBTextEdit(avTop, ahLeft, cdCCM->USERTEL)
            ->setToolTip(QStringLiteral("空白未填申報書以專技人員聯絡電話取代"));
    } else {
        top->NewDBLabel(avTop, ahLeft, cdCCM->USERMAN, true);
        top->NewDBLabel(avTop, ahLeft, cdCCM->USERTEL, true);
    }
    TevAction* upload = lcMain->NewAction(QStringLiteral("上  傳"), [this] { Upload(); }, {});
    upload->OnUpdate = [this, upload] { upload->setEnabled(HasPendingChanges()); };
    top->NewButton(upload, ahRight, avTop);

    BuildPartyRow(Row(main));
    BuildReportGroup(main);
    BuildListGroups(main);
    BuildResultGroup(main);
}

// Builds one titled party box from a bound label and an optional button. An empty button caption
// gives a label alone, and the step is then unused; without an enabled function the button has no
// update handler and stays as created.
void TCCMFrame::PartyGroup(TevLayoutGroup* row, const QString& caption, data::Field* label,
                           const QString& button, std::function<void()> step, std::function<bool()> enabled)
{
    TevLayoutGroup* g = row->NewSubGroup(avTop, ahClient, caption);
    TevLayoutGroup* line = Row(g);
    // The second professional's name is his row's, every other label the case's.
    data::DataSource* caseSource = lcMain->DataSource;
    // The new label binds to whatever data source the layout control holds at that moment. The
    // source is therefore swapped just for this label and put back below; without the restore,
    // every editor built later would bind to the second professional's row.
    if (label == cdCCMKa->CNAME)
        lcMain->DataSource = cdCCMKa->NewDataSource();
    // Six parties share one row: each name gets a short label.
    ui::setControlWidth(line->NewDBLabel(avTop, ahClient, label, false), 110);
    lcMain->DataSource = caseSource;
    if (button.isEmpty())
        return;
    TevAction* action = lcMain->NewAction(button, std::move(step), {});
    if (enabled)
        action->OnUpdate = [action, enabled] { action->setEnabled(enabled()); };
    line->NewButton(action, ahRight, avTop);
}

// A user cannot reassign the role he fills himself: an assistant gets no button for the assistant,
// while a professional or a company gets the inquiry button for its own role. The remaining roles
// can be set as long as CanModify holds.
void TCCMFrame::BuildPartyRow(TevLayoutGroup* row)
{
    const TKaUserKind kind = RequireSessionUser().UserKind();
    const QString edit = CanModify ? QStringLiteral("編輯") : QStringLiteral("查詢");
    PartyGroup(row, QStringLiteral("管理權人"), cdCCM->MNAME, edit, [this] { EditHolder(); });
    PartyGroup(row, QStringLiteral("場所概要"), cdCCM->SBMNAME, edit, [this] { EditSite(); });
    PartyGroup(row, QStringLiteral("助理"), cdCCM->KaSUBUSERNAME,
               CanModify && kind != TKaUserKind_KaSUBUSER ? QStringLiteral("設定") : QString(),
               [this] { SetAssistant(); });
    const bool pickProfessional = CanModify && kind != TKaUserKind_KaUSER;
    PartyGroup(row, QStringLiteral("專技人員"), cdCCM->KaUSERNAME,
               pickProfessional ? QStringLiteral("設定") : QStringLiteral("查詢"), [this, pickProfessional] {
                   if (pickProfessional)
                       SetProfessional();
                   else
                       TKaManDialog::CreateByKey(cdCCM->KaUSERID->AsString())->Execute();
               });
    // The parameter comes from the record and not from the tab's key, because a new case has a
    // CCMID of its own. Opening must wait until the case is loaded, and from here on
    // HasPendingChanges and Upload include this dataset.
    cdCCMKa->ParamCCMID->setAsString(cdCCM->CCMID->AsString());
    cdCCMKa->Open();
    // The button is enabled only while the case has a first professional, tested anew at each
    // update, so it comes alive as soon as one is set.
    PartyGroup(
        row, QStringLiteral("第2專技人員"), cdCCMKa->CNAME, CanModify ? QStringLiteral("設定") : QString(),
        [this] { SetSecondProfessional(); }, [this] { return !cdCCM->KaUSERID->IsNull(); });
    const bool pickCompany = CanModify && kind != TKaUserKind_KaCOMPANY;
    PartyGroup(row, QStringLiteral("檢修公司"), cdCCM->KaCOMPNAME,
               pickCompany ? QStringLiteral("設定") : QStringLiteral("查詢"), [this, pickCompany] {
                   if (pickCompany)
                       SetCompany();
                   else
                       TKaCompDialog::CreateByKey(cdCCM->KaCOMPID->AsString())->Execute();
               });
}

void TCCMFrame::BuildReportGroup(TevLayoutGroup* parent)
{
    TevLayoutGroup* g = Row(parent, QStringLiteral("檢修內容"));
    if (CanModify) {
        // The choices are last year, this year and next year by the computer's clock in the
        // Gregorian calendar: a page built in 2025 offers 2024, 2025 and 2026.
        const int year = QDate::currentDate().year();
        g->NewDBComboBox(avTop, ahLeft, cdCCM->IYEAR,
                         {QString::number(year - 1), QString::number(year), QString::number(year + 1)},
                         false);
        g->NewDBComboBox(avTop, ahLeft, cdCCM->ISEQ,
                         {QStringLiteral("上半年"), QStringLiteral("下半年"), QStringLiteral("全年度")},
                         false);
        g->NewDBDateEdit(avTop, ahLeft, cdCCM->BDATE);
        g->NewDBDateEdit(avTop, ahLeft, cdCCM->EDATE);
        // Created without a list source; the repository item then supplies the list, keyed by S103
        // and showing name, telephone and address. The case stores the S103 code alone.
        TevDBLookupComboBox* unit = g->NewDBLookupComboBox(avTop, ahLeft, cdCCM->S103, nullptr);
        unit->setRepositoryItem(
            NewLookupProperties(*cdS103, cdS103->S103, {cdS103->S103NAME, cdS103->TEL, cdS103->ADDR}, 0));
        unit->Bind(unit->DataBinding->DataSource(), QStringLiteral("S103"));
        ui::setControlWidth(unit, 108);
    } else {
        for (data::Field* f : {cdCCM->IYEAR, cdCCM->ISEQ, cdCCM->BDATE, cdCCM->EDATE})
            g->NewDBLabel(avTop, ahLeft, f, true);
        // Locate moves the lookup dataset to the case's unit so that its name can be read. A code
        // missing from the list produces no label at all.
        if (cdS103->Locate(QStringLiteral("S103"), cdCCM->S103->AsString()))
            g->NewLabel(avTop, ahLeft,
                        cdCCM->S103->DisplayLabel() + QStringLiteral(":") + cdS103->S103NAME->AsString());
    }
}

void TCCMFrame::BuildListGroups(TevLayoutGroup* parent)
{
    TevLayoutGroup* lists = parent->NewSubHoriGroup(avClient, ahClient, QString(), false);
    // These helpers tie an action to its list having rows and hand the action back, so the call
    // can stand inside NewButton. The pointer is captured by value because the handler outlives
    // this method.
    const auto whilePages = [this](TevAction* a) {
        a->OnUpdate = [this, a] { a->setEnabled(!cdCCMPage->IsEmpty()); };
        return a;
    };
    const auto whileAtts = [this](TevAction* a) {
        a->OnUpdate = [this, a] { a->setEnabled(!cdCCMAtts->IsEmpty()); };
        return a;
    };

    TevLayoutGroup* pages = lists->NewSubGroup(avClient, ahLeft, QStringLiteral("消防設備檢查表"));
    TevLayoutGroup* pageButtons = Row(pages);
    if (CanModify) {
        pageButtons->NewButton(
            whilePages(lcMain->NewAction(QStringLiteral("刪除"), [this] { DeletePage(); }, {})), ahLeft,
            avTop);
        pageButtons->NewButton(lcMain->NewAction(QStringLiteral("新增"), [this] { AddPages(); }, {}), ahRight,
                               avTop);
        pageButtons->NewButton(
            whilePages(lcMain->NewAction(QStringLiteral("編輯"), [this] { EditPage(); }, {})), ahRight,
            avTop);
        pageButtons->NewButton(
            whilePages(lcMain->NewAction(QStringLiteral("複製"), [this] { CopyPage(); }, {})), ahRight,
            avTop);
    } else {
        pageButtons->NewButton(
            whilePages(lcMain->NewAction(QStringLiteral("查詢"), [this] { ViewPage(); }, {})), ahRight,
            avTop);
    }
    m_pageView = pages->NewGrid(avClient, ahClient)->NewRecordView(cdCCMPage->NewDataSource(), true);
    m_pageView->AutoWidth();  // the table's name and note show whole

    lists->NewSpliterItem();

    TevLayoutGroup* atts = lists->NewSubGroup(avClient, ahClient, QStringLiteral("附件"));
    TevLayoutGroup* attButtons = Row(atts);
    if (CanModify) {
        attButtons->NewButton(
            whileAtts(lcMain->NewAction(QStringLiteral("刪除"), [this] { DeleteAttachment(); }, {})), ahLeft,
            avTop);
        attButtons->NewButton(lcMain->NewAction(QStringLiteral("新增"), [this] { AddAttachments(); }, {}),
                              ahRight, avTop);
        attButtons->NewLabelRed(avTop, ahRight, QStringLiteral("請使用右鍵設定附件類別"));
    }
    // Built in both modes, since viewing changes nothing. It has its own condition because a row
    // being present is not enough; see CanViewAttachment.
    TevAction* view = lcMain->NewAction(QStringLiteral("查看檔案"), [this] { ViewAttachment(); }, {});
    view->OnUpdate = [this, view] { view->setEnabled(CanViewAttachment()); };
    attButtons->NewButton(view, ahRight, avTop);
    m_attsView = atts->NewGrid(avClient, ahClient)->NewRecordView(cdCCMAtts->NewDataSource(), true);
    m_attsView->AutoWidth();

    if (CanModify && cdCCMAttsKind->RecordCount() > 1) {
        QList<QAction*> entries;
        data::ClientDataSet* kinds = cdCCMAttsKind->ClientDataSet();
        // Starts at 1, so the first kind in the list is not offered: with four kinds the menu
        // shows those at rows 1, 2 and 3. With a single kind there would be no entry, hence the
        // count test above. Reading by row index leaves the dataset's current record alone.
        for (int row = 1; row < kinds->RecordCount(); ++row) {
            const QString name = kinds->ValueAt(row, cdCCMAttsKind->CCMATTSKINDNAME).toString();
            // The name is copied into the lambda since the loop variable is gone by the time the
            // menu is used; SetAttachmentKind turns it back into a code.
            entries << lcMain->NewAction(name, [this, name] { SetAttachmentKind(name); }, {});
        }
        NewGridViewPopupMenu(m_attsView, entries, gvhtCell);
    }
}

void TCCMFrame::BuildResultGroup(TevLayoutGroup* parent)
{
    parent->NewSpliterItem();
    TevLayoutGroup* result = parent->NewSubGroup(avBottom, ahClient, QStringLiteral("檢修結果"));
    TevLayoutGroup* line = Row(result);
    if (CanModify) {
        line->NewDBComboBox(avTop, ahLeft, cdCCM->STATUS, {QStringLiteral("符合"), QStringLiteral("不符合")},
                            false);
        line->NewDBDateEdit(avTop, ahLeft, cdCCM->FDATE);
        line->NewButton(lcMain->NewAction(QStringLiteral("取得檢查表備註"), [this] { CollectRemarks(); }, {}),
                        ahRight, avTop);
        result->NewDBMemoEdit(avTop, ahClient, cdCCM->FMETHOD, true)
            ->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    } else {
        line->NewDBLabel(avTop, ahLeft, cdCCM->STATUS, true);
        line->NewDBLabel(avTop, ahLeft, cdCCM->FDATE, true);
        result->NewDBStaticMemo(avTop, ahClient, cdCCM->FMETHOD, false, true);
    }
    // The memo for the authority exists on the page for index 1 alone. On a read-only case it is
    // left out when empty.
    if (AuthorityIndex != 1)
        return;
    if (CanModify) {
        parent->NewDBMemoEdit(avBottom, ahClient, cdCCM->USERMEMO, true)
            ->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        parent->NewLabelBlue(avBottom, ahLeft,
                             QStringLiteral("如合併場所申報，應鍵入合併申報場所名稱及地址，方便局方受理，"
                                            "相關補充也可在此說明。"));
    } else if (!cdCCM->USERMEMO->AsString().isEmpty()) {
        parent->NewDBStaticMemo(avBottom, ahClient, cdCCM->USERMEMO, false, true);
    }
}

// The parties and the site --------------------------------------------------------------------------

template <class Dialog>
void TCCMFrame::RunCaseDialog()
{
    // The dialog works on the frame's current case record, so confirming needs no copying back. A
    // confirmed dialog that changed nothing takes the Cancel path as well, which avoids posting an
    // untouched record and enabling the upload for nothing.
    auto dialog = TEvCustomDialog::Create<Dialog>(this);
    const bool confirmed = dialog->Execute();
    if (confirmed && cdCCM->Modified())
        cdCCM->Post();
    else
        cdCCM->Cancel();
}

void TCCMFrame::EditHolder()
{
    if (CanModify)
        RunCaseDialog<TCCMEditManDialog>();
    else
        RunCaseDialog<TCCMViewManDialog>();
}

void TCCMFrame::EditSite()
{
    if (CanModify)
        RunCaseDialog<TCCMEditSBMDialog>();
    else
        RunCaseDialog<TCCMViewSBMDialog>();
}

void TCCMFrame::SetAssistant()
{
    auto picker = TEvCustomDialog::Create<TKaSubUserSelectDialog>();
    if (!picker->Execute())
        return;
    // Both the key and the name are written: the key identifies the assistant, and the label on
    // the page reads the name from the case row without another query.
    cdCCM->Edit();
    cdCCM->KaSUBUSERID->setAsString(picker->cdKaSubUserList->KaSUBUSERID->AsString());
    cdCCM->KaSUBUSERNAME->setAsString(picker->cdKaSubUserList->KaSUBUSERNAME->AsString());
    cdCCM->Post();
}

void TCCMFrame::SetProfessional()
{
    auto picker = TEvCustomDialog::Create<TKaManSelectDialog>();
    if (!picker->Execute())
        return;
    pubrm::TKaUserListsCDS* list = picker->cdKaUserList;
    cdCCM->Edit();
    cdCCM->KaUSERID->setAsString(list->KaUSERID->AsString());
    cdCCM->KaUSERNAME->setAsString(list->KaUSERNAME->AsString());
    // The company follows the professional. Choosing one who has no company clears the case's
    // company too, so that the previous professional's company does not remain beside him.
    if (list->KaCOMPID->IsNull()) {
        cdCCM->KaCOMPID->Clear();
        cdCCM->KaCOMPNAME->Clear();
    } else {
        cdCCM->KaCOMPID->setAsString(list->KaCOMPID->AsString());
        cdCCM->KaCOMPNAME->setAsString(list->KaCOMPNAME->AsString());
    }
    cdCCM->Post();
}

void TCCMFrame::SetCompany()
{
    auto picker = TEvCustomDialog::Create<TKaCompSelectDialog>();
    if (!picker->Execute())
        return;
    cdCCM->Edit();
    // Execute returns true for the clearing button as well as for a choice, so the result must be
    // examined before the list's current row is used.
    if (picker->result() == mrYes) {  // "清除設定"
        cdCCM->KaCOMPID->Clear();
        cdCCM->KaCOMPNAME->Clear();
    } else {
        cdCCM->KaCOMPID->setAsString(picker->cdKaCompList->KaCOMPID->AsString());
        cdCCM->KaCOMPNAME->setAsString(picker->cdKaCompList->KaCOMPNAME->AsString());
    }
    cdCCM->Post();
}

void TCCMFrame::SetSecondProfessional()
{
    auto dialog = TEvCustomDialog::Create<TKaUSERInsertCard>(this);
    // The return value is ignored because there are three outcomes, not two; LastAnswer tells
    // clearing apart from merely closing the dialog.
    dialog->Execute();
    switch (dialog->LastAnswer()) {
        case TKaUSERInsertCard::Answer::Confirmed:
            // A case has at most one second professional here: the first choice appends the row, a
            // later one overwrites it. The case key is needed only on a new row.
            if (cdCCMKa->IsEmpty()) {
                cdCCMKa->Append();
                cdCCMKa->CCMID->setAsString(cdCCM->CCMID->AsString());
            } else {
                cdCCMKa->Edit();
            }
            cdCCMKa->KaUSERID->setAsString(dialog->FID);
            cdCCMKa->CNAME->setAsString(dialog->FCardName);
            cdCCMKa->Post();
            // This dataset is not nested in the case, so applying it sends nothing else. A refused
            // change stays pending, HasPendingChanges reports it, and the next Upload tries again.
            cdCCMKa->ApplyUpdates(0);
            break;
        case TKaUSERInsertCard::Answer::Cleared:
            if (!cdCCMKa->IsEmpty()) {
                cdCCMKa->Delete();
                cdCCMKa->ApplyUpdates(0);
            }
            break;
        case TKaUSERInsertCard::Answer::Closed:  // Esc or the close box: nothing changes
            break;
    }
}

// The pages ---------------------------------------------------------------------------------------

void TCCMFrame::ApplyPages()
{
    // Pages have no apply of their own. Applying the case also sends every other posted change
    // waiting in it, such as an edited holder or a deleted attachment.
    cdCCM->ApplyUpdates(0);
}

void TCCMFrame::AddPages()
{
    auto dialog = TEvCustomDialog::Create<pages::TCCMPageSelectDialog>();
    if (!dialog->Execute())
        return;
    // Every chosen page is appended before they are applied: pages the server did not take wait
    // for "上  傳", none of them left out.
    for (const pages::PageSelectEntry& e : dialog->Selection().Entries()) {
        // Append fills in the page's GUID and case key through OnNewRecord. The loop then copies
        // the code, the two sequence numbers and the initial page data from the chosen entry.
        cdCCMPage->Append();
        cdCCMPage->CCMCODEID->setAsInteger(e.Data.ID);
        cdCCMPage->CCMDISP->setAsInteger(e.Data.MainSeq);
        cdCCMPage->CCMSUBDISP->setAsInteger(e.Data.SubSeq);
        cdCCMPage->CCMDATA->setAsString(e.Data.PageData);
        cdCCMPage->Post();
    }
    ApplyPages();
}

namespace {

// The current page of the frame as its page document reads it.
struct FramePage {
    // The records are declared before the document because it is handed their addresses: members
    // are constructed in declaration order and destroyed in reverse, so the records outlive it.
    // Reordering them would break this.
    CDSBookRecord caseRecord, pageRecord, attsRecord;
    pages::PageDocument document;
    FramePage(TCCMFrame& f)
        : caseRecord(f.cdCCM),
          pageRecord(f.cdCCMPage),
          attsRecord(f.cdCCMAtts),
          document(pages::PageBook::InspectionReport, f.cdCCMPage->CCMCODEID->AsInteger(),
                   *f.cdCCMPage->CCMDATA, {&caseRecord, &pageRecord, &attsRecord})
    {
    }
};

}  // namespace

void TCCMFrame::EditPage()
{
    if (cdCCMPage->IsEmpty())
        return;
    // The document is bound to the current page row, so that row must stay current while the
    // dialog shows. Declared before the dialog, it is also destroyed after it.
    FramePage page(*this);
    auto dialog = TEvCustomDialog::Create<TCCMPageEditDialog>(page.document, this);
    if (!dialog->Execute()) {
        cdCCMPage->Cancel();  // the note typed in the dialog
        return;
    }
    // Moves the edited content from the document into the row. The note is typed straight into the
    // row, so a change of the note alone arrives with WriteBack returning false and is picked up
    // by the second Post and the pending test below.
    if (page.document.WriteBack()) {
        cdCCMPage->Post();
        ApplyPages();
    }
    cdCCMPage->Post();
    if (HasPendingChanges())
        ApplyPages();
}

void TCCMFrame::ViewPage()
{
    if (cdCCMPage->IsEmpty())
        return;
    // The page must be a named local: the dialog, a temporary living until the end of the next
    // statement, refers to its document.
    FramePage page(*this);
    TEvCustomDialog::Create<TCCMPageViewDialog>(page.document, this)->Execute();
}

void TCCMFrame::CopyPage()
{
    if (cdCCMPage->IsEmpty() ||
        !AskYesNo(QStringLiteral("複製本") + cdCCMPage->CCMNAME->AsString() + QStringLiteral("資料 ?"), true))
        return;
    // The values are read before Append because Append makes the new, empty row current. The GUID
    // is not among them: the copy gets its own from OnNewRecord, which keeps the two pages
    // distinct.
    const QVariant code = cdCCMPage->CCMCODEID->Value(), disp = cdCCMPage->CCMDISP->Value(),
                   sub = cdCCMPage->CCMSUBDISP->Value(), text = cdCCMPage->CCMDATA->Value(),
                   note = cdCCMPage->CCMPAGENOTE->Value();
    cdCCMPage->Append();
    cdCCMPage->CCMCODEID->setValue(code);
    cdCCMPage->CCMDISP->setValue(disp);
    cdCCMPage->CCMSUBDISP->setValue(sub);
    cdCCMPage->CCMDATA->setValue(text);
    cdCCMPage->CCMPAGENOTE->setValue(note);
    cdCCMPage->Post();
}

void TCCMFrame::DeletePage()
{
    if (!cdCCMPage->IsEmpty() && AskDelete())
        cdCCMPage->Delete();
}

void TCCMFrame::CollectRemarks()
{
    if (!AskYesNo(QStringLiteral("取得檢查表所有備註內容 ?\n(本功能會刪除目前資料內容)"), false))
        return;
    std::vector<CCMRemarksPage> pages;
    const data::ClientDataSet* ds = cdCCMPage->ClientDataSet();
    // Walks the rows by index, so the page selected in the grid stays selected. Posted and not yet
    // uploaded pages are included, as the rows come from the client dataset. A code whose display
    // text is not a number becomes 0.
    for (int row = 0; row < ds->RecordCount(); ++row)
        pages.push_back({ds->DisplayTextAt(row, cdCCMPage->CCMCODEID).toInt(),
                         ds->ValueAt(row, cdCCMPage->CCMNAME).toString(),
                         ds->ValueAt(row, cdCCMPage->CCMPAGENOTE).toString(),
                         ds->ValueAt(row, cdCCMPage->CCMDATA).toString()});
    cdCCM->Edit();
    // The collected text replaces the whole field, including anything typed by hand, which is what
    // the question above warns of.
    cdCCM->FMETHOD->setAsString(CCMRemarksText(CollectCCMRemarks(pages)));
    cdCCM->Post();
}

// The attachments ---------------------------------------------------------------------------------

void TCCMFrame::AddAttachments()
{
    auto dialog = TEvCustomDialog::Create<TUploadFileDialog>(this);
    // The size limit depends on the authority; when none is defined the dialog keeps its own
    // setting.
    if (const std::optional<int> limit = CCMAttachmentMaxSizeM(AuthorityIndex))
        dialog->SetAllowMaxSizeM(*limit);
    // Stored while the dialog shows, file by file: a file whose content the server did not take
    // stops there, the dialog open with it and the files after it. A file whose content is stored
    // leaves the list; its row goes with the case, and waits for "上  傳" when that apply fails.
    dialog->OnFinish = [&] {
        // A copy of the list is walked, because RemoveFile shortens the dialog's list during the
        // loop.
        const QStringList files = dialog->Files();
        TStatusBar* bar = MainForm ? MainForm->StatusBar : nullptr;
        if (bar)
            bar->BeginProgress(int(files.size()), QStringLiteral("資料處理中..."));
        // Ends the progress display on every way out, including the exception AddAttachment raises
        // for a refused file. The bar is null when there is no main form.
        const auto endProgress = qScopeGuard([bar] {
            if (bar)
                bar->EndProgress();
        });
        for (const QString& picked : files) {
            // ProcessFile gets a copy of the name that it may alter, while RemoveFile below still
            // needs the name exactly as picked.
            QString file = picked;
            const QByteArray content = dialog->ProcessFile(file);
            // Empty content creates no attachment, yet the file still leaves the list and counts
            // as a progress step.
            if (!content.isEmpty())
                AddAttachment(file, content);
            dialog->RemoveFile(picked);
            if (!content.isEmpty())
                cdCCM->ApplyUpdates(0);
            if (bar)
                bar->StepProgress();
        }
    };
    dialog->Execute();
}

void TCCMFrame::AddAttachment(const QString& file, const QByteArray& content)
{
    try {
        // Append comes first since it generates the CCMATTSID under which the content is stored.
        // The content is applied to the server before the attachment row is posted, so no posted
        // row points to content that was refused.
        cdCCMAtts->Append();
        cdCCMFiles->ParamCCMGUID->setAsString(cdCCMAtts->CCMATTSID->AsString());
        cdCCMFiles->Open();
        cdCCMFiles->Append();
        cdCCMFiles->CCMGUID->setAsString(cdCCMAtts->CCMATTSID->AsString());
        cdCCMFiles->CCMFILE->setAsBytes(content);
        cdCCMFiles->Post();
        // Thrown inside the try block on purpose: the handler below cleans up and passes the error
        // on, which also stops the caller's loop.
        if (cdCCMFiles->ApplyUpdates(0) != 0)
            throw data::DataSetError(QStringLiteral("檔案:") + QFileInfo(file).fileName() +
                                     QStringLiteral("上傳失敗"));
        cdCCMAtts->FILENAME->setAsString(CCMAttachmentName(file));
        cdCCMAtts->EXT->setAsString(CCMAttachmentExt(file));
        cdCCMAtts->XSIZE->setAsInteger(int(content.size()));
        cdCCMAtts->Post();
        cdCCMFiles->Close();
    } catch (...) {
        // Closing discards the refused content, and Cancel drops the unposted attachment row. The
        // running number is not taken back: if the highest was 3 and this file had taken 4, the
        // next one gets 5, so gaps are normal.
        cdCCMFiles->Close();
        cdCCMAtts->Cancel();
        throw;
    }
}

bool TCCMFrame::CanViewAttachment() const
{
    // Number 0, the application form, can be viewed only once the case is accepted; every other
    // attachment can be viewed at any status.
    return !cdCCMAtts->IsEmpty() &&
           (cdCCMAtts->CCMSEQ->AsInteger() != 0 || IsAccepted(cdCCM->KaSTATUS->AsString()));
}

void TCCMFrame::ViewAttachment()
{
    if (!CanViewAttachment())
        return;
    // A case marked as history has its contents read through the archive dataset. Both share one
    // interface, so the steps below are the same for either.
    TCCMFilesCDS* files = UsesArchiveProviders(cdCCM->ISHISTORY->Value()) ? cd_CCMFiles : cdCCMFiles;
    files->ParamCCMGUID->setAsString(cdCCMAtts->CCMATTSID->AsString());
    files->Open();
    // Closes the dataset even when opening the temporary file throws, leaving it ready for the
    // next GUID.
    const auto close = qScopeGuard([files] { files->Close(); });
    // The name is built as id-name.extension, so "report" with "pdf" becomes "<id>-report.pdf".
    // The id keeps equally named attachments apart, and the extension lets the system choose a
    // program.
    OpenBlobAsTempFile(files->CCMFILE->AsBytes(), cdCCMAtts->CCMATTSID->AsString() + QLatin1Char('-') +
                                                      cdCCMAtts->FILENAME->AsString() + QLatin1Char('.') +
                                                      cdCCMAtts->EXT->AsString());
}

void TCCMFrame::DeleteAttachment()
{
    // Only the attachment row is deleted here, and the deletion waits for the next apply of the
    // case.
    if (!cdCCMAtts->IsEmpty() && AskDelete())
        cdCCMAtts->Delete();
}

void TCCMFrame::SetAttachmentKind(const QString& kindName)
{
    // The application form keeps its kind.
    if (cdCCMAtts->IsEmpty() || cdCCMAtts->CCMSEQ->AsInteger() == 0)
        return;
    // Locate also moves the kind list to the matching row, whose code is read below. An unknown
    // name leaves the attachment as it was.
    if (!cdCCMAttsKind->Locate(QStringLiteral("CCMATTSKINDNAME"), kindName))
        return;
    cdCCMAtts->Edit();
    cdCCMAtts->CCMATTSKIND->setAsString(cdCCMAttsKind->CCMATTSKIND->AsString());
    cdCCMAtts->Post();
}

}  // namespace casedesk::ccmrm
