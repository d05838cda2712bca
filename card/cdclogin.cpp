#include "card/cdclogin.h"

#include "card/cardholder.h"
#include "card/carderrors.h"
#include "platform/text/cp950.h"
#include "platform/text/trim.h"

#include <vector>

namespace casedesk::card {

using namespace pkcs11;

namespace {

// The message of a PIN the card refused with the result code and status word of LoginToken;
// empty when the card does not say how many tries are left.
QString PinRefusalMessage(quint32 rc, quint32 statusWord)
{
    switch (rc) {
        case result::kPinIncorrect:
            if (statusWord == status::kTwoTriesLeft)
                return PinTwoTriesLeftMessage();
            if (statusWord == status::kOneTryLeft)
                return PinOneTryLeftMessage();
            return QString();  // the tries left are not known
        case result::kPinLocked:
            return PinLockedMessage();
        case result::kPinLenRange:
            return PinLengthMessage();
        case result::kCardRemoved:
            return NoCardMessage();
        default:
            return QString::number(statusWord);
    }
}

}  // namespace

bool TCDCLogin::CheckCardType(bool bShowMessage)
{
    FCardType = 0;
    FCardID.clear();
    FCardName.clear();
    FCardSerialNumber.clear();
    if (!FindTokenSlot()) {
        if (bShowMessage)
            throw NoCardError();
        return false;
    }
    bool answer = false;
    try {
        OpenCardSession();
        answer = sig_cert ? ReadCertInfo() : false;
    } catch (...) {
        DropCardSession();
        throw;
    }
    CloseCardSession();
    return answer;
}

void TCDCLogin::OpenCardSession()
{
    quint32 status = 0;
    if (const quint32 rc = LoginToken(&p11, takenSlot(), nullptr, &status); rc != result::kOk)
        RaiseCardError(rc);
    if (const quint32 rc = GetSignatureCert(&p11, &sig_cert); rc != result::kOk)
        RaiseCardError(rc);
}

void TCDCLogin::CloseCardSession()
{
    if (sig_cert) {
        const quint32 rc = FreeCert(sig_cert);
        sig_cert = nullptr;
        if (rc != result::kOk) {
            DropCardSession();
            RaiseCardError(rc);
        }
    }
    if (const quint32 rc = LogoutToken(&p11); rc != result::kOk)
        RaiseCardError(rc);
}

void TCDCLogin::DropCardSession() noexcept
{
    if (sig_cert)
        FreeCert(sig_cert);
    sig_cert = nullptr;
    LogoutToken(&p11);
}

QByteArray TCDCLogin::ReadItem(const std::function<quint32(quint8*, quint32*)>& call, quint32 size) const
{
    std::vector<quint8> buffer(size, 0);
    quint32 length = size;
    quint32 rc = call(buffer.data(), &length);
    if (rc == result::kBufferTooSmall && length > size) {
        buffer.assign(length, 0);
        rc = call(buffer.data(), &length);
    }
    if (rc != result::kOk)
        RaiseCardError(rc);
    return QByteArray(reinterpret_cast<const char*>(buffer.data()),
                      qsizetype(qMin<quint32>(length, buffer.size())));
}

QString TCDCLogin::ReadText(const std::function<quint32(quint8*, quint32*)>& call) const
{
    return text::trimControl(text::fromAnsi(ReadItem(call)));
}

QDateTime TCDCLogin::ReadTime(quint32 (*call)(CertHandle, CalendarTime*)) const
{
    CalendarTime time{};
    if (const quint32 rc = call(sig_cert, &time); rc != result::kOk)
        RaiseCardError(rc);
    const QDateTime local = LocalTimeOfUniversal(time);
    if (!local.isValid())
        RaiseCardError(result::kBadCertificate);
    return local;
}

bool TCDCLogin::ReadCertInfo()
{
    const CertHandle cert = sig_cert;
    const QByteArray serial =
        ReadItem([cert](quint8* b, quint32* n) { return GetCertSerialNumber(cert, b, n); });
    FCardSerialNumber = QString::fromLatin1(serial.toHex());

    const QString subjectType =
        ReadText([cert](quint8* b, quint32* n) { return GetSubjectTypeOID(cert, b, n); });
    FCardType = CardTypeOfSubjectType(subjectType);
    const bool known = FCardType != 0;

    if (FCardType == 1)
        FCardID = ReadText([cert](quint8* b, quint32* n) { return GetTailOfCitizenID(cert, b, n); });
    else if (FCardType >= 2 && FCardType <= 4)
        FCardID = ReadText([cert](quint8* b, quint32* n) { return GetUniformOrganizationID(cert, b, n); });
    else if (FCardType >= 10 && FCardType <= 24)
        FCardID = ReadText([cert](quint8* b, quint32* n) { return GetEntityOID(cert, b, n); });

    FCardDate = ReadTime(GetNotBefore);
    FLimitDate = ReadTime(GetNotAfter);

    const QByteArray subject =
        ReadItem([cert](quint8* b, quint32* n) { return GetSubjectDN(cert, 1, b, n); });
    FCardName = CardNameFromSubject(text::trimControl(QString::fromUtf8(subject)));
    FCardName = ReplaceSupplementaryCharacters(FCardName);
    FixCardName();
    return known;
}

void TCDCLogin::FixCardName()
{
    FCardName = FixedCardName(FCardName);
}

bool TCDCLogin::CheckValid()
{
    if (QDateTime::currentDateTime() < FCardDate) {
        ShowMessage(ClockWrongMessage());
        return false;
    }
    if (QDateTime(QDate::currentDate(), QTime(0, 0)) > FLimitDate) {
        ShowMessage(CardExpiredMessage() + FLimitDate.toString(QStringLiteral("yyyy/MM/dd")));
        return false;
    }
    return true;
}

bool TCDCLogin::VerifyUserPIN(const QByteArray& sPin, bool bLogout, bool bShowMessage)
{
    FPinRefusalShown = false;
    if (!CheckCardType(false))
        return false;
    if (!CheckValid()) {
        FPinRefusalShown = true;
        return false;
    }
    quint32 status = 0;
    const quint32 rc = LoginToken(&p11, takenSlot(), sPin.constData(), &status);
    if (rc == result::kOk) {
        if (bLogout)
            if (const quint32 logout = LogoutToken(&p11); logout != result::kOk)
                RaiseCardError(logout);
        return true;
    }
    if (bShowMessage) {
        if (const QString message = PinRefusalMessage(rc, status); !message.isEmpty()) {
            ShowMessage(message);
            FPinRefusalShown = true;
        }
    }
    return false;
}

}  // namespace casedesk::card
