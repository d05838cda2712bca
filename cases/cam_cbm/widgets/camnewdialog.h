#pragma once
// The new-case dialog of the plan-review list window and its earlier-review picker. The new
// case lives in the dialog's cdCAM (with its application items in cdCAMKS) until the caller
// posts and applies it after a confirmed Execute:
//
//   auto dialog = TEvCustomDialog::Create<TCAMNewDialog>(oCon);   // the list window's connection
//   if (dialog->Execute()) { dialog->cdCAM->Post(); dialog->cdCAM->ApplyUpdates(0); }
//
// Choosing a kind other than a new building asks for the earlier reviewed case (TCAMOriDialog)
// and takes its name, address, date, permits and use.

#include "cases/cam_cbm/camnewcase.h"
#include "cases/cam_cbm/camrmcdsex.h"
#include "framework/gui/dialogs.h"

#include <memory>

namespace casedesk::camrm {

class TCAMNewDialog : public TAskConfirmDialog {
    Q_OBJECT
public:
    explicit TCAMNewDialog(TCAMRMDataSnapConnection* aCon);
    ~TCAMNewDialog() override;

    TevDBComboBox* edKind = nullptr;
    TCAMKDCDS* cdCAMKD = nullptr;
    TCAMCDSEx* cdCAM = nullptr;
    TCAMKSCDS* cdCAMKS = nullptr;
    TevCheckListBox* aKinds = nullptr;      // other authorities: "其他申請項目"
    TevImageComboBox* aQRAKinds = nullptr;  // first authority: "建築物種類"

    // The change of KIND: the earlier review for a kind that needs it.
    void KindChanged();

protected:
    void BuildControls() override;
    bool CanFinish() override;
    void OnConfirm() override;

private:
    TCAMRMDataSnapConnection* oCon;
    bool m_inKindChange = false;
};

class TCAMOriDialog : public TAskConfirmDialog {
    Q_OBJECT
public:
    // cannotFindShown: the group "找不到原審案件" shows; the search starts with the texts given.
    TCAMOriDialog(TCAMRMDataSnapConnection* aCon, bool cannotFindShown, const EarlierReviewSearch& start);
    ~TCAMOriDialog() override;

    TCAMOriListCDS* cdCAMOriList = nullptr;
    TevCheckBox* edCanNotFond = nullptr;
    TevTextEdit *edName = nullptr, *edAddr = nullptr, *edBuildLic = nullptr, *edUseLic = nullptr;
    TevLayoutGroup* lgCantFind = nullptr;

    // "查詢": the list with the conditions of the search texts.
    void Search();

protected:
    void BuildControls() override;
    bool CanFinish() override;

private:
    TCAMRMDataSnapConnection* oCon;
    bool FCannotFindShown;
    EarlierReviewSearch FStart;
};

}  // namespace casedesk::camrm
