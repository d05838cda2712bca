#pragma once
// The main window as the window tests need it: its channel to the test server and its message,
// without the login (a test binds the session and sets UserInfo itself).

#include "shell/mainform.h"
#include "tests/localserver/providers/providerserver.h"
#include "tests/platform/rpc/loopback.h"

namespace casedesk::test {

class MainFormHost : public TMainForm {
public:
    explicit MainFormHost(ProviderServer& server)
        : TMainForm(MainFormOptions{{QStringLiteral("casedesk")}, nullptr})
    {
        ROChannel = new rpc::HttpChannel(this);
        ROChannel->setTargetUrl(server.url());
        ROChannel->setEncryption(rpc::test::TestKeys());
        ROChannel->setProxyMode(rpc::HttpChannel::ProxyMode::None);
        ROMessage = new rpc::BinMessage(QUuid::createUuid());
        SiteName = QStringLiteral("臺北市");
    }
};

}  // namespace casedesk::test
