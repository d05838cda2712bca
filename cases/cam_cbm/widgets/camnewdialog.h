#pragma once
// The new-case dialogs of the twin list windows and their pickers of the plan-review case the
// new case follows. The new case lives in the dialog's case dataset; confirming adds its
// application items, posts and applies it while the dialog shows, so a case that does not reach
// the server, or that it refuses, keeps the dialog open with what was typed. After a confirmed
// Execute the case is stored (the caller's own post and apply send what it set itself):
//
//   auto dialog = TEvCustomDialog::Create<TCAMNewDialog>(oCon);   // the list window's connection
//   if (dialog->Execute()) { dialog->cdCAM->Post(); dialog->cdCAM->ApplyUpdates(0); }
//
// Plan review: choosing a kind other than a new building asks for the earlier reviewed case
// (TCAMOriDialog) and takes its name, address, date, permits and use. Site inspection
// (cbmdialogs.h): every kind asks for the plan-review case and takes its building data too.

#include "cases/cam_cbm/camnewcase.h"
#include "cases/cam_cbm/camrmcdsex.h"
#include "framework/gui/dialogs.h"

#include <functional>
#include <memory>

namespace casedesk::camrm {

// What the new-case dialog edits, by module.
struct NewCaseSets {
    TServerGenCDS* cases = nullptr;        // the new case, opened without a row
    TServerGenCDS* catalogue = nullptr;    // the application items on offer
    TServerGenCDS* chosenKinds = nullptr;  // the case's application items (nested)
    NewCaseFields f;
    data::Field *useType = nullptr, *buildDate = nullptr, *downFloors = nullptr, *caseArea = nullptr;
    TServerGenCDS* uses = nullptr;  // the building-use list of the use lookup
    data::Field *catalogueId = nullptr, *catalogueName = nullptr, *chosenId = nullptr, *chosenName = nullptr;
    QStringList kindList;
};

class TCaseNewDialog : public TAskConfirmDialog {
    Q_OBJECT
public:
    TevDBComboBox* edKind = nullptr;
    TevCheckListBox* aKinds = nullptr;      // other authorities: "其他申請項目"
    TevImageComboBox* aQRAKinds = nullptr;  // first authority: "建築物種類"

protected:
    // The module's datasets, made and opened when the dialog builds itself.
    virtual NewCaseSets OpenDataSets() = 0;
    // The change of KIND (not while it runs already).
    virtual void KindChanged() = 0;
    void BuildControls() override;
    bool CanFinish() override;
    bool DoFinish() override;

    NewCaseSets d;

private:
    bool m_inKindChange = false;
};

class TCAMNewDialog : public TCaseNewDialog {
    Q_OBJECT
public:
    explicit TCAMNewDialog(TCAMRMDataSnapConnection* aCon);
    ~TCAMNewDialog() override;

    TCAMKDCDS* cdCAMKD = nullptr;
    TCAMCDSEx* cdCAM = nullptr;
    TCAMKSCDS* cdCAMKS = nullptr;

    // The change of KIND: the earlier review for a kind that needs it.
    void KindChanged() override;

protected:
    NewCaseSets OpenDataSets() override;

private:
    TCAMRMDataSnapConnection* oCon;
};

// The picker of a plan-review case by name, site and permits ("原審案件"): its list is made by
// the module; the group "找不到原審案件" shows when asked.
class TOriginalCaseDialog : public TAskConfirmDialog {
    Q_OBJECT
public:
    using ListMaker = std::function<TServerGenCDS*()>;
    // The hint when nothing is chosen: (ticked, has rows, group shown) -> text.
    using Hint = std::function<QString(bool, bool, bool)>;
    TOriginalCaseDialog(ListMaker makeList, Hint hint, bool cannotFindShown,
                        const EarlierReviewSearch& start);
    ~TOriginalCaseDialog() override;

    TevCheckBox* edCanNotFond = nullptr;
    TevTextEdit *edName = nullptr, *edAddr = nullptr, *edBuildLic = nullptr, *edUseLic = nullptr;
    TevLayoutGroup* lgCantFind = nullptr;

    // "查詢": the list with the conditions of the search texts.
    void Search();
    // "確認在系統找不到原審案件" ticked.
    bool CannotFind() const;

protected:
    void BuildControls() override;
    bool CanFinish() override;

    std::unique_ptr<TServerGenCDS> FList;

private:
    ListMaker FMakeList;
    Hint FHint;
    bool FCannotFindShown;
    EarlierReviewSearch FStart;
};

class TCAMOriDialog : public TOriginalCaseDialog {
    Q_OBJECT
public:
    // cannotFindShown: the group "找不到原審案件" shows; the search starts with the texts given.
    TCAMOriDialog(TCAMRMDataSnapConnection* aCon, bool cannotFindShown, const EarlierReviewSearch& start);
    TCAMOriListCDS* cdCAMOriList = nullptr;

protected:
    void BuildControls() override;
};

}  // namespace casedesk::camrm
