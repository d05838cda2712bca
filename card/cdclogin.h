#pragma once
// Card login: finds the card, reads the holder's identity, name and validity from its signature
// certificate, and verifies the PIN. Messages go through the card prompts (cardprompts.h).

#include "card/basecdc.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>

#include <functional>

namespace casedesk::card {

class TCDCLogin : public TBaseCDC {
public:
    using TBaseCDC::TBaseCDC;

    // Card kind (cardholder.h), 0 unknown. Kind 1 is a citizen card, 2 and up organisations.
    int CardType() const { return FCardType; }
    // Citizen card: the tail of the holder's national ID; organisation: its number.
    const QString& CardID() const { return FCardID; }
    const QString& CardName() const { return FCardName; }
    // The certificate's serial number, two lower-case hexadecimal digits per byte.
    const QString& CardSerialNumber() const { return FCardSerialNumber; }
    // Validity, local time.
    const QDateTime& CardDate() const { return FCardDate; }
    const QDateTime& LimitDate() const { return FLimitDate; }

    // True when a card of a known kind is in a reader; fills the properties. With bShowMessage
    // a missing card raises NoCardError instead of answering false.
    bool CheckCardType(bool bShowMessage = false);
    // True when the local clock lies within the validity read last; else shows why.
    bool CheckValid();
    // Card check, validity, then the PIN on the card. Without bLogout the PIN session stays open
    // for signing. With bShowMessage a refused PIN is explained. The PIN is not kept.
    bool VerifyUserPIN(const QByteArray& sPin, bool bLogout = true, bool bShowMessage = true);
    // The last VerifyUserPIN refused and a message showed why (the card's validity, or the PIN's
    // refusal when its reason is known); false when it refused without a word.
    bool PinRefusalShown() const { return FPinRefusalShown; }

protected:
    void OpenCardSession();
    bool ReadCertInfo();
    void FixCardName();
    void CloseCardSession();
    // Ends the card session and frees the certificate without raising (failure paths).
    void DropCardSession() noexcept;

    // A middleware item read into a buffer of the given size, grown once when the middleware
    // needs more.
    QByteArray ReadItem(const std::function<quint32(quint8*, quint32*)>& call, quint32 size = 256) const;

private:
    QString ReadText(const std::function<quint32(quint8*, quint32*)>& call) const;
    QDateTime ReadTime(quint32 (*call)(pkcs11::CertHandle, pkcs11::CalendarTime*)) const;

    int FCardType = 0;
    QString FCardID;
    QString FCardName;
    QString FCardSerialNumber;
    QDateTime FCardDate;
    QDateTime FLimitDate;
    bool FPinRefusalShown = false;
};

}  // namespace casedesk::card
