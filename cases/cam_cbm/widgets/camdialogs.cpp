#include "cases/cam_cbm/widgets/camdialogs.h"

#include "cases/cam_cbm/widgets/camframe.h"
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

QString Text(const char* utf8)
{
    return QString::fromUtf8(utf8);
}

// A case or page record of the frame as a book page reads it: the current row's field texts.
class DataSetBookRecord : public ebook::BookRecord {
public:
    explicit DataSetBookRecord(const TServerGenCDS& dataSet) : m_dataSet(dataSet) {}
    QString FieldText(const QString& fieldName) const override
    {
        return m_dataSet.ClientDataSet()->FieldByName(fieldName)->AsString();
    }

private:
    const TServerGenCDS& m_dataSet;
};

// The current page of the frame as a page document, with the case and page records it reads.
struct FramePage {
    explicit FramePage(TCAMFrame* frame)
        : caseRecord(*frame->cdCAM),
          pageRecord(*frame->cdCAMPage),
          document(pages::PageBook::PlanReview, frame->cdCAMPage->CAMCODEID->AsInteger(),
                   *frame->cdCAMPage->CAMDATA, {&caseRecord, &pageRecord})
    {
    }
    DataSetBookRecord caseRecord;
    DataSetBookRecord pageRecord;
    pages::PageDocument document;
};

// The file chooser of the request dialogs: any existing file.
void ChooseFileInto(QWidget* parent, TevButtonEdit* edit)
{
    const QString start = edit->text().isEmpty() ? QDir::homePath() : QFileInfo(edit->text()).path();
    const QString path = ChooseOpenFileName(parent, QString(), start, QString());
    if (!path.isEmpty())
        edit->setText(path);
}

}  // namespace

// Page dialogs ---------------------------------------------------------------------------------

TCAMPageEditDialog::TCAMPageEditDialog(TCAMFrame* aCAMFrame, pages::PageDocument& document)
    : pages::TPageDocumentDialog(document, ebook::EBookMode::Edit), FCAMFrame(aCAMFrame)
{
}

bool TCAMPageEditDialog::EditPage(TCAMFrame* aCAMFrame)
{
    FramePage page(aCAMFrame);
    auto dialog = TEvCustomDialog::Create<TCAMPageEditDialog>(aCAMFrame, page.document);
    dialog->SetCaption(aCAMFrame->cdCAMPage->FCAMPageName->AsString());
    if (!dialog->Execute()) {
        aCAMFrame->cdCAMPage->Cancel();
        return false;
    }
    // The page note is edited in the dialog too; the page text only when it changed.
    aCAMFrame->cdCAMPage->Post();
    return page.document.WriteBack();
}

void TCAMPageEditDialog::BuildHead()
{
    lcDialog->DataSource = FCAMFrame->cdCAMPage->NewDataSource();
    TevLayoutGroup* row = lcDialog->Group()->NewSubHoriGroup(avTop, ahClient, QString());
    row->NewDBTextEdit(avTop, ahClient, FCAMFrame->cdCAMPage->CAMPAGENOTE);
    row->NewButton(lcDialog->NewAction(
                       Text("匯入常用頁面"), [this] { ImportSavedPage(); }, nullptr),
                   ahRight, avTop);
}

void TCAMPageEditDialog::ImportSavedPage()
{
    auto dialog = TEvCustomDialog::Create<TCAMPageDialog>(FCAMFrame);
    if (!dialog->Execute())
        return;
    static_cast<ebook::TEBookEdtControler*>(Document().Controler())->ReadLoad(dialog->ChosenPageData());
}

TCAMPageViewDialog::TCAMPageViewDialog(TCAMFrame* aCAMFrame, pages::PageDocument& document)
    : pages::TPageDocumentDialog(document, ebook::EBookMode::View), FCAMFrame(aCAMFrame)
{
}

void TCAMPageViewDialog::ViewPage(TCAMFrame* aCAMFrame)
{
    FramePage page(aCAMFrame);
    auto dialog = TEvCustomDialog::Create<TCAMPageViewDialog>(aCAMFrame, page.document);
    dialog->SetCaption(aCAMFrame->cdCAMPage->FCAMPageName->AsString());
    dialog->Execute();
}

TCAMPageDialog::TCAMPageDialog(TCAMFrame* aCAMFrame) : FCAMFrame(aCAMFrame) {}

TCAMPageDialog::~TCAMPageDialog() = default;

void TCAMPageDialog::BuildControls()
{
    TAskConfirmDialog::BuildControls();
    SetWidth(600);
    SetHeight(400);
    oCon = NewMainConnection<pubrm::TPubRMDataSnapConnection>(this);
    cdCAMCodeUser = pubrm::TBasePubRMCDS::CreateByConnection<pubrm::TCAMCodeUserCDS>(oCon);
    cdCAMCodeUser->ParamCAMCODEID->setAsInteger(FCAMFrame->cdCAMPage->CAMCODEID->AsInteger());
    cdCAMCodeUser->Open();
    TevLayoutGroup* group = lcDialog->NewGroup(avClient, ahClient, Text("自定頁面"));
    group->NewGrid(avClient, ahClient)
        ->NewRecordView(cdCAMCodeUser->NewDataSource(), true)
        ->setEditTriggers(QAbstractItemView::NoEditTriggers);
}

bool TCAMPageDialog::CanFinish()
{
    return cdCAMCodeUser && !cdCAMCodeUser->IsEmpty();
}

QString TCAMPageDialog::ChosenPageData() const
{
    std::unique_ptr<pubrm::TCAMCodePageCDS> page(
        pubrm::TBasePubRMCDS::CreateByConnection<pubrm::TCAMCodePageCDS>(oCon));
    page->ParamPAGEGUID->setAsString(cdCAMCodeUser->PAGEGUID->AsString());
    page->Open();
    return page->IsEmpty() ? QString() : page->PAGEDATA->AsString();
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
    edKIND->setEnabled(FIsAppend);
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
        m_oldInvoice = man->INVOICE_NO->AsString();
    }
}

bool TCAMManDialog::SupervisorIdChanged() const
{
    return !FIsAppend && edKIND->currentText() == party::Supervisor() && edINVOICE_NO->text() != m_oldInvoice;
}

bool TCAMManDialog::DoFinish()
{
    if (AuthorityIndex != 0 || edKIND->currentText() != party::Supervisor())
        return true;
    if (FIsAppend) {
        TCAMManCDSEx* man = FCAMFrame->cdCAMMan;
        const data::Bookmark current = man->Bookmark();
        const bool exists = man->Locate(QStringLiteral("KIND"), party::Supervisor());
        man->setBookmark(current);
        if (exists)
            throw std::runtime_error(Text("監造人已存在,請使用修正功能").toStdString());
        return true;
    }
    if (SupervisorIdChanged())
        return AskYesNo(Text("監造人如已對（自我檢視報告表）簽章，簽章將被刪除，監造人必須重新簽章"), true);
    return true;
}

void TCAMManDialog::OnConfirm()
{
    TCAMManCDSEx* man = FCAMFrame->cdCAMMan;
    TCAMManFilesCDS* files = FCAMFrame->cdCAMMANFiles;
    if (SupervisorIdChanged() && files && !files->IsEmpty()) {
        files->Delete();
        files->ApplyUpdates(0);
    }
    if (FIsAppend)
        man->Append();
    else
        man->Edit();
    man->KIND->setAsString(edKIND->currentText());
    man->INVOICE_NO->setAsString(edINVOICE_NO->text());
    man->CNAME->setAsString(edCNAME->text());
    if (edCAMNOTIFY)
        man->CAMNOTIFY->setValue(edCAMNOTIFY->editValue());
    man->TEL->setAsString(edTEL->text());
    man->EMAIL->setAsString(edEMAIL->text());
    man->DIPLOMA->setAsString(edDIPLOMA->text());
    man->ADDR->setAsString(edADDR->text());
    man->Post();
    man->ApplyUpdates(0);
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
        const QString folder =
            ChooseFolder(this, Text("目錄"), edDir->text().isEmpty() ? QDir::homePath() : edDir->text());
        if (!folder.isEmpty())
            edDir->setText(folder);
    });
}

QString TCAMExportDialog::Folder() const
{
    return QDir(edDir->text().trimmed()).absolutePath();
}

bool TCAMExportDialog::CanFinish()
{
    const QString text = edDir->text().trimmed();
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
    BuildFileRows(group);
    edMemo = group->NewMemoEdit(avClient, ahClient, FMemoCaption);
}

TevButtonEdit* TCAMReasonDialog::NewFileEdit(TevLayoutGroup* group)
{
    TevButtonEdit* edit = group->NewButtonEdit(avTop, ahClient, Text("新附件"));
    connect(edit, &ui::ButtonEdit::buttonClicked, this, [this, edit] { ChooseFileInto(this, edit); });
    return edit;
}

QString TCAMReasonDialog::Memo() const
{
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
    if (!QFileInfo(FileName()).isFile()) {
        SetHintMessage(Text("請選擇新附件"));
        return false;
    }
    return TCAMReasonDialog::CanFinish();
}

TCAMAskAddAttsDialog::TCAMAskAddAttsDialog(TCAMFrame* aCAMFrame)
    : TCAMReasonDialog(Text("新增附件申請"), Text("理由"), Text("請輸入理由")), FCAMFrame(aCAMFrame)
{
}

void TCAMAskAddAttsDialog::BuildFileRows(TevLayoutGroup* group)
{
    edFileName = NewFileEdit(group);
    edAttsKind = group->NewImageComboBox(avTop, ahLeft, Text("附件類別"), 10);
    FillAttachmentKinds(FCAMFrame, edAttsKind->properties());
}

QString TCAMAskAddAttsDialog::AttsKind() const
{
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

void FillAttachmentKinds(TCAMFrame* aCAMFrame, ui::ImageComboBoxProperties* aItem)
{
    TCAMAttsKindCDS* kinds = aCAMFrame->cdCAMAtts->cdCAMAttsKind;
    aItem->items.clear();
    for (int row = 1; row < kinds->RecordCount(); ++row)
        AddImageComboItem(aItem, kinds->ClientDataSet()->ValueAt(row, kinds->CAMATTSKIND),
                          kinds->ClientDataSet()->DisplayTextAt(row, kinds->CAMATTSKINDNAME));
    aItem->dropDownRows = kinds->RecordCount();
}

}  // namespace casedesk::camrm
