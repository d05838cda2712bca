#pragma once
// The plan-review list window "審查案件" (TCAMForm): the user's cases found by number, name,
// address and age; new cases and copies, deletion, each opened case on a tab of its own
// (TCAMFrame), the online registration ("網路掛號"), its withdrawal ("取消掛件"), the closing
// signature, the case history and the application form's preview. The rules it applies are the
// widget-free ones of camlist.h, camregistration.h and equipment.h.
//
// The main menu's "會審案件" shows the one window (RegisterCAMForm, called at the program's
// start); closing it frees it, its connection, datasets and case tabs, and clears CAMForm.

#include "cases/cam_cbm/camlist.h"
#include "cases/cam_cbm/camrmcdsex.h"
#include "cases/cam_cbm/widgets/camnewdialog.h"
#include "shell/mdibase.h"

#include <QPointer>

namespace casedesk {
class TevAction;
class TevLayoutGroup;
class TevCheckBox;
class TevPageControl;
class TevRecordGridView;
class TevSpinEdit;
class TevTabSheet;
class TevTextEdit;
}  // namespace casedesk

namespace casedesk::camrm {

class TCAMFrame;

class TCAMForm : public TMDIBASE {
    Q_OBJECT
public:
    TCAMForm();
    ~TCAMForm() override;

    TCAMRMDataSnapConnection* oCon = nullptr;
    TevCheckBox* edAllCase = nullptr;
    TevSpinEdit* edCAMNum = nullptr;
    TevTextEdit* edCAMName = nullptr;
    TevTextEdit* edCAMAddr = nullptr;
    TevPageControl* pcCAM = nullptr;
    TevTabSheet* tsCAM = nullptr;
    TCAMListCDS* cdCAMList = nullptr;
    TevRecordGridView* View = nullptr;

    // The actions, each on the selected list row.
    void QueryCases();
    void DeleteCase();
    void CopyCase();
    void NewCase();
    void OpenSelectedCase();
    void RegisterCase();
    void SignClosure();
    void ShowCaseRecord();
    void PreviewApplication();
    void WithdrawRegistration();

    // Their enabling rules.
    bool HasCases() const;
    bool CanRegister() const;
    bool CanPreviewApplication() const;
    bool CanSignClosure() const;
    bool CanWithdraw() const;
    bool CanDeleteCase() const;

    // The action of an operation's caption ("網路掛號" and the others); null for another text.
    TevAction* ActionOf(const QString& caption) const;
    // The frame of the case tab showing camId; null when none does.
    TCAMFrame* FrameOf(const QString& camId) const;
    // The page control's question before a case tab closes: pending changes are uploaded on
    // request; the list is read again and stands on the closed case.
    bool CanCloseCaseTab(int index);

protected:
    friend class casedesk::TMDIBASE;  // Create runs the after-construction step
    void AfterConstruction() override;

    // Runs the new-case dialog (its cdCAM holds the new case) and answers whether it was confirmed.
    virtual bool RunNewCaseDialog(TCAMNewDialog& dialog);
    // The registration's gates.
    bool CheckCompanyPermit();
    bool RunEquipmentCalculator(TCAMCDS* cam, TCAMFloorCDS* floors);

private:
    // The closing signature of the case: one call, wired where the signing dialog is built.
    void RunClosingSignature(const QString& camId);
    QString SelectedCaseID() const;
    void OpenCase(const QString& caption, const QString& camId);
    void AddAction(TevLayoutGroup* bar, const QString& caption, void (TCAMForm::*execute)(),
                   bool (TCAMForm::*enabled)() const, bool left = false);

    QList<TevAction*> m_actions;
};

// The open list window; empty while none is open.
extern QPointer<TCAMForm> CAMForm;

// The main menu's "會審案件" shows the list window; the case datasets read the session from the
// main window.
void RegisterCAMForm();

}  // namespace casedesk::camrm
