#include "signing/signers.h"

namespace casedesk::signing {

std::optional<Signer> SignerOfPage(int page)
{
    if (page < spM1 || page > spM3)
        return std::nullopt;
    return kSigners[std::size_t(page - spM1)];
}

std::optional<CardInReader> ReadCardInReader(card::TCDCLogin& card)
{
    if (!card.CheckCardType(false))
        return std::nullopt;
    return CardInReader{card.CardType(), {card.CardID(), card.CardName()}};
}

bool CardMatches(Signer signer, const CardIdentity& expected, const std::optional<CardInReader>& read)
{
    if (!read || expected.id.isEmpty())
        return false;
    if (signer == Signer::M3)
        return read->type >= 2 && read->identity.id == expected.id;
    return read->type == 1 && read->identity == expected;
}

bool PageShowsCardName(Signer signer, const CardInReader& read)
{
    return signer != Signer::M3 || read.type >= 2;
}

QString SignerPageHint(Signer signer, const CardIdentity& expected, bool cardMatches, QStringView pin)
{
    const SignerTexts& texts = TextsOf(signer);
    if (!cardMatches)
        return QStringLiteral("請插入") + texts.party + expected.name + texts.cardKind;
    if (pin.trimmed().isEmpty())
        return QStringLiteral("請輸入") + texts.party + texts.cardKind + QStringLiteral("密碼");
    return QString();
}

bool PageIsWanted(int page, const SignerChoice& choice)
{
    const std::optional<Signer> signer = SignerOfPage(page);
    return !signer || choice.Signs(*signer);
}

int PageAfterMove(int page, bool forward, const SignerChoice& choice)
{
    const int step = forward ? 1 : -1;
    int reached = page;
    do {
        const int next = reached + step;
        if (next < 0 || next >= kStagedPageCount)
            return reached;
        reached = next;
    } while (!PageIsWanted(reached, choice));
    return reached;
}

const SignerTexts& TextsOf(Signer signer)
{
    static const std::array<SignerTexts, 3> texts{{
        {QStringLiteral("承辦人員"), QStringLiteral("自然人憑證"), QStringLiteral("承辦人員簽章"),
         QStringLiteral("承辦人員:"), QString(8, u' '),
         QStringLiteral("請 注 意:您如3次密碼錯誤,自然人憑證將會鎖卡"),
         QStringLiteral("         請參考自然人憑證鎖卡解碼說明")},
        {QStringLiteral("專技人員"), QStringLiteral("自然人憑證"), QStringLiteral("專技人員簽章"),
         QStringLiteral("專技人員:"), QString(6, u' '),
         QStringLiteral("請 注 意:您如3次密碼錯誤,自然人憑證將會鎖卡"),
         QStringLiteral("         請參考自然人憑證鎖卡解碼說明")},
        {QStringLiteral("機構"), QStringLiteral("工商憑證"), QStringLiteral("工商憑證簽章"),
         QStringLiteral("工商憑證:"), QString(6, u' '),
         QStringLiteral("請 注 意:您如3次密碼錯誤,工商憑證將會鎖卡"),
         QStringLiteral("         請參考工商憑證鎖卡解碼說明")},
    }};
    return texts[std::size_t(signer)];
}

QString PinCaption()
{
    return QStringLiteral("密    碼:");
}

QString VerifyFailedMessage()
{
    return QStringLiteral("驗證失敗");
}

void ExplainPinRefusal(const card::TCDCLogin& card)
{
    if (!card.PinRefusalShown())
        throw SigningError(VerifyFailedMessage());
}

}  // namespace casedesk::signing
