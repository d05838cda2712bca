#pragma once
// The list window of the plan-review and site-inspection cases, one class for both twins: the
// user's cases found by number, name, address and age; new cases and copies, deletion, each
// opened case on a tab of its own, the online registration ("網路掛號"), its withdrawal
// ("取消掛件"), the closing signature, the case history and the application form's preview. The
// rules it applies are the widget-free ones of caselist.h and caseregistration.h; what names the
// module and every difference between the twins is its descriptor (twincase.h); what only one
// twin's windows can do (its case frame, its new-case dialog, the registration's gates, its
// closing signature) each twin's window gives (TCAMForm, TCBMForm).

#include "cases/cam_cbm/caselist.h"
#include "shell/mdibase.h"

#include <functional>

namespace casedesk {
class TBaseFrame;
class TevAction;
class TevLayoutGroup;
class TevCheckBox;
class TevPageControl;
class TevRecordGridView;
class TevSpinEdit;
class TevTabSheet;
class TevTextEdit;
}  // namespace casedesk

namespace casedesk::cases {

class TCaseRegistration;

class TCaseListForm : public TMDIBASE {
    Q_OBJECT
public:
    ~TCaseListForm() override;

    TevCheckBox* edAllCase = nullptr;
    TevRecordGridView* View = nullptr;

    // The actions, each on the selected list row (a deleted case's open tab closes with it).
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
    // The page control's question before a case tab closes: changes not yet uploaded (posted or
    // still in an editor) are uploaded on request; the list is read again and stands on the
    // closed case. An upload the server refuses, or one that does not reach it (its failure
    // shown), keeps the tab open.
    bool CanCloseCaseTab(int index);
    // Before the window closes every case tab takes that step; one whose upload fails keeps
    // the window open.
    bool CloseQuery() override;

protected:
    TCaseListForm(const TwinCase& module, const CaseListSteps& steps);

    friend class casedesk::TMDIBASE;  // Create runs the after-construction step
    void AfterConstruction() override;

    // What each twin's windows give --------------------------------------------------------------
    // The case frame on a case tab (owner: the tab).
    virtual TBaseFrame* NewCaseFrame(QWidget* owner) = 0;
    // Runs the new-case dialog; the confirmed new case, null when cancelled. The dialog (which
    // owns the case) stays alive in keep until the case was stored.
    virtual TBaseGenCDS* NewCaseFromDialog(std::unique_ptr<QObject>& keep) = 0;
    // The registration's gates after its checks passed (required attachments, equipment); false
    // stops it.
    virtual bool PassRegistrationGates(TCaseRegistration& registration) = 0;
    // The professional's closing signature of the case.
    virtual void RunClosingSignature(const QString& caseId) = 0;
    // Whether a case tab's frame holds changes not yet uploaded, and its "存檔上傳".
    virtual bool HasPendingChanges(TBaseFrame& frame) = 0;
    virtual void SaveAndUpload(TBaseFrame& frame) = 0;
    // A case tab's frame takes the case's row as the server now holds it, its changes not yet
    // uploaded kept (TServerGenCDS::RefreshRecord).
    virtual void RefreshCaseRecord(TBaseFrame& frame) = 0;

    // The frame of the case tab showing caseId; null when none does.
    TBaseFrame* CaseFrameOf(const QString& caseId) const;
    QString SelectedCaseID() const;
    // The company-accreditation gate of the registration.
    bool CheckCompanyPermit();

    const TwinCase& m_module;
    const CaseListSteps& m_steps;
    // Set by AfterConstruction; each twin's window names them as its own.
    TBaseGenRODataSnapConnection* m_con = nullptr;
    TBaseGenCDS* m_list = nullptr;
    TevSpinEdit* m_number = nullptr;
    TevTextEdit* m_name = nullptr;
    TevTextEdit* m_address = nullptr;
    TevPageControl* m_pages = nullptr;
    TevTabSheet* m_listTab = nullptr;

private:
    // Runs a step that writes the case on the server through datasets of its own; afterwards,
    // on every way out, the list holds the server's rows again (the list's query run anew with
    // requery, else read again) and stands on the case, and the case's open tab holds the
    // server's row of the case, so that its next upload is not taken for someone else's change.
    void WritingCase(const QString& caseId, bool requery, const std::function<void()>& step);
    void ReadServerCaseAgain(const QString& caseId, bool requery);
    void ReadListAgain(const QString& caseId, bool requery);
    // The upload offered before the case tab at index closes; false when it must stay open.
    bool OfferUpload(int index);
    void OpenCase(const QString& caption, const QString& caseId);
    data::Field* ListField(QStringView pattern) const;
    void AddAction(TevLayoutGroup* bar, const QString& caption, void (TCaseListForm::*execute)(),
                   bool (TCaseListForm::*enabled)() const, bool left = false);

    QList<TevAction*> m_actions;
    // A case tab was in front since the list was last read: its frame may have written the case.
    bool m_caseTabSeen = false;
};

}  // namespace casedesk::cases
