#pragma once
// The inspection-report data module "ICCMRM" on the server: its tables, invented seed cases, and
// the rules of its providers (fields from the client's dataset classes of cases/ccm_cdm).
//
// Who sees a case: its professional, its assistant or its company (the session user as KaUSERID,
// KaSUBUSERID or KaCOMPID). Its pages, attachments, contents, certificates, return records,
// second professional and floor-plan marker are seen with it.
//
// What the client may write (the authority's columns - officer, acceptance date and result, the
// officer's flag, certificate and signatures, the archive flag - only through the admin
// commands; CDATE is set by the server when a case is filed):
//   - a new case, in "編輯中", for a professional, assistant and company the user may reach;
//   - the case's data, pages and attachments while it is "編輯中" or "已退件" and not archived;
//     attachment names (FILENAME "." EXT) and contents pass the rules of the module's upload
//     dialog (its forbidden extensions, 20 MiB: the first authority's limit);
//   - its status only by the moves of the status machine (ccmstatus.h) for the user's kind:
//     the professional's filing (with M2ED "Y" and KaRESULT cleared; his certificate stored, and
//     the company's too when the case goes to "申報中" with a company), the company's signing
//     (KaRESULT cleared; its certificate stored) and return, the professional's cancellation
//     (CDATE cleared) - each with nothing else of the case;
//   - the application form's attachment record (running number 0, kind "00") also while the
//     filing moves the case on;
//   - the professional's signatures and certificate while he may file, the company's while he or
//     the company may; a content record before its attachment row exists (as the filing stores
//     the application form) belongs to the user who stored it, and no other user's attachment
//     row claims it;
//   - a return record only as "取消掛件" by the case's professional once the case is back in
//     "編輯中" (the server names him as BACKUSER); never changed or deleted;
//   - the second professional (an active professional other than the case's own) and the marker
//     row while the case may be edited;
//   - a case deleted through pCCMList (with everything of it) by a professional or an assistant
//     while it may be edited.
//
// Orderings: attachments by running number; pages by the catalogue's display order; return
// records newest first; catalogues by code; the list newest first.

#include "localserver/providers/providerengine.h"

#include <QSqlDatabase>

#include <memory>

namespace casedesk::localserver {

inline constexpr const char* kCCMRMModule = "ICCMRM";

// Creates the module's tables (the page catalogue CCMCODE is the public module's; the officers'
// table SUSER the plan-review module's).
void CreateCCMRMTables(QSqlDatabase& db);
// Code tables and a few invented cases of the core's seeded accounts in different statuses.
void SeedCCMRM(QSqlDatabase& db);
// The module's providers.
std::unique_ptr<ProviderEngine> MakeCCMRMEngine();

// The module's case table and key, for the rules the case modules share.
struct CaseModuleNames;
const CaseModuleNames& InspectionReportNames();

}  // namespace casedesk::localserver
