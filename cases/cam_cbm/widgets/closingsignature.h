#pragma once
// The closing signature of a plan-review or site-inspection case: the professional of a case in
// "待簽章" signs every attachment file with his citizen card (the steps: cases/cam_cbm/closing.h).
// The list windows' action "結案簽章" runs it for the selected case and query their list again
// afterwards:
//
//   if (RunCBMClosingSignature(caseKey, this)) ...   // or:
//   auto dialog = TEvCustomDialog::Create<TCAMM2Signature>(caseKey, this);
//   dialog->Execute();
//
// The dialog has a connection of its own on the session's channel (the main window's unless
// another is given); nothing reaches the server before the dialog was confirmed and every file
// signed. The twins' dialogs differ only in their module (TCAMSign, TCBMSign).

#include "cases/cam_cbm/closing.h"
#include "pages/widgets/pubrmsession.h"
#include "signing/widgets/cardpindialog.h"

#include <memory>

namespace casedesk::camrm {

// The professional's closing-signature dialog over the steps of one twin.
class TCaseSign : public TCardPinDialog {
    Q_OBJECT
public:
    ~TCaseSign() override;

    // Opens the certificate and file records, then shows the dialog. True when the user
    // confirmed; the upload has run by then (a failed one keeps the dialog open).
    bool Execute() override;

    TCaseClosing& Closing() const { return *m_closing; }

protected:
    TCaseSign(QWidget* AOwner, const pages::PubRMSession& session, const card::CardSettings& cardSettings);
    // The steps of the case (set by the twin's constructor); the signer expected from them.
    void SetClosing(std::unique_ptr<TCaseClosing> closing);

    // The card and the PIN checked (TCardPinDialog), then every file signed and the results
    // stored; "簽章結果上傳失敗,請重簽章" when the signatures were refused.
    bool DoFinish() override;
    Texts DialogTexts() const override;
    QString InsertCardHint() const override;
    QString PinHint() const override;

private:
    QString m_userName;
    std::unique_ptr<TCaseClosing> m_closing;
};

class TCAMSign : public TCaseSign {
    Q_OBJECT
public:
    // The case is opened for the key during construction.
    TCAMSign(const QString& aCAMID, QWidget* AOwner = nullptr,
             const pages::PubRMSession& session = pages::PubRMSession::OfMainForm(),
             const card::CardSettings& cardSettings = card::CardSettings::load());

    TCAMRMDataSnapConnection* oCon = nullptr;
};

// The professional's closing signature of a plan-review case.
class TCAMM2Signature : public TCAMSign {
    Q_OBJECT
public:
    using TCAMSign::TCAMSign;
};

class TCBMSign : public TCaseSign {
    Q_OBJECT
public:
    TCBMSign(const QString& aCBMID, QWidget* AOwner = nullptr,
             const pages::PubRMSession& session = pages::PubRMSession::OfMainForm(),
             const card::CardSettings& cardSettings = card::CardSettings::load());

    cbmrm::TCBMRMDataSnapConnection* oCon = nullptr;
};

// The professional's closing signature of a site-inspection case.
class TCBMM2Signature : public TCBMSign {
    Q_OBJECT
public:
    using TCBMSign::TCBMSign;
};

// Runs the professional's closing signature of the case; true when it was confirmed.
bool RunCAMClosingSignature(const QString& aCAMID, QWidget* parent);
bool RunCBMClosingSignature(const QString& aCBMID, QWidget* parent);

}  // namespace casedesk::camrm

namespace casedesk::cbmrm {
using camrm::RunCBMClosingSignature;
using camrm::TCBMM2Signature;
using camrm::TCBMSign;
}  // namespace casedesk::cbmrm
