#pragma once
// The bulletin board's data module "ISugg" on the server: its table, a few invented posts, and
// the rule of its provider pSugg (fields from the client's dataset class of shell/data).
//
// Every logged-in user reads every post and may write posts and replies. The server numbers a
// new post (SUGGSEQ: the highest number so far plus one), stamps it with its own time (POSTDATE)
// and writes the session user's name as the poster (UNAME), whatever the client sent; a reply
// must answer a stored post. Afterwards only the last activity (LASTPOST) of a post changes,
// which a reply refreshes on every post above it; no post is deleted.

#include "localserver/providers/providerengine.h"

#include <QSqlDatabase>

#include <memory>

namespace casedesk::localserver {

inline constexpr const char* kSuggModule = "ISugg";

void CreateSuggTables(QSqlDatabase& db);
// Invented posts of the seeded accounts, long before any test's "today".
void SeedSugg(QSqlDatabase& db);
std::unique_ptr<ProviderEngine> MakeSuggEngine();

}  // namespace casedesk::localserver
