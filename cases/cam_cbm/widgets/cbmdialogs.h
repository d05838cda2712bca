#pragma once
// The modal dialogs of the site-inspection case frame. They are the plan-review dialogs
// (camdialogs.h, casepagedialogs.h) over the site-inspection datasets; what differs is stated
// here: the page dialogs are capped at 850 pixels high and are 35 wider than the page; the new-case
// dialog offers no "變更設計" and asks for the plan-review case for every kind, taking its building
// data (LinkOriginalCase); the maintainer's deletion of attachments of a closed case
// (TPeloCBMDelAttsDialog) exists only here.
//
//   auto dialog = TEvCustomDialog::Create<TCBMNewDialog>(oCon);   // the list window's connection
//   if (dialog->Execute()) { dialog->cdCBM->Post(); dialog->cdCBM->ApplyUpdates(0); }

#include "cases/cam_cbm/cbmrmcdsex.h"
#include "cases/cam_cbm/widgets/camdialogs.h"
#include "cases/cam_cbm/widgets/camnewdialog.h"

namespace casedesk {
class TBaseGenCDS;
class TevMultiSelectGridView;
}  // namespace casedesk

namespace casedesk::cbmrm {

class TCBMFrame;

// The page dialogs over the site-inspection book.
camrm::CasePageSets SiteInspectionPageSets(TCBMFrame* aCBMFrame);

class TCBMPageEditDialog : public camrm::TCasePageEditDialog {
    Q_OBJECT
public:
    TCBMPageEditDialog(TCBMFrame* aCBMFrame, pages::PageDocument& document);
    // The edit dialog on the frame's current page; after a confirmed edit CBMDATA is written only
    // when the sorted page-data text differs from it. True when it was written.
    static bool EditPage(TCBMFrame* aCBMFrame);

protected:
    void BuildControls() override;
};

class TCBMPageViewDialog : public camrm::TCasePageViewDialog {
    Q_OBJECT
public:
    TCBMPageViewDialog(TCBMFrame* aCBMFrame, pages::PageDocument& document);
    static void ViewPage(TCBMFrame* aCBMFrame);

protected:
    void BuildControls() override;
};

// The twins with the same texts and checks.
using TCBMPageDialog = camrm::TCasePageDialog;
using TCBMExportDialog = camrm::TCAMExportDialog;
using TCBMModCaseDialog = camrm::TCAMModCaseDialog;
using TCBMAskDelAttsDialog = camrm::TCAMAskDelAttsDialog;
using TCBMAskModAttsDialog = camrm::TCAMAskModAttsDialog;
using TCBMAskAddAttsDialog = camrm::TCAMAskAddAttsDialog;

// The maintainer deletes attachments of a closed case: "刪除" removes the rows selected in the
// grid (not applied); cancelling puts every one back, confirming applies the deletions while the
// dialog shows: deletions that do not reach the server, or that it refuses, keep the dialog open
// with them, to confirm again or to cancel.
class TPeloCBMDelAttsDialog : public TAskConfirmDialog {
    Q_OBJECT
public:
    explicit TPeloCBMDelAttsDialog(TBaseGenCDS* aAtts);

    TevMultiSelectGridView* gvCBMAtts = nullptr;
    TevAction* acDelete = nullptr;

    // "刪除": the selected rows.
    void DeleteSelected();

protected:
    void BuildControls() override;
    void AddButtons() override;
    void OnCancel() override;
    bool DoFinish() override;

private:
    TBaseGenCDS* FAtts;
};

// The plan-review case a new site inspection follows, searched through the site-inspection
// module; "找不到原審案件" is hidden for the first and the fifth authorities.
class TCAMOriDialog : public camrm::TOriginalCaseDialog {
    Q_OBJECT
public:
    TCAMOriDialog(TCBMRMDataSnapConnection* aCon, const camrm::EarlierReviewSearch& start);
    cbmrm::TCAMOriListCDS* cdCAMOriList = nullptr;

protected:
    void BuildControls() override;
};

class TCBMNewDialog : public camrm::TCaseNewDialog {
    Q_OBJECT
public:
    explicit TCBMNewDialog(TCBMRMDataSnapConnection* aCon);
    ~TCBMNewDialog() override;

    TCBMKDCDS* cdCBMKD = nullptr;
    TCBMCDSEx* cdCBM = nullptr;
    TCBMKSCDS* cdCBMKS = nullptr;

    // The change of KIND: the plan-review case picked and its building data taken; cancelled,
    // the kind is cleared again.
    void LinkOriginalCase();

protected:
    camrm::NewCaseSets OpenDataSets() override;
    void KindChanged() override { LinkOriginalCase(); }

private:
    TCBMRMDataSnapConnection* oCon;
};

}  // namespace casedesk::cbmrm
