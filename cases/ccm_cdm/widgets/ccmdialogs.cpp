/*
 * Builds the dialogs opened from a case frame: view and edit forms for the premises and the
 * holder, the page editor and viewer, the picker of user-defined pages, and the card check for a
 * second professional. Each BuildControls calls its base first, because lcDialog is used right
 * after it. The case forms keep no copy of the data: their controls are bound to the current
 * record of the frame's cdCCM, so the frame must outlive them. CanFinish and DoFinish decide
 * whether a confirmation goes through, and callers read results such as the chosen page
 * afterwards.
 */
#include "cases/ccm_cdm/widgets/ccmdialogs.h"

#include "card/cardprompts.h"
#include "card/cdclogin.h"
#include "card/rocid.h"
#include "cases/ccm_cdm/widgets/ccmframe.h"
#include "ebook/widgets/edtcontroler.h"
#include "framework/gui/dbeditors.h"
#include "framework/gui/dialogsizes.h"
#include "framework/gui/grids/grids.h"
#include "framework/gui/questions.h"
#include "platform/ui/lookandfeel.h"
#include "shell/addressdialog.h"
#include "shell/mainform.h"

namespace casedesk::ccmrm {

// The case dialogs ------------------------------------------------------------------------------

TCCMBaseDialog::TCCMBaseDialog(TCCMFrame* aCCMFrame) : TAskConfirmDialog(nullptr), FCCMFrame(aCCMFrame) {}

void TCCMBaseDialog::BuildControls()
{
    TAskConfirmDialog::BuildControls();
    // Set before the derived dialogs add their controls, which are bound through it to the frame's
    // case record; a derived BuildControls therefore has to call this one first.
    lcDialog->DataSource = FCCMFrame->cdCCM->NewDataSource();
}

TevLayoutGroup* TCCMBaseDialog::CaseGroup(const QString& caption)
{
    return lcDialog->NewGroup(avClient, ahClient, caption);
}

void TCCMBaseDialog::MakeViewOnly()
{
    // Only a flag, because the cancel button does not exist yet while BuildControls runs;
    // AddButtons acts on it. Calling this after AddButtons has no effect.
    m_viewOnly = true;
}

// A view-only dialog changes nothing that could be cancelled, so it keeps just the confirming
// button.
void TCCMBaseDialog::AddButtons()
{
    // The cancel button exists from here on.
    if (m_viewOnly)
        liCancel->SetVisible(false);
}

namespace {

// One line of the form: controls added to the returned group stand side by side, and successive
// rows stack from the top.
TevLayoutGroup* Row(TevLayoutGroup* group)
{
    return group->NewSubHoriGroup(avTop, ahClient, QString(), false);
}

// A read-only line of a field with its caption.
void ViewField(TevLayoutGroup* group, data::Field* field)
{
    group->NewDBLabel(avTop, ahLeft, field, true);
}

// A field beside an address tool button that writes the composed address into it.
void AddressRow(TevLayoutGroup* group, data::Field* field, TevLayOutControl* lc, bool site)
{
    TevLayoutGroup* row = Row(group);
    row->NewDBTextEdit(avTop, ahClient, field);
    // The action captures the field pointer and the flag by value, since it runs long after this
    // function has returned. With site true the button opens EditSiteAddress, otherwise
    // EditAddress.
    row->NewButton(lc->NewAction(QStringLiteral("地址工具"),
                                 [field, site] { site ? EditSiteAddress(field) : EditAddress(field); }, {}),
                   ahRight, avTop);
}

}  // namespace

// Shows the same fields in the same order as TCCMEditSBMDialog; a field added to one form belongs
// in the other too.
void TCCMViewSBMDialog::BuildControls()
{
    TCCMBaseDialog::BuildControls();
    SetWidth(730);
    SetHeight(310);
    // Called here, ahead of AddButtons, so that the flag is set when the buttons are made.
    MakeViewOnly();
    TCCMCDS* c = FCCMFrame->cdCCM;
    TevLayoutGroup* g = CaseGroup(QStringLiteral("場所概要"));
    ViewField(g, c->SBMNAME);
    ViewField(g, c->SBMADDR);
    TevLayoutGroup* floors = Row(g);
    ViewField(floors, c->BUFLOOR);
    ViewField(floors, c->BDFLOOR);
    ViewField(floors, c->CCMFLOOR);
    ViewField(g, c->USENAME);
    ViewField(g, c->USEREAL);
    TevLayoutGroup* lic = Row(g);
    ViewField(lic, c->USELIC);
    ViewField(lic, c->IDNO);
    TevLayoutGroup* kind = Row(g);
    ViewField(kind, c->SKIND);
    ViewField(kind, c->AREA);
}

void TCCMEditSBMDialog::BuildControls()
{
    TCCMBaseDialog::BuildControls();
    SetWidth(730);
    SetHeight(310);
    TCCMCDS* c = FCCMFrame->cdCCM;
    TevLayoutGroup* g = CaseGroup(QStringLiteral("場所概要"));
    // Puts the cursor into the first field when the dialog opens.
    SetActiveControl(g->NewDBTextEdit(avTop, ahClient, c->SBMNAME));
    // Passes true because this is the address of the premises; the holder's two addresses in
    // TCCMEditManDialog pass false.
    AddressRow(g, c->SBMADDR, lcDialog, true);
    TevLayoutGroup* floors = Row(g);
    floors->NewDBTextEdit(avTop, ahLeft, c->BUFLOOR);
    floors->NewDBTextEdit(avTop, ahLeft, c->BDFLOOR);
    floors->NewDBTextEdit(avTop, ahClient, c->CCMFLOOR);
    g->NewDBTextEdit(avTop, ahClient, c->USENAME);
    g->NewDBTextEdit(avTop, ahClient, c->USEREAL);
    TevLayoutGroup* lic = Row(g);
    lic->NewDBTextEdit(avTop, ahLeft, c->USELIC);
    lic->NewDBTextEdit(avTop, ahClient, c->IDNO);
    TevLayoutGroup* kind = Row(g);
    kind->NewDBComboBox(avTop, ahLeft, c->SKIND,
                        {QStringLiteral("鋼骨"), QStringLiteral("鋼筋混凝土"), QStringLiteral("輕鋼架"),
                         QStringLiteral("加強磚造"), QStringLiteral("磚造"), QStringLiteral("木造"),
                         QStringLiteral("鐵皮屋"), QStringLiteral("RC+SRC")},
                        false);
    kind->NewDBTextEdit(avTop, ahLeft, c->AREA);
}

// The read-only counterpart of TCCMEditManDialog, with the same fields row by row.
void TCCMViewManDialog::BuildControls()
{
    TCCMBaseDialog::BuildControls();
    SetWidth(730);
    SetHeight(250);
    MakeViewOnly();
    TCCMCDS* c = FCCMFrame->cdCCM;
    TevLayoutGroup* g = CaseGroup(QStringLiteral("管理權人"));
    TevLayoutGroup* name = Row(g);
    ViewField(name, c->MNAME);
    ViewField(name, c->MREPRESENTATIVE);
    ViewField(name, c->MREJOBS);
    TevLayoutGroup* id = Row(g);
    ViewField(id, c->MCIDKIND);
    ViewField(id, c->MID);
    ViewField(id, c->MBIRTHDAY);
    ViewField(id, c->MSEX);
    ViewField(g, c->MCADDR);
    ViewField(g, c->MHADDR);
    TevLayoutGroup* tel = Row(g);
    ViewField(tel, c->MTEL);
    ViewField(tel, c->MMOBIL);
    TevLayoutGroup* mail = Row(g);
    ViewField(mail, c->MEMAIL);
    ViewField(mail, c->MISMAIL);
}

void TCCMEditManDialog::BuildControls()
{
    TCCMBaseDialog::BuildControls();
    SetWidth(860);
    SetHeight(260);
    TCCMCDS* c = FCCMFrame->cdCCM;
    TevLayoutGroup* g = CaseGroup(QStringLiteral("管理權人"));
    TevLayoutGroup* name = Row(g);
    SetActiveControl(name->NewDBTextEdit(avTop, ahLeft, c->MNAME));
    name->NewDBTextEdit(avTop, ahLeft, c->MREPRESENTATIVE);
    name->NewDBTextEdit(avTop, ahLeft, c->MREJOBS);
    TevLayoutGroup* id = Row(g);
    // This box and edId are kept as members because CanFinish checks the two against each other.
    edIdKind = id->NewDBComboBox(avTop, ahLeft, c->MCIDKIND,
                                 {QStringLiteral("身分證號"), QStringLiteral("護照號碼"),
                                  QStringLiteral("簽證號碼"), QStringLiteral("居留證號")},
                                 false);
    edId = id->NewDBTextEdit(avTop, ahLeft, c->MID);
    id->NewDBDateEdit(avTop, ahLeft, c->MBIRTHDAY);
    id->NewDBComboBox(avTop, ahLeft, c->MSEX, {QStringLiteral("男"), QStringLiteral("女")}, false);
    // Tells the user that a representative is needed only when the holder is a legal person or a
    // management committee. It is a hint alone: CanFinish looks at the ID and not at these fields.
    id->NewLabelRed(avTop, ahLeft, QStringLiteral("(管理權人為法人或管委會才需輸入代表人)"));
    AddressRow(g, c->MCADDR, lcDialog, false);
    AddressRow(g, c->MHADDR, lcDialog, false);
    TevLayoutGroup* tel = Row(g);
    tel->NewDBTextEdit(avTop, ahLeft, c->MTEL);
    tel->NewDBTextEdit(avTop, ahLeft, c->MMOBIL);
    TevLayoutGroup* mail = Row(g);
    mail->NewDBTextEdit(avTop, ahLeft, c->MEMAIL);
    TevDBCheckBox* notify = mail->NewDBCheckBox(avTop, ahLeft, c->MISMAIL);
    // Without a main form or its shared check box item, the box stays as NewDBCheckBox made it.
    // Otherwise it takes the shared item and is then bound again to the same data source and
    // MISMAIL.
    if (MainForm && MainForm->erCheckBox) {
        notify->setRepositoryItem(MainForm->erCheckBox);
        notify->Bind(notify->DataBinding->DataSource(), QStringLiteral("MISMAIL"));
    }
}

// Only the kind "身分證號" is checked against the ROC ID rules; a passport, visa or residence number
// passes with any text. An invalid ID gives "身分證號不正確", and an empty result means there is no
// problem.
QString HolderIdProblem(const QString& idKind, const QString& id)
{
    if (idKind == QStringLiteral("身分證號") && !card::IsValidRocID(id))
        return idKind + QStringLiteral("不正確");
    return QString();
}

bool TCCMEditManDialog::CanFinish()
{
    // Reads the texts shown in the controls, so the check covers what the user sees at that
    // moment, whether or not it has reached the record.
    const QString problem = HolderIdProblem(edIdKind->CurrentText(), edId->CurrentText());
    // Set on each attempt, also with an empty text, so the message of an earlier failed attempt
    // goes away once the ID is right.
    SetHintMessage(problem);
    return problem.isEmpty();
}

// The page dialogs ------------------------------------------------------------------------------

namespace {

void SizePageDialog(TEvCustomDialog& dialog, const QString& caption)
{
    dialog.SetWidth(720);
    // Follows the screen, leaving 80 pixels free: a height of 1080 gives a dialog of 1000.
    dialog.SetHeight(ScreenSize().height() - 80);
    dialog.SetCaption(caption);
}

}  // namespace

TCCMPageEditDialog::TCCMPageEditDialog(pages::PageDocument& document, TCCMFrame* aCCMFrame)
    : TPageDocumentDialog(document, ebook::EBookMode::Edit), FCCMFrame(aCCMFrame)
{
}

QWidget* TCCMPageEditDialog::BuildHead()
{
    // This dialog does not derive from TCCMBaseDialog, so it sets its own data source, here the
    // page record instead of the case. It must be set before the note field below is created.
    lcDialog->DataSource = FCCMFrame->cdCCMPage->NewDataSource();
    TevLayoutGroup* row = lcDialog->NewHoriGroup(avTop, ahClient, QString());
    TevDBTextEdit* note = row->NewDBTextEdit(avTop, ahLeft, FCCMFrame->cdCCMPage->CCMPAGENOTE);
    row->NewButton(lcDialog->NewAction(QStringLiteral("匯入常用頁面"), [this] { ImportUserPage(); }, {}),
                   ahRight, avTop);
    return note;
}

void TCCMPageEditDialog::BuildControls()
{
    TPageDocumentDialog::BuildControls();
    // Comes after the base has built its controls, so this size and caption are the ones that
    // stay.
    SizePageDialog(*this, FCCMFrame->cdCCMPage->CCMNAME->AsString());
}

void TCCMPageEditDialog::ImportUserPage()
{
    // The picker gets the code of the open page and so offers only pages saved under that same
    // code.
    auto chooser = TEvCustomDialog::Create<TCCMPageDialog>(Document().Code(), this);
    if (!chooser->Execute())
        return;
    // ReadLoad belongs to the editing controller; with any other controller the cast gives null
    // and the page is left as it is.
    if (auto* editor = dynamic_cast<ebook::TEBookEdtControler*>(Document().Controler()))
        editor->ReadLoad(chooser->ChosenPageData());
}

TCCMPageViewDialog::TCCMPageViewDialog(pages::PageDocument& document, TCCMFrame* aCCMFrame)
    : TPageDocumentDialog(document, ebook::EBookMode::View)
{
    // Copied while the frame is at hand, so this dialog needs no pointer to it later; the edit
    // dialog keeps the frame and reads the name when it builds.
    m_caption = aCCMFrame->cdCCMPage->CCMNAME->AsString();
}

void TCCMPageViewDialog::BuildControls()
{
    TPageDocumentDialog::BuildControls();
    SizePageDialog(*this, m_caption);
}

TCCMPageDialog::TCCMPageDialog(int pageCode, QWidget* AOwner)
    : TAskConfirmDialog(AOwner), m_pageCode(pageCode)
{
}

void TCCMPageDialog::BuildControls()
{
    TAskConfirmDialog::BuildControls();
    SetWidth(600);
    SetHeight(400);
    // The picker opens a connection of its own, with the dialog as owner, and ChosenPageData uses
    // it again; the dialog object must therefore still exist when the page is fetched.
    oCon = NewMainConnection<pubrm::TPubRMDataSnapConnection>(this);
    cdCCMCodeUser = pubrm::TBasePubRMCDS::CreateByConnection<pubrm::TCCMCodeUserCDS>(oCon);
    // Has to precede Open, which runs the query with this value.
    cdCCMCodeUser->ParamCCMCODEID->setAsInteger(m_pageCode);
    cdCCMCodeUser->Open();
    TevLayoutGroup* g = lcDialog->NewGroup(avClient, ahClient, QStringLiteral("自定頁面"));
    GridView = g->NewGrid(avClient, ahClient)->NewRecordView(cdCCMCodeUser->NewDataSource(), true);
}

bool TCCMPageDialog::CanFinish()
{
    // With an empty list there is no row to choose, so confirming is not possible. The pointer
    // test covers a call before BuildControls has created the dataset.
    return cdCCMCodeUser && !cdCCMCodeUser->IsEmpty();
}

// Takes the key of the grid's current row and reads the page text through a second dataset. Meant
// for use after a confirmed Execute, when CanFinish has made sure that a row exists.
QString TCCMPageDialog::ChosenPageData() const
{
    const std::unique_ptr<pubrm::TCCMCodePageCDS> page(
        pubrm::TBasePubRMCDS::CreateByConnection<pubrm::TCCMCodePageCDS>(oCon));
    page->ParamPAGEGUID->setAsString(cdCCMCodeUser->PAGEGUID->AsString());
    page->Open();
    // Gives an empty text when no page is found under that key, for instance because it was
    // deleted after the list was loaded.
    return page->IsEmpty() ? QString() : page->PAGEDATA->AsString();
}

// The second professional -------------------------------------------------------------------------

TKaUSERInsertCard::TKaUSERInsertCard(TCCMFrame* aCCMFrame)
    : TAskConfirmDialog(aCCMFrame), FCCMFrame(aCCMFrame)
{
}

void TKaUSERInsertCard::BuildControls()
{
    TAskConfirmDialog::BuildControls();
    SetWidth(400);
    SetHeight(160);
    SetCaption(QStringLiteral("第二專技人員"));
    TevLayoutGroup* g = lcDialog->NewGroup(avClient, ahClient, QStringLiteral("第二專技人員"));
    TevLayoutGroup* row = g->NewSubHoriGroup(avTop, ahClient, QString(), false);
    row->NewLabel(avTop, ahLeft, QStringLiteral("姓名:"));
    edUserName = row->NewLabelBlue(avTop, ahClient, QString());
    g->NewLabelBlue(avBottom, ahLeft, QStringLiteral("說明:請插入第二專技人員自然人憑證後再行設定"));
}

void TKaUSERInsertCard::AddButtons()
{
    // The cancel button doubles as "清除". It closes with mrCancel, so Execute returns false just as
    // for a closed window; m_answer tells the two apart, Cleared against Closed.
    CancelAction()->setText(QStringLiteral("清除"));
    CancelAction()->OnExecute = [this] {
        m_answer = Answer::Cleared;
        done(mrCancel);
    };
}

bool TKaUSERInsertCard::Execute()
{
    // The controls must exist now, because the card's name is written to edUserName before the
    // base Execute shows the dialog.
    EnsureConstructed();
    {
        // The inner block ends the card session before the dialog is shown.
        card::TCDCLogin card;
        // Without a recognised card the dialog still opens, so that an earlier second professional
        // can be cleared.
        if (card::WaitForKnownCard(card)) {
            FCardID = card.CardID();
            FCardName = card.CardName();
            edUserName->setText(FCardName);
        }
    }
    // Preset before showing, because the "清除" handler changes it while the dialog is open; setting
    // it afterwards would overwrite Cleared.
    m_answer = Answer::Closed;
    const bool confirmed = TAskConfirmDialog::Execute();
    if (confirmed)
        m_answer = Answer::Confirmed;
    return confirmed;
}

// Looks the card's holder up by number and name together and accepts only a registered
// professional other than the case's own. Each refusal shows its message and returns false without
// touching the result fields.
bool TKaUSERInsertCard::DoFinish()
{
    const std::unique_ptr<TKaUserFindCDS> find(
        TBaseCCMRMCDS::CreateByConnection<TKaUserFindCDS>(FCCMFrame->oCon));
    find->ParamUSERID4->setAsString(FCardID);
    find->ParamUSERNAME->setAsString(FCardName);
    find->Open();
    if (find->IsEmpty()) {
        ShowTextConfirm(QStringLiteral("查無此自然人憑證之專技人員"));
        return false;
    }
    if (find->KaUSERID->AsString() == FCCMFrame->cdCCM->KaUSERID->AsString()) {
        ShowTextConfirm(QStringLiteral("第二專技人員不可以是自己"));
        return false;
    }
    // Set only after both checks. FCardName changes here from the name on the card to the
    // registered one, and doing so earlier would alter the search of a repeated attempt.
    FID = find->KaUSERID->AsString();
    FCardName = find->CNAME->AsString();
    return true;
}

}  // namespace casedesk::ccmrm
