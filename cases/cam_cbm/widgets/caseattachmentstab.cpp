/*
 * Builds the attachments page of a case frame and turns its buttons and menu into operations on
 * the case's datasets. Build creates just the actions the layout asks for, so the other action
 * pointers stay null; update handlers enable many of them from the current case state and row. A
 * click either acts directly or first asks a route function whether to change the attachment or
 * file a request. Dialogs that write do so in OnFinish, while they are still open. The writing
 * itself goes through a TCaseAttachments made afresh from the shared sets, whose name table also
 * resolves the "@" field patterns for the module.
 */
#include "cases/cam_cbm/widgets/caseattachmentstab.h"

#include "cases/cam_cbm/widgets/camdialogs.h"
#include "cases/cam_cbm/widgets/captiontext.h"
#include "cases/cam_cbm/widgets/cbmdialogs.h"
#include "cases/workspace/widgets/uploaddialogs.h"
#include "framework/core/dates.h"
#include "framework/core/guid.h"
#include "framework/core/tempfiles.h"
#include "framework/gui/grids/grids.h"
#include "framework/gui/modal.h"
#include "framework/gui/questions.h"
#include "framework/gui/repository.h"
#include "framework/gui/statusbar.h"
#include "shell/mainform.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QPointer>

namespace casedesk::camrm {
namespace {

// Throws when the file cannot be opened instead of returning an empty array, which a caller could
// not tell from an empty file and would store as content.
QByteArray ReadChosenFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw AttachmentError(QStringLiteral("檔案無法讀取:") + path);
    return file.readAll();
}

// The main window's status-bar progress from BeginProgress to the end of the scope.
class Progress {
public:
    // Without a main window or status bar m_bar stays null, and Step and the destructor then do
    // nothing.
    explicit Progress(int count)
    {
        if (MainForm && MainForm->StatusBar) {
            m_bar = MainForm->StatusBar;
            m_bar->BeginProgress(count, QStringLiteral("資料處理中..."));
        }
    }
    // Runs on an exception too, so a failed upload or export does not leave the progress display
    // standing.
    ~Progress()
    {
        if (m_bar)
            m_bar->EndProgress();
    }
    // A copy would call EndProgress a second time for one BeginProgress.
    Progress(const Progress&) = delete;
    Progress& operator=(const Progress&) = delete;
    void Step(const QString& text = QString())
    {
        if (m_bar)
            m_bar->StepProgress(text);
    }

private:
    // Becomes null by itself if the status bar is destroyed while the work is still running.
    QPointer<TStatusBar> m_bar;
};

}  // namespace

TevRecordGridView* NewReadOnlyCaseGrid(TevLayoutGroup* group, TServerGenCDS* dataSet)
{
    TevRecordGridView* view =
        group->NewGrid(avClient, ahClient)->NewRecordView(dataSet->NewDataSource(), true);
    // Switches off every way for the user to start editing a cell; changes go through the actions
    // instead.
    view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    return view;
}

void FillAttachmentKinds(const TServerGenCDS& kinds, const CaseAttachmentNames& names,
                         ui::ImageComboBoxProperties* aItem)
{
    const data::ClientDataSet* rows = kinds.ClientDataSet();
    const data::Field* code = rows->FieldByName(names("@ATTSKIND"));
    const data::Field* name = rows->FieldByName(names("@ATTSKINDNAME"));
    // Emptied first, so filling the same properties again does not double the items.
    aItem->items.clear();
    // Row 0 is skipped. A catalogue of 4 rows gives the 3 items of rows 1 to 3, while dropDownRows
    // below becomes 4.
    for (int row = 1; row < kinds.RecordCount(); ++row)
        AddImageComboItem(aItem, rows->ValueAt(row, code), rows->DisplayTextAt(row, name));
    aItem->dropDownRows = kinds.RecordCount();
}

// The sets hold plain pointers, so the datasets and the name table must outlive the tab. The
// parent also serves as the owner window of the upload and file dialogs when it is a widget.
TCaseAttachmentsTab::TCaseAttachmentsTab(const CaseAttachmentsTabSets& sets, CaseAttachmentsTabHooks hooks,
                                         QObject* parent)
    : QObject(parent), d(sets), m_hooks(std::move(hooks))
{
}

// The pattern is looked up in the module's name table, which is how one tab serves datasets with
// different field names; ops.names must therefore be set.
QString TCaseAttachmentsTab::Field(const char* pattern) const
{
    return (*d.ops.names)(pattern);
}

CAMAttachmentRow TCaseAttachmentsTab::Row() const
{
    return CurrentAttachmentRow(*d.ops.atts, *d.ops.names);
}

// Meant to run once per tab: each call would add the controls again and overwrite the action
// pointers. Buttons are added in the order of the code, so moving a block moves its button among
// those with the same alignment.
void TCaseAttachmentsTab::Build(TevLayOutControl* lc, const CAMFrameLayout& layout, bool caseCanAttf)
{
    TevLayoutGroup* buttons = lc->ButtonGroup();
    TServerGenCDS* atts = d.ops.atts;
    if (layout.maintenanceAttachments)
        BuildMaintenanceButtons(lc, buttons);
    if (layout.attachmentDelete) {
        // The last argument is the update handler. It reads the member through this rather than a
        // captured copy, because the pointer is assigned only after NewAction returns.
        acDeleteAttachment = lc->NewAction(
            Text("刪除"), [this] { DeleteAttachment(); },
            [this] { acDeleteAttachment->setEnabled(CanDeleteAttachment(m_hooks.state(), Row())); });
        buttons->NewButton(acDeleteAttachment, ahLeft, avTop);
        buttons->NewLabelRed(avTop, ahLeft, Text("請使用右鍵設定附件類別"));
    }
    // Optional hook: a module without extra buttons leaves it empty, and calling an empty
    // std::function would throw.
    if (m_hooks.moduleButtons)
        m_hooks.moduleButtons(lc, buttons);
    if (layout.attachmentAdd) {
        acAddAttachment = lc->NewAction(
            Text("新增"), [this] { AddAttachment(); },
            [this] { acAddAttachment->setEnabled(CanAddAttachment(m_hooks.state())); });
        buttons->NewButton(acAddAttachment, ahRight, avTop);
    }
    if (layout.attachmentCorrect) {
        // One button covers both correcting and requesting a change; the row counts as well as the
        // case state, so moving to another attachment can enable or disable it.
        acCorrectAttachment = lc->NewAction(
            Text("更正"), [this] { CorrectOrChangeAttachment(); },
            [this] { acCorrectAttachment->setEnabled(CanCorrectAttachment(m_hooks.state(), Row())); });
        buttons->NewButton(acCorrectAttachment, ahRight, avTop);
    }
    acViewAttachment = lc->NewAction(
        Text("查看附件"), [this] { ViewAttachment(); },
        [this, atts] { acViewAttachment->setEnabled(!atts->IsEmpty()); });
    buttons->NewButton(acViewAttachment, ahRight, avTop);
    if (layout.reviewedDrawings) {
        acReviewedDrawing = lc->NewAction(
            Text("已審核消防圖"), [this] { ShowReviewedDrawing(); },
            [this] { acReviewedDrawing->setEnabled(IsReviewedAttachment(Row())); });
        TevButton* drawing = buttons->NewButton(acReviewedDrawing, ahRight, avTop);
        // No update handler is given, so this tab does not tie the export to the current row: it
        // covers all reviewed drawings, not the selected one.
        acExportReviewedDrawings = lc->NewAction(
            Text("匯出所有審核消防圖"), [this] { ExportReviewedDrawings(); }, nullptr);
        // A split button: a click shows the drawing, its arrow offers the export.
        drawing->AddDropDownButton(acExportReviewedDrawings);
    }

    TevLayoutGroup* body = lc->Group()->NewSubHoriGroup(avClient, ahClient, QString());
    TevLayoutGroup* left = body->NewSubGroup(avClient, ahClient, QString());
    TevRecordGridView* grid = NewReadOnlyCaseGrid(left, atts);
    grid->SetFirstColumnCount();
    grid->SetColumnFooter(d.sizeShown, skSum, QString());
    // The menu leaves out the first catalogue row, so with a single row it would have no entries;
    // two rows are the least that give one.
    if (layout.kindMenu && d.kinds->RecordCount() > 1)
        BuildKindMenu(grid);

    // Both must hold: the layout offers the group and the case itself may carry such records.
    // Otherwise acOpenChangeRequestFile stays null.
    if (layout.changeRequestGroup && caseCanAttf) {
        TServerGenCDS* requests = d.ops.requests;
        left->NewSpliterItem();
        TevLayoutGroup* group = left->NewSubGroup(avBottom, ahClient, Text("變更申請"));
        acOpenChangeRequestFile = lc->NewAction(
            Text("開啟附件"), [this] { OpenChangeRequestFile(); },
            [this, requests] {
                const data::ClientDataSet* rows = requests->ClientDataSet();
                // The empty test comes first and short-circuits, so status and kind are read only
                // when there is a current request.
                acOpenChangeRequestFile->setEnabled(
                    !requests->IsEmpty() &&
                    CanOpenChangeRequestFile(rows->FieldByName(Field("@ATTCSTATUS"))->AsString(),
                                             rows->FieldByName(Field("@ATTCKIND"))->AsString()));
            });
        group->NewButton(acOpenChangeRequestFile, ahLeft, avTop);
        NewReadOnlyCaseGrid(group, requests)->AutoMemoWidth();
    }
    if (layout.supersededGroup) {
        body->NewSpliterItem();
        // The group is as wide as the files' grid needs (its file names show whole); the
        // remarks' notes share what is left of it.
        TevLayoutGroup* originals = body->NewSubGroup(avClient, ahRight, QString());
        NewReadOnlyCaseGrid(originals, d.ops.superseded)->AutoMemoWidth();
        TServerGenCDS* files = d.ops.supersededFiles;
        // Enabled by the files' dataset, not by the superseded list above it, since the file
        // opened is the current row of supersededFiles.
        acOpenOriginalFile = lc->NewAction(
            Text("開啟附件"), [this] { OpenOriginalFile(); },
            [this, files] { acOpenOriginalFile->setEnabled(!files->IsEmpty()); });
        originals->NewButton(acOpenOriginalFile, ahLeft, avTop);
        NewReadOnlyCaseGrid(originals, files)->AutoWidth();
    }
}

void TCaseAttachmentsTab::BuildMaintenanceButtons(TevLayOutControl* lc, TevLayoutGroup* buttons)
{
    TServerGenCDS* atts = d.ops.atts;
    acMaintenanceDelete = lc->NewAction(
        Text("刪除(Vorn)"), [this] { MaintenanceDeleteAttachments(); },
        [this, atts] { acMaintenanceDelete->setEnabled(!atts->IsEmpty()); });
    buttons->NewButton(acMaintenanceDelete, ahLeft, avTop);
    // Goes straight to the upload dialog, without the AddAttachmentRoute decision that the
    // ordinary add button takes.
    acMaintenanceAdd = lc->NewAction(
        Text("新增(Vorn)"), [this] { UploadAttachments(); }, nullptr);
    buttons->NewButton(acMaintenanceAdd, ahLeft, avTop);
}

void TCaseAttachmentsTab::BuildKindMenu(TevRecordGridView* grid)
{
    const data::ClientDataSet* rows = d.kinds->ClientDataSet();
    const data::Field* name = rows->FieldByName(Field("@ATTSKINDNAME"));
    QList<QAction*> actions;
    // Starts at 1 like FillAttachmentKinds, so the menu and the upload dialog offer the same
    // kinds.
    for (int r = 1; r < d.kinds->RecordCount(); ++r) {
        const QString text = rows->DisplayTextAt(r, name);
        auto* action = new QAction(text, grid);
        // The text is captured by value because it is gone after this loop pass. With this as
        // context object, the connection ends when the tab is destroyed, even if the grid and its
        // actions live on.
        connect(action, &QAction::triggered, this, [this, text] { SetAttachmentKind(text); });
        actions << action;
    }
    m_kindMenu = NewGridViewPopupMenu(grid, actions, gvhtCell);
}

// Translates the menu text back into the kind code. The search runs from row 0, so it also finds
// the row the menu leaves out; the first match wins, and a name not in the catalogue changes
// nothing.
void TCaseAttachmentsTab::SetAttachmentKind(const QString& kindName)
{
    const data::ClientDataSet* rows = d.kinds->ClientDataSet();
    const data::Field* code = rows->FieldByName(Field("@ATTSKIND"));
    const data::Field* name = rows->FieldByName(Field("@ATTSKINDNAME"));
    for (int r = 0; r < d.kinds->RecordCount(); ++r)
        if (rows->DisplayTextAt(r, name) == kindName) {
            Operations().SetKind(rows->ValueAt(r, code).toString());
            return;
        }
}

void TCaseAttachmentsTab::AddAttachment()
{
    // The route depends on the case state alone, since adding needs no current attachment. None
    // does nothing, which covers a call made while the action is not allowed.
    switch (AddAttachmentRoute(m_hooks.state())) {
        case AddRoute::RequiredAttachments:
            // A module without a checklist leaves the hook empty, and the click then has no
            // effect.
            if (m_hooks.requiredAttachments)
                m_hooks.requiredAttachments();
            break;
        case AddRoute::Upload:
            UploadAttachments();
            break;
        case AddRoute::RequestAdd:
            RequestAttachmentAdd();
            break;
        case AddRoute::None:
            break;
    }
}

void TCaseAttachmentsTab::UploadAttachments()
{
    auto dialog = TEvCustomDialog::Create<TFileUploadWithCodeDialog>(qobject_cast<QWidget*>(parent()));
    // The kinds must be in the combo box before Execute shows the dialog, as the user picks one
    // for the files there.
    FillAttachmentKinds(*d.kinds, *d.ops.names, dialog->erKind);
    // Stored while the dialog shows: each file stored leaves its list, so when one is not (the
    // server cannot be reached or refuses it) the dialog stays open with the files left.
    dialog->OnFinish = [this, &dialog] {
        // The count is taken before Upload starts, because stored files leave the list and a later
        // count would be too small. With 5 files the bar gets 5 steps.
        Progress progress(dialog->cdFiles().RecordCount());
        Operations().Upload(
            dialog->Files(), [&] { return dialog->fKindName->AsString(); },
            [&](const QString&) { progress.Step(); });
        // Checked after the whole batch, so one file that fails does not by itself keep the check
        // from seeing the others' results.
        RequireEveryFileStored(dialog->Files());
    };
    dialog->Execute();
}

void TCaseAttachmentsTab::DeleteAttachment()
{
    // Where the state calls for a request, the attachment stays and only a request is filed;
    // otherwise the current record is deleted through TBaseGenCDS. A dataset of another class
    // fails the cast and nothing happens.
    if (DeleteAttachmentRoute(m_hooks.state()) == DeleteRoute::RequestDelete)
        RequestAttachmentDelete();
    else if (auto* atts = qobject_cast<TBaseGenCDS*>(d.ops.atts))
        atts->AskDeleteRecord(true);
}

// The change requests are filed while their dialog shows: one that does not reach the server,
// or that it refuses, keeps the dialog open with the reason and the file chosen.

void TCaseAttachmentsTab::RequestAttachmentDelete()
{
    auto dialog = TEvCustomDialog::Create<TCAMAskDelAttsDialog>();
    // Captures a reference to the dialog object, which owns this handler, so the reference stays
    // valid whenever the handler runs.
    dialog->OnFinish = [this, &typed = *dialog] { Operations().RequestDelete(typed.Memo()); };
    dialog->Execute();
}

void TCaseAttachmentsTab::CorrectOrChangeAttachment()
{
    // The row is read at the click, so the choice between correcting and requesting fits the
    // attachment selected now.
    switch (CorrectAttachmentRoute(m_hooks.state(), Row())) {
        case CorrectRoute::Correct:
            CorrectAttachment();
            break;
        case CorrectRoute::RequestChange:
            RequestAttachmentChange();
            break;
        case CorrectRoute::None:
            break;
    }
}

void TCaseAttachmentsTab::CorrectAttachment()
{
    const QString path =
        ChooseOpenFileName(qobject_cast<QWidget*>(parent()), QString(), QString(), QString());
    // An empty path means the user cancelled the file choice; nothing is read or written.
    if (path.isEmpty())
        return;
    // Only the bare file name is passed on, so "C:/plans/a.pdf" becomes "a.pdf". The file is read
    // before Correct is entered, so an unreadable one leaves the attachment as it was.
    Operations().Correct(QFileInfo(path).fileName(), ReadChosenFile(path), LocalNow());
}

void TCaseAttachmentsTab::RequestAttachmentChange()
{
    auto dialog = TEvCustomDialog::Create<TCAMAskModAttsDialog>();
    dialog->OnFinish = [this, &typed = *dialog] {
        // Arguments are evaluated before the call, so a file that cannot be read throws before any
        // request is filed.
        Operations().RequestChange(QFileInfo(typed.FileName()).fileName(), ReadChosenFile(typed.FileName()),
                                   typed.Memo());
    };
    dialog->Execute();
}

void TCaseAttachmentsTab::RequestAttachmentAdd()
{
    // The dialog gets the kind catalogue and the name table because a new attachment needs a kind;
    // the change and delete requests refer to an existing one.
    auto dialog = TEvCustomDialog::Create<TCAMAskAddAttsDialog>(*d.kinds, *d.ops.names);
    dialog->OnFinish = [this, &typed = *dialog] {
        Operations().RequestAdd(QFileInfo(typed.FileName()).fileName(), ReadChosenFile(typed.FileName()),
                                typed.AttsKind(), typed.Memo());
    };
    dialog->Execute();
}

void TCaseAttachmentsTab::ViewAttachment()
{
    const data::ClientDataSet* atts = d.ops.atts->ClientDataSet();
    // The key in front keeps attachments of the same name apart, and the name at the end keeps the
    // extension: key K and "plan.pdf" give "K.plan.pdf".
    OpenBlobAsTempFile(Operations().Content(), atts->FieldByName(Field("@ATTSGUID"))->AsString() + u'.' +
                                                   atts->FieldByName(Field("@ATTSNAME"))->AsString());
}

void TCaseAttachmentsTab::OpenChangeRequestFile()
{
    const QByteArray content = Operations().ChangeRequestContent();
    // A fresh GUID is used instead of a stored key, so opening the same file twice gives two
    // different names.
    OpenBlobAsTempFile(content,
                       NewGuidString() + u'.' +
                           d.ops.requests->ClientDataSet()->FieldByName(Field("@ATTSNAME"))->AsString());
}

void TCaseAttachmentsTab::OpenOriginalFile()
{
    OpenBlobAsTempFile(
        Operations().OriginalContent(),
        NewGuidString() + u'.' +
            d.ops.supersededFiles->ClientDataSet()->FieldByName(Field("@ATTFNAME"))->AsString());
}

void TCaseAttachmentsTab::ShowReviewedDrawing()
{
    const data::ClientDataSet* atts = d.ops.atts->ClientDataSet();
    // The hook is called without a test, so a frame whose layout has reviewedDrawings must supply
    // signedPdf.
    QByteArray pdf = m_hooks.signedPdf(atts->FieldByName(Field("@ATTSGUID"))->AsString());
    // QBuffer reads from the array itself without copying it, so pdf must stay alive and unchanged
    // until the stream is done.
    QBuffer stream(&pdf);
    stream.open(QIODevice::ReadOnly);
    OpenStreamAsTempFile(stream, atts->FieldByName(Field("@ATTSNAME"))->AsString());
}

void TCaseAttachmentsTab::ExportReviewedDrawings()
{
    auto dialog = TEvCustomDialog::Create<TCAMExportDialog>();
    if (!dialog->Execute())
        return;
    Operations().ExportReviewedDrawings(dialog->Folder(), m_hooks.signedPdf);
    // Reached only when the export returns normally; an exception skips the message.
    ShowTextConfirm(Text("已匯出"));
}

void TCaseAttachmentsTab::ExportAttachments()
{
    auto dialog = TEvCustomDialog::Create<TCAMExportDialog>();
    if (!dialog->Execute())
        return;
    // One operations object serves both the count and the export, so the bar's length comes from
    // the same sets that are exported.
    TCaseAttachments ops = Operations();
    Progress progress(ops.ExportCount());
    ops.ExportAll(dialog->Folder(), [&](const QString& name) { progress.Step(name); });
}

void TCaseAttachmentsTab::MaintenanceDeleteAttachments()
{
    // The dialog works on a TBaseGenCDS; for a dataset of another class the cast gives null and no
    // dialog opens.
    if (auto* atts = qobject_cast<TBaseGenCDS*>(d.ops.atts))
        TEvCustomDialog::Create<cbmrm::TPeloCBMDelAttsDialog>(atts)->Execute();
}

}  // namespace casedesk::camrm
