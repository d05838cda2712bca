#pragma once
// The plan-review list window "審查案件" (TCAMForm): the shared list window of the twins
// (caselistform.h) with the plan-review case frame (TCAMFrame), the new-case dialog
// (TCAMNewDialog), the registration's gates (the first authority's required-attachments
// checklist, the second authority's required-equipment calculator) and the closing signature.
//
// The main menu's "會審案件" shows the one window (RegisterCAMForm, called at the program's
// start); closing it frees it, its connection, datasets and case tabs, and clears CAMForm.

#include "cases/cam_cbm/camrmcdsex.h"
#include "cases/cam_cbm/widgets/caselistform.h"
#include "cases/cam_cbm/widgets/camnewdialog.h"

#include <QPointer>

namespace casedesk::camrm {

class TCAMFrame;

class TCAMForm : public cases::TCaseListForm {
    Q_OBJECT
public:
    TCAMForm();
    ~TCAMForm() override;

    TCAMRMDataSnapConnection* oCon = nullptr;
    TevSpinEdit* edCAMNum = nullptr;
    TevTextEdit* edCAMName = nullptr;
    TevTextEdit* edCAMAddr = nullptr;
    TevPageControl* pcCAM = nullptr;
    TevTabSheet* tsCAM = nullptr;
    TCAMListCDS* cdCAMList = nullptr;

    // The frame of the case tab showing camId; null when none does.
    TCAMFrame* FrameOf(const QString& camId) const;

protected:
    friend class casedesk::TMDIBASE;  // Create runs the after-construction step
    void AfterConstruction() override;

    // Runs the new-case dialog (its cdCAM holds the new case) and answers whether it was confirmed.
    virtual bool RunNewCaseDialog(TCAMNewDialog& dialog);
    bool RunEquipmentCalculator(TCAMCDS* cam, TCAMFloorCDS* floors);

    TBaseFrame* NewCaseFrame(QWidget* owner) override;
    TBaseGenCDS* NewCaseFromDialog(std::unique_ptr<QObject>& keep) override;
    bool PassRegistrationGates(cases::TCaseRegistration& registration) override;
    void RunClosingSignature(const QString& camId) override;
    bool HasPendingChanges(TBaseFrame& frame) override;
    void SaveAndUpload(TBaseFrame& frame) override;
    void RefreshCaseRecord(TBaseFrame& frame) override;
};

// The open list window; empty while none is open.
extern QPointer<TCAMForm> CAMForm;

// The main menu's "會審案件" shows the list window; the case datasets read the session from the
// main window.
void RegisterCAMForm();

}  // namespace casedesk::camrm
