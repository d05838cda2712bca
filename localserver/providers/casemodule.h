#pragma once
// What the server side of a case module (plan review "CAM"; its site-inspection twin follows the
// same shape) is built from: the names of its tables and columns, derived from the module code,
// and the conditions its providers and the authority's commands share: who may see a case, when
// its data may change, and its state as stored.
//
// The names are constants of the program, never outside input; values are always bound.

#include "localserver/providers/conditionparser.h"
#include "services/kauserinfo.h"

#include <QSqlDatabase>
#include <QString>
#include <QVariant>

#include <optional>

namespace casedesk::localserver {

struct CaseModuleNames {
    QString code;      // "CAM"
    QString filesKey;  // the key of an attachment's content record ("CAMFILESGUID")

    QString table() const { return code; }                                    // CAM
    QString key() const { return code + QStringLiteral("ID"); }               // CAMID
    QString number() const { return code + QStringLiteral("NUM"); }           // CAMNUM
    QString depNumber() const { return code + QStringLiteral("DEPNUM"); }     // CAMDEPNUM
    QString history() const { return code + QStringLiteral("HISTORY"); }      // CAMHISTORY
    QString numbers() const { return code + QStringLiteral("NUMS"); }         // CAMNUMS: receipt records
    QString numberStatus() const { return code + QStringLiteral("STATUS"); }  // CAMSTATUS
    QString attachments() const { return code + QStringLiteral("ATTS"); }     // CAMATTS
    QString attachmentKey() const { return code + QStringLiteral("ATTSGUID"); }
    QString attachmentName() const { return code + QStringLiteral("ATTSNAME"); }
    QString sequence() const { return code + QStringLiteral("SEQ"); }         // CAMSEQ
    QString review() const { return code + QStringLiteral("CHK"); }           // CAMCHK
    QString reviewDate() const { return code + QStringLiteral("CHKDATE"); }   // CAMCHKDATE
    QString reviewMemo() const { return code + QStringLiteral("ATTSMEMO"); }  // CAMATTSMEMO
    QString files() const { return code + QStringLiteral("FILES"); }          // CAMFILES
    QString fileContent() const { return code + QStringLiteral("FILE"); }     // CAMFILE
    QString certificates() const { return code + QStringLiteral("CER"); }     // CAMCER
    // The archive's twin of a live table ("CAMFILES" -> "CAMFILESHIS").
    static QString archive(const QString& table) { return table + QStringLiteral("HIS"); }
    // Role 1 officer, 2 professional, 3 company.
    QString signature(int role) const { return code + QStringLiteral("M%1SIG").arg(role); }
    QString certificate(int role) const { return code + QStringLiteral("M%1CER").arg(role); }
};

// The plan-review module's names.
const CaseModuleNames& PlanReviewNames();

// The cases the user may see, as a condition on the case table under alias: his own as the
// case's professional, assistant or company.
SqlFragment CaseVisible(const QString& alias, const TKaUserInfo& user);
// The case under alias may change: not archived, not closed, not in signing.
SqlFragment CaseEditable(const QString& alias);
// Not archived.
SqlFragment CaseLive(const QString& alias);
// A visible case (optionally also editable) whose key equals keyExpression.
SqlFragment CaseReachable(const CaseModuleNames& names, const QString& keyExpression, const TKaUserInfo& user,
                          bool editable);

// A case as stored, for the rules that look at its state.
struct StoredCase {
    QString key;
    QString status;
    QVariant isHistory;
    QVariant officer;  // USERID
    QVariant number;   // CAMNUM
    QVariant professional;
};
std::optional<StoredCase> ReadCase(QSqlDatabase& db, const CaseModuleNames& names, const QString& key);
// The case an attachment belongs to.
std::optional<StoredCase> ReadCaseOfAttachment(QSqlDatabase& db, const CaseModuleNames& names,
                                               const QString& attachmentKey);
// The history kinds of a case, newest first.
QStringList HistoryKinds(QSqlDatabase& db, const CaseModuleNames& names, const QString& key);

}  // namespace casedesk::localserver
