#pragma once
// What the case datasets' rules read of the session: the logged-in user, the authority chosen at
// login and the authority's switches for plan review and site inspection. The case windows install the source
// once (reading the main window's user, AuthorityIndex and the authority profile each time it is asked); the
// rules then ask it whenever a new record is made or a dataset is defined. Tests install a fixed session.

#include "services/kauserinfo.h"

#include <climits>
#include <functional>

namespace casedesk::cases {

struct CaseSession {
    TKaUserInfo user;
    int authorityIndex = 0;             // 0 to 4, the position in the login's server list
    bool camAttachmentReview = false;   // the authority reviews plan-review attachments
    qint32 camReviewMaxArea = INT_MAX;  // ... of cases up to this area
    bool cbmAttachmentReview = false;   // the authority reviews site-inspection attachments
    qint32 cbmReviewMaxArea = INT_MAX;  // ... of cases up to this area
};

using CaseSessionSource = std::function<CaseSession()>;

// Installs the source and answers the one installed before (empty when none).
CaseSessionSource InstallCaseSession(CaseSessionSource source);
// The session now; without a source, a session of the first authority with no user.
CaseSession CurrentCaseSession();

}  // namespace casedesk::cases
