#pragma once
// What the case modules' admin commands share: how a command names a case and an officer, the
// authority's officers, history rows written in the authority's name, the check of a case's
// signatures, and the commands of the twin modules (plan review "cam-...", site inspection
// "cbm-...").

#include "localserver/admin.h"
#include "localserver/providers/casemodule.h"

#include <functional>

#include <QList>

namespace casedesk::localserver {

// A module's cases as a command names them. The case tables share their shape: table CODE, key
// CODEID, the number the filer gave the case USERCODEID (the client's "自定編號"), and, where
// the authority numbers the module's cases, CODENUM (its "案件號").
struct AdminCaseKind {
    QString code;  // "CAM"
    bool caseNumbers = true;
};
// The key of the one case `given` (trimmed) names: its key, its 自定編號 or its 案件號. AdminError
// when it names none, or several (each listed with its key, by which to name it).
QString ResolveCaseKey(Database& database, const AdminCaseKind& kind, const QString& given);

// An officer of the authority (SUSER).
struct Officer {
    QString id;    // USERID, the code cases store
    QString name;  // USERNAME, as the client shows him
};
// The officer's name; empty for an unknown or empty officer.
QString OfficerName(Database& database, const QVariant& officer);
// The officer a command names by his code or his name; AdminError when none is, or when the name
// is several officers' (their codes listed).
Officer RequireOfficer(Database& database, const QString& given);

// The usage's lines for the arguments the case commands share: CASE, OFFICER, NUMBER and TEXT.
void DescribeCaseArguments(AdminCommands& commands);

// A history row of a case (table historyTable, case key column keyColumn) at the first second
// from now that the case's history has free; answers that time.
QString AddHistoryRow(Database& database, const QString& historyTable, const QString& keyColumn,
                      const QString& key, const QString& now, const QString& kind, const QString& memo,
                      const QString& userName);

// A twin module's commands: its names, the prefix of its commands, and what archiving moves of
// its own besides the attachment contents and certificates.
struct TwinCaseAdmin {
    CaseModuleNames names;
    QString prefix;  // "cam"
    std::function<void(Database& database, const QString& key)> archiveOwn;
};

// The authority's side of a twin case's life, as admin commands on the server's database (each
// one transaction; a refused command changes nothing). CASE names the case (ResolveCaseKey),
// OFFICER the officer (RequireOfficer).
//
//   P-show CASE                       the case's state, one "name<TAB>value" line each, then one
//                                     "attachment<TAB>seq<TAB>key<TAB>review<TAB>name" per attachment
//   P-receive CASE OFFICER [--number NUMBER] [--depnum TEXT] [--scheduled]
//                                     "已掛號" -> "已收件" ("已排程" with --scheduled): case number (the
//                                     next free one unless given), receipt number (unless given,
//                                     the module's of the case number, as the seeded cases'),
//                                     officer, a receipt record and the history row "收件"
//   P-return CASE [--memo TEXT]       "已掛號"/"已收件"/"已排程" -> "已退件", history "退件"
//   P-refuse CASE [--memo TEXT]       the same -> "不受理", history "不受理"
//   P-review CASE ATTACHMENT RESULT [--memo TEXT]
//                                     a received case's attachment (key or sequence number)
//                                     reviewed: RESULT "已審核" or "有缺失", with the remark
//   P-ask-sign CASE                   a received case without deficient attachments -> "待簽章"
//   P-close CASE [--pending]          "已簽章"/"待結案" -> "已結案" ("已簽章" -> "待結案" with --pending)
//   P-archive CASE                    a closed case archived: ISHISTORY 1, its attachment
//                                     contents and certificates moved to the archive providers
//   P-verify CASE                     every attachment's signatures checked against the stored
//                                     certificates; one line per signature, then a summary; refused
//                                     when one fails or an attachment lacks the professional's
void AddTwinCaseCommands(AdminCommands& commands, const TwinCaseAdmin& module);

// Checks every attachment's stored signatures (live or, for an archived case, the archive's)
// against the case's stored certificates: one line "sequence<TAB>name<TAB>M<role><TAB>result" per
// signature present or required, then a summary. The roles in required must have signed every
// attachment; the others are checked where present. AdminError when one fails or none was
// checked. attachmentName: the SQL expression naming an attachment of alias A.
void VerifyCaseSignatures(Database& database, const CaseModuleNames& names, const QString& key, bool archived,
                          const QString& attachmentName, const QList<int>& required, QTextStream& out);

}  // namespace casedesk::localserver
