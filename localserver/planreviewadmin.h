#pragma once
// The authority's side of a plan-review case's life: the twin case commands (caseadmin.h) as
// "cam-show", "cam-receive", "cam-return", "cam-refuse", "cam-review", "cam-ask-sign",
// "cam-close", "cam-archive" and "cam-verify".

#include "localserver/admin.h"

namespace casedesk::localserver {

void AddPlanReviewCommands(AdminCommands& commands);

}  // namespace casedesk::localserver
