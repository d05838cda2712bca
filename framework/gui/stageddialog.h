#pragma once
// The step-by-step dialog: pages on a page control with hidden tabs, and cancel, back and next
// buttons, a hint line and a progress bar at the bottom. A subclass adds its pages with
// NewLayoutControl and allows, refuses and performs each move through the virtual steps:
//
//   CanCancel / CanPrior / CanNext   the buttons' enabled states (nothing while a step runs)
//   DoCancel / DoPrior / DoNext      the work of a move; false keeps the user on the page
//   MovePage                         which page comes next (override to skip pages)
//
// Next on the last page closes the dialog with OK; its caption reads " 確認 " for a single
// page, " 完成 " on the last of several, "下一步" elsewhere.

#include "framework/gui/dialogs.h"

namespace casedesk {

class TStagedDialog : public TEvCustomDialog {
    Q_OBJECT
public:
    explicit TStagedDialog(QWidget* AOwner = nullptr);
    ~TStagedDialog() override;

    // A new page at the end; its layout control.
    TevLayOutControl* NewLayoutControl();

    // BeforeExecute, then modal; true only when closed with OK (after DoNext on the last page).
    virtual bool Execute();
    int ShowModal() override;

    QString HintMessage() const;
    void SetHintMessage(const QString& message);

    // The progress of a long step (inside DoNext and the like): every button greyed, the
    // hourglass, the bar; the dialog keeps painting through StepProgress while the user's
    // input is dropped and the dialog cannot be closed. End it in a clean-up step.
    void BeginProgress(int count);
    void StepProgress(const QString& text);
    void EndProgress();
    bool InProcess() const { return FInProcess; }

    // Runs the three actions' update handlers now.
    void UpdateActions();

    int PageCount() const;
    int ActivePageIndex() const;

    TevAction* AcCancel = nullptr;
    TevAction* AcPrior = nullptr;
    TevAction* AcNext = nullptr;
    TevLayOutControl* lcDialog = nullptr;
    TevLayoutGroup* lgButtons = nullptr;
    TevButton* bnCancle = nullptr;
    TevButton* bnPrior = nullptr;
    TevButton* bnNext = nullptr;
    TevPageControl* pcPage = nullptr;

protected:
    void AfterConstruction() override;

    virtual bool CanCancel();
    virtual bool CanPrior();
    virtual bool CanNext();
    virtual bool DoPrior() { return true; }
    virtual bool DoCancel() { return true; }
    virtual bool DoNext() { return true; }
    virtual void MovePage(bool aForward);
    virtual void BeforeExecute() {}

    TevLayoutItem* liPrior = nullptr;
    TevLayoutItem* liNext = nullptr;
    TevProgressBar* ProgressBar = nullptr;
    TevLabel* lbHint = nullptr;
    bool FInProcess = false;

private:
    void UpdateNextCaption();
    void CancelExecute();
    void PriorExecute();
    void NextExecute();

    DialogProgress m_progress;
};

}  // namespace casedesk
