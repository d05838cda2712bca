#include "platform/pkcs11/certificaterules.h"

#include <QRegularExpression>

#include <openssl/objects.h>

namespace casedesk::pkcs11 {
namespace {

bool isDottedOid(const QString& text)
{
    static const QRegularExpression oid(QStringLiteral("^[0-2](\\.(0|[1-9][0-9]*))+$"));
    return oid.match(text).hasMatch();
}

bool isOidPrefix(const QString& text)
{
    static const QRegularExpression prefix(QStringLiteral("^([0-9]+\\.?)*$"));
    return prefix.match(text).hasMatch();
}

bool isSubjectItemName(const QString& text)
{
    if (isDottedOid(text))
        return true;
    const QByteArray name = text.toLatin1();
    return !text.isEmpty() && OBJ_txt2nid(name.constData()) != NID_undef;
}

CertificateRule defaultRule(const char* text)
{
    return *CertificateRule::parse(QString::fromLatin1(text));
}

}  // namespace

std::optional<CertificateRule> CertificateRule::parse(QStringView text)
{
    CertificateRule rule;
    for (QStringView part : text.split(u';')) {
        part = part.trimmed();
        if (part.isEmpty())
            continue;
        const qsizetype colon = part.indexOf(u':');
        if (colon < 0)
            return std::nullopt;
        const QString kind = part.left(colon).trimmed().toString();
        const QString argument = part.mid(colon + 1).trimmed().toString();
        if (kind == u"sda" && isDottedOid(argument))
            rule.sources.push_back({RuleSource::Kind::DirectoryAttribute, argument});
        else if (kind == u"subject" && isSubjectItemName(argument))
            rule.sources.push_back({RuleSource::Kind::SubjectItem, argument});
        else if (kind == u"policy" && isOidPrefix(argument))
            rule.sources.push_back({RuleSource::Kind::Policy, argument});
        else
            return std::nullopt;
    }
    if (rule.sources.empty())
        return std::nullopt;
    return rule;
}

CertificateRules CertificateRules::defaults()
{
    CertificateRules rules;
    rules.subjectType = defaultRule(kDefaultSubjectTypeRule);
    rules.citizenId = defaultRule(kDefaultCitizenIdRule);
    rules.organizationId = defaultRule(kDefaultOrganizationIdRule);
    rules.entityId = defaultRule(kDefaultEntityIdRule);
    return rules;
}

}  // namespace casedesk::pkcs11
