#pragma once
// The address data module "IPostRM" on the server: the city, district and street names the
// address dialog offers, read-only for every logged-in user (fields from the client's dataset
// classes of shell/data). The seed names under the authorities' cities are invented samples.

#include "localserver/providers/providerengine.h"

#include <QSqlDatabase>

#include <memory>

namespace casedesk::localserver {

inline constexpr const char* kPostRMModule = "IPostRM";

void CreatePostRMTables(QSqlDatabase& db);
void SeedPostRM(QSqlDatabase& db);
std::unique_ptr<ProviderEngine> MakePostRMEngine();

}  // namespace casedesk::localserver
