#pragma once
// Where the saved-pages window and the page-selection dialogs reach the public data module: a
// message and channel of the session and the logged-in user. The program's windows use the main
// window's; tests hand in their own.

#include "platform/rpc/httpchannel.h"
#include "platform/rpc/message.h"
#include "services/kauserinfo.h"

namespace casedesk::pages {

struct PubRMSession {
    rpc::BinMessage* message = nullptr;
    rpc::HttpChannel* channel = nullptr;
    TKaUserInfo user;

    // The main window's message, channel and logged-in user.
    static PubRMSession OfMainForm();
};

}  // namespace casedesk::pages
