#pragma once
// The site-inspection list window "勘查案件" (TCBMForm): the shared list window of the twins
// (caselistform.h) with the site-inspection case frame (TCBMFrame), the registration's gate (the
// first authority's required-attachments checklist) and the closing signature (TCBMM2Signature).
// What it does otherwise than the plan-review window is the site-inspection descriptor's
// (twincase.h): the name filter "建物名稱" without a test prefill, "已校對" shown for every
// authority, its own bulletin page, the registration's checks and the copy's floor areas.
//
// The main menu's "勘查案件" shows the one window (RegisterCBMForm, called at the program's
// start); closing it frees it, its connection, datasets and case tabs, and clears CBMForm.

#include "cases/cam_cbm/cbmrmcdsex.h"
#include "cases/cam_cbm/widgets/caselistform.h"

#include <QPointer>

namespace casedesk::cbmrm {

class TCBMFrame;
class TCBMNewDialog;

class TCBMForm : public cases::TCaseListForm {
    Q_OBJECT
public:
    TCBMForm();
    ~TCBMForm() override;

    TCBMRMDataSnapConnection* oCon = nullptr;
    TevSpinEdit* edCBMNum = nullptr;
    TevTextEdit* edCBMName = nullptr;
    TevTextEdit* edCBMAddr = nullptr;
    TevPageControl* pcCBM = nullptr;
    TevTabSheet* tsCBM = nullptr;
    TCBMListCDS* cdCBMList = nullptr;

    // The frame of the case tab showing cbmId; null when none does.
    TCBMFrame* FrameOf(const QString& cbmId) const;

protected:
    friend class casedesk::TMDIBASE;  // Create runs the after-construction step
    void AfterConstruction() override;

    // Runs the new-case dialog (its cdCBM holds the new case) and answers whether it was confirmed.
    virtual bool RunNewCaseDialog(TCBMNewDialog& dialog);

    TBaseFrame* NewCaseFrame(QWidget* owner) override;
    TBaseGenCDS* NewCaseFromDialog(std::unique_ptr<QObject>& keep) override;
    bool PassRegistrationGates(cases::TCaseRegistration& registration) override;
    void RunClosingSignature(const QString& cbmId) override;
    bool HasPendingChanges(TBaseFrame& frame) override;
    void SaveAndUpload(TBaseFrame& frame) override;
    void RefreshCaseRecord(TBaseFrame& frame) override;
};

// The open list window; empty while none is open. The site-inspection dialogs reach the window's
// connection through it.
extern QPointer<TCBMForm> CBMForm;

// The main menu's "勘查案件" shows the list window; the case datasets read the session from the
// main window.
void RegisterCBMForm();

}  // namespace casedesk::cbmrm
