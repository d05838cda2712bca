#pragma once
// The design-change self-check report of a plan-review case (first authority): the designer's
// editor of the fifteen points and the result, his signature of the report PDF, and the
// supervisor's signature of it (from the supervisor's list, selfchecklist.h). The case frame
// hands in the datasets it works on:
//
//   SelfCheckRecords records{cdCAM, cdCAMMan, cdCAMManX, cdCAMManFiles};  // cdCAMMan on the supervisor
//   TEvCustomDialog::Create<TCAMManXDialog>(records, frame)->Execute();
//   auto s1 = TEvCustomDialog::Create<TCAMManS1Signature>(records, frame);
//   s1->Execute();

#include "cases/cam_cbm/camrmcds.h"
#include "cases/cam_cbm/selfcheck.h"
#include "signing/widgets/cardpindialog.h"

#include <QBuffer>
#include <QList>

namespace casedesk::camrm {

// The datasets of a case the self-check works on: the case, its parties (standing on the
// supervisor the report is meant for), the self-check record and the report file record.
struct SelfCheckRecords {
    TCAMCDS* cam = nullptr;
    TCAMManCDS* parties = nullptr;
    TCAMManXCDS* report = nullptr;
    TCAMManFilesCDS* reportFile = nullptr;

    // The designer signed: the report file's S1SIG is not empty.
    bool Signed() const;
};

// The editor of the fifteen points and the result.
class TCAMManXDialog : public TAskConfirmDialog {
    Q_OBJECT
public:
    explicit TCAMManXDialog(const SelfCheckRecords& records, QWidget* AOwner = nullptr);

    QList<TevMemoEdit*> Editors() const { return m_editors; }
    TevComboBox* ResultBox() const { return cbResult; }
    TevAction* ResetAction() const { return acReset; }

    // "內容異動<所有簽章將刪除>": asks twice, deletes the report file record, makes the points
    // editable again.
    void ResetSignatures();

protected:
    void BuildControls() override;
    bool CanFinish() override;
    // Saves the memo of the sixteen keys (keeping the authority's review lines) with the
    // supervisor's identity number, applied while the dialog shows: a memo that does not reach
    // the server, or that it refuses, keeps the dialog open with what was typed.
    bool DoFinish() override;

private:
    void SetReadOnly(bool readOnly);

    SelfCheckRecords FRecords;
    QList<TevMemoEdit*> m_editors;
    TevComboBox* cbResult = nullptr;
    TevAction* acReset = nullptr;
};

// The report's signature dialog: the expected person's citizen card and PIN.
class TCAMManStagedSignature : public TCardPinDialog {
    Q_OBJECT
public:
    using TCardPinDialog::TCardPinDialog;

protected:
    Texts DialogTexts() const override;
    QString InsertCardHint() const override;
    QString PinHint() const override;

    // Signs ms into mt with the card (in a PIN session of its own) and exports the certificate
    // into FCertificate; raises when the PIN is refused or the signature does not verify.
    void SignDocument();
    // The signature was stored: says so.
    void OnConfirm() override;

    QBuffer ms;  // the document
    QBuffer mt;  // its signature
    QByteArray FCertificate;
};

// The designer signs the report: the PDF built from the current memo and today's date. The
// signature is made and stored while the dialog shows (DoFinish): one that does not reach the
// server, or that it refuses, keeps the dialog open to sign again.
class TCAMManS1Signature : public TCAMManStagedSignature {
    Q_OBJECT
public:
    TCAMManS1Signature(const SelfCheckRecords& records, QWidget* AOwner = nullptr,
                       const card::CardSettings& cardSettings = card::CardSettings::load());

protected:
    bool DoFinish() override;

private:
    SelfCheckRecords FRecords;
};

// The supervisor signs the report of the list's current row; the PDF stays as it is. Stored as
// the designer's is.
class TCAMManS2Signature : public TCAMManStagedSignature {
    Q_OBJECT
public:
    explicit TCAMManS2Signature(TLstCAMManXCDS* aLstCAMManX, QWidget* AOwner = nullptr,
                                const card::CardSettings& cardSettings = card::CardSettings::load());

protected:
    bool DoFinish() override;

private:
    TLstCAMManXCDS* cdLstCAMManX;
};

}  // namespace casedesk::camrm
