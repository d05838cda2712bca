#pragma once
// The site-inspection data module "ICBMRM" on the server: its tables, invented seed cases, and
// the rules of its providers (fields from the client's dataset classes of cases/cam_cbm).
//
// It is the plan-review module's twin (twinmodule.h holds what both do), with these differences:
//   - an attachment's content (pCBMFiles, p_CBMFiles) is keyed by the attachment's own key
//     CBMATTSGUID;
//   - a new case may come without a status and is stored "未掛號"; the case keeps the link CAMID
//     to its plan-review case instead of CAMPID and EXTTEL; floors carry AREA_CHANGE and
//     AREA_TOTAL;
//   - the authority's completion-inspection defects are a nested detail qCBMCK (read only), its
//     proofread attachments have contents of their own (pCBMProfFiles, p_CBMProfFiles for
//     archived cases), its inspection-record attachments (pMCBCA, pMCBMCHECKATTSFILES) and the
//     registration block of a returned case whose documents were not collected (pCBMLimit) are
//     read only;
//   - the detector counts per floor (pCBMZ1, pCBMZ2), rows with keys of their own, change with
//     the case while it is editable;
//   - in maintenance mode the server's administrator (a maintainer, CMMAINTAINER) adds and
//     deletes attachments of a closed case that is not archived; nobody else does;
//   - no self-check report, review record or required equipment.

#include "localserver/providers/providerengine.h"

#include <QSqlDatabase>

#include <memory>

namespace casedesk::localserver {

inline constexpr const char* kCBMRMModule = "ICBMRM";

// Creates the module's tables (the page catalogue CBMCODE is the public module's; the officers
// and the building-use codes are shared with plan review).
void CreateCBMRMTables(QSqlDatabase& db);
// Code tables and a few invented cases of the demo professional in different statuses.
void SeedCBMRM(QSqlDatabase& db);
// The module's providers.
std::unique_ptr<ProviderEngine> MakeCBMRMEngine();

}  // namespace casedesk::localserver
