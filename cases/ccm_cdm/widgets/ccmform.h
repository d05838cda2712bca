#pragma once
// The inspection-report module window "檢修申報案件" (TCCMForm): the list of the cases the server
// lets the user see on its first tab "申報案件", each opened case on a tab of its own, and the
// actions on the selected row as stored on the server (delete, copy to a new case, filing,
// export, the acceptance form, the application preview, the return records, the cancellation of a
// filing). Its two small dialogs: THistoryDialog (return records with a printout) and
// TCCMDODialog (the floor-plan marking question before the first authority's filing).
//
// The main menu's "檢修申報案件" shows the one window (RegisterCCMForm, called at the program's
// start); closing it frees it with its tabs and clears CCMForm.

#include "cases/ccm_cdm/ccmrules.h"
#include "framework/gui/coderep/coderep.h"
#include "framework/gui/dialogs.h"
#include "shell/mdibase.h"

#include <QPointer>

#include <functional>
#include <memory>

namespace casedesk {
class IQRAKaPrintService;
class TevGrid;
class TevRecordGridView;
}  // namespace casedesk

namespace casedesk::ccmrm {

class TCCMForm : public TMDIBASE {
    Q_OBJECT
public:
    TCCMForm();
    ~TCCMForm() override;

    TCCMRMDataSnapConnection* oCon = nullptr;
    TCCMListCDS* cdCCMList = nullptr;
    TevPageControl* pcCCM = nullptr;
    TevGrid* Grid = nullptr;
    TevRecordGridView* GridView = nullptr;
    TevCheckBox* ed6 = nullptr;
    TevDateEdit* ed61 = nullptr;
    TevDateEdit* ed62 = nullptr;
    TevTextEdit* edSBMName = nullptr;
    TevTextEdit* edSBMAddr = nullptr;

    // Which actions the current row allows.
    CCMListActions Actions() const;

    // "重新讀取": the list again by the query editors.
    void AcReloadExecute();
    void DeleteCase();  // a deleted case's open tab closes with it
    void CopyToNewCase();
    void NewCase();
    void EditCase();
    void FileCase();
    void ExportCase();
    void PrintAcceptForm();
    void PreviewApplication();
    void ShowHistory();
    void CancelFiling();

    // The filing's checks and questions on the current row.
    bool CheckCanFile();
    void AskStaffEmployment();
    void ShowSubsidyNotice();
    bool AskPlanMarking();

    // Before the window closes every case tab takes its closing step; one whose upload fails
    // keeps the window open.
    bool CloseQuery() override;

protected:
    friend class casedesk::TMDIBASE;  // Create runs the after-construction step
    void AfterConstruction() override;

private:
    void BuildListPage();
    // The index of the case tab showing the case: a tab keyed by its CCMID, or one whose frame
    // holds it (a case made through "新案件" or "另存新案件" has a CCMID of its own, not its tab's
    // key); -1 when none.
    int CaseTabIndex(const QString& ccmId) const;
    bool IsCaseOpen(const QString& ccmId) const { return CaseTabIndex(ccmId) >= 0; }
    // Asked before a case tab closes: its pending changes uploaded when the user agrees; an
    // upload the server refuses keeps the tab open.
    bool CanCloseCaseTab(int index);
    // The upload offered before the case tab at index closes; false when it must stay open.
    bool OfferUpload(int index);
    // A server PDF of the current row opened with its default program (a save is offered only
    // when none opens it).
    void OpenServerPdf(const QString& fileName,
                       const std::function<QByteArray(IQRAKaPrintService&, const QString&)>& print);
    // The authority's questions before a professional's filing wizard runs; false stops it.
    bool AskBeforeProfessionalFiling();

    // The filing wizards of the current row's case (ccmsign.h): a professional's filing (its
    // checks, then AskBeforeProfessionalFiling, then the wizard), anyone else the company's
    // signature; the list is read again after a change on the server.
    void RunFilingSignature(bool professional);
    // "匯出光碟": the export wizard of the current row's case.
    void RunExportSignature();

    QString m_closedCaseKey;
};

// The one window of the menu entry; null while there is none.
extern QPointer<TCCMForm> CCMForm;

// The main menu's "檢修申報案件" shows the window (the program's start registers it).
void RegisterCCMForm();

// "退件記錄": the current row's return records and "印表".
class THistoryDialog : public TEvDialog {
    Q_OBJECT
public:
    explicit THistoryDialog(const QString& ccmId);

    TCCMRMDataSnapConnection* oCon = nullptr;
    TCCMHistoryCDS* cdCCMHistory = nullptr;
    TevRecordGridView* GridView = nullptr;

    // The printout of the records (A4 portrait, the title "退件記錄", a caption row and one row per
    // record).
    std::unique_ptr<TCodeRep> NewHistoryReport();
    void PrintHistory();

protected:
    void BuildControls() override;

private:
    QString m_ccmId;
};

// The floor-plan marking question; confirming stores the answer for the case while the dialog
// shows (an answer the server did not take keeps it open).
class TCCMDODialog : public TAskConfirmDialog {
    Q_OBJECT
public:
    TCCMDODialog(TCCMRMDataSnapConnection* con, const QString& ccmId);

    TevComboBox* edX = nullptr;

protected:
    void BuildControls() override;
    bool CanFinish() override;
    bool DoFinish() override;

private:
    TCCMRMDataSnapConnection* m_con;
    QString m_ccmId;
};

}  // namespace casedesk::ccmrm
