/*
 * Lets the user enter a new case and, for kinds that follow an earlier review, pick that earlier
 * case. The general dialog builds its editors on the fields its OpenDataSets override hands over,
 * and reacts to a change of kind through KindChanged. There the plan-review dialog runs the picker
 * and copies the chosen row into the new case. Finishing writes the chosen application items into
 * their own dataset, posts the case and applies it. OpenDataSets has to run before any editor is
 * made, and the picker's list exists only once its BuildControls has run.
 */
#include "cases/cam_cbm/widgets/camnewdialog.h"

#include "cases/cam_cbm/widgets/captiontext.h"
#include "cases/cam_cbm/widgets/caseeditoritems.h"
#include "framework/core/guid.h"
#include "framework/gui/dbeditors.h"
#include "framework/gui/grids/grids.h"
#include "framework/gui/repository.h"
#include "shell/addressdialog.h"
#include "shell/authority.h"
#include "shell/mainform.h"

namespace casedesk::camrm {
namespace {

// Restores the leading zero lost when a catalogue code is kept as a number in a list item: 3 gives
// "03", 12 gives "12". A longer number is not cut, so 100 stays "100".
QString TwoDigits(int code)
{
    return QStringLiteral("%1").arg(code, 2, 10, QChar(u'0'));
}

}  // namespace

// The new-case dialog ---------------------------------------------------------------------------

void TCaseNewDialog::BuildControls()
{
    TAskConfirmDialog::BuildControls();
    SetWidth(800);
    SetHeight(300);
    // Every editor below binds to a field in d, so the datasets must be opened first.
    d = OpenDataSets();
    data::DataSource* source = d.cases->NewDataSource();
    lcDialog->DataSource = source;
    // Only a change of the kind field matters here. KindChanged itself writes to the case, even
    // clearing the kind, and the flag keeps those writes from starting it again.
    connect(source, &data::DataSource::recordChanged, this, [this](data::Field* field) {
        if (field != d.f.kind || m_inKindChange)
            return;
        m_inKindChange = true;
        // Clears the flag on every way out, an exception included; otherwise later changes of kind
        // would be ignored.
        struct Reset {
            bool& flag;
            ~Reset() { flag = false; }
        } reset{m_inKindChange};
        KindChanged();
    });

    const int authority = AuthorityIndex;
    TevLayoutGroup* body = lcDialog->NewHoriGroup(avClient, ahClient, QString());
    TevLayoutGroup* group = body->NewSubGroup(avClient, ahClient, Text("新案件"));
    TevLayoutGroup* row = group->NewSubHoriGroup(avTop, ahClient, QString());
    edKind = row->NewDBComboBox(avTop, ahLeft, d.f.kind, d.kindList, false);
    TevDBComboBox* use = row->NewDBComboBox(avTop, ahLeft, d.useType);
    if (MainForm && MainForm->erUseType)
        use->setRepositoryItem(MainForm->erUseType);
    row->NewDBDateEdit(avTop, ahLeft, d.buildDate);
    group->NewDBTextEdit(avTop, ahClient, d.f.name);
    row = group->NewSubHoriGroup(avTop, ahClient, QString());
    row->NewDBTextEdit(avTop, ahClient, d.f.addr);
    row->NewButton(lcDialog->NewAction(
                       Text("地址工具"), [this] { EditSiteAddress(d.f.addr); }, nullptr),
                   ahRight, avTop);
    if (authority != 0) {
        row = group->NewSubHoriGroup(avTop, ahClient, QString());
        row->NewDBTextEdit(avTop, ahLeft, d.f.buildLic);
        if (authority == 1)
            row->NewLabelBlue(avTop, ahLeft, Text("(範例:100建字第00001號)"));
        row = group->NewSubHoriGroup(avTop, ahClient, QString());
        row->NewDBTextEdit(avTop, ahLeft, d.f.useLic);
        if (authority == 1)
            row->NewLabelBlue(avTop, ahLeft, Text("(範例:100使字第00001號)"));
    }
    row = group->NewSubHoriGroup(avTop, ahClient, QString());
    for (data::Field* f : {d.f.height, d.f.upFloors, d.downFloors})
        row->NewDBTextEdit(avTop, ahLeft, f);
    row = group->NewSubHoriGroup(avTop, ahClient, QString());
    row->NewDBTextEdit(avTop, ahLeft, d.f.allArea);
    if (authority != 0)
        row->NewDBTextEdit(avTop, ahLeft, d.caseArea);
    row = group->NewSubHoriGroup(avTop, ahClient, QString());
    row->NewDBLookups(avTop, ahLeft, d.f.use, d.f.useName, S204RepositoryItem(*d.uses));

    // With an empty catalogue neither the check list nor the building combo is made, which is why
    // CanFinish and DoFinish test the pointers before using them.
    if (d.catalogue->IsEmpty())
        return;
    data::ClientDataSet* items = d.catalogue->ClientDataSet();
    if (authority != 0) {
        TevLayoutGroup* other = body->NewSubGroup(avClient, ahRight, Text("其他申請項目"));
        aKinds = other->NewCheckListBox(avClient, ahClient);
        aKinds->setFixedWidth(170);
        // Reads the rows by index. The code is stored with the item as a number, so "03" becomes 3
        // until DoFinish formats it again.
        for (int r = 0; r < d.catalogue->RecordCount(); ++r) {
            const QString code = items->ValueAt(r, d.catalogueId).toString();
            if (OffersApplicationItem(authority, code))
                aKinds->AddItem(items->DisplayTextAt(r, d.catalogueName))
                    ->setData(Qt::UserRole, code.toInt());
        }
    } else {
        TevLayoutGroup* building = body->NewSubGroup(avTop, ahRight, Text("建築物種類"));
        aQRAKinds = building->NewImageComboBox(avTop, ahLeft, QString());
        for (int r = 0; r < d.catalogue->RecordCount(); ++r)
            AddImageComboItem(aQRAKinds->properties(), items->ValueAt(r, d.catalogueId).toString().toInt(),
                              items->DisplayTextAt(r, d.catalogueName));
        // Starts with no building kind chosen, so that CanFinish can tell a real choice from an
        // untouched combo.
        aQRAKinds->setEditValue(QVariant());
    }
}

// The hint is also the verdict: an empty text lets the dialog finish, any other text is shown and
// blocks it. buildingKind is false as well when the combo was not built.
bool TCaseNewDialog::CanFinish()
{
    const bool buildingKind =
        aQRAKinds && aQRAKinds->editValue().isValid() && !aQRAKinds->editValue().isNull();
    SetHintMessage(NewCaseHint(d.f, AuthorityIndex, buildingKind));
    return HintMessage().isEmpty();
}

bool TCaseNewDialog::DoFinish()
{
    // Appends and posts one application item; called once for each ticked entry, or once for the
    // building kind.
    const auto choose = [this](int code, const QString& name) {
        d.chosenKinds->Append();
        d.chosenId->setAsString(TwoDigits(code));
        d.chosenName->setAsString(name);
        d.chosenKinds->Post();
    };
    // The new case is stored while the dialog shows: one that does not reach the server, or that
    // it refuses, keeps the dialog open with what was typed, its application items (made here)
    // taken back to be made again.
    try {
        if (aKinds) {
            for (int i = 0; i < aKinds->count(); ++i)
                if (aKinds->Checked(i))
                    choose(aKinds->item(i)->data(Qt::UserRole).toInt(), aKinds->item(i)->text());
        } else if (aQRAKinds) {
            choose(aQRAKinds->editValue().toInt(), aQRAKinds->currentText());
        }
        // The items are already posted at this point, so they are in place when the case is
        // applied.
        d.cases->Post();
        ApplyOrRaise(*d.cases);
    } catch (...) {
        // Cancel drops an item still being entered, CancelUpdates those already posted. Without
        // this, two ticked items would be four after a second try. The case's own fields are not
        // touched.
        d.chosenKinds->Cancel();
        d.chosenKinds->CancelUpdates();
        throw;
    }
    // Reached only when the apply raised nothing.
    return TAskConfirmDialog::DoFinish();
}

// The connection is borrowed: it is not deleted here and must outlive the dialog's datasets.
TCAMNewDialog::TCAMNewDialog(TCAMRMDataSnapConnection* aCon) : oCon(aCon) {}

TCAMNewDialog::~TCAMNewDialog()
{
    delete cdCAM;
    delete cdCAMKD;
}

// Opens the catalogue and the case, then maps their fields to the general dialog's names. The
// application items are a dataset nested in the case's qCAMKS field, tied to it before the case is
// opened.
NewCaseSets TCAMNewDialog::OpenDataSets()
{
    cdCAMKD = TBaseCAMRMCDS::CreateByConnection<TCAMKDCDS>(oCon);
    cdCAMKD->Open();
    cdCAM = TBaseCAMRMCDS::CreateByConnection<TCAMCDSEx>(oCon);
    cdCAMKS = TBaseGenCDS::CreateByDataSetField<TCAMKSCDS>(cdCAM, cdCAM->qCAMKS);
    // A fresh GUID matches no stored case, so nothing existing is loaded. It has to be set before
    // Open, which uses the parameter.
    cdCAM->ParamCAMID->setAsString(NewGuidString());
    cdCAM->Open();
    NewCaseSets s;
    s.cases = cdCAM;
    s.catalogue = cdCAMKD;
    s.chosenKinds = cdCAMKS;
    s.f = NewCaseFields{cdCAM->CAMNAME, cdCAM->ADDR,   cdCAM->KIND,    cdCAM->USELIC, cdCAM->BUILDLIC,
                        cdCAM->BHEIGHT, cdCAM->UFLOOR, cdCAM->ALLAREA, cdCAM->S204,   cdCAM->S204Name};
    s.useType = cdCAM->USETYPE;
    s.buildDate = cdCAM->BUILDDATE;
    s.downFloors = cdCAM->DFLOOR;
    s.caseArea = cdCAM->CASEAREA;
    s.uses = cdCAM->cdS204;
    s.catalogueId = cdCAMKD->CAMKDID;
    s.catalogueName = cdCAMKD->CAMKDNAME;
    s.chosenId = cdCAMKS->CAMKDID;
    s.chosenName = cdCAMKS->CAMKDNAME;
    s.kindList = NewCaseKinds(AuthorityIndex);
    return s;
}

// For a kind that needs an earlier review, runs the picker with what is already typed as its
// search text. The outcome is one of three: cancelled, declared not to be found, or a chosen row
// whose data replaces the typed data.
void TCAMNewDialog::KindChanged()
{
    const QString kind = cdCAM->KIND->AsString();
    if (!NeedsEarlierReview(kind))
        return;
    const EarlierReviewSearch start{cdCAM->CAMNAME->AsString(), cdCAM->ADDR->AsString(),
                                    cdCAM->BUILDLIC->AsString(), cdCAM->USELIC->AsString()};
    auto picker =
        TEvCustomDialog::Create<TCAMOriDialog>(oCon, EarlierReviewMayBeMissing(AuthorityIndex, kind), start);
    cdCAM->Edit();
    if (!picker->Execute()) {
        // Cancelling takes the kind back, so a kind needing an earlier review cannot stay without
        // an answer from the picker.
        cdCAM->KIND->Clear();
        return;
    }
    if (picker->CannotFind()) {
        // The kind and the typed data stay; only the link to an earlier case is emptied.
        cdCAM->CAMPID->Clear();
        return;
    }
    const TCAMOriListCDS* chosen = picker->cdCAMOriList;
    cdCAM->CAMPID->setAsString(chosen->CAMID->AsString());
    cdCAM->CAMNAME->setValue(chosen->CAMNAME->Value());
    cdCAM->ADDR->setValue(chosen->ADDR->Value());
    // A date value of 0 or less is not copied and the case keeps the build date it has. The other
    // fields are overwritten whatever the chosen row holds.
    if (chosen->BUILDDATE->AsFloat() > 0)
        cdCAM->BUILDDATE->setValue(chosen->BUILDDATE->Value());
    cdCAM->BUILDLIC->setValue(chosen->BUILDLIC->Value());
    cdCAM->USETYPE->setValue(chosen->USETYPE->Value());
    cdCAM->USELIC->setValue(chosen->USELIC->Value());
}

// The picker of the plan-review case --------------------------------------------------------------

TOriginalCaseDialog::TOriginalCaseDialog(ListMaker makeList, Hint hint, bool cannotFindShown,
                                         const EarlierReviewSearch& start)
    : FMakeList(std::move(makeList)), FHint(std::move(hint)), FCannotFindShown(cannotFindShown), FStart(start)
{
}

TOriginalCaseDialog::~TOriginalCaseDialog() = default;

void TOriginalCaseDialog::BuildControls()
{
    TAskConfirmDialog::BuildControls();
    SetWidth(850);
    SetHeight(600);
    // The list is made here rather than in the constructor; it stays closed until the user
    // searches, even though the search boxes are filled in below.
    FList.reset(FMakeList());
    TevLayoutGroup* group = lcDialog->NewGroup(avClient, ahClient, Text("原審案件"));
    TevLayoutGroup* row = group->NewSubHoriGroup(avTop, ahClient, QString());
    edName = row->NewTextEdit(avTop, ahLeft, Text("名稱"), 20);
    edAddr = row->NewTextEdit(avTop, ahLeft, Text("地點"), 20);
    row->NewButton(lcDialog->NewAction(
                       Text("查詢"), [this] { Search(); }, nullptr),
                   ahLeft, avTop);
    row = group->NewSubHoriGroup(avTop, ahClient, QString());
    edBuildLic = row->NewTextEdit(avTop, ahLeft, Text("建照號碼"), 20);
    edUseLic = row->NewTextEdit(avTop, ahLeft, Text("使照號碼"), 20);
    edName->setText(FStart.name);
    edAddr->setText(FStart.address);
    edBuildLic->setText(FStart.buildPermit);
    edUseLic->setText(FStart.usePermit);
    group->NewLabelBlue(avTop, ahLeft, Text("請使用名稱或地點關鍵字查詢,如找不到可縮短關鍵字"));
    group->NewGrid(avClient, ahClient)
        ->NewRecordView(FList->NewDataSource(), true)
        ->setEditTriggers(QAbstractItemView::NoEditTriggers);
    lgCantFind = group->NewSubGroup(avBottom, ahClient, Text("找不到原審案件"));
    edCanNotFond = lgCantFind->NewCheckBox(Text("確認在系統找不到原審案件"), ahLeft, avTop);
    // The check box is always created and its group merely hidden, so CannotFind can read it in
    // either case.
    lgCantFind->SetVisible(FCannotFindShown);
}

// The old conditions are cleared first; otherwise each search would add to the previous one and
// narrow it further.
void TOriginalCaseDialog::Search()
{
    FList->Close();
    FList->Params().Clear();
    for (const QString& condition :
         EarlierReviewConditions({edName->text(), edAddr->text(), edBuildLic->text(), edUseLic->text()}))
        FList->AddSqlParam(condition);
    FList->Open();
}

bool TOriginalCaseDialog::CannotFind() const
{
    return edCanNotFond->isChecked();
}

// The tick counts only while its group is visible. The hint also learns whether the list is open
// with at least one row, so a search not yet run counts as no result.
bool TOriginalCaseDialog::CanFinish()
{
    SetHintMessage(FHint(CannotFind() && lgCantFind->Visible(), FList->Active() && !FList->IsEmpty(),
                         lgCantFind->Visible()));
    return HintMessage().isEmpty();
}

// Passes the base a maker for the list, which runs later in BuildControls, so the connection must
// still be alive then.
TCAMOriDialog::TCAMOriDialog(TCAMRMDataSnapConnection* aCon, bool cannotFindShown,
                             const EarlierReviewSearch& start)
    : TOriginalCaseDialog([aCon] { return TBaseCAMRMCDS::CreateByConnection<TCAMOriListCDS>(aCon); },
                          EarlierReviewHint, cannotFindShown, start)
{
}

void TCAMOriDialog::BuildControls()
{
    TOriginalCaseDialog::BuildControls();
    // The cast holds because the maker given in the constructor creates this very type. FList
    // keeps ownership; this is a typed pointer for reading the chosen row, valid only after the
    // base has built the list.
    cdCAMOriList = static_cast<TCAMOriListCDS*>(FList.get());
}

}  // namespace casedesk::camrm
