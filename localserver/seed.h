#pragma once
// The accounts a new database starts with. Every name and number is invented; the national ID
// numbers pass the check digit rule. The first professional and the first company match the
// test cards that tests/fixtures/make-tokens makes (王小明 with ID tail 6789, and company
// 12345675), so those cards log in against a new database.

#include "localserver/database.h"

namespace casedesk::localserver {

void SeedDatabase(Database& database);

}  // namespace casedesk::localserver
