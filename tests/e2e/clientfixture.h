#pragma once
// What the client's end-to-end tests share: an in-process casedesk-localserver (seeded) on an
// ephemeral port, a settings file of the test that points the five servers at it, the SoftHSM
// test cards (made once per test program), scripted answers for every modal window, and the
// program's end recorded instead of carried out.

#include "localserver/localserver.h"
#include "services/applicationend.h"
#include "services/contracts.h"
#include "shell/mainform.h"
#include "tests/card/softhsmtokens.h"
#include "tests/shell/testsettings.h"

#include "framework/gui/modal.h"

#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

namespace casedesk::test {

// The cards of tests/fixtures/make-tokens, made once for the program.
using SoftHsmCards = SoftHsmTokens;

inline constexpr const char* kPin = "123456";

class ClientTest : public ::testing::Test {
protected:
    static void SetUpTestSuite();
    void SetUp() override;
    void TearDown() override;

    // The address of the in-process server, "127.0.0.1:<port>".
    QString serverHost() const;
    // Points server position index of the list at host.
    void setServerHost(int index, const QString& host);

    // The next login window is answered with the PIN and confirmed.
    static void answerLogin(const QString& pin = QLatin1String(kPin));
    // The next modal window (a message box or a notice) is closed with OK.
    static void answerOk();

    // Makes the main window (its start-up sequence runs).
    std::unique_ptr<TMainForm> start(const QStringList& arguments = {QStringLiteral("casedesk")},
                                     const UpdateEnvironment* environment = nullptr);

    // The server goes away: its port refuses every call until startServerAgain.
    void stopServer();
    // The server comes back on the same port with the same database; as after a restart, it
    // knows no session, so the client's next call is answered ERRNOTLOGIN and it logs in again.
    void startServerAgain();

    // Runs an admin command on the server's database ("version", "2"); what it printed.
    QString admin(const QStringList& command);

    // The texts of the message boxes and dialogs asked so far.
    static QStringList askedTexts();
    static QStringList askedKinds();

    ServiceContracts contracts;
    TestSettingsFile settings;
    QTemporaryDir serverDir;
    std::unique_ptr<localserver::LocalServer> server;
    std::unique_ptr<ModalScript> script;
    int endRequests = 0;

private:
    void startServer(quint16 port);

    ApplicationEndAction m_previousEnd;
    quint16 m_stoppedPort = 0;
};

}  // namespace casedesk::test
