/*
 * Borrows the main window's message and channel pointers and copies its user into a session; a
 * null pointer among the two throws std::logic_error.
 */
#include "pages/widgets/pubrmsession.h"

#include "shell/mainform.h"

#include <stdexcept>

namespace casedesk::pages {

PubRMSession PubRMSession::OfMainForm()
{
    const TKaUserInfo& user = RequireSessionUser();
    if (!MainForm->ROMessage || !MainForm->ROChannel)
        throw std::logic_error("the main window has no session");
    PubRMSession session;
    session.message = MainForm->ROMessage;
    session.channel = MainForm->ROChannel;
    session.user.Assign(user);
    return session;
}

}  // namespace casedesk::pages
