#pragma once
// The authority's side of a site-inspection case's life: the twin case commands (caseadmin.h) as
// "cbm-show", "cbm-receive", "cbm-return", "cbm-refuse", "cbm-review", "cbm-ask-sign",
// "cbm-close", "cbm-archive" (which also moves the proofread attachments' contents to the
// archive) and "cbm-verify", and one of its own:
//
//   cbm-limit CASE [--clear]          a returned case whose documents wait to be collected may not
//                                     be registered (pCBMLimit gives its row); --clear: collected

#include "localserver/admin.h"

namespace casedesk::localserver {

void AddSiteInspectionCommands(AdminCommands& commands);

}  // namespace casedesk::localserver
