#pragma once
// The rules a plan-review case lives by, apart from its datasets: its status texts and what they
// allow, the history kinds, the archived-case switch, the district read from an address and the
// way a floor designation is stored. The site-inspection module uses the same statuses and rules.

#include <QString>
#include <QVariant>

#include <optional>

namespace casedesk::cases {

// The display and edit formats of the area fields of every case module, in square metres.
inline const QString kAreaShown = QStringLiteral("###,##0.000㎡");
inline const QString kAreaEdited = QStringLiteral("###,##0.000");

// A case's status, as STATUS holds it (Big5 text; compared as text).
enum class CaseStatus {
    Unregistered,       // "未掛號": a new case, a copy, a withdrawal without earlier return or refusal
    Registered,         // "已掛號": registered online by the professional
    Refused,            // "不受理": the authority did not accept it
    Returned,           // "已退件": the authority returned it
    Received,           // "已收件": the authority received it (number, officer)
    Scheduled,          // "已排程": the authority scheduled its review
    AwaitingSignature,  // "待簽章": the authority asks for the closing signature
    Signed,             // "已簽章": signed by the professional
    AwaitingClose,      // "待結案": the authority is closing it
    Closed,             // "已結案": closed by the authority
};

QString StatusText(CaseStatus status);
// The status a text names; none for any other text.
std::optional<CaseStatus> StatusFromText(const QString& text);

// "未掛號", "不受理" or "已退件": the professional may (re)register it.
bool IsUnregistered(const QString& status);
// "已收件" or "已排程".
bool IsReceived(const QString& status);
// "待簽章", "已簽章" or "待結案".
bool IsInSigning(const QString& status);
// "已結案", or archived.
bool IsClosed(const QString& status, const QVariant& isHistory);
// Neither closed nor in signing: the case's data, floors, pages, parties and attachments may change.
bool IsEditable(const QString& status, const QVariant& isHistory);
// A number field's value (BCD included) as a whole number; 0 when empty.
qint64 WholeNumber(const QVariant& value);

// ISHISTORY 1: the authority archived the case; its attachment contents and certificates are read
// from the archive providers. Empty or any other value: the live ones.
bool IsArchivedCase(const QVariant& isHistory);
// The authority reviews the attachments of cases up to its area limit (equal counts).
bool UsesAttachmentReview(bool reviewSwitch, qint32 maxArea, double caseArea);

// History kinds (HKIND) the client writes, and the authority's that a withdrawal reads.
namespace history {
QString Registration();      // "掛號"
QString Withdrawal();        // "取消掛件"
QString ClosingSignature();  // "結案簽章"
QString CaseChange();        // "變更申請"
QString Return();            // "退件"
QString Refusal();           // "不受理"
}  // namespace history

// The status a withdrawn registration goes back to, from the history kinds newest first: the
// first "退件" gives "已退件", the first "不受理" gives "不受理", whichever comes first; else
// "未掛號".
QString StatusBeforeRegistration(const QStringList& historyKindsNewestFirst);

// The district of an address: the three characters ending with its first "區" (the first three
// when "區" is the first or second character); null when there is no "區".
QString DistrictFromAddress(const QString& address);

// A floor designation as stored: one character gets a leading "0" ("5" becomes "05"); longer
// or empty ones stay as typed.
QString StoredFloorLevel(const QString& level);

// The floor properties offered for a floor: an empty item, "一般", "無開口", "地下層", "屋突層".
QString FloorPropertyItems();
// The floor properties offered for a site-inspection floor: those above for the first authority
// (index 0), only "一般" and "無開口" (no empty item) for the others.
QString SiteInspectionFloorPropertyItems(int authorityIndex);
// Whether a floor property is one of the items of such a list (a comma text); an empty property
// is the empty item.
bool IsListedFloorProperty(const QString& items, const QString& property);

}  // namespace casedesk::cases
