/*
 * Registers the plan-review commands through the shared twin-case code, under the prefix "cam".
 */
#include "localserver/planreviewadmin.h"

#include "localserver/caseadmin.h"

namespace casedesk::localserver {

void AddPlanReviewCommands(AdminCommands& commands)
{
    AddTwinCaseCommands(commands, {PlanReviewNames(), QStringLiteral("cam"), {}});
}

}  // namespace casedesk::localserver
