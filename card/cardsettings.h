#pragma once
// The card settings: the PKCS#11 module to load and where certificate items are found
// (platform/pkcs11/certificaterules.h). Read from the settings file, each key with its default:
//   Card/Module                 /usr/lib/softhsm/libsofthsm2.so (real cards: OpenSC's opensc-pkcs11.so)
//   Card/SubjectTypeRule        sda:2.16.886.1.100.2.1;policy:2.16.886.1.100.3.
//   Card/CitizenIdRule          sda:2.16.886.1.100.2.51;subject:serialNumber
//   Card/CitizenIdTailLength    4
//   Card/OrganizationIdRule     sda:2.16.886.1.100.2.101;subject:serialNumber
//   Card/EntityIdRule           sda:2.16.886.1.100.2.102;subject:serialNumber

#include "framework/core/settings.h"
#include "platform/pkcs11/certificaterules.h"

#include <QSettings>
#include <QString>

#include <memory>

namespace casedesk::card {

inline constexpr const char* kDefaultModulePath = "/usr/lib/softhsm/libsofthsm2.so";

using casedesk::OpenSettings;
using casedesk::SettingsFilePath;

struct CardSettings {
    QString modulePath = QString::fromLatin1(kDefaultModulePath);
    pkcs11::CertificateRules rules = pkcs11::CertificateRules::defaults();
    // The first key whose value is not valid; the card classes refuse to start with it.
    QString invalidKey;

    static CardSettings load();
    static CardSettings load(const QSettings& settings);
};

}  // namespace casedesk::card
