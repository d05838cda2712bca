#pragma once
// The plan-review data module "ICAMRM" on the server: its tables, invented seed cases, and the
// rules of its providers (fields from the client's dataset classes of cases/cam_cbm).
//
// Who sees a case: its professional, its assistant or its company (the session user as KaUSERID,
// KaSUBUSERID or KaCOMPID). Everything of a case (details, contents, certificates, history,
// remarks, requests, self-check report, equipment, plan check) is seen with it.
//
// What the client may write (the authority's columns - officer, numbers, review results, dates
// of review and closing, archive flag, the officer's and the company's signatures - only
// through the admin commands):
//   - a new case, in "未掛號", for a professional, assistant and company the user may reach;
//   - the case's data, parties, floors, pages, attachments, application kinds and the rest while
//     the case is neither in signing nor closed nor archived;
//   - its status only by these moves: "未掛號"/"不受理"/"已退件" -> "已掛號" (registration, by a
//     professional; may clear CAMDEPNUM), "已掛號" -> the status its history gives from before
//     the registration (withdrawal, by a professional), "待簽章" -> "已簽章" (closing signature,
//     with CDATE and nothing else);
//   - an attachment's review state only from "有缺失"/"有更正" to "有更正" (correction); the
//     application form (sequence 0) and reviewed attachments are not deleted;
//   - the professional's signature and certificate only while the case is "待簽章";
//   - history rows of the client's own kinds ("掛號", "取消掛件", "結案簽章", "變更申請"), never
//     changed or deleted;
//   - a case deleted through pCAMList (with everything of it) while no officer has it and it is
//     "未掛號", "不受理" or "已退件".
// A content record (attachment file, remark file, request file) may be stored just before the
// row it belongs to, as registration and requests do: until that row exists it belongs to the
// user who stored it.
//
// Orderings: history newest first; attachments by sequence; floors in the order they were
// added; pages by the catalogue's order; catalogues by code; the list newest first.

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
}  // namespace seed

}  // namespace casedesk::localserver
