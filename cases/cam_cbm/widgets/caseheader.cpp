/*
 * Lays out the top part of a case frame and runs its buttons. Build fills the layout control from
 * top to bottom, and the layout flags choose for each item between an editor, a label, a tool
 * button or nothing at all. The choosing and permit tools open a dialog, stop if it is cancelled,
 * and otherwise write the result into the case record between Edit and Post, where the bound
 * labels and editors show it. Work that belongs to the frame, such as saving and uploading, is
 * reached through the callbacks. The actions capture this, so the header must stay in place as
 * long as its buttons can be pressed.
 */
#include "cases/cam_cbm/widgets/caseheader.h"

#include "cases/cam_cbm/caserules.h"
#include "cases/cam_cbm/widgets/camdialogs.h"
#include "cases/cam_cbm/widgets/captiontext.h"
#include "cases/cam_cbm/widgets/caseeditoritems.h"
#include "framework/core/dates.h"
#include "framework/data/servergencds.h"
#include "framework/gui/dbeditors.h"
#include "framework/gui/grids/grids.h"
#include "framework/gui/repository.h"
#include "platform/ui/layoutcontrol.h"
#include "shell/addressdialog.h"
#include "shell/fireplandialog.h"
#include "shell/mainform.h"
#include "shell/permitdialogs.h"
#include "shell/pickerdialogs.h"

namespace casedesk::camrm {
namespace {

// The text a permit or land-lot dialog composes, put into the case's field on confirmation.
template <class Dialog, class Getter>
void SetFromDialog(TServerGenCDS* cases, data::Field* field, Getter get)
{
    // The dialog is confirmed before the record enters edit mode, so a cancel leaves neither a
    // changed field nor an open edit behind.
    auto dialog = TEvCustomDialog::Create<Dialog>();
    if (!dialog->Execute())
        return;
    cases->Edit();
    // get is a pointer to a member function of the dialog class, which lets one template serve the
    // building permit, use permit and land-lot dialogs.
    field->setAsString(((*dialog).*get)());
    cases->Post();
}

// Copies a value but keeps null as null: setAsString alone would be handed the text of a null
// source instead of clearing the target. ChooseProfessional needs this for a professional without
// a company.
void SetOrClear(data::Field* field, const data::Field* from)
{
    if (from->IsNull())
        field->Clear();
    else
        field->setAsString(from->AsString());
}

}  // namespace

void RequestCaseChangeInto(TBaseGenCDS* history, data::Field* caseKey, const QString& key)
{
    // Taken before the dialog opens, so the row carries the user who started the request.
    const QString userName = RequireSessionUser().UserName();
    auto dialog = TEvCustomDialog::Create<TCAMModCaseDialog>();
    // Applied while the dialog shows: a request that does not reach the server, or that it
    // refuses, leaves the history as it was and the dialog open with the reason typed.
    dialog->OnFinish = [&, &typed = *dialog] {
        // The closure borrows the parameters and userName by reference, so it may run only until
        // Execute below returns. typed refers to the dialog itself, whose memo is read at the
        // moment the user finishes.
        const data::ClientDataSet* rows = history->ClientDataSet();
        history->ApplyFilled(true, [&] {
            caseKey->setAsString(key);
            rows->FieldByName(QStringLiteral("HDATE"))->setValue(LocalNow());
            rows->FieldByName(QStringLiteral("HMEMO"))->setAsString(typed.Memo());
            rows->FieldByName(QStringLiteral("HKIND"))->setAsString(cases::history::CaseChange());
            rows->FieldByName(QStringLiteral("USERNAME"))->setAsString(userName);
        });
    };
    // The result is not needed: the history row has been written by OnFinish, or the dialog was
    // left without one.
    dialog->Execute();
}

// Copies the field pointers, flags and callbacks, but the datasets and fields stay the frame's and
// must outlive the header. No widget exists until Build.
TCaseHeader::TCaseHeader(const CaseHeaderFields& fields, const CAMFrameLayout& layout,
                         const CAMCaseState& state, CaseHeaderCallbacks callbacks)
    : f(fields), m_layout(layout), m_state(state), m_callbacks(std::move(callbacks))
{
}

// Uses the layout control that Build stores in m_lc, so it can be called only after that
// assignment. The null last argument means the action gets no update handler; an action that has
// to be greyed out is made directly with NewAction, as acSaveAndUpload is.
TevAction* TCaseHeader::Action(const char* caption, std::function<void()> run)
{
    return m_lc->NewAction(Text(caption), std::move(run), nullptr);
}

void TCaseHeader::Build(TevLayOutControl* lc)
{
    m_lc = lc;
    // The title is passed as plain text read at this moment; it is not bound to the name field as
    // the editors below are. Inside the group, body holds the rows on the left and the application
    // kinds on the right, and the memo goes beneath both.
    TevLayoutGroup* head = lc->Group()->NewSubGroup(avTop, ahClient, f.name->AsString(), true);
    TevLayoutGroup* body = head->NewSubHoriGroup(avTop, ahClient, QString());
    TevLayoutGroup* column = body->NewSubGroup(avTop, ahClient, QString());

    // First row: the user's own number, the contact, the case actions and "存檔上傳".
    TevLayoutGroup* first = column->NewSubHoriGroup(avTop, ahClient, QString());
    SetEditHint(first->NewDBTextEdit(avTop, ahLeft, f.userNumber),
                Text("可自行輸入編號方便自行管理，本編號與申報流程無關"));
    if (m_layout.editContact) {
        SetEditHint(first->NewDBTextEdit(avTop, ahLeft, f.userMan), Text("空白未填申報書以專技人員取代"));
        SetEditHint(first->NewDBTextEdit(avTop, ahLeft, f.userTel),
                    Text("空白未填申報書以專技人員聯絡電話取代"));
    } else {
        first->NewDBLabel(avTop, ahLeft, f.userMan, true);
        first->NewDBLabel(avTop, ahLeft, f.userTel, true);
    }
    // Without the layout flag the action is not made and acCaseChange stays null, so whoever uses
    // the public pointer must test it first. The same holds for acExportAttachments.
    if (m_layout.caseChangeRequest) {
        acCaseChange = Action("案件變更申請", m_callbacks.requestCaseChange);
        first->NewButton(acCaseChange, ahLeft, avTop);
    }
    if (m_layout.exportAttachments) {
        acExportAttachments = Action("匯出附件", m_callbacks.exportAttachments);
        first->NewButton(acExportAttachments, ahLeft, avTop);
    }
    // The update handler goes through the member because the action does not exist yet when the
    // lambda is written. It calls hasPendingChanges without a test, so the frame has to supply
    // that callback; an empty std::function would throw.
    acSaveAndUpload = lc->NewAction(Text("存檔上傳"), m_callbacks.saveAndUpload,
                                    [this] { acSaveAndUpload->setEnabled(m_callbacks.hasPendingChanges()); });
    first->NewButton(acSaveAndUpload, ahRight, avTop);

    BuildPeople(column->NewSubHoriGroup(avTop, ahClient, QString()));
    BuildSiteData(column);

    // "申請類別": the kind and the other application items.
    TevLayoutGroup* kinds = body->NewSubGroup(avTop, ahRight, Text("申請類別"));
    kinds->NewDBStaticText(avTop, ahLeft, f.kind, true);
    TevGrid* kindGrid = kinds->NewGrid(avTop, ahLeft);
    // The kinds are only shown here: with no edit triggers, neither a click nor a key opens a cell
    // editor.
    kindGrid->NewRecordView(f.kinds->NewDataSource(), true)
        ->setEditTriggers(QAbstractItemView::NoEditTriggers);
    kindGrid->setMinimumWidth(100);
    ui::setControlHeight(kindGrid, 110);
    if (m_layout.firePlan)
        kinds->NewButton(Action("施工中防護計畫", [this] { EditFirePlan(); }), ahLeft, avTop);

    TevDBMemoEdit* memo = head->NewDBMemoEdit(avTop, ahClient, f.userMemo, true);
    ui::setControlHeight(memo, 40);
    // A memo that may not be edited is still built, so its text stays readable in every layout.
    memo->setReadOnly(!m_layout.editUserMemo);
}

// Builds four groups side by side, each a caption with a name. Where the professional or the
// company may not be chosen, the button turns into a query that shows the current one; the
// assistant then has no button.
void TCaseHeader::BuildPeople(TevLayoutGroup* row)
{
    TevLayoutGroup* assistant = row->NewSubHoriGroup(avTop, ahLeft, Text("助理"));
    assistant->NewDBLabel(avTop, ahLeft, f.assistantName, false);
    if (m_layout.chooseAssistant)
        assistant->NewButton(Action("設定", [this] { ChooseAssistant(); }), ahLeft, avTop);

    TevLayoutGroup* professional = row->NewSubHoriGroup(avTop, ahLeft, Text("專技人員"));
    professional->NewDBLabel(avTop, ahLeft, f.professionalName, false);
    professional->NewButton(m_layout.chooseProfessional ? Action("設定", [this] { ChooseProfessional(); })
                                                        : Action("查詢", [this] { ShowProfessional(); }),
                            ahLeft, avTop);

    TevLayoutGroup* company = row->NewSubHoriGroup(avTop, ahLeft, Text("公司"));
    company->NewDBLabel(avTop, ahLeft, f.companyName, false);
    company->NewButton(m_layout.chooseCompany ? Action("設定", [this] { ChooseCompany(); })
                                              : Action("查詢", [this] { ShowCompany(); }),
                       ahLeft, avTop);

    TevLayoutGroup* officer = row->NewSubHoriGroup(avTop, ahClient, Text("承辦人"));
    officer->NewLabel(avTop, ahLeft, f.officerName->AsString());
    // officerNames is optional and is tested before the call. It runs once, while the header is
    // built, so the labels do not follow later changes to the lists.
    if (m_state.hasOfficer && f.officerNames)
        for (const QString& name : f.officerNames())
            officer->NewLabel(avTop, ahLeft, name);
}

// One code path serves both the editable and the read-only header: the small lambdas pick the
// widget, and the flags decide how the fields are spread over rows.
void TCaseHeader::BuildSiteData(TevLayoutGroup* column)
{
    TevLayoutGroup* site = column->NewSubGroup(avTop, ahClient, SiteDataCaption(m_state));
    const bool edit = m_layout.editSiteData;
    // As labels, the last of a row takes what its row has (at least its text), so the rows of a
    // case past registration fit the window as its editors do.
    const auto field = [edit](TevLayoutGroup* row, data::Field* fd, bool last = false) {
        if (edit)
            row->NewDBTextEdit(avTop, ahLeft, fd);
        else
            row->NewDBLabel(avTop, last ? ahClient : ahLeft, fd, true);
    };
    // The number before its tool fills the rest of its row (the tool at its end), so a long
    // land lot does not widen the header past its window.
    const auto tool = [this](TevLayoutGroup* row, data::Field* fd, const char* caption,
                             std::function<void()> run) {
        row->NewDBStaticText(avTop, ahClient, fd, true);
        row->NewButton(Action(caption, std::move(run)), ahRight, avTop);
    };
    const auto row = [site] { return site->NewSubHoriGroup(avTop, ahClient, QString()); };

    // line is the row being filled, and each later line = row() starts the next one below it. The
    // order of the statements is therefore the order on screen.
    TevLayoutGroup* line = row();
    if (edit) {
        TevDBComboBox* use = line->NewDBComboBox(avTop, ahLeft, f.useType);
        // Without a main window, or before it has its list of use types, the combo box is built
        // without that list.
        if (MainForm && MainForm->erUseType)
            use->setRepositoryItem(MainForm->erUseType);
        line->NewDBDateEdit(avTop, ahLeft, f.buildDate);
    } else {
        field(line, f.useType);
        field(line, f.buildDate);
    }
    // Edited, each permit number has a row of its own (with its tool, or typed), so the row of
    // the use type and date stays narrower than the window.
    if (edit && m_layout.permitTools) {
        tool(line, f.buildLic, "建照工具", [this] { EditBuildPermit(); });
        line = row();
        tool(line, f.useLic, "使照工具", [this] { EditUsePermit(); });
    } else if (edit) {
        field(line, f.buildLic);
        line = row();
        field(line, f.useLic);
    } else {
        field(line, f.buildLic);
        field(line, f.useLic, true);
    }

    line = row();
    for (data::Field* fd : {f.height, f.upFloors, f.downFloors})
        field(line, fd);
    field(line, f.allArea, true);
    line = row();
    // The case area has a flag of its own: it can be a label while the fields around it are
    // editors.
    if (edit && !m_layout.caseAreaAsLabel)
        line->NewDBTextEdit(avTop, ahLeft, f.caseArea);
    else
        line->NewDBLabel(avTop, ahLeft, f.caseArea, true);
    field(line, f.baseArea);
    if (edit) {
        // f.uses is dereferenced only in this branch, so a frame with editable site data must set
        // it; the labels below do without it.
        line->NewDBLookups(avTop, ahLeft, f.use, f.useName, S204RepositoryItem(*f.uses));
    } else {
        line->NewDBLabel(avTop, ahLeft, f.use, true);
        line->NewDBLabel(avTop, ahClient, f.useName, false);
    }

    line = row();
    // The name may take the rest of the row only if no land lot follows. Read-only with
    // landLotShown, for example, the name keeps to the left and the land lot fills the row; with
    // neither land-lot flag the name fills it.
    field(line, f.name, !m_layout.landLotTool && !m_layout.landLotShown);
    if (m_layout.landLotTool) {
        tool(line, f.landLot, "地號工具", [this] { EditLandLot(); });
    } else if (m_layout.landLotShown) {
        if (edit)  // typed: on a row of its own, as the permit numbers
            line = row();
        field(line, f.landLot, true);
    }
    line = row();
    field(line, f.addr, true);
    if (edit)
        line->NewButton(Action("地址工具", [this] { EditCaseAddress(); }), ahLeft, avTop);
}

// Id and name are written within one Edit and Post, so the name shown and the id stored change
// together.
void TCaseHeader::ChooseAssistant()
{
    auto dialog = TEvCustomDialog::Create<TKaSubUserSelectDialog>();
    if (!dialog->Execute())
        return;
    f.cases->Edit();
    f.assistantId->setAsString(dialog->cdKaSubUserList->KaSUBUSERID->AsString());
    f.assistantName->setAsString(dialog->cdKaSubUserList->KaSUBUSERNAME->AsString());
    f.cases->Post();
}

// Also replaces the case's company with that of the chosen professional, so a company set earlier
// is overwritten. To give the case another company, choose it after the professional.
void TCaseHeader::ChooseProfessional()
{
    auto dialog = TEvCustomDialog::Create<TKaManSelectDialog>();
    if (!dialog->Execute())
        return;
    const auto* list = dialog->cdKaUserList;
    f.cases->Edit();
    f.professionalId->setAsString(list->KaUSERID->AsString());
    f.professionalName->setAsString(list->KaUSERNAME->AsString());
    SetOrClear(f.companyId, list->KaCOMPID);
    f.companyName->setAsString(list->KaCOMPNAME->AsString());
    f.cases->Post();
}

void TCaseHeader::ChooseCompany()
{
    auto dialog = TEvCustomDialog::Create<TKaCompSelectDialog>();
    if (!dialog->Execute())
        return;
    f.cases->Edit();
    // Clearing counts as a confirmed dialog and gets past the test above. It must be told apart
    // here, before the list's current row is taken as the choice.
    if (dialog->result() == mrYes) {  // "清除設定"
        f.companyId->Clear();
        f.companyName->Clear();
    } else {
        f.companyId->setAsString(dialog->cdKaCompList->KaCOMPID->AsString());
        f.companyName->setAsString(dialog->cdKaCompList->KaCOMPNAME->AsString());
    }
    f.cases->Post();
}

// Shows the professional whose id the case holds and writes nothing to the case.
void TCaseHeader::ShowProfessional()
{
    TKaManDialog::CreateByKey(f.professionalId->AsString())->Execute();
}

void TCaseHeader::ShowCompany()
{
    TKaCompDialog::CreateByKey(f.companyId->AsString())->Execute();
}

void TCaseHeader::EditBuildPermit()
{
    SetFromDialog<TBuildLicDialog>(f.cases, f.buildLic, &TBuildLicDialog::GetBuildLic);
}

void TCaseHeader::EditUsePermit()
{
    SetFromDialog<TUseLicDialog>(f.cases, f.useLic, &TUseLicDialog::GetUseLic);
}

void TCaseHeader::EditLandLot()
{
    SetFromDialog<TGDDRDialog>(f.cases, f.landLot, &TGDDRDialog::GetGddr);
}

// Hands over the field itself, with no Edit or Post here, unlike the permit tools.
void TCaseHeader::EditCaseAddress()
{
    EditSiteAddress(f.addr);
}

// The plan dataset is open only while the dialog runs. Open stands outside the try, so a failure
// to open goes straight to the caller; once it is open, the dataset is closed both on the normal
// path and before an exception is passed on.
void TCaseHeader::EditFirePlan()
{
    f.firePlan->Open();
    try {
        TEvCustomDialog::Create<TFirePlanDialog>(f.firePlanCheck, f.kindId, f.kindName)->Execute();
    } catch (...) {
        f.firePlan->Close();
        throw;
    }
    f.firePlan->Close();
}

}  // namespace casedesk::camrm
