#pragma once
// The required-attachments checklist ("智慧上傳") of a plan-review case: one row per document
// with its keywords and its status, as a gate of the registration (CheckCAMRequiredAtts) or, in
// the case frame, with "上傳檔案", which stores picked files as attachments with a kind guessed
// from their names and marks the rows again (TCAMCannyAttsDialog). The site-inspection frame has
// its own over its attachments (TCBMCannyAttsDialog).

#include "cases/cam_cbm/cannyatts.h"
#include "cases/cam_cbm/cbmrmcds.h"
#include "framework/gui/dialogs.h"

#include <functional>

namespace casedesk::camrm {

class TCAMCannyAttsBaseDialog : public TEvDialog {
    Q_OBJECT
public:
    TCAMCannyAttsBaseDialog(const QString& cMKind, const QString& cSKind, TCAMAttsCDS* aCAMAtts);
    // The checklist over any attachment list, marked by its name field (the site-inspection
    // registration's gate).
    TCAMCannyAttsBaseDialog(const TCannyAtts& checklist, TServerGenCDS* atts, data::Field* nameField);

    // Marks the rows; true without showing when the checklist has no rows, else shows it.
    bool Execute() override;
    // Every required row is present (after Execute or an upload).
    bool IsPassed = true;
    const TCannyAtts& Checklist() const { return m_list; }
    // The status label of each row, in order.
    QList<TevLabel*> aLabel;
    TevAction* edUpload = nullptr;
    TevButton* bnUpload = nullptr;

    void EvaluateMarks();

protected:
    void BuildControls() override;
    virtual void DoUpload() {}
    // The upload dialog's files stored by upload, then the rows marked again.
    void UploadWith(const std::function<void(TCaseUploadFiles&)>& upload);

    TCAMAttsCDS* cdCAMAtts = nullptr;

private:
    TCannyAtts m_list;
    TServerGenCDS* m_atts;
    data::Field* m_nameField;
};

class TCAMCannyAttsDialog : public TCAMCannyAttsBaseDialog {
    Q_OBJECT
public:
    TCAMCannyAttsDialog(const QString& cMKind, const QString& cSKind, TCAMAttsCDS* aCAMAtts,
                        TCAMFilesCDS* aCAMFiles);

protected:
    void BuildControls() override;
    void DoUpload() override;

private:
    TCAMFilesCDS* cdCAMFiles;
};

}  // namespace casedesk::camrm

namespace casedesk::cbmrm {

class TCBMFilesCDS;

// The site-inspection checklist of a case's KIND and application kind, with "上傳檔案".
class TCBMCannyAttsDialog : public camrm::TCAMCannyAttsBaseDialog {
    Q_OBJECT
public:
    TCBMCannyAttsDialog(const QString& cMKind, const QString& cSKind, TCBMAttsCDS* aCBMAtts,
                        TCBMFilesCDS* aCBMFiles);

protected:
    void BuildControls() override;
    void DoUpload() override;

private:
    TCBMAttsCDS* cdCBMAtts;
    TCBMFilesCDS* cdCBMFiles;
};

}  // namespace casedesk::cbmrm

namespace casedesk::camrm {

// The registration's gate: shows the checklist when it has rows; true when every required
// document is among the case's attachments.
bool CheckCAMRequiredAtts(const QString& cKind, const QString& cBuildingKind, TCAMAttsCDS* aCAMAtts);
// The same for a site-inspection case, with its checklist.
bool CheckCBMRequiredAtts(const QString& cKind, const QString& cBuildingKind, cbmrm::TCBMAttsCDS* aCBMAtts);

}  // namespace casedesk::camrm
