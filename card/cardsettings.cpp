#include "card/cardsettings.h"

#include <QDir>
#include <QStandardPaths>

namespace casedesk::card {
namespace {

void readRule(const QSettings& settings, const char* key, const char* fallback, pkcs11::CertificateRule& out,
              QString& invalidKey)
{
    const QString text = settings.value(QString::fromLatin1(key), QString::fromLatin1(fallback)).toString();
    if (auto rule = pkcs11::CertificateRule::parse(text))
        out = std::move(*rule);
    else if (invalidKey.isEmpty())
        invalidKey = QString::fromLatin1(key);
}

}  // namespace

CardSettings CardSettings::load()
{
    return load(*OpenSettings());
}

CardSettings CardSettings::load(const QSettings& settings)
{
    CardSettings card;
    card.modulePath = settings.value(QStringLiteral("Card/Module"), card.modulePath).toString();
    if (card.modulePath.isEmpty())
        card.invalidKey = QStringLiteral("Card/Module");
    readRule(settings, "Card/SubjectTypeRule", pkcs11::kDefaultSubjectTypeRule, card.rules.subjectType,
             card.invalidKey);
    readRule(settings, "Card/CitizenIdRule", pkcs11::kDefaultCitizenIdRule, card.rules.citizenId,
             card.invalidKey);
    bool ok = false;
    const int tail =
        settings.value(QStringLiteral("Card/CitizenIdTailLength"), pkcs11::kDefaultCitizenIdTailLength)
            .toInt(&ok);
    if (ok && tail >= 0)
        card.rules.citizenIdTailLength = tail;
    else if (card.invalidKey.isEmpty())
        card.invalidKey = QStringLiteral("Card/CitizenIdTailLength");
    readRule(settings, "Card/OrganizationIdRule", pkcs11::kDefaultOrganizationIdRule,
             card.rules.organizationId, card.invalidKey);
    readRule(settings, "Card/EntityIdRule", pkcs11::kDefaultEntityIdRule, card.rules.entityId,
             card.invalidKey);
    return card;
}

}  // namespace casedesk::card
