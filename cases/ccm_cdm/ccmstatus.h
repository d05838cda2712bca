#pragma once
// The life of an inspection-report case: its status texts (KaSTATUS, Big5 text compared as text),
// what each status allows in the windows, and the moves between statuses with who may make
// them. The windows read the predicates; the server accepts a client's status change only when
// FindMove names it.
//
//   from                 to            who             move
//   編輯中, 已退件        待簽章         professional    Filing (a company still has to sign)
//   編輯中, 已退件        申報中         professional    Filing (alone, or the company signed along)
//   待簽章               申報中         company         CompanyFiling
//   待簽章               編輯中         company         CompanyReturn ("取消簽章")
//   申報中, 待簽章        編輯中         professional    CancelFiling ("取消掛件")
//   申報中               已受理         authority       Accept
//   申報中               已退件         authority       Return

#include "services/kauserinfo.h"

#include <QString>
#include <QVariant>

#include <optional>

namespace casedesk::ccmrm {

enum class CCMStatus {
    Editing,          // "編輯中": a new case, a copy, a cancelled or returned-by-company filing
    AwaitingCompany,  // "待簽章": filed by the professional, the company has still to sign
    Filed,            // "申報中": with the authority
    Accepted,         // "已受理": accepted by the authority
    Returned,         // "已退件": returned by the authority
};

QString CCMStatusText(CCMStatus status);
// The status a text names; none for any other text.
std::optional<CCMStatus> CCMStatusFromText(const QString& text);

// Neither "申報中", "已受理" nor "待簽章": the case frame offers its editing actions (CanModify).
bool CanModifyCase(const QString& status);
// The list's "刪除案件": not for a company, and only while the case could be modified.
bool CanDeleteCase(const QString& status, TKaUserKind userKind);
// The list's "申報簽章": a professional files "編輯中" or "已退件", a company signs "待簽章", an
// assistant never.
bool CanFileCase(const QString& status, TKaUserKind userKind);
// The list's "取消掛件": "申報中" or "待簽章", and the user is the case's professional (by ID).
bool CanCancelFiling(const QString& status, const QString& caseProfessionalId, const QString& userId);
// "已受理": the signed files may be exported and the acceptance form printed.
bool IsAccepted(const QString& status);
// "編輯中" or "已退件": the application form may be previewed.
bool CanPreviewApplication(const QString& status);
// ISHISTORY 1: files and certificates come from p_CCMFiles and p_CCMCER.
bool UsesArchiveProviders(const QVariant& isHistory);

// The status a professional's filing gives: "申報中" when the company signs along or the case
// has no company, else "待簽章".
CCMStatus StatusAfterFiling(bool companySignsAlong, bool caseHasCompany);

enum class CCMActor { Professional, Company, Authority };
enum class CCMMove { Filing, CompanyFiling, CompanyReturn, CancelFiling, Accept, Return };

// The actor a user kind acts as; none for an assistant (who moves no status).
std::optional<CCMActor> ActorOf(TKaUserKind userKind);
// The move from one status text to another by the actor; none when the machine has no such move.
std::optional<CCMMove> FindMove(const QString& from, const QString& to, CCMActor who);

}  // namespace casedesk::ccmrm
