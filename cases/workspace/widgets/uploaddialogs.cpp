#include "cases/workspace/widgets/uploaddialogs.h"

#include "framework/gui/editors.h"
#include "framework/gui/grids/columneditors.h"
#include "framework/gui/grids/grids.h"
#include "framework/gui/modal.h"
#include "framework/gui/questions.h"
#include "platform/ui/editors.h"
#include "platform/ui/repositoryitems.h"

namespace casedesk {

// TFileUploadDialog ----------------------------------------------------------------------------

TFileUploadDialog::TFileUploadDialog(QWidget* AOwner) : TFileUploadDialog(AOwner, false) {}

TFileUploadDialog::TFileUploadDialog(QWidget* AOwner, bool withKind)
    : TAskConfirmDialog(AOwner), m_list(std::make_unique<TCaseUploadFiles>(withKind))
{
    fFileName = m_list->fFileName;
    fKindName = m_list->fKindName;
    FFile_Ext = m_list->FFile_Ext;
    fBlobFile = m_list->fBlobFile;
}

TFileUploadDialog::~TFileUploadDialog() = default;

QString TFileUploadDialog::DefaultHintText() const
{
    return QStringLiteral("檔名可自由編輯修改。");
}

void TFileUploadDialog::BuildControls()
{
    TAskConfirmDialog::BuildControls();
    SetWidth(720);
    SetHeight(500);
    FinishAction()->setText(QStringLiteral("確認上傳"));
    dsMem = cdFiles().NewDataSource();

    TevLayoutGroup* main = lcDialog->NewGroup(avClient, ahClient, QStringLiteral("附件上傳"));
    TevLayoutGroup* row = main->NewSubHoriGroup(avTop, ahClient, QString(), false);
    AcDelete = lcDialog->NewAction(
        QStringLiteral("刪除"),
        [this] {
            if (!cdFiles().IsEmpty())
                cdFiles().Delete();
        },
        [this] { AcDelete->setEnabled(!cdFiles().IsEmpty()); });
    AcAdd = lcDialog->NewAction(
        QStringLiteral("新增"), [this] { PickFiles(); }, nullptr);
    row->NewButton(AcDelete, ahLeft, avTop);
    DoBuildControls(row);
    row->NewButton(AcAdd, ahRight, avTop);
    Grid = main->NewGrid(avClient, ahClient);
    HintGroup = main->NewSubGroup(avBottom, ahClient, QString(), false);
    HintGroup->NewLabelBlue(avTop, ahLeft, DefaultHintText());
    SetActiveControl(Grid);
}

void TFileUploadDialog::AddButtons()
{
    cbMaxWidth = lgBottom->NewCheckBox(QStringLiteral("圖檔最大長寬限制%1").arg(caseupload::kMaxImageSide),
                                       ahLeft, avTop);
    cbMaxWidth->setChecked(true);
}

void TFileUploadDialog::BeforeExecute()
{
    if (!GridView) {
        GridView = Grid->NewRecordEdit(dsMem);
        GridView->ColumnReadOnly(FFile_Ext);
        GridView->AutoWidth();
    }
}

bool TFileUploadDialog::CanFinish()
{
    if (cdFiles().IsEmpty()) {
        SetHintMessage(QStringLiteral("請按新增鈕加入檔案"));
        return false;
    }
    SetHintMessage(QString());
    return true;
}

bool TFileUploadDialog::DoFinish()
{
    return MayStore() && TAskConfirmDialog::DoFinish();
}

bool TFileUploadDialog::MayStore()
{
    const QString refusal = m_list->FindRowWithRefusedName();
    if (refusal.isEmpty())
        return true;
    ShowTextConfirm(refusal + QStringLiteral("\n") + fFileName->AsString());
    return false;
}

void TFileUploadDialog::PickFiles()
{
    AddFiles(ChooseOpenFileNames(this, QString(), QString(), QString()));
}

void TFileUploadDialog::AddFiles(const QStringList& paths)
{
    m_list->shrinkImages = cbMaxWidth->isChecked();
    m_list->maxFileSizeM = FMaxFileSize;
    for (const QString& path : paths) {
        QStringList refusals;
        if (m_list->AddFiles({path}, refusals) == 1)
            DoFileAdded();
        for (const QString& refusal : refusals)
            ShowTextConfirm(refusal);
    }
    UpdateFinish();
}

// TFileUploadKindDialog ------------------------------------------------------------------------

TFileUploadKindDialog::TFileUploadKindDialog(QWidget* AOwner, ui::ImageComboBoxProperties* aKind,
                                             bool hideKind)
    : TFileUploadDialog(AOwner, true), erKind(aKind), FHideKind(hideKind)
{
}

void TFileUploadKindDialog::BuildControls()
{
    TFileUploadDialog::BuildControls();
    fKindName->setVisible(!FHideKind);
}

void TFileUploadKindDialog::DoBuildControls(TevLayoutGroup* row)
{
    edKind = row->NewImageComboBox(avTop, ahRight, QStringLiteral("附件類別"), fKindName->DisplayWidth());
    if (erKind)
        edKind->setRepositoryItem(erKind);
    if (FHideKind)
        edKind->setVisible(false);
}

void TFileUploadKindDialog::BeforeExecute()
{
    const bool first = GridView == nullptr;
    TFileUploadDialog::BeforeExecute();
    if (first && !FHideKind && erKind)
        SetColumnImageComboEditor(GridView, fKindName, erKind);
}

void TFileUploadKindDialog::DoFileAdded()
{
    const QVariant kind = edKind->editValue();
    if (FHideKind || !kind.isValid() || kind.toString().isEmpty())
        return;
    cdFiles().Edit();
    fKindName->setAsString(kind.toString());
    cdFiles().Post();
}

bool TFileUploadKindDialog::MayStore()
{
    if (!TFileUploadDialog::MayStore())
        return false;
    if (FHideKind)
        return true;
    for (cdFiles().First(); !cdFiles().Eof(); cdFiles().Next()) {
        if (fKindName->AsString().isEmpty()) {
            ShowTextConfirm(QStringLiteral("請輸入附件類別:") + fFileName->AsString());
            return false;
        }
    }
    return true;
}

TFileUploadWithCodeDialog::TFileUploadWithCodeDialog(QWidget* AOwner)
    : TFileUploadKindDialog(AOwner, new ui::ImageComboBoxProperties(nullptr), false)
{
    erKind->setParent(this);
}

TFileUploadWithImageComboDialog::TFileUploadWithImageComboDialog(ui::ImageComboBoxProperties* aKind)
    : TFileUploadKindDialog(nullptr, aKind, aKind == nullptr)
{
}

}  // namespace casedesk
