#pragma once
// The supervision data module "ICDMRM" on the server: its tables, seed cases, and the rules of
// its providers (fields from the client's dataset classes of cases/ccm_cdm).
//
// Who sees a case: its professional, its assistant or its company (as for plan review).
// Everything of a case (documents, contents, certificates, history, work log) is seen with it;
// the related plan-review case and its applicant are seen by whoever sees a supervision case
// that names it. pCAMOriList offers every closed or archived plan-review case.
//
// What the client may write (the authority's columns - officer, case number, application and
// processing times, permit numbers, notes on documents and work rows, signatures and
// certificates - only through the admin commands):
//   - a new case in "編輯中", for parties the user may reach, following a closed or archived
//     plan-review case or none (the permit numbers are copied from it);
//   - the case's data while it is neither "結案中" nor "已結案" (its own number USERCDMID and the
//     latest history time and kind in any status);
//   - its status only by these moves: "編輯中"/"已退件" -> "已掛號" (registration, by a
//     professional; ADATE becomes now), "已掛號" -> the status its history gives from before
//     the registration (withdrawal, by the case's professional), "監造中" -> "結案中" (closing
//     application, by a professional);
//   - documents and their contents: general attachments (empty kind or 1.x), plan and reports
//     while the case may change, categories 3 to 7 in any status; a kind only from the lists;
//     a document the officer annotated is not deleted; contents are only added; names and
//     contents pass the upload rules of the plan-review attachments;
//   - history rows of the client's kinds ("掛號", "申請結案", "取消掛件", "案件回覆"), dated by
//     the server and naming the session user, never changed or deleted;
//   - work-log rows, stamped by the server with the session user as reporter and its edit time;
//     only their reporter changes or deletes them; a row the officer annotated is not deleted;
//   - a case deleted through pCDMList (with everything of it) while it is "編輯中".
//
// Orderings: history newest first; the list by application (else creation) time, newest first;
// documents in upload order; the work log by reported date and edit time.

#include "localserver/providers/providerengine.h"

#include <QSqlDatabase>

#include <memory>
#include <optional>

namespace casedesk::localserver {

inline constexpr const char* kCDMRMModule = "ICDMRM";

// Creates the module's tables (the plan-review tables are the plan-review module's).
void CreateCDMRMTables(QSqlDatabase& db);
// Two supervision cases of the demo professional on seeded plan-review cases.
void SeedCDMRM(QSqlDatabase& db);
// The module's providers.
std::unique_ptr<ProviderEngine> MakeCDMRMEngine();

// A supervision case as stored, for the rules that look at its state.
struct StoredSupervision {
    QString key;
    QString status;
    QVariant officer;       // USERID
    QVariant number;        // CDMNUM
    QVariant professional;  // KaUSERID
};
std::optional<StoredSupervision> ReadSupervision(QSqlDatabase& db, const QString& key);

}  // namespace casedesk::localserver
