/*
 * Supplies the plan-review dialogs with the frame's datasets and takes their input back. The page
 * dialogs reach the data through one CasePageSets. The party dialog copies a row into editors,
 * posts them when it finishes and sends them to the server on confirmation. The reason and export
 * dialogs write nothing themselves; they offer what was typed to their caller. The request dialogs
 * with a file check their own rows first and leave the reason to the base class, so the hint names
 * one missing thing at a time.
 */
#include "cases/cam_cbm/widgets/camdialogs.h"

#include "cases/cam_cbm/widgets/camframe.h"
#include "cases/cam_cbm/widgets/captiontext.h"
#include "cases/cam_cbm/widgets/caseattachmentstab.h"
#include "ebook/widgets/edtcontroler.h"
#include "framework/gui/dbeditors.h"
#include "framework/gui/grids/grids.h"
#include "framework/gui/questions.h"
#include "framework/gui/repository.h"
#include "shell/authority.h"
#include "shell/data/pubrmcds.h"
#include "shell/mainform.h"
#include "signing/exportfolder.h"

#include <QDir>
#include <QFileInfo>

namespace casedesk::camrm {
namespace {

// The file chooser of the request dialogs: any existing file.
void ChooseFileInto(QWidget* parent, TevButtonEdit* edit)
{
    const QString path = ChooseOpenFileName(parent, QString(), edit->text().trimmed(), QString());
    // An empty path leaves the edit as it was, so a file named earlier survives.
    if (!path.isEmpty())
        edit->setText(path);
}

}  // namespace

// Page dialogs ---------------------------------------------------------------------------------

CasePageSets PlanReviewPageSets(TCAMFrame* aCAMFrame)
{
    // Only pointers are copied: the sets refer to the frame's own datasets and fields and must not
    // outlive the frame. The two functions below capture nothing and work on the connection they
    // are handed.
    CasePageSets s;
    s.book = pages::PageBook::PlanReview;
    s.cases = aCAMFrame->cdCAM;
    s.pages = aCAMFrame->cdCAMPage;
    s.code = aCAMFrame->cdCAMPage->CAMCODEID;
    s.pageData = aCAMFrame->cdCAMPage->CAMDATA;
    s.note = aCAMFrame->cdCAMPage->CAMPAGENOTE;
    s.pageName = aCAMFrame->cdCAMPage->FCAMPageName;
    // The list is returned with its parameter set but without a call to Open.
    s.newSavedPages = [](pubrm::TPubRMDataSnapConnection* con, int code) {
        auto* list = pubrm::TBasePubRMCDS::CreateByConnection<pubrm::TCAMCodeUserCDS>(con);
        list->ParamCAMCODEID->setAsInteger(code);
        return list;
    };
    // The dataset lives for this call only; the text is copied out before the unique_ptr frees it.
    // A GUID without a row gives an empty string, the same answer as a row whose PAGEDATA is
    // empty.
    s.savedPageData = [](pubrm::TPubRMDataSnapConnection* con, const QString& pageGuid) {
        std::unique_ptr<pubrm::TCAMCodePageCDS> page(
            pubrm::TBasePubRMCDS::CreateByConnection<pubrm::TCAMCodePageCDS>(con));
        page->ParamPAGEGUID->setAsString(pageGuid);
        page->Open();
        return page->IsEmpty() ? QString() : page->PAGEDATA->AsString();
    };
    return s;
}

TCAMPageEditDialog::TCAMPageEditDialog(TCAMFrame* aCAMFrame, pages::PageDocument& document)
    : TCasePageEditDialog(PlanReviewPageSets(aCAMFrame), document)
{
}

bool TCAMPageEditDialog::EditPage(TCAMFrame* aCAMFrame)
{
    // The frame goes along with the sets because the dialog's constructor takes the frame and
    // builds its sets from it.
    return TCasePageEditDialog::EditPage<TCAMPageEditDialog>(PlanReviewPageSets(aCAMFrame), aCAMFrame);
}

TCAMPageViewDialog::TCAMPageViewDialog(TCAMFrame* aCAMFrame, pages::PageDocument& document)
    : TCasePageViewDialog(PlanReviewPageSets(aCAMFrame), document)
{
}

void TCAMPageViewDialog::ViewPage(TCAMFrame* aCAMFrame)
{
    TCasePageViewDialog::ViewPage<TCAMPageViewDialog>(PlanReviewPageSets(aCAMFrame), aCAMFrame);
}

// Party dialog -----------------------------------------------------------------------------------

TCAMManDialog::TCAMManDialog(TCAMFrame* aCAMFrame, bool IsAppend) : FIsAppend(IsAppend), FCAMFrame(aCAMFrame)
{
}

void TCAMManDialog::BuildControls()
{
    TAskConfirmDialog::BuildControls();
    TCAMManCDSEx* man = FCAMFrame->cdCAMMan;
    TevLayoutGroup* group = lcDialog->NewGroup(avClient, ahClient, Text("人員"));
    TevLayoutGroup* row = group->NewSubHoriGroup(avTop, ahClient, QString());
    edKIND = row->NewComboBox(avTop, ahLeft, man->KIND->DisplayLabel(), 6);
    if (MainForm && MainForm->erManKind)
        edKIND->setRepositoryItem(MainForm->erManKind);
    // The kind is part of the row's key: chosen when appending, and on a row that has none yet.
    edKIND->setEnabled(FIsAppend || man->KIND->AsString().isEmpty());
    // While the field is hidden edCAMNOTIFY stays null, so the loading below and DoFinish test it
    // first, and DoFinish then leaves the field alone.
    if (man->CAMNOTIFY->Visible()) {
        edCAMNOTIFY = row->NewCheckComboBox(avTop, ahLeft, man->CAMNOTIFY->DisplayLabel(),
                                            NewIntegerCheckComboBoxItem(this, {Text("郵件"), Text("簡訊")}));
        ui::setControlWidth(edCAMNOTIFY, 200);
    }
    const auto edit = [&](data::Field* f, AlignHorz horz) {
        return group->NewTextEdit(avTop, horz, f->DisplayLabel(), horz == ahClient ? 0 : f->DisplayWidth());
    };
    edINVOICE_NO = edit(man->INVOICE_NO, ahLeft);
    edCNAME = edit(man->CNAME, ahClient);
    edTEL = edit(man->TEL, ahLeft);
    edEMAIL = edit(man->EMAIL, ahLeft);
    edDIPLOMA = edit(man->DIPLOMA, ahLeft);
    edADDR = edit(man->ADDR, ahClient);
    group->NewLabelBlue(avBottom, ahCenter, Text("起造人為機關或公司，姓名欄請填寫機關或公司名"));
    // When appending, the editors are not loaded from the frame's current party, and m_oldInvoice
    // stays empty.
    if (!FIsAppend) {
        edKIND->setCurrentText(man->KIND->AsString());
        if (edCAMNOTIFY)
            edCAMNOTIFY->setEditValue(man->CAMNOTIFY->Value());
        edINVOICE_NO->setText(man->INVOICE_NO->AsString());
        edCNAME->setText(man->CNAME->AsString());
        edTEL->setText(man->TEL->AsString());
        edEMAIL->setText(man->EMAIL->AsString());
        edDIPLOMA->setText(man->DIPLOMA->AsString());
        edADDR->setText(man->ADDR->AsString());
        // Kept apart from the row, because by the time OnConfirm asks SupervisorIdChanged the row
        // already holds the new number.
        m_oldInvoice = man->INVOICE_NO->AsString();
    }
}

// Compares the editors with the copy taken at opening, so posting the row does not change the
// answer. An old "123" with "124" typed gives true for a supervisor; for another kind, or when
// appending, it is false.
bool TCAMManDialog::SupervisorIdChanged() const
{
    return !FIsAppend && edKIND->currentText() == party::Supervisor() && edINVOICE_NO->text() != m_oldInvoice;
}

// Two rules for the supervisor at authority index 0: appending a second one throws, and a changed
// number on the existing one needs the user's consent. Every other case passes at once.
bool TCAMManDialog::MayFinish()
{
    if (AuthorityIndex != 0 || edKIND->currentText() != party::Supervisor())
        return true;
    if (FIsAppend) {
        TCAMManCDSEx* man = FCAMFrame->cdCAMMan;
        // Locate moves the current record, so the position is saved before it and restored before
        // the throw. Otherwise a refused append would leave another party current in the frame.
        const data::Bookmark current = man->Bookmark();
        const bool exists = man->Locate(QStringLiteral("KIND"), party::Supervisor());
        man->setBookmark(current);
        if (exists)
            throw std::runtime_error(Text("監造人已存在,請使用修正功能").toStdString());
        return true;
    }
    // Asked before anything is posted; the deletion it announces happens in OnConfirm.
    if (SupervisorIdChanged())
        return AskYesNo(Text("監造人如已對（自我檢視報告表）簽章，簽章將被刪除，監造人必須重新簽章"), true);
    return true;
}

bool TCAMManDialog::DoFinish()
{
    if (!MayFinish())
        return false;
    // Posted while the dialog shows: a row the dataset refuses (a required field empty, a party
    // already there) is taken back, the party current before stays current, and the dialog stays
    // open with what was typed.
    TCAMManCDSEx* man = FCAMFrame->cdCAMMan;
    man->PostFilled(FIsAppend, [this, man] {
        man->KIND->setAsString(edKIND->currentText());
        man->INVOICE_NO->setAsString(edINVOICE_NO->text());
        man->CNAME->setAsString(edCNAME->text());
        if (edCAMNOTIFY)
            man->CAMNOTIFY->setValue(edCAMNOTIFY->editValue());
        man->TEL->setAsString(edTEL->text());
        man->EMAIL->setAsString(edEMAIL->text());
        man->DIPLOMA->setAsString(edDIPLOMA->text());
        man->ADDR->setAsString(edADDR->text());
    });
    return true;
}

void TCAMManDialog::OnConfirm()
{
    // What does not reach the server here stays pending in the frame, counted by its
    // "存檔上傳", which sends the report's deletion before the case as here.
    TCAMManFilesCDS* files = FCAMFrame->cdCAMMANFiles;
    // SupervisorIdChanged does not look at the authority, and the frame creates cdCAMMANFiles only
    // at index 0, hence the null test.
    if (SupervisorIdChanged() && files && !files->IsEmpty()) {
        files->Delete();
        files->ApplyUpdates(0);
    }
    FCAMFrame->cdCAMMan->ApplyUpdates(0);
}

// Export folder ----------------------------------------------------------------------------------

TCAMExportDialog::TCAMExportDialog() = default;

void TCAMExportDialog::BuildControls()
{
    TAskConfirmDialog::BuildControls();
    SetWidth(600);
    SetHeight(160);
    edDir = lcDialog->Group()->NewButtonEdit(avTop, ahClient, Text("目錄"));
    connect(edDir, &ui::ButtonEdit::buttonClicked, this, [this] {
        const QString folder = ChooseFolder(this, Text("目錄"), edDir->text().trimmed());
        if (!folder.isEmpty())
            edDir->setText(folder);
    });
}

QString TCAMExportDialog::Folder() const
{
    // A relative entry is resolved against the working directory: "out" under /work gives
    // /work/out. An empty entry would give the working directory itself, so CanFinish tests the
    // raw text first.
    return QDir(edDir->text().trimmed()).absolutePath();
}

bool TCAMExportDialog::CanFinish()
{
    const QString text = edDir->text().trimmed();
    // The hint is also the verdict: no text means the folder is accepted.
    SetHintMessage(signing::ExportFolderHint(text.isEmpty() ? QString() : Folder()));
    return HintMessage().isEmpty();
}

// Reason dialogs ---------------------------------------------------------------------------------

TCAMReasonDialog::TCAMReasonDialog(const QString& caption, const QString& memoCaption,
                                   const QString& emptyHint)
    : FGroupCaption(caption), FMemoCaption(memoCaption), FEmptyHint(emptyHint)
{
}

void TCAMReasonDialog::BuildControls()
{
    TAskConfirmDialog::BuildControls();
    SetWidth(600);
    SetHeight(300);
    TevLayoutGroup* group = lcDialog->NewGroup(avClient, ahClient, FGroupCaption);
    // Called before the memo is added, so a subclass's rows stand above the reason. A call from
    // the base constructor would not reach the subclass's version.
    BuildFileRows(group);
    edMemo = group->NewMemoEdit(avClient, ahClient, FMemoCaption);
}

// Only creates and returns the edit; the caller must store it in edFileName, or FileName stays
// empty.
TevButtonEdit* TCAMReasonDialog::NewFileEdit(TevLayoutGroup* group)
{
    TevButtonEdit* edit = group->NewButtonEdit(avTop, ahClient, Text("新附件"));
    connect(edit, &ui::ButtonEdit::buttonClicked, this, [this, edit] { ChooseFileInto(this, edit); });
    return edit;
}

QString TCAMReasonDialog::Memo() const
{
    // Returned as typed. CanFinish trims for its test only, so a reason of blanks or line breaks
    // alone is refused, but blanks around a real one are kept.
    return edMemo->toPlainText();
}

QString TCAMReasonDialog::FileName() const
{
    return edFileName ? edFileName->text().trimmed() : QString();
}

bool TCAMReasonDialog::CanFinish()
{
    SetHintMessage(Memo().trimmed().isEmpty() ? FEmptyHint : QString());
    return HintMessage().isEmpty();
}

TCAMModCaseDialog::TCAMModCaseDialog()
    : TCAMReasonDialog(QString(), Text("案件變更說明"), Text("請輸入案件變更說明"))
{
}

TCAMAskDelAttsDialog::TCAMAskDelAttsDialog()
    : TCAMReasonDialog(QString(), Text("刪除附件申請理由"), Text("請輸入刪除附件理由"))
{
}

TCAMAskModAttsDialog::TCAMAskModAttsDialog()
    : TCAMReasonDialog(Text("變更附件申請"), Text("理由"), Text("請輸入理由"))
{
}

void TCAMAskModAttsDialog::BuildFileRows(TevLayoutGroup* group)
{
    edFileName = NewFileEdit(group);
}

bool TCAMAskModAttsDialog::CanFinish()
{
    // An empty name, a path that does not exist and a folder all fail this one test. The base
    // check comes last because it sets the hint anew.
    if (!QFileInfo(FileName()).isFile()) {
        SetHintMessage(Text("請選擇新附件"));
        return false;
    }
    return TCAMReasonDialog::CanFinish();
}

// Both arguments are kept as references and read later in BuildFileRows, so they must still exist
// when the controls are built.
TCAMAskAddAttsDialog::TCAMAskAddAttsDialog(const TServerGenCDS& kinds, const CaseAttachmentNames& names)
    : TCAMReasonDialog(Text("新增附件申請"), Text("理由"), Text("請輸入理由")), FKinds(kinds), FNames(names)
{
}

void TCAMAskAddAttsDialog::BuildFileRows(TevLayoutGroup* group)
{
    edFileName = NewFileEdit(group);
    edAttsKind = group->NewImageComboBox(avTop, ahLeft, Text("附件類別"), 10);
    FillAttachmentKinds(FKinds, FNames, edAttsKind->properties());
}

QString TCAMAskAddAttsDialog::AttsKind() const
{
    // An unset value converts to an empty string, which CanFinish refuses.
    return edAttsKind->editValue().toString();
}

bool TCAMAskAddAttsDialog::CanFinish()
{
    if (!QFileInfo(FileName()).isFile()) {
        SetHintMessage(Text("請選擇新附件"));
        return false;
    }
    if (AttsKind().isEmpty()) {
        SetHintMessage(Text("請選擇附件類別"));
        return false;
    }
    return TCAMReasonDialog::CanFinish();
}

}  // namespace casedesk::camrm
