#pragma once
// The rules a supervision case lives by, apart from its datasets: its status texts and what each
// allows, the history kinds, and the document categories with their kinds.
//
// Status moves (who makes them):
//   (new) -> "編輯中"                                   the user, new case
//   "編輯中"/"已退件" -> "已掛號"                          the professional, "申請監造" (history "掛號")
//   "已掛號" -> "監造中"/"已退件"/"不受理"                 the authority
//   "已掛號" -> "編輯中"/"已退件"/"不受理"                 the case's professional, "取消掛件"
//   "監造中" -> "結案中"                                   the professional, "申請結案"
//   "結案中" -> "已結案"                                   the authority

#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace casedesk::cdm {

// A supervision case's status, as CDMSTATUS holds it (Big5 text; compared as text).
enum class CDMStatus {
    Editing,      // "編輯中": new, or withdrawn without earlier return or refusal
    Registered,   // "已掛號": registered by the professional
    Supervising,  // "監造中": accepted by the authority
    Returned,     // "已退件": returned by the authority
    Refused,      // "不受理": refused by the authority
    Closing,      // "結案中": the professional applied for closing
    Closed,       // "已結案": closed by the authority
};

QString StatusText(CDMStatus status);
// The status a text names; none for any other text.
std::optional<CDMStatus> StatusFromText(const QString& text);

// "編輯中": the case may be deleted.
bool CanDeleteCase(const QString& status);
// "編輯中" or "已退件": a professional may register it.
bool CanRegister(const QString& status);
// "監造中": a professional may apply for closing.
bool CanApplyForClosing(const QString& status);
// "已掛號": the case's professional may withdraw the registration.
bool CanWithdraw(const QString& status);
// Neither "結案中" nor "已結案": the case record, its general attachments, plan and reports may change.
bool CanModifyCase(const QString& status);
// "已掛號", "監造中", "結案中" or "已退件": replies to the authority are offered.
bool OffersReply(const QString& status);

// History kinds (HKIND): the client's and the authority's.
namespace history {
QString Registration();        // "掛號"
QString ClosingApplication();  // "申請結案", with the reason
QString Withdrawal();          // "取消掛件"
QString Reply();               // "案件回覆", with the text
QString Return();              // "退件"
QString Refusal();             // "不受理"
QString Acceptance();          // "受理"
QString Closing();             // "結案"
// The kinds a client writes.
bool IsClientKind(const QString& kind);
}  // namespace history

// The status a withdrawn registration goes back to, from the history kinds newest first: the
// first "退件" gives "已退件", the first "不受理" gives "不受理", whichever comes first; else "編輯中".
QString StatusAfterWithdrawal(const QStringList& historyKindsNewestFirst);

// One document kind: its code ("4.10": category digit, point, number) and name.
struct CDMDocumentKind {
    QString code;
    QString name;
};

// One document category: a tab of the case frame and one condition on pCDMATTS.
struct CDMDocumentCategory {
    int number = 0;                      // 1 to 7, 9
    QString tab;                         // "附件", "監造計劃書", ...
    std::vector<CDMDocumentKind> kinds;  // in code order
    bool kindMayBeEmpty = false;         // general attachments: the kind is set after the upload
    bool firstAuthorityOnly = false;     // categories 2 to 9
    bool changesInEveryStatus = false;   // categories 3 to 7: uploaded and deleted even when closed
};

// Categories 1 to 7 and 9, in order.
const std::vector<CDMDocumentCategory>& CDMDocumentCategories();
// The category of a number; nullptr for 8 or any other number.
const CDMDocumentCategory* CDMCategory(int number);
// The category a kind code belongs to; nullptr for a code of no category's list (the empty kind
// included).
const CDMDocumentCategory* CategoryOfKind(const QString& code);
// The kind's name; empty for an unknown code.
QString KindName(const QString& code);
// The two condition texts that select the documents of a category of a case: "CDMID = '<key>'"
// and the kind condition ("CDMATTSKIND LIKE '3%'"; the general attachments also admit an empty
// kind).
QStringList CategoryConditions(const CDMDocumentCategory& category, const QString& caseKey);

}  // namespace casedesk::cdm
