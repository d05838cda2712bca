#pragma once
// Where the card middleware finds a certificate's subject type, holder identity and
// organisation numbers. A rule is a list of sources separated by ";", tried in order; the first
// that gives a non-empty value wins:
//   sda:<oid>       the first value of that attribute in the subject directory attributes
//                   extension (an object identifier as dotted text, a string as text)
//   subject:<name>  the first subject name item of that type (short or long name, or dotted oid)
//   policy:<prefix> the first certificate policy identifier beginning with the prefix
// The defaults follow the Taiwanese government PKI: subject type (2.16.886.1.100.2.1), tail of
// the national ID (2.16.886.1.100.2.51), uniform organisation number (2.16.886.1.100.2.101) and
// organisation identifier (2.16.886.1.100.2.102) in the subject directory attributes, each with a
// fallback to the certificate policies or the subject's serialNumber.

#include <QString>

#include <optional>
#include <vector>

namespace casedesk::pkcs11 {

struct RuleSource {
    enum class Kind { DirectoryAttribute, SubjectItem, Policy };
    Kind kind;
    QString argument;
};

struct CertificateRule {
    std::vector<RuleSource> sources;

    // Empty when the text is not a valid rule.
    static std::optional<CertificateRule> parse(QStringView text);
};

inline constexpr const char* kDefaultSubjectTypeRule = "sda:2.16.886.1.100.2.1;policy:2.16.886.1.100.3.";
inline constexpr const char* kDefaultCitizenIdRule = "sda:2.16.886.1.100.2.51;subject:serialNumber";
inline constexpr int kDefaultCitizenIdTailLength = 4;
inline constexpr const char* kDefaultOrganizationIdRule = "sda:2.16.886.1.100.2.101;subject:serialNumber";
inline constexpr const char* kDefaultEntityIdRule = "sda:2.16.886.1.100.2.102;subject:serialNumber";

struct CertificateRules {
    CertificateRule subjectType;
    CertificateRule citizenId;
    int citizenIdTailLength = kDefaultCitizenIdTailLength;  // 0 or less: the whole value
    CertificateRule organizationId;
    CertificateRule entityId;

    static CertificateRules defaults();
};

}  // namespace casedesk::pkcs11
