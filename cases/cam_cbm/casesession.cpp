/*
 * Holds one process-wide function that supplies the session; installing hands back the previous
 * one, and with none installed a default-constructed session results.
 */
#include "cases/cam_cbm/casesession.h"

#include <utility>

namespace casedesk::cases {
namespace {

CaseSessionSource& Source()
{
    static CaseSessionSource source;
    return source;
}

}  // namespace

CaseSessionSource InstallCaseSession(CaseSessionSource source)
{
    return std::exchange(Source(), std::move(source));
}

CaseSession CurrentCaseSession()
{
    return Source() ? Source()() : CaseSession{};
}

}  // namespace casedesk::cases
