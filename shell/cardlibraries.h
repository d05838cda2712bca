#pragma once
// The card-library part of the update step. The card middleware is not downloaded on this
// platform: the step checks that the PKCS#11 module the settings name (Card/Module) loads, and
// raises the card's "未安裝憑證管理工具:" error naming it when it does not.

#include <QString>

namespace casedesk {

// aHttp: the chosen server's host URL (kept for the step's signature; nothing is fetched).
void UpdateCardLibraries(const QString& aHttp);

}  // namespace casedesk
