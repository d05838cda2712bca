/*
 * Keeps the last card read in FCard and lets the confirm button follow it. A timer fills FCard
 * while the dialog shows, CanFinish compares it with Expected and turns the result into a hint,
 * and DoFinish reads the card afresh before the PIN goes to it. After a match FCard is not
 * refreshed by the timer, so it can be older than what is in the reader until CardStillMatches
 * drops it.
 */
#include "signing/widgets/cardpindialog.h"

#include "card/carderrors.h"

#include <QApplication>
#include <QKeyEvent>

namespace casedesk {

TCardPinDialog::TCardPinDialog(QWidget* AOwner, const card::CardSettings& cardSettings)
    : TAskConfirmDialogWithProgress(AOwner),
      FCDCSignature(std::make_unique<card::TCDCSignature>(cardSettings))
{
    m_cardPoll.setInterval(kCardPollInterval);
    // The timer keeps ticking after a match and only the read is skipped, so polling resumes by
    // itself once FCard no longer matches, for example when DoFinish found another card.
    connect(&m_cardPoll, &QTimer::timeout, this, [this] {
        if (!CardMatches())
            PollCard();
    });
}

TCardPinDialog::~TCardPinDialog() = default;

void TCardPinDialog::AfterConstruction()
{
    TAskConfirmDialogWithProgress::AfterConstruction();
    const Texts texts = DialogTexts();
    SetWidth(texts.width);
    SetHeight(texts.height);
    lcDialog->setLookAndFeel(TevLayOutControl::Dialog16Layout());
    const signing::SignerTexts& card = signing::TextsOf(signing::Signer::M2);
    lgSigner = lcDialog->NewGroup(avClient, ahClient, texts.caption);
    TevLayoutGroup* holder = lgSigner->NewSubHoriGroup(avTop, ahLeft, QString());
    holder->NewLayoutCaption(avCenter, ahLeft, texts.holderCaption);
    lbName = holder->NewLayoutCaption(avCenter, ahLeft, QString(8, u' '));
    edPass = lgSigner->NewPasswordEdit(avTop, ahLeft, signing::PinCaption(), 10);
    edPass->setObjectName(QStringLiteral("edPass"));
    lgSigner->NewLayoutCaption(avTop, ahLeft, card.lockWarning);
    lgSigner->NewLayoutCaption(avTop, ahLeft, card.unlockNote);
    SetActiveControl(edPass);
}

void TCardPinDialog::showEvent(QShowEvent* event)
{
    TAskConfirmDialogWithProgress::showEvent(event);
    PollCard();
    m_cardPoll.start();
}

void TCardPinDialog::hideEvent(QHideEvent* event)
{
    m_cardPoll.stop();
    TAskConfirmDialogWithProgress::hideEvent(event);
}

bool TCardPinDialog::CardMatches() const
{
    return signing::CardMatches(signing::Signer::M2, Expected, FCard);
}

void TCardPinDialog::PollCard()
{
    if (InProcess())
        return;
    std::optional<signing::CardInReader> read;
    try {
        read = signing::ReadCardInReader(*FCDCSignature);
    } catch (const card::CardError&) {
        // A reader that fails now may answer at the next look; until then no card is read.
    }
    // The name stays when the card is pulled out: the row shows the last card read while FCard is
    // already empty.
    if (read)
        lbName->SetCaption(read->identity.name);
    FCard = std::move(read);
}

void TCardPinDialog::ReadCardNow()
{
    PollCard();
    UpdateFinish();
}

bool TCardPinDialog::CardStillMatches()
{
    // Dropped first, so that a PollCard that returns early because of InProcess leaves no card and
    // the answer is false, not the old match.
    FCard.reset();
    PollCard();
    return CardMatches();
}

bool TCardPinDialog::DoFinish()
{
    if (!CardStillMatches())
        return false;
    const card::PinCopy pin = Pin();
    if (!FCDCSignature->VerifyUserPIN(pin.bytes())) {
        // Emptied, and the focus back in it from the dialog the confirm step gave it to, so that
        // the next try is typed straight into it once the message is closed.
        edPass->clear();
        edPass->setFocus(Qt::OtherFocusReason);
        signing::ExplainPinRefusal(*FCDCSignature);
        return false;
    }
    return true;
}

bool TCardPinDialog::FormKeyDown(QKeyEvent* event)
{
    // The keypad's Enter comes with KeypadModifier. Or-ing that flag in accepts the key with or
    // without it, yet Shift or Ctrl still makes the comparison fail.
    const bool enter =
        (event->key() == Qt::Key_Return && event->modifiers() == Qt::NoModifier) ||
        (event->key() == Qt::Key_Enter && (event->modifiers() | Qt::KeypadModifier) == Qt::KeypadModifier);
    if (!enter || QApplication::focusWidget() != edPass)
        return TAskConfirmDialogWithProgress::FormKeyDown(event);
    // The button is brought up to date with the text just typed before its state is read.
    UpdateFinish();
    if (FinishAction()->isEnabled())
        FinishButton()->Click();
    return true;
}

bool TCardPinDialog::CanFinish()
{
    if (!TAskConfirmDialogWithProgress::CanFinish())
        return false;
    QString hint;
    if (!CardMatches())
        hint = InsertCardHint();
    else if (edPass->text().trimmed().isEmpty())
        hint = PinHint();
    // An empty hint is set too, which clears the one shown before.
    if (hint != HintMessage())
        SetHintMessage(hint);
    return hint.isEmpty();
}

}  // namespace casedesk
