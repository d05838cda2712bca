#pragma once
// The authority's side of a supervision case's life, as admin commands on the server's database
// (each one transaction; a refused command changes nothing). CASE names the case, by its 自定編號,
// its 案件號 or its key (CDMID), OFFICER an officer, by his name or his code (caseadmin.h). Each
// history row the authority writes also becomes the case's latest history time and kind.
//
//   cdm-show CASE                      the case's state, one "name<TAB>value" line each, then one
//                                      "document<TAB>key<TAB>kind<TAB>note time<TAB>name" per
//                                      document and one "work<TAB>n<TAB>edit time<TAB>note time"
//                                      per work row ("-" for an empty value)
//   cdm-accept CASE OFFICER [--number NUMBER] [--memo TEXT]
//                                      "已掛號" -> "監造中": case number (the next free one unless
//                                      given), officer, processing time, history "受理"
//   cdm-return CASE [--memo TEXT]      "已掛號" -> "已退件", history "退件"
//   cdm-refuse CASE [--memo TEXT]      "已掛號" -> "不受理", history "不受理"
//   cdm-close CASE [--memo TEXT]       "結案中" -> "已結案", history "結案"
//   cdm-note-document DOCUMENT OFFICER MEMO
//                                      the officer's note on a document (key CDMATTSID) of a case
//                                      the authority has: officer, note and its time; the client
//                                      can no longer delete the document
//   cdm-note-work CASE ROW OFFICER MEMO
//                                      the same on a work row: ROW is its edit time as cdm-show
//                                      prints it, or its number in that listing (1 first)

#include "localserver/admin.h"

namespace casedesk::localserver {

void AddSupervisionCommands(AdminCommands& commands);

}  // namespace casedesk::localserver
