/*
 * Shows a checklist of the documents a case needs, marks each row from the names in an attachment
 * dataset, and can store picked files and mark the rows again. The base dialog holds the
 * checklist, the dataset and its name field; the derived dialogs reveal the upload button and pass
 * their own storing function to UploadWith. Execute builds the controls before it marks, because
 * the marks are written into labels that BuildControls creates. The two Check functions run the
 * base dialog as a gate and return its IsPassed.
 */
#include "cases/cam_cbm/widgets/cannyattsdialog.h"

#include "cases/cam_cbm/caseattachments.h"
#include "cases/cam_cbm/camrmcds.h"
#include "cases/workspace/widgets/uploaddialogs.h"
#include "framework/gui/editors.h"
#include "platform/ui/lookandfeel.h"

#include <QApplication>

namespace casedesk::camrm {

// The name field is read from aCAMAtts here, so the dataset must not be null, and it must outlive
// the dialog, which keeps the pointer.
TCAMCannyAttsBaseDialog::TCAMCannyAttsBaseDialog(const QString& cMKind, const QString& cSKind,
                                                 TCAMAttsCDS* aCAMAtts)
    : TEvDialog(nullptr),
      cdCAMAtts(aCAMAtts),
      m_list(TCannyAtts::ForCAM(cMKind, cSKind)),
      m_atts(aCAMAtts),
      m_nameField(aCAMAtts->CAMATTSNAME)
{
}

// cdCAMAtts stays null on this path, so a derived class that uploads keeps its own dataset
// pointer, as TCBMCannyAttsDialog does.
TCAMCannyAttsBaseDialog::TCAMCannyAttsBaseDialog(const TCannyAtts& checklist, TServerGenCDS* atts,
                                                 data::Field* nameField)
    : TEvDialog(nullptr), m_list(checklist), m_atts(atts), m_nameField(nameField)
{
}

void TCAMCannyAttsBaseDialog::BuildControls()
{
    SetWidth(800);
    SetHeight(400);
    edUpload = lcDialog->NewAction(
        QStringLiteral("上傳檔案"), [this] { DoUpload(); }, nullptr);
    bnUpload = lcDialog->ButtonGroup()->NewButton(edUpload, ahRight, avTop);
    // Derived dialogs show the button after calling this method; before that call it does not
    // exist.
    bnUpload->setVisible(false);
    TevLayoutGroup* group = lcDialog->NewGroup(avClient, ahClient, QStringLiteral("智慧上傳"));
    for (const TCannyRow& row : m_list.Rows()) {
        TevLayoutGroup* line = group->NewSubHoriGroup(avTop, ahClient, QString(), false);
        line->NewLabelBlue(avTop, ahLeft, row.Caption());
        // Labels are appended in row order, because EvaluateMarks uses one index for label, row
        // and mark.
        aLabel.append(line->NewLabelBlue(avTop, ahRight, QString()));
    }
}

void TCAMCannyAttsBaseDialog::EvaluateMarks()
{
    const TCannyMarks marks = m_list.Evaluate(AttachmentNames(*m_atts, m_nameField));
    IsPassed = marks.IsPassed;
    for (int i = 0; i < aLabel.size(); ++i) {
        const bool required = m_list.Rows()[i].IsForce;
        const bool present = marks.Present[i];
        aLabel[i]->setText(CannyStatusText(present, required));
        // Red is left for a row that is required and absent. An optional absent row has present
        // false and required false, so the condition holds and it stays blue.
        aLabel[i]->SetTextColor(ui::tColor(present || !required ? ui::kBlueTextColor : ui::kRedTextColor));
    }
}

bool TCAMCannyAttsBaseDialog::Execute()
{
    EnsureConstructed();
    // Marking comes before the empty test, so IsPassed is set even when no dialog is shown.
    EvaluateMarks();
    if (m_list.IsEmpty())
        return true;
    return TEvDialog::Execute();
}

TCAMCannyAttsDialog::TCAMCannyAttsDialog(const QString& cMKind, const QString& cSKind, TCAMAttsCDS* aCAMAtts,
                                         TCAMFilesCDS* aCAMFiles)
    : TCAMCannyAttsBaseDialog(cMKind, cSKind, aCAMAtts), cdCAMFiles(aCAMFiles)
{
}

void TCAMCannyAttsDialog::BuildControls()
{
    TCAMCannyAttsBaseDialog::BuildControls();
    bnUpload->setVisible(true);
}

void TCAMCannyAttsBaseDialog::UploadWith(const std::function<void(TCaseUploadFiles&)>& upload)
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    try {
        auto dialog = TEvCustomDialog::Create<TFileUploadDialog>(this);
        // Stored while the upload dialog shows: the files not stored stay in it.
        dialog->OnFinish = [&] {
            upload(dialog->Files());
            RequireEveryFileStored(dialog->Files());
        };
        dialog->Execute();
    } catch (...) {
        // Override cursors stack, so one left behind would keep the whole application on the wait
        // cursor. Files may have been stored before the failure, hence the marking here too.
        QApplication::restoreOverrideCursor();
        EvaluateMarks();
        throw;
    }
    QApplication::restoreOverrideCursor();
    EvaluateMarks();
}

void TCAMCannyAttsDialog::DoUpload()
{
    UploadWith([this](TCaseUploadFiles& files) {
        UploadChecklistFiles(Checklist(), *cdCAMAtts, *cdCAMFiles, files);
    });
}

bool CheckCAMRequiredAtts(const QString& cKind, const QString& cBuildingKind, TCAMAttsCDS* aCAMAtts)
{
    auto dialog = TEvCustomDialog::Create<TCAMCannyAttsBaseDialog>(cKind, cBuildingKind, aCAMAtts);
    dialog->Execute();
    // The gate answers with the marks, not with Execute's result, so the way the user closes the
    // dialog does not count.
    return dialog->IsPassed;
}

bool CheckCBMRequiredAtts(const QString& cKind, const QString& cBuildingKind, cbmrm::TCBMAttsCDS* aCBMAtts)
{
    auto dialog = TEvCustomDialog::Create<TCAMCannyAttsBaseDialog>(TCannyAtts::ForCBM(cKind, cBuildingKind),
                                                                   aCBMAtts, aCBMAtts->CBMATTSNAME);
    dialog->Execute();
    return dialog->IsPassed;
}

}  // namespace casedesk::camrm

namespace casedesk::cbmrm {

TCBMCannyAttsDialog::TCBMCannyAttsDialog(const QString& cMKind, const QString& cSKind, TCBMAttsCDS* aCBMAtts,
                                         TCBMFilesCDS* aCBMFiles)
    : TCAMCannyAttsBaseDialog(camrm::TCannyAtts::ForCBM(cMKind, cSKind), aCBMAtts, aCBMAtts->CBMATTSNAME),
      cdCBMAtts(aCBMAtts),
      cdCBMFiles(aCBMFiles)
{
}

void TCBMCannyAttsDialog::BuildControls()
{
    TCAMCannyAttsBaseDialog::BuildControls();
    bnUpload->setVisible(true);
}

void TCBMCannyAttsDialog::DoUpload()
{
    UploadWith([this](TCaseUploadFiles& files) {
        camrm::CaseAttachmentSets sets;
        sets.names = &camrm::SiteInspectionAttachmentNames();
        sets.atts = cdCBMAtts;
        sets.files = cdCBMFiles;
        // The kind is guessed when Upload asks for it, from the file name that files gives at that
        // moment.
        camrm::TCaseAttachments(sets).Upload(files,
                                             [&] { return Checklist().GuessKind(files.GetFileName()); });
    });
}

}  // namespace casedesk::cbmrm
