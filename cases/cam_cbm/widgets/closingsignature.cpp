/*
 * Signs a case's attachment files after one card and PIN check, then uploads the results while the
 * dialog is still showing. Each twin's constructor creates its connection, builds the closing
 * steps on it and hands them to the shared base. From there Execute opens the records to sign, and
 * DoFinish checks the card, signs and uploads. SetClosing must have run before Execute, because
 * the base reaches the case solely through those steps.
 */
#include "cases/cam_cbm/widgets/closingsignature.h"

#include "framework/gui/questions.h"

namespace casedesk::camrm {

TCaseSign::TCaseSign(QWidget* AOwner, const pages::PubRMSession& session,
                     const card::CardSettings& cardSettings)
    : TCardPinDialog(AOwner, cardSettings), m_userName(session.user.UserName())
{
}

TCaseSign::~TCaseSign() = default;

// Takes ownership of the steps and reads the expected signer from them. Both card hints are built
// from Expected, so replacing the steps also changes the person they ask for.
void TCaseSign::SetClosing(std::unique_ptr<TCaseClosing> closing)
{
    m_closing = std::move(closing);
    Expected = m_closing->M2User();
}

bool TCaseSign::Execute()
{
    EnsureConstructed();
    // Opened before the dialog shows, so an exception here ends Execute before the user is asked
    // for a card.
    m_closing->OpenSignatureRecords();
    return TCardPinDialog::Execute();
}

bool TCaseSign::DoFinish()
{
    // A failed card or PIN check returns before anything is signed.
    if (!TCardPinDialog::DoFinish())
        return false;
    const card::PinCopy pin = Pin();
    SetHintMessage(closing::SigningHint());
    BeginProgress(m_closing->AttachmentCount());
    // The destructor resets progress and hint on every way out, including an exception from Sign
    // or Upload that leaves the dialog open for another try.
    struct Finish {
        TCaseSign& dialog;
        ~Finish()
        {
            dialog.EndProgress();
            dialog.SetHintMessage(QString());
        }
    } finish{*this};
    // Signing finishes before Upload starts, so an exception in here means that no signature of
    // this run was sent.
    m_closing->Sign(CDCSignature(), pin.bytes(), [this](const QString& name) { StepProgress(name); });
    // Stored while the dialog shows: when the server cannot be reached the dialog stays open, and
    // 確認 signs and sends again once it is back. A refusal closes it, saying so.
    SetHintMessage(closing::UploadingHint());
    // A refusal still falls through to true, so the caller learns that the user confirmed, not
    // that the signatures were stored.
    if (m_closing->Upload(m_userName) == TCaseClosing::UploadResult::SignaturesRefused)
        ShowTextConfirm(closing::UploadFailed());
    return true;
}

TCardPinDialog::Texts TCaseSign::DialogTexts() const
{
    const signing::SignerTexts& texts = signing::TextsOf(signing::Signer::M2);
    return {closing::Caption(), texts.holderCaption, 550, 220};
}

QString TCaseSign::InsertCardHint() const
{
    return signing::SignerPageHint(signing::Signer::M2, Expected, false, QString());
}

QString TCaseSign::PinHint() const
{
    return signing::SignerPageHint(signing::Signer::M2, Expected, true, QString());
}

TCAMSign::TCAMSign(const QString& aCAMID, QWidget* AOwner, const pages::PubRMSession& session,
                   const card::CardSettings& cardSettings)
    : TCaseSign(AOwner, session, cardSettings)
{
    oCon = TBaseGenRODataSnapConnection::CreateByChannel<TCAMRMDataSnapConnection>(this, *session.message,
                                                                                   *session.channel);
    SetClosing(std::make_unique<TCAMClosing>(oCon, aCAMID));
}

TCBMSign::TCBMSign(const QString& aCBMID, QWidget* AOwner, const pages::PubRMSession& session,
                   const card::CardSettings& cardSettings)
    : TCaseSign(AOwner, session, cardSettings)
{
    oCon = TBaseGenRODataSnapConnection::CreateByChannel<cbmrm::TCBMRMDataSnapConnection>(
        this, *session.message, *session.channel);
    SetClosing(std::make_unique<TCBMClosing>(oCon, aCBMID));
}

bool RunCAMClosingSignature(const QString& aCAMID, QWidget* parent)
{
    return TEvCustomDialog::Create<TCAMM2Signature>(aCAMID, parent)->Execute();
}

bool RunCBMClosingSignature(const QString& aCBMID, QWidget* parent)
{
    return TEvCustomDialog::Create<TCBMM2Signature>(aCBMID, parent)->Execute();
}

}  // namespace casedesk::camrm
