#pragma once
// The supervision cases window "監造案件" (TCDMForm, first authority only): the cases the server
// lets the user see on the list tab, each opened case on a tab of its own (TCDMFrame), and the
// case actions on the selected row as stored on the server: new case following a plan-review
// case, delete, registration ("申請監造"), closing application ("申請結案") and withdrawal
// ("取消掛件"). What each action writes is cdmsteps.h's.
//
// The main menu's "監造案件" shows the one window (RegisterCDMForm, called at the program's
// start); closing it frees it with its tabs and clears CDMForm.

#include "cases/ccm_cdm/cdmrmcds.h"
#include "shell/mdibase.h"

#include <QPointer>

namespace casedesk {
class TevAction;
class TevCheckBox;
class TevDateEdit;
class TevLayOutControl;
class TevPageControl;
class TevRecordGridView;
class TevSpinEdit;
class TevTextEdit;
}  // namespace casedesk

namespace casedesk::cdmrm {

class TCDMFrame;

class TCDMForm : public TMDIBASE {
    Q_OBJECT
public:
    TCDMForm();
    ~TCDMForm() override;

    TCDMRMDataSnapConnection* oCon = nullptr;
    TCDMListCDS* cdCDMList = nullptr;
    TevPageControl* pcCDM = nullptr;
    TevCheckBox* edClosed = nullptr;
    TevDateEdit *edBDate = nullptr, *edEDate = nullptr;
    TevSpinEdit* edCDMNum = nullptr;
    TevTextEdit *edSAMName = nullptr, *edSAMAddr = nullptr;
    TevRecordGridView* View = nullptr;
    TevAction *AcModCase = nullptr, *AcReload = nullptr, *AcDelCase = nullptr, *AcCDMStart = nullptr,
              *AcSign = nullptr, *AcNewCase = nullptr, *AcWithdraw = nullptr;

    // "重新讀取": the list again with the query fields, on the same case when it is still there.
    void AcReloadExecute();
    // "編輯案件": the row's case on its tab.
    void AcModCaseExecute();
    void NewCase();
    void AcDelCaseExecute();
    // "申請監造" and "申請結案".
    void AcCDMStartExecute();
    void AcSignExecute();
    bool CanWithdraw() const;
    void WithdrawRegistration();

    // The frame of the case's open tab; null when none is open.
    TCDMFrame* FrameOf(const QString& caseKey) const;

    // Before the window closes every case tab takes its closing step; one whose upload fails
    // keeps the window open.
    bool CloseQuery() override;

protected:
    friend class casedesk::TMDIBASE;  // Create runs the after-construction step
    void AfterConstruction() override;

private:
    bool HasRow() const;
    QString RowStatus() const;
    bool IsProfessional() const;
    // Fails with the message while the row's case is open on a tab.
    void CheckNotOpen() const;
    void OpenCase(const QString& caption, const QString& key);
    void BuildQuery(TevLayOutControl* lc);
    // A case tab asks to close: the upload question for pending changes of the case record; an
    // upload the server refuses keeps the tab open.
    bool pcCDMCanClose(int index);
    // The upload offered before the case tab at index closes; false when it must stay open.
    bool OfferUpload(int index);
    void pcCDMChange(int index);
};

// The open window; empty while none is open.
extern QPointer<TCDMForm> CDMForm;

// Registers the main menu's "監造案件" and the case session the supervision datasets read.
void RegisterCDMForm();

}  // namespace casedesk::cdmrm
