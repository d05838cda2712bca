#pragma once
// What the plan-review module "ICAMRM" and its twin, the site-inspection module "ICBMRM", share on
// the server: one descriptor of names and differences per module, and the providers, tables and
// rules both build from it.
//
// Names: every table, column and provider of a twin is written here with "@" for the module
// code ("@ATTS" is CAMATTS or CBMATTS, "p@List" pCAMList or pCBMList); CaseModuleNames::text
// fills it in. The names are constants of the program, never outside input; values are bound.
//
// Who sees a case: its professional, its assistant or its company. Everything of a case (details,
// contents, certificates, history, remarks, requests) is seen with it.
//
// What the client may write (the authority's columns - officer, numbers, review results, dates
// of review and closing, archive and proofread flags, the officer's and the company's
// signatures - only through the admin commands):
//   - a new case, in "未掛號", for a professional, assistant and company the user may reach;
//   - the case's data, parties, floors, pages, attachments, application kinds and the rest while
//     the case is neither in signing nor closed nor archived;
//   - its status only by these moves: "未掛號"/"不受理"/"已退件" -> "已掛號" (registration, by a
//     professional; may clear @DEPNUM), "已掛號" -> the status its history gives from before
//     the registration (withdrawal, by a professional), "待簽章" -> "已簽章" (closing signature,
//     with CDATE and nothing else, by the case's professional once every attachment carries his
//     signature verified against the certificate stored for the case);
//   - a floor's property only from the authority's list (floors stored before keep theirs until it
//     changes);
//   - an attachment's review state only from "有缺失"/"有更正" to "有更正" (correction); the
//     application form keeps sequence 0 and no other attachment takes it; the application form
//     and reviewed attachments are not deleted; names and contents (attachments, requests, kept
//     originals) pass the upload rules;
//   - the professional's signature and certificate only while the case is "待簽章";
//   - history rows of the client's own kinds ("掛號", "取消掛件", "結案簽章", "變更申請"), never
//     changed or deleted; the server dates them and names the session user as their author;
//   - a case deleted through p@List (with everything of it) while no officer has it and it is
//     "未掛號", "不受理" or "已退件".
// A content record (attachment file, remark file, request file) may be stored just before the
// row it belongs to, as registration and requests do: until that row exists it belongs to the
// user who stored it. It belongs to the one case whose row made it: a new row whose key already
// belongs to another case's row, or names a waiting content of another user, is refused.
//
// Orderings: history newest first; attachments by sequence; floors in the order they were
// added; pages by the catalogue's order; catalogues by code; the list newest first.

#include "localserver/providers/casemodule.h"
#include "localserver/providers/providerengine.h"

#include <QSqlDatabase>
#include <QStringList>

#include <functional>

namespace casedesk::cases {
struct TwinCase;
}

namespace casedesk::localserver {

// One twin module: its names and the differences between the twins, each stated here.
struct TwinModule {
    QString moduleName;     // "ICAMRM"
    CaseModuleNames names;  // code "CAM"; the attachment-content key
    // A provider's rule from the module's dataset classes (its fields), on a table.
    std::function<ProviderRule(const QString& provider, const QString& table)> rule;

    // Case columns the client writes besides those of both twins (plan review: "CAMPID",
    // "EXTTEL"; site inspection: the plan-review link "CAMID").
    QStringList ownCaseColumns;
    // Floor columns besides those of both twins (site inspection: "AREA_CHANGE", "AREA_TOTAL").
    QStringList ownFloorColumns;
    // A new case may come without a status: it is stored "未掛號" (site inspection).
    bool newCaseWithoutStatus = false;
    // A maintainer (the server's administrator role) adds and deletes attachments of a closed
    // case (site inspection's maintenance mode).
    bool maintainerEditsClosedAttachments = false;
    // Tables of the module's own with a row per case (column @ID), deleted with the case.
    QStringList ownCaseTables;
    // The module's own nested details of the case master, after those of both twins.
    std::function<void(ProviderRule& master)> addOwnDetails;
    // The floor properties a floor may take for an authority (a comma text, cases/cam_cbm
    // caserules.h): a floor is stored or changed only with one of them.
    QString (*floorProperties)(int authorityIndex) = nullptr;
};

// The tables both twins have, in the module's names (S204, SUSER, SUSERLINK and the module's
// page catalogue are shared or elsewhere).
void CreateTwinTables(QSqlDatabase& db, const TwinModule& module);

// The module's attachment kind list (@ATTSKIND): every kind the client gives an attachment or asks
// for, under the client's names (cases/cam_cbm/attachmentkinds.h). A kind listed already takes
// the client's name; the list's other kinds stay.
void StoreAttachmentKinds(QSqlDatabase& db, const cases::TwinCase& client);

// The engine with every provider both twins have: the case with its nested details, the list,
// the history, attachment contents and certificates live and archived, the plan-review search
// list pCAMOriList, the catalogues, the officers' names, review remarks, change requests and the
// fire-protection plan check. The module adds its own providers to it.
std::unique_ptr<ProviderEngine> MakeTwinEngine(const TwinModule& module);

// A provider of one case's rows (the case key in keyExpression): seen with the case, changed
// (when writable) while the case is editable.
void PerCase(ProviderRule& rule, const CaseModuleNames& names, const QString& keyExpression, bool writable);

}  // namespace casedesk::localserver
