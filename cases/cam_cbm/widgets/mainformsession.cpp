/*
 * Supplies case datasets with a session built from the main window's state at each request, so
 * later changes there are picked up.
 */
#include "cases/cam_cbm/widgets/mainformsession.h"

#include "cases/cam_cbm/casesession.h"
#include "shell/authority.h"
#include "shell/mainform.h"

namespace casedesk::cases {

void UseMainFormCaseSession()
{
    CaseSessionSource before = InstallCaseSession([] {
        CaseSession session;
        // With nobody logged in, the session keeps its default user.
        if (const TKaUserInfo* user = SessionUser())
            session.user = *user;
        session.authorityIndex = AuthorityIndex;
        const auto& profile = CurrentAuthority();
        session.camAttachmentReview = profile.SCAMATTSCHK;
        session.camReviewMaxArea = profile.SCAMMINAREA;
        session.cbmAttachmentReview = profile.SCBMATTSCHK;
        session.cbmReviewMaxArea = profile.SCBMMINAREA;
        return session;
    });
    // Installing returns the source that was replaced; if there was one, it goes straight back in.
    if (before)
        InstallCaseSession(std::move(before));
}

}  // namespace casedesk::cases
