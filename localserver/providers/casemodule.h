#pragma once
// What the server side of a case module (plan review "CAM"; its site-inspection twin follows the
// same shape) is built from: the names of its tables and columns, derived from the module code,
// and the conditions its providers and the authority's commands share: who may see a case, when
// its data may change, and its state as stored.
//
// The names are constants of the program, never outside input; values are always bound.

#include "localserver/providers/conditionparser.h"
#include "localserver/providers/providerengine.h"
#include "services/kauserinfo.h"

#include <QSqlDatabase>
#include <QString>
#include <QVariant>

#include <memory>
#include <optional>
#include <vector>

namespace casedesk::localserver {

struct CaseModuleNames {
    QString code;                 // "CAM"
    QString filesKey;             // the key of an attachment's content record ("CAMFILESGUID")
    QString attachmentKeyColumn;  // the attachment's key when not code + "ATTSGUID" ("CCMATTSID")
    QString depNumberWord;        // the word of the authority's receipt numbers ("消預字"); empty: none

    // A name written with "@" for the module code ("@ATTS" -> "CAMATTS").
    QString text(const char* name) const { return QString::fromUtf8(name).replace(u'@', code); }

    QString table() const { return code; }                                    // CAM
    QString key() const { return code + QStringLiteral("ID"); }               // CAMID
    QString number() const { return code + QStringLiteral("NUM"); }           // CAMNUM
    QString depNumber() const { return code + QStringLiteral("DEPNUM"); }     // CAMDEPNUM
    QString history() const { return code + QStringLiteral("HISTORY"); }      // CAMHISTORY
    QString numbers() const { return code + QStringLiteral("NUMS"); }         // CAMNUMS: receipt records
    QString numberStatus() const { return code + QStringLiteral("STATUS"); }  // CAMSTATUS
    QString attachments() const { return code + QStringLiteral("ATTS"); }     // CAMATTS
    QString attachmentKey() const
    {
        return attachmentKeyColumn.isEmpty() ? code + QStringLiteral("ATTSGUID") : attachmentKeyColumn;
    }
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

    // The receipt number (@DEPNUM) the authority gives the module's case of case number `number`,
    // in the year 113 of the demo's cases: "北市消預字第1131005號".
    QString depNumberText(int number) const
    {
        return QStringLiteral("北市%1第113%2號").arg(depNumberWord).arg(number, 4, 10, QChar(u'0'));
    }
};

// The plan-review module's names.
const CaseModuleNames& PlanReviewNames();
// The site-inspection module's names: an attachment's content is keyed by its own key.
const CaseModuleNames& SiteInspectionNames();

// What archiving a case moved to the archive tables.
struct ArchivedContents {
    int files = 0;
    int certificates = 0;
};
// Archives a case: its attachment contents and certificates move to the archive twins of their
// tables and ISHISTORY becomes 1 (within the caller's transaction).
ArchivedContents ArchiveCase(QSqlDatabase db, const CaseModuleNames& names, const QString& key);

// The cases the user may see, as a condition on the case table under alias: his own as the
// case's professional, assistant or company.
SqlFragment CaseVisible(const QString& alias, const TKaUserInfo& user);
// The case under alias may change: not archived, not closed, not in signing.
SqlFragment CaseEditable(const QString& alias);
// Not archived.
SqlFragment CaseLive(const QString& alias);
// Archived.
SqlFragment CaseArchived(const QString& alias);
// A visible case (optionally also editable) whose key equals keyExpression.
SqlFragment CaseReachable(const CaseModuleNames& names, const QString& keyExpression, const TKaUserInfo& user,
                          bool editable);
// A condition on the state of the case under an alias (CaseLive, CaseEditable or a module's own).
using CaseStateCondition = SqlFragment (*)(const QString& alias);
// A visible case in the state whose key equals keyExpression.
SqlFragment CaseReachable(const CaseModuleNames& names, const QString& keyExpression, const TKaUserInfo& user,
                          CaseStateCondition state);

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
// Attachment names and contents a client sends are held to the rules of the upload dialogs
// (no character a file name may not hold, no forbidden extension judged without trailing dots
// and blanks, at most 8 MiB unless the module's dialog allows more), so a client that skipped
// the dialog cannot store what it refuses. Throw RowRefused; a null value passes.
// excluded: the forbidden extensions (default: those of the case upload dialogs).
void CheckAttachmentName(const QVariant& name);
void CheckAttachmentName(const QVariant& name, const QStringList& excluded);
void CheckAttachmentContent(const QVariant& content, int megabytes = 8);

// One attachment's signature of one role checked against the case's stored certificate.
struct AttachmentSignature {
    enum class Result { Verified, Missing, NoCertificate, Failed };
    QVariant sequence;
    QString name;
    int role = 0;
    Result result = Result::Missing;
};
// "驗證成功", "缺少簽章", "缺少憑證", "驗證失敗".
QString SignatureResultText(AttachmentSignature::Result result);
// Every attachment's stored signatures (live or, archived, the archive's) against the case's
// stored certificates, by sequence: the roles in required on every attachment (a missing one
// counts), the others where present. attachmentName: the SQL expression naming an attachment of
// alias A.
std::vector<AttachmentSignature> CheckCaseSignatures(QSqlDatabase db, const CaseModuleNames& names,
                                                     const QString& key, bool archived,
                                                     const QString& attachmentName,
                                                     const QList<int>& required);

// A content record and the SQL that finds the cases it belongs to (%1: the key expression).
struct ContentOwners {
    QString table;
    QString keyColumn;
    QString casesOf;
};
// A new row of the case whose key names content records (an attachment, a change request, a
// kept original): a content belongs to the one case whose row made it. Refused with
// "Key violation." when the key already belongs to a row of another case, or names a content
// record that waits for its row and was stored by another user.
void ClaimContentKey(QSqlDatabase& db, const TKaUserInfo& u, const std::vector<ContentOwners>& contents,
                     const QVariant& key, const QVariant& caseKey);
// The first second from `from` (stored text) that the case's history (table, key column) has
// free, as stored: history rows are keyed by case and time.
QString FreeHistoryTime(QSqlDatabase db, const QString& historyTable, const QString& keyColumn,
                        const QVariant& key, const QString& from);
// A history row the client adds: its time HDATE is the server's (the first free second from
// now), and the author USERNAME, when the row names one, the session user.
void StampHistoryRow(QSqlDatabase& db, const TKaUserInfo& u, const CaseModuleNames& names, RowWrite& w);
// The history kinds of a case, newest first.
QStringList HistoryKinds(QSqlDatabase& db, const CaseModuleNames& names, const QString& key);

// Rule pieces the case modules share ---------------------------------------------------------------

// A nested detail's rule: its name and table (its fields come from the master's nested metas).
std::shared_ptr<ProviderRule> Detail(const char* name, const char* table);
// A seed row's time: the day so many days before today, at the hour, as stored.
QString DaysAgo(int days, int hour);
// Null, invalid or empty text.
bool IsBlank(const QVariant& v);
// The value a row has after the write: the client's new value, else the old one.
QVariant After(const RowWrite& w, const QString& column);
// Refuses a modification that changes the column.
void RefuseKeyChange(const RowWrite& w, const QString& column);
// Refuses with "案件單況為「status」,what".
[[noreturn]] void RefuseStatus(const QString& status, const QString& what);
// Rows that are only ever added.
void InsertOnly(const RowWrite& w, const QString& what);
// The case's parties (KaUSERID, KaSUBUSERID, KaCOMPID written) must be people the user may reach
// (those his pickers list).
void CheckParties(QSqlDatabase& db, const TKaUserInfo& u, const RowWrite& w);
// The display-only names of the case's officer and parties (USERNAME, KaUSERNAME, KaSUBUSERNAME,
// KaCOMPNAME) joined to a case table under alias M.
void JoinCaseNames(ProviderRule& rule);

// A content record (table under alias M, key column keyColumn) belongs to the cases of the module
// that casesOf (SQL with %1 for the key expression, giving case keys) finds in the state, or,
// while it finds none, to the user who stored it (INSUSER).
SqlFragment ContentReachable(const CaseModuleNames& names, const QString& casesOf, const QString& keyColumn,
                             const TKaUserInfo& u, CaseStateCondition state);
// A content rule: who stored a record is kept while it waits for its row.
void KeepOwner(const TKaUserInfo& u, RowWrite& w);

}  // namespace casedesk::localserver
