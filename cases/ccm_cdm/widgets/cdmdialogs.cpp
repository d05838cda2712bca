/*
 * Lets the user pick a plan-review case, type a text or edit a work-log row, and stores the
 * outcome before the dialog closes. Each dialog lays out its fields in BuildControls. The picker
 * and the memo dialogs test the input in CanFinish, which also sets or clears the hint, and then
 * call the caller's OnStore from DoFinish. The work-log dialog instead edits the caller's dataset
 * directly, so it has to store, reread or roll back that dataset itself.
 */
#include "cases/ccm_cdm/widgets/cdmdialogs.h"

#include "cases/ccm_cdm/cdmsteps.h"
#include "framework/data/sqlgen.h"
#include "framework/gui/dbeditors.h"
#include "framework/gui/editors.h"
#include "framework/gui/grids/grids.h"
#include "shell/mainform.h"

namespace casedesk::cdmrm {

// TCAMOriDialog ----------------------------------------------------------------------------------

TCAMOriDialog::TCAMOriDialog(TCDMRMDataSnapConnection* oCon, QWidget* AOwner) : TAskConfirmDialog(AOwner)
{
    cdCAMOriList = TBaseCDMRMCDS::CreateByConnection<TCAMOriListCDS>(oCon);
    // The dialog owns the list, so a caller must read the chosen row before the dialog is
    // destroyed.
    cdCAMOriList->setParent(this);
}

void TCAMOriDialog::BuildControls()
{
    TAskConfirmDialog::BuildControls();
    SetCaption(QStringLiteral("原審案件"));
    SetWidth(850);
    SetHeight(600);
    TevLayoutGroup* main = lcDialog->NewGroup(avClient, ahClient, QStringLiteral("原審案件"));
    TevLayoutGroup* row = main->NewSubHoriGroup(avTop, ahClient, QString(), false);
    edName = row->NewTextEdit(avTop, ahLeft, QStringLiteral("名稱"), 20);
    edAddr = row->NewTextEdit(avTop, ahClient, QStringLiteral("地點"));
    row->NewButton(lcDialog->NewAction(QStringLiteral("查詢"), [this] { Query(); }, {}), ahRight, avTop);
    TevLayoutGroup* permits = main->NewSubHoriGroup(avTop, ahClient, QString(), false);
    edBuildLic = permits->NewTextEdit(avTop, ahLeft, QStringLiteral("建照號碼"), 20);
    edUseLic = permits->NewTextEdit(avTop, ahLeft, QStringLiteral("使照號碼"), 20);
    main->NewLabelBlue(avTop, ahLeft, QStringLiteral("請使用名稱或地點關鍵字查詢,如找不到可縮短關鍵字"));
    main->NewGrid(avClient, ahClient)->NewRecordView(cdCAMOriList->NewDataSource(), true);
    SetActiveControl(edName);
}

// The list is closed and its parameters emptied first, so that the previous search's condition
// does not stay beside the new one.
void TCAMOriDialog::Query()
{
    cdCAMOriList->Close();
    cdCAMOriList->Params().Clear();
    cdCAMOriList->AddSqlParam(
        CAMOriListCondition(edName->text(), edAddr->text(), edBuildLic->text(), edUseLic->text()));
    cdCAMOriList->Open();
}

bool TCAMOriDialog::CanFinish()
{
    // The current row is the choice. A list not yet queried or a search with 0 hits is refused,
    // while with 3 hits the row the cursor stands on is taken. Active is tested first because the
    // list starts closed.
    const bool chosen = cdCAMOriList->Active() && !cdCAMOriList->IsEmpty();
    SetHintMessage(chosen ? QString() : QStringLiteral("未選擇原審案"));
    return chosen;
}

bool TCAMOriDialog::DoFinish()
{
    // Without a callback there is nothing to store and the dialog may finish.
    return !OnStore || OnStore();
}

// The memo dialogs ----------------------------------------------------------------------------------

TCDMMemoDialog::TCDMMemoDialog(const QString& caption, const QString& emptyHint, QWidget* AOwner)
    : TAskConfirmDialog(AOwner), m_caption(caption), m_emptyHint(emptyHint)
{
}

// Returns the text as typed. Trimming happens only in the emptiness test, so " ok " passes and
// reaches OnStore with its blanks.
QString TCDMMemoDialog::Text() const
{
    return edMemo->toPlainText();
}

void TCDMMemoDialog::BuildControls()
{
    TAskConfirmDialog::BuildControls();
    SetCaption(m_caption);
    SetWidth(520);
    SetHeight(320);
    EnterAsTab = false;  // Enter starts a new line of the text
    edMemo = lcDialog->NewGroup(avClient, ahClient, m_caption)->NewMemoEdit(avClient, ahClient, QString());
    SetActiveControl(edMemo);
}

bool TCDMMemoDialog::CanFinish()
{
    // Blanks and line breaks alone count as empty.
    const bool given = !Text().trimmed().isEmpty();
    SetHintMessage(given ? QString() : m_emptyHint);
    return given;
}

bool TCDMMemoDialog::DoFinish()
{
    return !OnStore || OnStore(Text());
}

TCDMAskDialog::TCDMAskDialog(QWidget* AOwner)
    : TCDMMemoDialog(QStringLiteral("申請結案"), QStringLiteral("請輸入申請理由"), AOwner)
{
}

TCDMAnsDialog::TCDMAnsDialog(QWidget* AOwner)
    : TCDMMemoDialog(QStringLiteral("案件回覆"), QStringLiteral("請輸入案件回覆"), AOwner)
{
}

// TCDMWorkDialog ------------------------------------------------------------------------------------

TCDMWorkDialog::TCDMWorkDialog(TCDMWorkCDS* aCDMWork, bool IsNew, QWidget* AOwner)
    : TAskConfirmDialog(AOwner), FIsNew(IsNew), cdCDMWork(aCDMWork)
{
}

void TCDMWorkDialog::BuildControls()
{
    TAskConfirmDialog::BuildControls();
    SetCaption(QStringLiteral("消防工程進度登錄"));
    SetWidth(600);
    SetHeight(400);
    // The row is put into insert or edit state before the editors are bound to it. The dataset is
    // therefore already changed while the dialog shows, which is why cancelling has to undo it.
    if (FIsNew)
        cdCDMWork->Append();
    else
        cdCDMWork->Edit();
    lcDialog->DataSource = cdCDMWork->NewDataSource();
    TevLayoutGroup* group = lcDialog->NewGroup(avClient, ahClient, QString());
    SetActiveControl(group->NewDBDateEdit(avTop, ahLeft, cdCDMWork->CDMUDATE));
    group->NewDBMemoEdit(avClient, ahClient, cdCDMWork->CDMUMEMO, true);
    EnterAsTab = false;
}

bool TCDMWorkDialog::DoFinish()
{
    // Zero means stored. Any other result keeps the dialog open.
    return StoreWorkEntry(*cdCDMWork, RequireSessionUser().UserName()) == 0;
}

void TCDMWorkDialog::OnConfirm()
{
    // Runs on the log after the entry is stored, so the grid behind the dialog shows what the
    // server holds.
    ReadWorkLogAgain(*cdCDMWork);
}

void TCDMWorkDialog::OnCancel()
{
    // Also takes back the row that BuildControls appended, but it is not limited to that row:
    // earlier unapplied changes of the log go too.
    cdCDMWork->CancelUpdates();
}

}  // namespace casedesk::cdmrm
