#pragma once
// The rules of the staged signing wizard, without widgets. A filing may be signed by up to three
// parties, each with his own card, one page each:
//
//   page 0  settings      which parties sign; the export and its folder
//   page 1  M1 officer    the authority's officer, citizen card
//   page 2  M2 professional  the professional, citizen card
//   page 3  M3 company    the inspection company, organisation card
//   page 4  finish        the files concerned
//
// A party's page is shown only when that party signs; it lets the user on only with the card
// expected for the party in the reader and a PIN typed.

#include "card/cdclogin.h"

#include <QString>
#include <QStringView>

#include <array>
#include <optional>
#include <stdexcept>

namespace casedesk::signing {

enum StagedPage : int { spSetting = 0, spM1 = 1, spM2 = 2, spM3 = 3, spFinish = 4 };
inline constexpr int kStagedPageCount = 5;

enum class Signer { M1, M2, M3 };
inline constexpr std::array<Signer, 3> kSigners{Signer::M1, Signer::M2, Signer::M3};

// The party whose page this is; none for the settings and finish pages.
std::optional<Signer> SignerOfPage(int page);

// Who a card belongs to: the card's identity (a citizen card: the tail of the holder's national
// ID number; an organisation card: its uniform number) and the holder's name.
struct CardIdentity {
    QString id;
    QString name;
    bool operator==(const CardIdentity&) const = default;
};

// A card as read from the reader: its kind (1 citizen, 2 and up organisations) and identity.
struct CardInReader {
    int type = 0;
    CardIdentity identity;
};

// Reads the card in the reader: nothing when there is none or it is of no known kind. Failures
// of the card middleware pass on (card/carderrors.h).
std::optional<CardInReader> ReadCardInReader(card::TCDCLogin& card);

// True when the card is the one expected for the party: for the officer and the professional a
// citizen card with the expected identity and holder name, for the company an organisation card
// with the expected uniform number (its name on the card may differ from the registered one).
bool CardMatches(Signer signer, const CardIdentity& expected, const std::optional<CardInReader>& read);

// Whether the party's page shows the name of the card read: every card of a known kind on the
// officer's and the professional's pages, only an organisation card on the company's page.
bool PageShowsCardName(Signer signer, const CardInReader& read);

// The check of a party's page: empty when the user may go on, else the hint naming what is
// missing (the expected card by the expected holder's name, or a PIN that is not blank after
// trimming).
QString SignerPageHint(Signer signer, const CardIdentity& expected, bool cardMatches, QStringView pin);

// Which parties sign, in the order M1, M2, M3.
struct SignerChoice {
    std::array<bool, 3> signs{};
    bool Signs(Signer signer) const { return signs[std::size_t(signer)]; }
    bool Any() const { return signs[0] || signs[1] || signs[2]; }
};

// The settings and finish pages are always wanted; a party's page only when the party signs.
bool PageIsWanted(int page, const SignerChoice& choice);
// The page a move reaches: one page on in the direction, and on while the page reached is not
// wanted; at either end the page stays.
int PageAfterMove(int page, bool forward, const SignerChoice& choice);

// The texts of a party's page.
struct SignerTexts {
    QString party;  // in the hints: "請插入" party name card kind; "請輸入" party card kind "密碼"
    QString cardKind;
    QString caption;        // the page's group and the party's check box on the settings page
    QString holderCaption;  // the row showing the name of the card read
    QString blankName;      // the name item before any card was read
    QString lockWarning;    // the two lines under the PIN field
    QString unlockNote;
};
const SignerTexts& TextsOf(Signer signer);

// A signing step that cannot go on; the text is the message to show.
class SigningError : public std::runtime_error {
public:
    explicit SigningError(const QString& message) : std::runtime_error(message.toStdString()) {}
};

// The PIN field's caption on every party's page.
QString PinCaption();
// Raised when the card refused the PIN of a party's page.
QString VerifyFailedMessage();
// After the card refused a party's PIN (VerifyUserPIN): one message for one refusal. Nothing more
// when the card said why itself; else raises VerifyFailedMessage().
void ExplainPinRefusal(const card::TCDCLogin& card);

}  // namespace casedesk::signing
