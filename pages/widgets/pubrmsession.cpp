#include "pages/widgets/pubrmsession.h"

#include "shell/mainform.h"

#include <stdexcept>

namespace casedesk::pages {

PubRMSession PubRMSession::OfMainForm()
{
    if (!MainForm || !MainForm->ROMessage || !MainForm->ROChannel || !MainForm->UserInfo)
        throw std::logic_error("the main window has no session");
    PubRMSession session;
    session.message = MainForm->ROMessage;
    session.channel = MainForm->ROChannel;
    session.user.Assign(*MainForm->UserInfo);
    return session;
}

}  // namespace casedesk::pages
