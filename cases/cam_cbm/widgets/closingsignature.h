#pragma once
// The closing signature of a plan-review case: the professional of a case in "待簽章" signs every
// attachment file with his citizen card (the steps: cases/cam_cbm/closing.h). The list window's
// action "結案簽章" runs it for the selected case and queries its list again afterwards:
//
//   if (RunCAMClosingSignature(caseKey, this)) ...   // or:
//   auto dialog = TEvCustomDialog::Create<TCAMM2Signature>(caseKey, this);
//   dialog->Execute();
//
// The dialog has a connection of its own on the session's channel (the main window's unless
// another is given); nothing reaches the server before the dialog was confirmed and every file
// signed.

#include "cases/cam_cbm/closing.h"
#include "pages/widgets/pubrmsession.h"
#include "signing/widgets/cardpindialog.h"

#include <memory>

namespace casedesk::camrm {

class TCAMSign : public TCardPinDialog {
    Q_OBJECT
public:
    // The case is opened for the key during construction.
    TCAMSign(const QString& aCAMID, QWidget* AOwner = nullptr,
             const pages::PubRMSession& session = pages::PubRMSession::OfMainForm(),
             const card::CardSettings& cardSettings = card::CardSettings::load());
    ~TCAMSign() override;

    // Opens the certificate and file records, then shows the dialog. True when the user
    // confirmed; the upload has run by then.
    bool Execute() override;

    TCAMClosing& Closing() const { return *m_closing; }
    TCAMRMDataSnapConnection* oCon = nullptr;

protected:
    // The card and the PIN checked (TCardPinDialog), then every file signed.
    bool DoFinish() override;
    // Stores the results; "簽章結果上傳失敗,請重簽章" when the signatures were refused.
    void OnConfirm() override;

private:
    QString m_userName;
    std::unique_ptr<TCAMClosing> m_closing;
};

// The professional's closing signature.
class TCAMM2Signature : public TCAMSign {
    Q_OBJECT
public:
    TCAMM2Signature(const QString& aCAMID, QWidget* AOwner = nullptr,
                    const pages::PubRMSession& session = pages::PubRMSession::OfMainForm(),
                    const card::CardSettings& cardSettings = card::CardSettings::load());

protected:
    Texts DialogTexts() const override;
    QString InsertCardHint() const override;
    QString PinHint() const override;
};

// Runs the professional's closing signature of the case; true when it was confirmed.
bool RunCAMClosingSignature(const QString& aCAMID, QWidget* parent);

}  // namespace casedesk::camrm
