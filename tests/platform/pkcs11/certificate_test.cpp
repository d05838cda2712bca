#include "platform/pkcs11/certificate.h"
#include "platform/pkcs11/certificaterules.h"
#include "tests/platform/pkcs11/testcertificates.h"

#include <openssl/x509v3.h>

#include <gtest/gtest.h>

using namespace casedesk::pkcs11;
using casedesk::test::CertificateRecipe;
using casedesk::test::makeCertificate;
using casedesk::test::TestKey;

namespace {

const TestKey& key()
{
    static const TestKey k = TestKey::generate(1024);
    return k;
}

std::unique_ptr<Certificate> certificate(const CertificateRecipe& recipe)
{
    auto c = Certificate::fromDer(makeCertificate(recipe, key()));
    EXPECT_NE(c, nullptr);
    return c;
}

CertificateRule rule(const char* text)
{
    auto r = CertificateRule::parse(QString::fromLatin1(text));
    EXPECT_TRUE(r.has_value()) << text;
    return r.value_or(CertificateRule{});
}

}  // namespace

TEST(CertificateRule, ParsesSourcesAndRefusesBadText)
{
    const auto r =
        CertificateRule::parse(u" sda:2.16.886.1.100.2.51 ; subject:serialNumber;policy:2.16.886.1.100.3. ");
    ASSERT_TRUE(r);
    ASSERT_EQ(r->sources.size(), 3u);
    EXPECT_EQ(r->sources[0].kind, RuleSource::Kind::DirectoryAttribute);
    EXPECT_EQ(r->sources[1].argument, QStringLiteral("serialNumber"));
    EXPECT_EQ(r->sources[2].kind, RuleSource::Kind::Policy);

    for (const char* bad :
         {"", ";", "sda:", "sda:2.16.x", "subject:noSuchName", "policy:a.b", "issuer:CN", "sda 2.5.4.3"})
        EXPECT_FALSE(CertificateRule::parse(QString::fromLatin1(bad))) << bad;
    EXPECT_TRUE(CertificateRule::parse(u"subject:2.5.4.5"));
    EXPECT_TRUE(CertificateRule::parse(u"subject:CN"));
}

TEST(Certificate, ReadsSubjectSerialAndValidity)
{
    CertificateRecipe recipe;
    recipe.subject = {{"C", "TW"}, {"CN", "王小明"}, {"O", "Fire Safety Co"}, {"serialNumber", "A123456789"}};
    recipe.serial = QByteArray::fromHex("00ff10");
    recipe.notBefore = QDateTime(QDate(2024, 2, 29), QTime(16, 30, 5), Qt::UTC);
    const auto c = certificate(recipe);
    EXPECT_EQ(c->subjectItems(),
              QStringList({"C=TW", "CN=王小明", "O=Fire Safety Co", "serialNumber=A123456789"}));
    EXPECT_EQ(c->serialNumber(), QByteArray::fromHex("ff10"));
    std::tm tm{};
    ASSERT_TRUE(c->notBefore(tm));
    EXPECT_EQ(tm.tm_year, 124);
    EXPECT_EQ(tm.tm_mon, 1);
    EXPECT_EQ(tm.tm_mday, 29);
    EXPECT_EQ(tm.tm_hour, 16);
    EXPECT_EQ(tm.tm_min, 30);
    EXPECT_EQ(tm.tm_sec, 5);
    EXPECT_EQ(c->signatureSize(), 128);
    EXPECT_EQ(c->rsaModulus().size(), 128);
}

TEST(Certificate, RulesTakeTheFirstSourceThatGivesAValue)
{
    CertificateRecipe recipe;
    recipe.subject = {{"C", "TW"}, {"CN", "甲乙丙"}, {"serialNumber", "A123456789"}};
    recipe.directoryAttributes = {{"2.16.886.1.100.2.1", "oid:2.16.886.1.100.3.1.1"},
                                  {"2.16.886.1.100.2.51", "6789"}};
    recipe.policies = {"2.16.886.101.0.3.3", "2.16.886.1.100.3.2.2.1.1"};
    const auto c = certificate(recipe);
    EXPECT_EQ(c->valueByRule(rule("sda:2.16.886.1.100.2.1")), QStringLiteral("2.16.886.1.100.3.1.1"));
    EXPECT_EQ(c->valueByRule(rule("sda:2.16.886.1.100.2.51;subject:serialNumber")), QStringLiteral("6789"));
    EXPECT_EQ(c->valueByRule(rule("sda:2.16.886.1.100.2.101;subject:serialNumber")),
              QStringLiteral("A123456789"));
    EXPECT_EQ(c->valueByRule(rule("policy:2.16.886.1.100.3.")), QStringLiteral("2.16.886.1.100.3.2.2.1.1"));
    EXPECT_EQ(c->valueByRule(rule("subject:2.5.4.3")), QStringLiteral("甲乙丙"));
    EXPECT_EQ(c->valueByRule(rule("sda:1.2.3;policy:1.2.")), QString());

    // Without directory attributes the defaults fall back to policies and serialNumber.
    CertificateRecipe company;
    company.subject = {{"C", "TW"}, {"O", "消防檢修股份有限公司"}, {"serialNumber", "12345675"}};
    company.policies = {"2.16.886.1.100.3.2.2.1.1"};
    const auto d = certificate(company);
    const CertificateRules defaults = CertificateRules::defaults();
    EXPECT_EQ(d->valueByRule(defaults.subjectType), QStringLiteral("2.16.886.1.100.3.2.2.1.1"));
    EXPECT_EQ(d->valueByRule(defaults.organizationId), QStringLiteral("12345675"));
}

TEST(Certificate, SigningRankFollowsKeyUsage)
{
    struct Case {
        std::optional<unsigned> usage;
        bool ca;
        int rank;
    } cases[] = {
        {KU_DIGITAL_SIGNATURE | KU_NON_REPUDIATION, false, 3},
        {KU_DIGITAL_SIGNATURE, false, 3},
        {KU_NON_REPUDIATION, false, 2},
        {std::nullopt, false, 1},
        {KU_KEY_ENCIPHERMENT | KU_DATA_ENCIPHERMENT, false, 0},
        {KU_DIGITAL_SIGNATURE | KU_KEY_CERT_SIGN, true, 0},
    };
    for (const Case& c : cases) {
        CertificateRecipe recipe;
        recipe.subject = {{"CN", "x"}};
        recipe.keyUsage = c.usage;
        recipe.ca = c.ca;
        EXPECT_EQ(certificate(recipe)->signingRank(), c.rank) << c.usage.value_or(0) << " ca " << c.ca;
    }
}

TEST(Certificate, RefusesWhatIsNotOneCertificate)
{
    CertificateRecipe recipe;
    recipe.subject = {{"CN", "x"}};
    const QByteArray der = makeCertificate(recipe, key());
    EXPECT_EQ(Certificate::fromDer(QByteArray("not a certificate")), nullptr);
    EXPECT_EQ(Certificate::fromDer(der.left(der.size() - 1)), nullptr);
    EXPECT_EQ(Certificate::fromDer(der + QByteArray(1, '\0')), nullptr);
}
