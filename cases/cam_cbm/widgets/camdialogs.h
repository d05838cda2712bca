#pragma once
// The modal dialogs of the plan-review case frame: a page of the case's book to edit or to look
// at (with the import of a saved page), the saved pages of the page's kind, the party dialog, and
// the small dialogs of the case change request, the attachment requests and the export folder.
// Each gathers its input and checks it (the hint line names the first thing missing, and the
// confirm button stays greyed until nothing is); the frame does the work after a confirmed
// Execute.

#include "framework/gui/dialogs.h"
#include "cases/cam_cbm/widgets/casepagedialogs.h"

#include <memory>

namespace casedesk::camrm {

class TCAMFrame;
struct CaseAttachmentNames;

// The page dialogs over the plan-review book (casepagedialogs.h).
CasePageSets PlanReviewPageSets(TCAMFrame* aCAMFrame);

class TCAMPageEditDialog : public TCasePageEditDialog {
    Q_OBJECT
public:
    TCAMPageEditDialog(TCAMFrame* aCAMFrame, pages::PageDocument& document);
    // The edit dialog on the frame's current page; after a confirmed edit the page's CAMDATA is
    // written only when the sorted page-data text differs from it. True when it was written.
    static bool EditPage(TCAMFrame* aCAMFrame);
};

class TCAMPageViewDialog : public TCasePageViewDialog {
    Q_OBJECT
public:
    TCAMPageViewDialog(TCAMFrame* aCAMFrame, pages::PageDocument& document);
    static void ViewPage(TCAMFrame* aCAMFrame);
};

// A party of the case, appended (IsAppend) or the current one edited. The row is posted when
// confirmed (a refused row keeps the dialog open with what was typed) and applied as the dialog
// closes.
class TCAMManDialog : public TAskConfirmDialog {
    Q_OBJECT
public:
    TCAMManDialog(TCAMFrame* aCAMFrame, bool IsAppend);

    TevComboBox* edKIND = nullptr;
    TevTextEdit* edINVOICE_NO = nullptr;
    TevTextEdit* edCNAME = nullptr;
    TevCheckComboBox* edCAMNOTIFY = nullptr;  // when CAMNOTIFY shows
    TevTextEdit* edTEL = nullptr;
    TevTextEdit* edEMAIL = nullptr;
    TevTextEdit* edDIPLOMA = nullptr;
    TevTextEdit* edADDR = nullptr;

protected:
    void BuildControls() override;
    bool DoFinish() override;
    void OnConfirm() override;

private:
    // The supervisor's checks of the first authority; false when the user stopped.
    bool MayFinish();
    bool SupervisorIdChanged() const;

    bool FIsAppend;
    TCAMFrame* FCAMFrame;
    QString m_oldInvoice;
};

// "目錄": an existing folder without files for an export.
class TCAMExportDialog : public TAskConfirmDialog {
    Q_OBJECT
public:
    TCAMExportDialog();
    TevButtonEdit* edDir = nullptr;
    QString Folder() const;

protected:
    void BuildControls() override;
    bool CanFinish() override;
};

// A dialog asking for a reason (and, by kind, a file and an attachment kind).
class TCAMReasonDialog : public TAskConfirmDialog {
    Q_OBJECT
public:
    TevMemoEdit* edMemo = nullptr;
    TevButtonEdit* edFileName = nullptr;     // with a file
    TevImageComboBox* edAttsKind = nullptr;  // with an attachment kind
    QString Memo() const;
    QString FileName() const;

protected:
    TCAMReasonDialog(const QString& caption, const QString& memoCaption, const QString& emptyHint);
    void BuildControls() override;
    bool CanFinish() override;
    // The rows above the reason (nothing here).
    virtual void BuildFileRows(TevLayoutGroup*) {}
    TevButtonEdit* NewFileEdit(TevLayoutGroup* group);

    QString FGroupCaption, FMemoCaption, FEmptyHint;
};

class TCAMModCaseDialog : public TCAMReasonDialog {
    Q_OBJECT
public:
    TCAMModCaseDialog();
};

class TCAMAskDelAttsDialog : public TCAMReasonDialog {
    Q_OBJECT
public:
    TCAMAskDelAttsDialog();
};

class TCAMAskModAttsDialog : public TCAMReasonDialog {
    Q_OBJECT
public:
    TCAMAskModAttsDialog();

protected:
    void BuildFileRows(TevLayoutGroup* group) override;
    bool CanFinish() override;
};

class TCAMAskAddAttsDialog : public TCAMReasonDialog {
    Q_OBJECT
public:
    // The kinds to offer: the catalogue's rows from the second on (FillAttachmentKinds).
    TCAMAskAddAttsDialog(const TServerGenCDS& kinds, const CaseAttachmentNames& names);
    QString AttsKind() const;

protected:
    void BuildFileRows(TevLayoutGroup* group) override;
    bool CanFinish() override;

private:
    const TServerGenCDS& FKinds;
    const CaseAttachmentNames& FNames;
};

}  // namespace casedesk::camrm
