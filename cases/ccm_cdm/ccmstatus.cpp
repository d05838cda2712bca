/*
 * Answers questions about a case's status from two constant tables, one pairing each status with
 * its text, the other listing the permitted moves. Texts are turned into a CCMStatus before any
 * decision, so the predicates and FindMove work on the enum and a text outside the table matches
 * no status. Nothing here keeps state or changes a case.
 */
#include "cases/ccm_cdm/ccmstatus.h"

#include "cases/cam_cbm/caserules.h"

#include <initializer_list>

namespace casedesk::ccmrm {
namespace {

struct StatusName {
    CCMStatus status;
    const char16_t* text;
};

// A CCMStatus without a row here gets an empty text and can't be recognised from stored text, so a
// new status needs its row.
constexpr StatusName kStatusNames[] = {
    {CCMStatus::Editing, u"編輯中"},  {CCMStatus::AwaitingCompany, u"待簽章"}, {CCMStatus::Filed, u"申報中"},
    {CCMStatus::Accepted, u"已受理"}, {CCMStatus::Returned, u"已退件"},
};

struct Transition {
    std::initializer_list<CCMStatus> from;
    CCMStatus to;
    CCMActor who;
    CCMMove move;
};

// No two rows share both target and actor, so the order of the rows doesn't affect what FindMove
// returns.
const Transition kTransitions[] = {
    {{CCMStatus::Editing, CCMStatus::Returned},
     CCMStatus::AwaitingCompany,
     CCMActor::Professional,
     CCMMove::Filing},
    {{CCMStatus::Editing, CCMStatus::Returned}, CCMStatus::Filed, CCMActor::Professional, CCMMove::Filing},
    {{CCMStatus::AwaitingCompany}, CCMStatus::Filed, CCMActor::Company, CCMMove::CompanyFiling},
    {{CCMStatus::AwaitingCompany}, CCMStatus::Editing, CCMActor::Company, CCMMove::CompanyReturn},
    {{CCMStatus::Filed, CCMStatus::AwaitingCompany},
     CCMStatus::Editing,
     CCMActor::Professional,
     CCMMove::CancelFiling},
    {{CCMStatus::Filed}, CCMStatus::Accepted, CCMActor::Authority, CCMMove::Accept},
    {{CCMStatus::Filed}, CCMStatus::Returned, CCMActor::Authority, CCMMove::Return},
};

bool IsOneOf(const QString& status, std::initializer_list<CCMStatus> statuses)
{
    // An empty or unknown text ends here with false, whatever statuses were asked for.
    const std::optional<CCMStatus> s = CCMStatusFromText(status);
    if (!s)
        return false;
    for (CCMStatus candidate : statuses)
        if (*s == candidate)
            return true;
    return false;
}

}  // namespace

QString CCMStatusText(CCMStatus status)
{
    for (const StatusName& n : kStatusNames)
        if (n.status == status)
            return QString::fromUtf16(n.text);
    return QString();
}

std::optional<CCMStatus> CCMStatusFromText(const QString& text)
{
    for (const StatusName& n : kStatusNames)
        if (text == QString::fromUtf16(n.text))
            return n.status;
    return std::nullopt;
}

bool CanModifyCase(const QString& status)
{
    // Because of the negation, an empty or unknown text counts as modifiable, while CanFileCase
    // refuses the same text.
    return !IsOneOf(status, {CCMStatus::Filed, CCMStatus::Accepted, CCMStatus::AwaitingCompany});
}

bool CanDeleteCase(const QString& status, TKaUserKind userKind)
{
    return userKind != TKaUserKind_KaCOMPANY && CanModifyCase(status);
}

bool CanFileCase(const QString& status, TKaUserKind userKind)
{
    switch (userKind) {
        case TKaUserKind_KaUSER:
            return IsOneOf(status, {CCMStatus::Editing, CCMStatus::Returned});
        case TKaUserKind_KaCOMPANY:
            return IsOneOf(status, {CCMStatus::AwaitingCompany});
        default:
            return false;
    }
}

bool CanCancelFiling(const QString& status, const QString& caseProfessionalId, const QString& userId)
{
    // Without the empty check, a user with no ID would match a case whose professional ID is
    // empty.
    return !userId.isEmpty() && caseProfessionalId == userId &&
           IsOneOf(status, {CCMStatus::Filed, CCMStatus::AwaitingCompany});
}

bool IsAccepted(const QString& status)
{
    return IsOneOf(status, {CCMStatus::Accepted});
}

bool CanPreviewApplication(const QString& status)
{
    return IsOneOf(status, {CCMStatus::Editing, CCMStatus::Returned});
}

bool UsesArchiveProviders(const QVariant& isHistory)
{
    return cases::IsArchivedCase(isHistory);
}

CCMStatus StatusAfterFiling(bool companySignsAlong, bool caseHasCompany)
{
    // The "or" binds before the choice: (false, true) gives AwaitingCompany, while (false, false)
    // gives Filed because nobody is left to sign.
    return companySignsAlong || !caseHasCompany ? CCMStatus::Filed : CCMStatus::AwaitingCompany;
}

std::optional<CCMActor> ActorOf(TKaUserKind userKind)
{
    switch (userKind) {
        case TKaUserKind_KaUSER:
            return CCMActor::Professional;
        case TKaUserKind_KaCOMPANY:
            return CCMActor::Company;
        default:
            return std::nullopt;
    }
}

std::optional<CCMMove> FindMove(const QString& from, const QString& to, CCMActor who)
{
    const std::optional<CCMStatus> target = CCMStatusFromText(to);
    if (!target)
        return std::nullopt;
    // Target, actor and origin must all fit one row. From "編輯中" to "申報中" as Company, the second
    // row fails on the actor and the third on the origin, so there is no move.
    for (const Transition& t : kTransitions)
        if (t.to == *target && t.who == who && IsOneOf(from, t.from))
            return t.move;
    return std::nullopt;
}

}  // namespace casedesk::ccmrm
