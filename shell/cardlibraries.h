#pragma once
// The card-library part of the update step. The card middleware is not downloaded on this
// platform: the step checks that the PKCS#11 module the settings name (Card/Module) loads, and
// raises the card's "未安裝憑證管理工具:" error naming it when it does not.

#include <QString>

#include <memory>

namespace casedesk {

namespace pkcs11 {
class Pkcs11Module;
}

// aHttp: the chosen server's host URL (kept for the step's signature; nothing is fetched).
// Answers the loaded module: whoever keeps it keeps the module loaded for the card read that
// follows, instead of unloading it here and loading it again there.
std::shared_ptr<pkcs11::Pkcs11Module> UpdateCardLibraries(const QString& aHttp);

}  // namespace casedesk
