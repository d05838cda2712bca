#pragma once
// The authority's side of an inspection report's life, as admin commands on the server's
// database (each one transaction; a refused command changes nothing). CASE names the case, by
// its 自定編號 or its key (CCMID), OFFICER an officer, by his name or his code (caseadmin.h).
//
//   ccm-show CASE                  the case's state, one "name<TAB>value" line each, then one
//                                  "attachment<TAB>seq<TAB>key<TAB>kind<TAB>file<TAB>signatures" per
//                                  attachment (signatures: the roles signed, "M1M2M3" or "-")
//   ccm-accept CASE OFFICER [--result TEXT]
//                                  "申報中" -> "已受理": officer, acceptance time (ADATE) and result
//                                  ("准予備查" unless given)
//   ccm-return CASE OFFICER [--memo TEXT]
//                                  "申報中" -> "已退件": officer, decision time, the reason as the
//                                  result and a return record (BACKMEMO the reason, SENDDATE the
//                                  filing time, BACKUSER the officer)
//   ccm-archive CASE               an accepted case archived: ISHISTORY 1, its attachment contents
//                                  and certificates moved to the archive providers
//   ccm-officer-sign CASE --key PEMFILE --cert CERTFILE
//                                  the officer signs a filed or accepted case: his certificate into
//                                  CCMM1CER, a signature of every attachment's content into CCMM1SIG,
//                                  M1ED "Y"
//   ccm-verify CASE                every attachment's signatures checked against the stored
//                                  certificates (the professional's always, the company's once it
//                                  signed a filing of a case with a company); one line per
//                                  signature, then a summary; refused when one fails

#include "localserver/admin.h"

namespace casedesk::localserver {

void AddInspectionReportCommands(AdminCommands& commands);

}  // namespace casedesk::localserver
