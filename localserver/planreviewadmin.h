#pragma once
// The authority's side of a plan-review case's life, as admin commands on the server's database
// (each one transaction; a refused command changes nothing). CASE is the case key (CAMID).
//
//   cam-show CASE                       the case's state, one "name<TAB>value" line each, then one
//                                       "attachment<TAB>seq<TAB>key<TAB>review<TAB>name" per attachment
//   cam-receive CASE OFFICER [--number N] [--depnum TEXT] [--scheduled]
//                                       "已掛號" -> "已收件" ("已排程" with --scheduled): case number (the
//                                       next free one unless given), receipt number, officer, a
//                                       receipt record and the history row "收件"
//   cam-return CASE [--memo TEXT]       "已掛號"/"已收件"/"已排程" -> "已退件", history "退件"
//   cam-refuse CASE [--memo TEXT]       the same -> "不受理", history "不受理"
//   cam-review CASE ATTACHMENT RESULT [--memo TEXT]
//                                       a received case's attachment (key or sequence number)
//                                       reviewed: RESULT "已審核" or "有缺失", with the remark
//   cam-ask-sign CASE                   a received case without deficient attachments -> "待簽章"
//   cam-close CASE [--pending]          "已簽章"/"待結案" -> "已結案" ("已簽章" -> "待結案" with --pending)
//   cam-archive CASE                    a closed case archived: ISHISTORY 1, its attachment
//                                       contents and certificates moved to the archive providers
//   cam-verify CASE                     every attachment's signatures checked against the stored
//                                       certificates; one line per signature, then a summary; refused
//                                       when one fails or an attachment lacks the professional's

#include "localserver/admin.h"

namespace casedesk::localserver {

void AddPlanReviewCommands(AdminCommands& commands);

}  // namespace casedesk::localserver
