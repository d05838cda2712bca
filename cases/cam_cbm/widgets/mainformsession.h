#pragma once
// The case session of the running program: the main window's user, the authority chosen at login
// (AuthorityIndex) and that authority's switches for plan review and site inspection, read each
// time a case dataset asks (casesession.h).

namespace casedesk::cases {

// Installs the main window's session unless a source is installed already (a test's, or an
// earlier call's).
void UseMainFormCaseSession();

}  // namespace casedesk::cases
