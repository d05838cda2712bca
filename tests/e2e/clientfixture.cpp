/*
 * Gives each client test its own server, settings and scripted modal answers, and clears the
 * process-wide state afterwards. SetUp inserts a card, starts the server, writes its address to
 * all five list positions and only then reloads the authority profiles. A test queues its answers
 * first and calls start afterwards, because the modal windows open while the main window is being
 * made. TearDown checks for unused answers before it drops the script, then puts back the end
 * action and removes the handlers.
 */
#include "tests/e2e/clientfixture.h"

#include "card/cardprompts.h"
#include "framework/gui/applicationerrors.h"
#include "framework/gui/widgetprompts.h"
#include "localserver/admin.h"
#include "shell/authority.h"
#include "shell/insertcarddialog.h"
#include "shell/modulewindows.h"

#include <QDialog>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QTextStream>

namespace casedesk::test {

void ClientTest::SetUpTestSuite()
{
    SoftHsmCards::Make();
}

void ClientTest::SetUp()
{
    ASSERT_TRUE(SoftHsmCards::Make().isEmpty()) << SoftHsmCards::Make().toStdString();
    SoftHsmCards::Insert("citizen");

    QDir(serverDir.path()).mkdir(QStringLiteral("files"));
    // Port 0 lets the system pick a free one, so the address is known only after this call and the
    // hosts must be written later.
    startServer(0);
    for (int i = 0; i < 5; ++i)
        setServerHost(i, serverHost());
    ReloadAuthorityProfiles();
    AuthorityIndex = 0;

    InstallWidgetPrompts();
    InstallWidgetCardPrompts();
    script = std::make_unique<ModalScript>();
    ResetApplicationEnd();
    m_previousEnd = SetApplicationEndAction([this] { ++endRequests; });
}

void ClientTest::TearDown()
{
    // EXPECT and not ASSERT, so that a test with leftover answers still runs the clean-up below.
    EXPECT_EQ(ModalAnswers::pending(), 0) << "answers left unused";
    EXPECT_TRUE(ModalAnswers::failures().isEmpty()) << ModalAnswers::failures().join(u'\n').toStdString();
    script.reset();
    SetApplicationEndAction(std::move(m_previousEnd));
    ResetApplicationEnd();
    ClearModuleWindows();
    SetExceptionMessageHandler(nullptr);
    card::InstallCardPrompts(nullptr);
    AuthorityIndex = 0;
}

void ClientTest::startServer(quint16 port)
{
    localserver::LocalServerOptions options;
    // The same file at every start, so the data outlives stopServer and startServerAgain.
    options.databasePath = serverDir.filePath(QStringLiteral("server.db"));
    options.filesFolder = serverDir.filePath(QStringLiteral("files"));
    server = std::make_unique<localserver::LocalServer>(options);  // the settings' keys, as the client's
    server->listen(port);
}

void ClientTest::stopServer()
{
    ASSERT_TRUE(server) << "the server is already stopped";
    // Kept before the server goes, because startServerAgain needs the port that the settings
    // already name.
    m_stoppedPort = server->port();
    server.reset();
}

void ClientTest::startServerAgain()
{
    ASSERT_FALSE(server) << "the server was not stopped";
    startServer(m_stoppedPort);
}

QString ClientTest::serverHost() const
{
    return QStringLiteral("127.0.0.1:%1").arg(server->port());
}

void ClientTest::setServerHost(int index, const QString& host)
{
    settings.set(QStringLiteral("Servers/Host%1").arg(index), host);
}

void ClientTest::answerLogin(const QString& pin)
{
    // The PIN is captured by value, as the answer runs only when a window opens, after this method
    // has returned.
    ModalAnswers::setNextAnswer([pin](QDialog& dialog) {
        auto* password = dialog.findChild<QLineEdit*>(QStringLiteral("edPassword"));
        auto* ok = dialog.findChild<QPushButton*>(QStringLiteral("bnOK"));
        // A window without these two widgets is not the login; rejecting it keeps the test from
        // hanging.
        if (!password || !ok) {
            dialog.reject();
            return;
        }
        password->setText(pin);
        ok->click();
    });
}

void ClientTest::answerOk()
{
    ModalAnswers::setNextAnswer(mrOk);
}

std::unique_ptr<TMainForm> ClientTest::start(const QStringList& arguments,
                                             const UpdateEnvironment* environment)
{
    MainFormOptions options;
    options.arguments = arguments;
    options.updateEnvironment = environment;
    return TMainForm::Create(options);
}

QString ClientTest::admin(const QStringList& command)
{
    QString output;
    QTextStream out(&output);
    localserver::RunAdminCommand(server->database(), command, out);
    out.flush();
    return output;
}

QStringList ClientTest::askedTexts()
{
    QStringList texts;
    for (const ModalAnswers::Asked& asked : ModalAnswers::asked())
        texts.append(asked.text);
    return texts;
}

QStringList ClientTest::askedKinds()
{
    QStringList kinds;
    for (const ModalAnswers::Asked& asked : ModalAnswers::asked())
        kinds.append(asked.kind + u':' + asked.title);
    return kinds;
}

}  // namespace casedesk::test
