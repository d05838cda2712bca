#pragma once
// A confirm dialog for one signer's card and PIN: the signer's group with the name read from the
// card, the PIN field and the card-lock warning. Confirming is possible only with the expected
// person's citizen card in the reader and a PIN typed; the hint says what is missing. Until that
// card was read the reader is looked at once a second (not at every update of the buttons); once
// it matched it is not read again until CardStillMatches reads it afresh.
//
// A subclass names its texts (Texts), sets Expected before Execute and does its work in DoFinish /
// OnConfirm, taking the PIN through Pin().

#include "card/cardsettings.h"
#include "card/cdcsignature.h"
#include "card/pincopy.h"
#include "framework/gui/dialogs.h"
#include "signing/signers.h"

#include <QTimer>

#include <memory>
#include <optional>

namespace casedesk {

class TCardPinDialog : public TAskConfirmDialogWithProgress {
    Q_OBJECT
public:
    static constexpr int kCardPollInterval = 1000;

    // Sets up the card module (its failure leaves the constructor with the card's exception).
    explicit TCardPinDialog(QWidget* AOwner = nullptr,
                            const card::CardSettings& cardSettings = card::CardSettings::load());
    ~TCardPinDialog() override;

    card::TCDCSignature& CDCSignature() const { return *FCDCSignature; }
    TevTextEdit* PinEdit() const { return edPass; }
    TevLayoutItem* NameItem() const { return lbName; }
    // The card in the reader read now, and the buttons updated.
    void ReadCardNow();

    // The person whose card must sign.
    signing::CardIdentity Expected;

protected:
    struct Texts {
        QString caption;        // the group
        QString holderCaption;  // the row of the name read from the card
        int width = 550;
        int height = 220;
    };
    virtual Texts DialogTexts() const = 0;
    // The hint while the expected card is not in the reader, and while the PIN is blank.
    virtual QString InsertCardHint() const = 0;
    virtual QString PinHint() const = 0;

    void AfterConstruction() override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    // Enter in the PIN field confirms, as 確認 does (nothing while it is greyed: the hint says
    // what is missing), rather than moving on to the next control.
    bool FormKeyDown(QKeyEvent* event) override;
    bool CanFinish() override;

    // The confirm step: reads the card afresh and stops silently when it is not the expected one;
    // verifies the PIN and, when the card refuses it, clears the field, gives it the focus and
    // stops with one message: the card's own, else "驗證失敗" raised. True when both passed;
    // subclasses go on from here.
    bool DoFinish() override;
    // Reads the card afresh: true when it is the expected one.
    bool CardStillMatches();
    // The typed PIN as the card classes take it; wiped when it goes.
    card::PinCopy Pin() const { return card::PinCopy(edPass->text()); }

    TevLayoutGroup* lgSigner = nullptr;

private:
    void PollCard();
    bool CardMatches() const;

    std::unique_ptr<card::TCDCSignature> FCDCSignature;
    TevLayoutItem* lbName = nullptr;
    TevTextEdit* edPass = nullptr;
    std::optional<signing::CardInReader> FCard;
    QTimer m_cardPoll;
};

}  // namespace casedesk
