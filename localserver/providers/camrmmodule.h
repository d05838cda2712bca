#pragma once
// The plan-review data module "ICAMRM" on the server: its tables, invented seed cases, and the
// rules of its providers (fields from the client's dataset classes of cases/cam_cbm).
//
// The rules it shares with its twin, the site-inspection module, are written down in
// twinmodule.h; its own providers: the design-change self-check report (seen also by the
// supervisor it names, who adds his signature through pLstCAMManX), the review record (the
// professional writes the replies, in any state) and the required equipment.

#include "localserver/providers/providerengine.h"

#include <QSqlDatabase>

#include <memory>

namespace casedesk::localserver {

inline constexpr const char* kCAMRMModule = "ICAMRM";

// Creates the module's tables (the page catalogue CAMCODE is the public module's).
void CreateCAMRMTables(QSqlDatabase& db);
// Code tables, the authority's officers and a few invented cases of the core's seeded accounts in
// different statuses.
void SeedCAMRM(QSqlDatabase& db);
// The module's providers.
std::unique_ptr<ProviderEngine> MakeCAMRMEngine();

// The authority's officers of the seed.
namespace seed {
inline constexpr const char* kOfficer = "FD0001";       // 陳承辦
inline constexpr const char* kReviewer = "FD0002";      // 林審查
inline constexpr const char* kSectionChief = "FD0003";  // 黃科長
// The seeded buildings' category (建築類別), one the case frames offer.
QString UseType();
}  // namespace seed

}  // namespace casedesk::localserver
