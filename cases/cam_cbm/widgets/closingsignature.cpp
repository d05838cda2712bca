#include "cases/cam_cbm/widgets/closingsignature.h"

#include "framework/gui/questions.h"

namespace casedesk::camrm {

TCAMSign::TCAMSign(const QString& aCAMID, QWidget* AOwner, const pages::PubRMSession& session,
                   const card::CardSettings& cardSettings)
    : TCardPinDialog(AOwner, cardSettings), m_userName(session.user.UserName())
{
    oCon = TBaseGenRODataSnapConnection::CreateByChannel<TCAMRMDataSnapConnection>(this, *session.message,
                                                                                   *session.channel);
    m_closing = std::make_unique<TCAMClosing>(oCon, aCAMID);
    Expected = m_closing->M2User();
}

TCAMSign::~TCAMSign() = default;

bool TCAMSign::Execute()
{
    EnsureConstructed();
    m_closing->OpenSignatureRecords();
    return TCardPinDialog::Execute();
}

bool TCAMSign::DoFinish()
{
    if (!TCardPinDialog::DoFinish())
        return false;
    const card::PinCopy pin = Pin();
    SetHintMessage(closing::SigningHint());
    BeginProgress(m_closing->AttachmentCount());
    struct Finish {
        TCAMSign& dialog;
        ~Finish()
        {
            dialog.EndProgress();
            dialog.SetHintMessage(QString());
        }
    } finish{*this};
    m_closing->Sign(CDCSignature(), pin.bytes(), [this](const QString& name) { StepProgress(name); });
    return true;
}

void TCAMSign::OnConfirm()
{
    SetHintMessage(closing::UploadingHint());
    const TCAMClosing::UploadResult result = m_closing->Upload(m_userName);
    SetHintMessage(QString());
    if (result == TCAMClosing::UploadResult::SignaturesRefused)
        ShowTextConfirm(closing::UploadFailed());
}

TCAMM2Signature::TCAMM2Signature(const QString& aCAMID, QWidget* AOwner, const pages::PubRMSession& session,
                                 const card::CardSettings& cardSettings)
    : TCAMSign(aCAMID, AOwner, session, cardSettings)
{
}

TCardPinDialog::Texts TCAMM2Signature::DialogTexts() const
{
    const signing::SignerTexts& texts = signing::TextsOf(signing::Signer::M2);
    return {closing::Caption(), texts.holderCaption, 550, 220};
}

QString TCAMM2Signature::InsertCardHint() const
{
    return signing::SignerPageHint(signing::Signer::M2, Expected, false, QString());
}

QString TCAMM2Signature::PinHint() const
{
    return signing::SignerPageHint(signing::Signer::M2, Expected, true, QString());
}

bool RunCAMClosingSignature(const QString& aCAMID, QWidget* parent)
{
    auto dialog = TEvCustomDialog::Create<TCAMM2Signature>(aCAMID, parent);
    return dialog->Execute();
}

}  // namespace casedesk::camrm
