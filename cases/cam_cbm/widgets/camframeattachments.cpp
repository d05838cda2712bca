// The attachments tab of the plan-review case frame ("檢附資料"): the list of the case's
// attachments with their file operations, the change requests and the superseded files. The
// rules and what each operation writes are camattachments.h's; here the user is asked.

#include "cases/cam_cbm/widgets/camframe.h"

#include "cases/cam_cbm/widgets/camdialogs.h"
#include "cases/cam_cbm/widgets/cannyattsdialog.h"
#include "cases/workspace/widgets/uploaddialogs.h"
#include "framework/core/dates.h"
#include "framework/core/guid.h"
#include "framework/core/tempfiles.h"
#include "framework/gui/grids/grids.h"
#include "framework/gui/modal.h"
#include "framework/gui/questions.h"
#include "framework/gui/statusbar.h"
#include "services/qrakalibrary.h"
#include "shell/mainform.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMenu>

namespace casedesk::camrm {
namespace {

QString Text(const char* utf8)
{
    return QString::fromUtf8(utf8);
}

QByteArray ReadChosenFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw AttachmentError(QStringLiteral("檔案無法讀取:") + path);
    return file.readAll();
}

}  // namespace

// The main window's status-bar progress from BeginProgress to the end of the scope.
class TCAMFrame::Progress {
public:
    explicit Progress(int count)
    {
        if (MainForm && MainForm->StatusBar) {
            m_bar = MainForm->StatusBar;
            m_bar->BeginProgress(count, QStringLiteral("資料處理中..."));
        }
    }
    ~Progress()
    {
        if (m_bar)
            m_bar->EndProgress();
    }
    Progress(const Progress&) = delete;
    Progress& operator=(const Progress&) = delete;
    void Step(const QString& text = QString())
    {
        if (m_bar)
            m_bar->StepProgress(text);
    }

private:
    QPointer<TStatusBar> m_bar;
};

void TCAMFrame::BuildAttachmentsTab()
{
    TevLayOutControl* lc = NewTab(Text("檢附資料"));
    TevLayoutGroup* buttons = lc->ButtonGroup();
    const auto row = [this] { return CurrentAttachmentRow(*cdCAMAtts); };
    if (m_layout.attachmentDelete) {
        acDeleteAttachment = lc->NewAction(
            Text("刪除"), [this] { DeleteAttachment(); },
            [=] { acDeleteAttachment->setEnabled(CanDeleteAttachment(CaseState(), row())); });
        buttons->NewButton(acDeleteAttachment, ahLeft, avTop);
        buttons->NewLabelRed(avTop, ahLeft, Text("請使用右鍵設定附件類別"));
    }
    if (m_layout.authorizationLetters) {
        acDesignerLetter = lc->NewAction(
            Text("設計人委託書"), [this] { PrintAuthorizationLetter(QStringLiteral("設計人委託書")); },
            nullptr);
        buttons->NewButton(acDesignerLetter, ahRight, avTop);
        acSupervisorLetter = lc->NewAction(
            Text("監造人委託書"), [this] { PrintAuthorizationLetter(QStringLiteral("監造人委託書")); },
            nullptr);
        buttons->NewButton(acSupervisorLetter, ahRight, avTop);
    }
    if (m_layout.attendanceChecklist) {
        acAttendanceChecklist = lc->NewAction(
            Text("消防專技人員配合審查到場查核表"), [this] { PrintAttendanceChecklist(); }, nullptr);
        buttons->NewButton(acAttendanceChecklist, ahRight, avTop);
    }
    if (m_layout.attachmentAdd) {
        acAddAttachment = lc->NewAction(
            Text("新增"), [this] { AddAttachment(); },
            [this] { acAddAttachment->setEnabled(CanAddAttachment(CaseState())); });
        buttons->NewButton(acAddAttachment, ahRight, avTop);
    }
    if (m_layout.attachmentCorrect) {
        acCorrectAttachment = lc->NewAction(
            Text("更正"), [this] { CorrectOrChangeAttachment(); },
            [=] { acCorrectAttachment->setEnabled(CanCorrectAttachment(CaseState(), row())); });
        buttons->NewButton(acCorrectAttachment, ahRight, avTop);
    }
    acViewAttachment = lc->NewAction(
        Text("查看附件"), [this] { ViewAttachment(); },
        [this] { acViewAttachment->setEnabled(!cdCAMAtts->IsEmpty()); });
    buttons->NewButton(acViewAttachment, ahRight, avTop);
    if (m_layout.reviewedDrawings) {
        acReviewedDrawing = lc->NewAction(
            Text("已審核消防圖"), [this] { ShowReviewedDrawing(); },
            [=] { acReviewedDrawing->setEnabled(IsReviewedAttachment(row())); });
        TevButton* drawing = buttons->NewButton(acReviewedDrawing, ahRight, avTop);
        acExportReviewedDrawings = lc->NewAction(
            Text("匯出所有審核消防圖"), [this] { ExportReviewedDrawings(); }, nullptr);
        auto* more = new QMenu(drawing);
        more->addAction(acExportReviewedDrawings);
        drawing->setMenu(more);
    }

    TevLayoutGroup* body = lc->Group()->NewSubHoriGroup(avClient, ahClient, QString());
    TevLayoutGroup* left = body->NewSubGroup(avClient, ahClient, QString());
    TevRecordGridView* grid = NewReadOnlyGrid(left, cdCAMAtts);
    grid->SetFirstColumnCount();
    grid->SetColumnFooter(cdCAMAtts->DSize, skSum, QString());

    TCAMAttsKindCDS* kinds = cdCAMAtts->cdCAMAttsKind;
    if (m_layout.kindMenu && kinds->RecordCount() > 1) {
        QList<QAction*> actions;
        for (int r = 1; r < kinds->RecordCount(); ++r) {
            const QString name = kinds->ClientDataSet()->DisplayTextAt(r, kinds->CAMATTSKINDNAME);
            auto* action = new QAction(name, grid);
            connect(action, &QAction::triggered, this, [this, name] { SetAttachmentKind(name); });
            actions << action;
        }
        m_kindMenu = NewGridViewPopupMenu(grid, actions, gvhtCell);
    }

    if (m_layout.changeRequestGroup && CaseCanAttf) {
        left->NewSpliterItem();
        TevLayoutGroup* requests = left->NewSubGroup(avBottom, ahClient, Text("變更申請"));
        acOpenChangeRequestFile = lc->NewAction(
            Text("開啟附件"), [this] { OpenChangeRequestFile(); },
            [this] {
                acOpenChangeRequestFile->setEnabled(
                    !cdCAMAttc->IsEmpty() && CanOpenChangeRequestFile(cdCAMAttc->CAMATTCSTATUS->AsString(),
                                                                      cdCAMAttc->CAMATTCKIND->AsString()));
            });
        requests->NewButton(acOpenChangeRequestFile, ahLeft, avTop);
        NewReadOnlyGrid(requests, cdCAMAttc)->AutoMemoWidth();
    }
    if (m_layout.supersededGroup) {
        body->NewSpliterItem();
        TevLayoutGroup* originals = body->NewSubGroup(avClient, ahRight, QString());
        NewReadOnlyGrid(originals, cdCAMAttz);
        acOpenOriginalFile = lc->NewAction(
            Text("開啟附件"), [this] { OpenOriginalFile(); },
            [this] { acOpenOriginalFile->setEnabled(!cdCAMAttf->IsEmpty()); });
        originals->NewButton(acOpenOriginalFile, ahLeft, avTop);
        NewReadOnlyGrid(originals, cdCAMAttf);
    }
}

void TCAMFrame::SetAttachmentKind(const QString& kindName)
{
    TCAMAttsKindCDS* kinds = cdCAMAtts->cdCAMAttsKind;
    for (int r = 0; r < kinds->RecordCount(); ++r)
        if (kinds->ClientDataSet()->DisplayTextAt(r, kinds->CAMATTSKINDNAME) == kindName) {
            Attachments().SetKind(kinds->ClientDataSet()->ValueAt(r, kinds->CAMATTSKIND).toString());
            return;
        }
}

void TCAMFrame::AddAttachment()
{
    switch (AddAttachmentRoute(CaseState())) {
        case AddRoute::RequiredAttachments:
            TEvCustomDialog::Create<TCAMCannyAttsDialog>(
                cdCAM->KIND->AsString(), cdCAMKS->IsEmpty() ? QString() : cdCAMKS->CAMKDNAME->AsString(),
                cdCAMAtts, cdCAMFiles)
                ->Execute();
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

void TCAMFrame::UploadAttachments()
{
    auto dialog = TEvCustomDialog::Create<TFileUploadWithCodeDialog>(this);
    FillAttachmentKinds(this, dialog->erKind);
    if (!dialog->Execute())
        return;
    Progress progress(dialog->cdFiles().RecordCount());
    Attachments().Upload(
        dialog->Files(), [&] { return dialog->fKindName->AsString(); },
        [&](const QString&) { progress.Step(); });
}

void TCAMFrame::DeleteAttachment()
{
    if (DeleteAttachmentRoute(CaseState()) == DeleteRoute::RequestDelete)
        RequestAttachmentDelete();
    else
        cdCAMAtts->AskDeleteRecord(true);
}

void TCAMFrame::RequestAttachmentDelete()
{
    auto dialog = TEvCustomDialog::Create<TCAMAskDelAttsDialog>();
    if (dialog->Execute())
        Attachments().RequestDelete(dialog->Memo());
}

void TCAMFrame::CorrectOrChangeAttachment()
{
    switch (CorrectAttachmentRoute(CaseState(), CurrentAttachmentRow(*cdCAMAtts))) {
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

void TCAMFrame::CorrectAttachment()
{
    const QString path = ChooseOpenFileName(this, QString(), QDir::homePath(), QString());
    if (path.isEmpty())
        return;
    Attachments().Correct(QFileInfo(path).fileName(), ReadChosenFile(path), LocalNow());
}

void TCAMFrame::RequestAttachmentChange()
{
    auto dialog = TEvCustomDialog::Create<TCAMAskModAttsDialog>();
    if (!dialog->Execute())
        return;
    Attachments().RequestChange(QFileInfo(dialog->FileName()).fileName(), ReadChosenFile(dialog->FileName()),
                                dialog->Memo());
}

void TCAMFrame::RequestAttachmentAdd()
{
    auto dialog = TEvCustomDialog::Create<TCAMAskAddAttsDialog>(this);
    if (!dialog->Execute())
        return;
    Attachments().RequestAdd(QFileInfo(dialog->FileName()).fileName(), ReadChosenFile(dialog->FileName()),
                             dialog->AttsKind(), dialog->Memo());
}

void TCAMFrame::ViewAttachment()
{
    OpenBlobAsTempFile(Attachments().Content(),
                       cdCAMAtts->CAMATTSGUID->AsString() + u'.' + cdCAMAtts->CAMATTSNAME->AsString());
}

void TCAMFrame::OpenChangeRequestFile()
{
    const QByteArray content = Attachments().ChangeRequestContent();
    OpenBlobAsTempFile(content, NewGuidString() + u'.' + cdCAMAttc->CAMATTSNAME->AsString());
}

void TCAMFrame::OpenOriginalFile()
{
    OpenBlobAsTempFile(Attachments().OriginalContent(),
                       NewGuidString() + u'.' + cdCAMAttf->CAMATTFNAME->AsString());
}

void TCAMFrame::ShowReviewedDrawing()
{
    auto print = CoCAMPrintService::Create(*MainForm->ROMessage, *MainForm->ROChannel);
    QByteArray pdf = print->GetSignedPDF(cdCAMAtts->CAMATTSGUID->AsString());
    QBuffer stream(&pdf);
    stream.open(QIODevice::ReadOnly);
    OpenStreamAsTempFile(stream, cdCAMAtts->CAMATTSNAME->AsString());
}

void TCAMFrame::ExportReviewedDrawings()
{
    auto dialog = TEvCustomDialog::Create<TCAMExportDialog>();
    if (!dialog->Execute())
        return;
    auto print = CoCAMPrintService::Create(*MainForm->ROMessage, *MainForm->ROChannel);
    Attachments().ExportReviewedDrawings(dialog->Folder(), *print);
    ShowTextConfirm(Text("已匯出"));
}

void TCAMFrame::ExportAttachments()
{
    auto dialog = TEvCustomDialog::Create<TCAMExportDialog>();
    if (!dialog->Execute())
        return;
    Progress progress(cdCAMAtts->RecordCount());
    Attachments().ExportAll(dialog->Folder(), [&](const QString& name) { progress.Step(name); });
}

}  // namespace casedesk::camrm
