#include "shell/sharedfilesform.h"

#include "framework/gui/dbeditors.h"
#include "framework/gui/grids/grids.h"
#include "framework/gui/layout.h"
#include "framework/gui/repository.h"
#include "framework/gui/uploaddialog.h"
#include "shell/mainform.h"

#include <algorithm>

namespace casedesk {

QPointer<TCMAttsForm> CMAttsForm;

TCMAttsForm::TCMAttsForm() = default;

TCMAttsForm::~TCMAttsForm() = default;

void TCMAttsForm::AfterConstruction()
{
    setWindowTitle(QStringLiteral("共用檔案"));
    TMDIBASE::AfterConstruction();
    oCon = TBaseGenRODataSnapConnection::CreateByChannel<pubrm::TPubRMDataSnapConnection>(
        this, *MainForm->ROMessage, *MainForm->ROChannel);
    cdCMAtts = pubrm::TBasePubRMCDS::CreateByConnection<pubrm::TCMAttsCDS>(oCon);
    cdCMFiles = pubrm::TBasePubRMCDS::CreateByConnection<pubrm::TCMFilesCDS>(oCon);
    m_files = std::make_unique<pubrm::TSharedFiles>(*cdCMAtts, *cdCMFiles);

    auto* host = new QWidget;
    setWidget(host);
    TevLayOutControl* lc = TevLayOutControl::CreateByOwner(host);
    TevLayoutGroup* bar = lc->ButtonGroup();
    bar->NewButton(lc->NewAction(QStringLiteral("查詢"), [this] { Query(); }, {}), ahLeft, avTop);
    const auto recordAction = [this, lc](const QString& caption, TevAction::Handler execute) {
        TevAction* action = lc->NewAction(caption, std::move(execute), {});
        action->OnUpdate = [this, action] { AcNotEmpty(*cdCMAtts, action); };
        return action;
    };
    if (MainForm->SysAdmin) {
        bar->NewButton(recordAction(QStringLiteral("刪除"), [this] { DeleteFile(); }), ahLeft, avTop);
        bar->NewButton(lc->NewAction(QStringLiteral("修改"), [this] { ModifyFile(); }, {}), ahRight, avTop);
        bar->NewButton(lc->NewAction(QStringLiteral("新增"), [this] { AddFiles(); }, {}), ahRight, avTop);
    }
    bar->NewButton(recordAction(QStringLiteral("查看"), [this] { ViewFile(); }), ahRight, avTop);

    TevGrid* grid = lc->Group()->NewGrid(avClient, ahClient);
    View = grid->NewRecordView(cdCMAtts->NewDataSource(), true);
    View->GroupByColumn(cdCMAtts->UKIND);
    const std::vector<TevGridColumn*>& columns = View->Columns();
    const auto byName = std::find(columns.begin(), columns.end(), View->GetColumn(cdCMAtts->FILENAME));
    View->SortByColumn(static_cast<int>(byName - columns.begin()), Qt::AscendingOrder);
    Query();
}

void TCMAttsForm::Query()
{
    m_files->Query();
}

void TCMAttsForm::ViewFile()
{
    m_files->View();
}

void TCMAttsForm::AddFiles()
{
    auto dialog = TEvCustomDialog::Create<TUploadFileDialog>(this);
    if (!dialog->Execute())
        return;
    m_files->Add(dialog->Files(), [&dialog](QString& file) { return dialog->ProcessFile(file); });
}

void TCMAttsForm::ModifyFile()
{
    const QStringList kinds = m_files->KindsInUse();
    auto dialog = TEvCustomDialog::Create<TAskConfirmDialog>(this);
    dialog->SetCaption(QStringLiteral("修改"));
    dialog->lcDialog->DataSource = cdCMAtts->NewDataSource();
    TevLayoutGroup* row = dialog->lcDialog->NewHoriGroup(avTop, ahClient, QString());
    TevDBComboBox* kind = row->NewDBComboBox(avTop, ahLeft, cdCMAtts->UKIND);
    auto* list = NewComboBoxItemOf(dialog.get(), kinds, true);
    list->fixedList = false;  // a new kind can be typed
    kind->setRepositoryItem(list);
    kind->Bind(dialog->lcDialog->DataSource, cdCMAtts->UKIND->FieldName());
    row->NewDBTextEdit(avTop, ahLeft, cdCMAtts->FILENAME);
    m_files->FinishEdit(dialog->Execute());
}

void TCMAttsForm::DeleteFile()
{
    cdCMAtts->AskDeleteRecord(true);
}

}  // namespace casedesk
