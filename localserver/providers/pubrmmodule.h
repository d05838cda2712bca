#pragma once
// The public data module "IPubRM" on the server: its tables, invented seed data, and the rules
// of its 28 providers (fields from the client's dataset classes of shell/data).
//
// Who sees what (the session user): a professional sees himself and the active professionals of
// his company, his company, his own account, files and saved pages, his company's saved pages and
// his assistants; an assistant sees the professionals linked to him and their companies; a company
// sees its active professionals and their assistants. Shared files are read by everyone and
// added, changed and deleted only by the users the authority lists in CMMAINTAINER (admin
// add-maintainer); a file is listed only with its content, and deleted with it. Catalogues,
// districts and land sections are read-only.

#include "localserver/providers/providerengine.h"

#include <QSqlDatabase>

#include <memory>

namespace casedesk::localserver {

inline constexpr const char* kPubRMModule = "IPubRM";

// Creates the module's own tables (the accounts, KaUSER, KaCOMP, KaSUBUSER and KaUSERLINK, are
// the server core's).
void CreatePubRMTables(QSqlDatabase& db);
// Invented rows for the module's tables, for the core's seeded accounts.
void SeedPubRM(QSqlDatabase& db);
// The saved pages' content tables lose the tie to their header (a content row may come first)
// and keep who sent each row instead (OWNERID). Every row with a header is kept.
void UpgradePubRMSavedPages(QSqlDatabase& db);
// The module's providers.
std::unique_ptr<ProviderEngine> MakePubRMEngine();

// The core's seeded accounts the module's seed rows belong to.
namespace seed {
inline constexpr const char* kProfessional = "A123456789";  // 王小明, company 12345675
inline constexpr const char* kColleague = "T128055466";  // 測試人員, same company; keeps the shared files
inline constexpr const char* kInactiveColleague = "B120987653";  // 陳志強, same company, disabled
inline constexpr const char* kOtherProfessional = "F228451316";  // 林美華, company 53212539
inline constexpr const char* kAssistant = "H221304585";          // 張雅婷, linked to A123456789
inline constexpr const char* kCompany = "12345675";
inline constexpr const char* kOtherCompany = "53212539";
}  // namespace seed

}  // namespace casedesk::localserver
