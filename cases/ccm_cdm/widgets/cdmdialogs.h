#pragma once
// The small dialogs of the supervision windows:
//
//   TCAMOriDialog   the closed plan-review case a new supervision case follows ("原審案件")
//   TCDMAskDialog   the reason of a closing application ("申請結案")
//   TCDMAnsDialog   a reply to the authority ("案件回覆")
//   TCDMWorkDialog  one row of the work-progress log, added or edited
//
//   auto pick = TEvCustomDialog::Create<TCAMOriDialog>(oCon, owner);
//   if (pick->Execute()) follow(pick->cdCAMOriList);

#include "cases/ccm_cdm/cdmrmcds.h"
#include "framework/gui/dialogs.h"

#include <functional>

namespace casedesk::cdmrm {

class TCAMOriDialog : public TAskConfirmDialog {
    Q_OBJECT
public:
    // The list is made on the window's connection and stays closed until the first query.
    TCAMOriDialog(TCDMRMDataSnapConnection* oCon, QWidget* AOwner = nullptr);

    TCAMOriListCDS* cdCAMOriList = nullptr;
    TevTextEdit *edName = nullptr, *edAddr = nullptr, *edBuildLic = nullptr, *edUseLic = nullptr;

    // "查詢": the list again with the fields' conditions.
    void Query();

    // The caller's step that stores what follows the chosen case, run while the dialog shows:
    // false (the server refused, its reasons shown) or a failure keeps the dialog open on it.
    std::function<bool()> OnStore;

protected:
    void BuildControls() override;
    bool CanFinish() override;
    bool DoFinish() override;
};

// A dialog around one memo whose trimmed text must not be empty.
class TCDMMemoDialog : public TAskConfirmDialog {
    Q_OBJECT
public:
    TevMemoEdit* edMemo = nullptr;
    QString Text() const;

    // The caller's step that stores the text, run while the dialog shows: false (the server
    // refused, its reasons shown) or a failure keeps the dialog open with the text as typed.
    std::function<bool(const QString& text)> OnStore;

protected:
    TCDMMemoDialog(const QString& caption, const QString& emptyHint, QWidget* AOwner);
    void BuildControls() override;
    bool CanFinish() override;
    bool DoFinish() override;

private:
    QString m_caption;
    QString m_emptyHint;
};

class TCDMAskDialog : public TCDMMemoDialog {
    Q_OBJECT
public:
    explicit TCDMAskDialog(QWidget* AOwner = nullptr);
};

class TCDMAnsDialog : public TCDMMemoDialog {
    Q_OBJECT
public:
    explicit TCDMAnsDialog(QWidget* AOwner = nullptr);
};

// The reported date and the description of the works, on a new row (IsNew) or the current one.
// Confirming stores the row while the dialog shows (a store that fails or is refused keeps it
// open with what was typed), then the log is read again; cancelling drops every unapplied change
// of the log.
class TCDMWorkDialog : public TAskConfirmDialog {
    Q_OBJECT
public:
    TCDMWorkDialog(TCDMWorkCDS* aCDMWork, bool IsNew, QWidget* AOwner = nullptr);

    bool FIsNew = false;
    TCDMWorkCDS* cdCDMWork = nullptr;

protected:
    void BuildControls() override;
    bool DoFinish() override;
    void OnConfirm() override;
    void OnCancel() override;
};

}  // namespace casedesk::cdmrm
