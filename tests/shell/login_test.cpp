// The login: server selection with the update step and its rollback, the command-line server,
// the card and PIN loop, maintenance mode and LoginByCDC's answers. The card is the fake PKCS#11
// module's; the update step and the server are stand-ins, the window too but where the PIN is
// typed into the login window itself.

#include "card/carderrors.h"
#include "platform/rpc/httpchannel.h"
#include "services/applicationend.h"
#include "services/autoupdate.h"
#include "shell/authority.h"
#include "shell/logincontroller.h"
#include "shell/logindialog.h"
#include "tests/card/cardtesting.h"
#include "tests/platform/pkcs11/fakecards.h"
#include "tests/shell/testsettings.h"
#include "tests/support/cardmessageboxes.h"
#include "tests/support/screenuser.h"

#include <openssl/x509v3.h>

#include <gtest/gtest.h>

#include <deque>

using namespace casedesk;
using namespace casedesk::test;

namespace {

// Runs whole logins through LoginController::ExecuteLogin and checks what reached the window, the
// server and the channel. SetUp writes five hosts into the settings, loads the server list from
// them, points the channel at the first one and puts a card into the fake module. A test then sets
// the fixture's switches, such as failingHosts, view.answers or ka.accept, and calls login(),
// which builds a session and a controller around the fixture's members. What happens in the middle
// of a login runs from hooks, whileShown while the window is up and whileCalled while the server
// is asked. The last two tests put the real TLoginDlg in place of the scripted window.
class ScriptedLoginView : public LoginView {
public:
    void SetServers(const QList<ServerEntry>& servers, bool selectable) override
    {
        serverCount = int(servers.size());
        listSelectable = selectable;
    }
    void ShowSelectedServer(int index) override { selected = index; }
    void ShowAuthorityLogo(int index) override { logo = index; }
    void FocusPassword() override {}
    // Records each call instead of the last name alone, so the size of holders tells how often the
    // controller showed the holder.
    void ShowCardHolder(const QString& name) override
    {
        holders.append(name);
        password.clear();
    }
    // Plays the modal window: the hook runs first, then the queued answers go to take one by one
    // until one is accepted. With 000000 and 123456 queued, the first is refused and the second
    // accepted, so tries ends at 2. Running out of answers returns false, as if the user had
    // closed the window.
    bool ExecutePin(const PasswordTaker& take) override
    {
        ++shown;
        // The hook is taken out of the member before it runs, so it fires once even if the window
        // is shown again in the same test.
        if (whileShown)
            std::exchange(whileShown, nullptr)();
        // cancelled is looked at before each answer, so a Cancel from the hook leaves the queued
        // PIN unused. Nothing sets it back to false, and a view once cancelled takes no more
        // answers.
        while (!cancelled && !answers.empty()) {
            const QString answer = answers.front();
            answers.pop_front();
            ++tries;
            if (take(answer))
                return true;
        }
        return false;
    }
    void Cancel() override { cancelled = true; }
    void ShowError(const QString& message) override { errors.append(message); }

    int serverCount = 0;
    bool listSelectable = false;
    // -1 is no valid index and so means that the controller never called the setter; zero would be
    // mistaken for the first server.
    int selected = -1;
    int logo = -1;
    int shown = 0;
    int tries = 0;  // passwords confirmed while shown
    bool cancelled = false;
    QString password;
    QStringList holders;
    QStringList errors;
    std::deque<QString> answers;
    std::function<void()> whileShown;
};

// Each login makes its own service object through the session's factory, so what it sees and how
// it answers live in a Log that the fixture owns and that outlasts the object.
class FakeKaService : public IQRAKaService {
public:
    struct Log {
        QStringList logins;
        bool accept = true;
        bool raise = false;
        std::function<void()> whileCalled;  // runs while the call is out, as timers do
        QString answeredName;               // the user name answered; empty: the card's
    };
    explicit FakeKaService(Log& log) : m_log(log) {}
    void LogOut() override {}
    // The call is logged before anything else, so a refused or failing call counts in logins too.
    // KaUserInfo is filled on acceptance alone; on the other two ways out the caller's pointer
    // stays as it was.
    bool LoginByCDC(const QString& UserID, const QString& UserName,
                    std::unique_ptr<TKaUserInfo>& KaUserInfo) override
    {
        m_log.logins.append(UserID + u'/' + UserName);
        if (m_log.whileCalled)
            m_log.whileCalled();
        // raise is tested before accept, so a raising service throws whatever accept says.
        if (m_log.raise)
            throw std::runtime_error("An exception was raised on the server: 資料庫忙碌");
        if (!m_log.accept)
            return false;
        KaUserInfo = std::make_unique<TKaUserInfo>();
        // The answered ID is fixed and differs from the UserID passed in, which for the fixture's
        // card is 6789.
        KaUserInfo->setUserID(QStringLiteral("A123456789"));
        KaUserInfo->setUserName(m_log.answeredName.isEmpty() ? UserName : m_log.answeredName);
        return true;
    }

private:
    Log& m_log;
};

const char* const kHosts[] = {"a.test", "b.test", "c.test", "d.test", "e.test"};

class Login : public ::testing::Test {
protected:
    // One key serves the whole suite, for the certificate as well as the card, so that no test has
    // to generate its own.
    static void SetUpTestSuite() { s_key = new TestKey(TestKey::generate(2048)); }
    static void TearDownTestSuite() { delete s_key; }

    void SetUp() override
    {
        // The hosts must be in the settings before LoadServerList runs below, or the list would
        // hold the default addresses.
        for (int i = 0; i < 5; ++i)
            settings.set(QStringLiteral("Servers/Host%1").arg(i), QLatin1String(kHosts[i]));
        resetFakeModule();
        insertCitizenCard();
        ResetApplicationEnd();
        // The end of the application is only counted here. The action in force before is kept, and
        // TearDown puts it back.
        m_previousEnd = SetApplicationEndAction([this] { ++endRequests; });
        // AuthorityIndex is global and the logins change it, so it is set to 0 before and after
        // each test; otherwise the outcome would depend on the order of the tests.
        AuthorityIndex = 0;
        servers = LoadServerList();
        channel.setTargetUrl(servers[0].url);
        // One right PIN is queued by default. A login whose window takes it leaves the queue
        // empty, so a test that logs in twice through the window has to queue it again.
        view.answers = {QStringLiteral("123456")};
    }
    void TearDown() override
    {
        SetApplicationEndAction(std::move(m_previousEnd));
        ResetApplicationEnd();
        AuthorityIndex = 0;
        // The controller is still alive at this point, since the fixture's members go after
        // TearDown. A login must therefore have closed its card sessions itself, also when it was
        // refused, cancelled or left by an exception.
        EXPECT_EQ(fake_p11_open_sessions(), 0);
    }

    // The certificate supplies what the tests later read back: the common name comes out as the
    // holder 王小明 and the attribute value 6789 as the card's ID.
    static void insertCitizenCard()
    {
        CertificateRecipe recipe;
        recipe.subject = {{"C", "TW"}, {"CN", "王小明"}, {"serialNumber", "A123456789"}};
        recipe.directoryAttributes = {{"2.16.886.1.100.2.1", "oid:2.16.886.1.100.3.1.1"},
                                      {"2.16.886.1.100.2.51", "6789"}};
        recipe.keyUsage = KU_DIGITAL_SIGNATURE | KU_NON_REPUDIATION;
        // The reader number 3 is also the one the tests empty with addEmptyReader or
        // fake_p11_set_present, so the two must stay the same.
        addFakeCard(3, makeCertificate(recipe, *s_key), *s_key);
    }

    // The lambdas read the fixture's lists at the time of the call, so a test may fill them at any
    // moment before the step runs.
    LoginServices services()
    {
        LoginServices s;
        // The host is noted before the step fails or succeeds, so updatedHosts lists the attempts,
        // not the successes.
        s.updateClient = [this](const QString& host) {
            updatedHosts.append(host);
            if (failingHosts.contains(host))
                throw UpdateStepError(QStringLiteral("no connection"));
            // Stands for an update that replaces the running client: the end of the application is
            // requested first, then false tells the controller not to go on.
            if (replacingHosts.contains(host)) {
                RequestApplicationEnd();
                return false;
            }
            return true;
        };
        s.updateCardLibraries = [](const QString&) {};
        // The card object is the real TCDCLogin, loaded with the fake module's path, so its PIN
        // check and messages are exercised too.
        s.newCard = [] { return std::make_unique<card::TCDCLogin>(settingsFor(fakeModulePath())); };
        s.waitForCard = [](card::TCDCLogin& card) { return card::WaitForKnownCard(card); };
        s.openUrl = [this](const QString& address) { openedUrls.append(address); };
        s.showMessage = [this](const QString& message) { messages.append(message); };
        return s;
    }

    bool login(bool allowSite, const QStringList& arguments = {QStringLiteral("casedesk")})
    {
        return loginIn(view, allowSite, arguments);
    }
    // The login with that window.
    bool loginIn(LoginView& window, bool allowSite,
                 const QStringList& arguments = {QStringLiteral("casedesk")})
    {
        LoginSession session;
        session.channel = &channel;
        session.kaService = [this] { return std::make_unique<FakeKaService>(ka); };
        // The session gets the addresses of the fixture's members, so a second login in the same
        // test finds the user the first one left.
        session.userInfo = &userInfo;
        session.siteName = &siteName;
        session.setCaption = [this](const QString& text) { caption = text; };
        // The controller is kept in a member because the whileShown hooks reach it while
        // ExecuteLogin is still running below. A second login destroys the previous controller
        // here.
        controller = std::make_unique<LoginController>(session, window, services(),
                                                       ClientCommandLine::parse(arguments), servers);
        return controller->ExecuteLogin(allowSite);
    }

    static QString host(int index) { return QStringLiteral("http://") + QLatin1String(kHosts[index]); }

    TestSettingsFile settings;
    ScriptedPromptsScope cardPrompts;
    QList<ServerEntry> servers;
    rpc::HttpChannel channel;
    ScriptedLoginView view;
    FakeKaService::Log ka;
    std::unique_ptr<LoginController> controller;
    std::unique_ptr<TKaUserInfo> userInfo;
    QString siteName;
    QString caption;
    QStringList updatedHosts;
    QStringList failingHosts;
    QStringList replacingHosts;
    QStringList openedUrls;
    QStringList messages;
    int endRequests = 0;
    static TestKey* s_key;

private:
    ApplicationEndAction m_previousEnd;
};

TestKey* Login::s_key = nullptr;

}  // namespace

TEST_F(Login, StartOnTheFirstServerWithTheCardAndItsPin)
{
    ASSERT_TRUE(login(true));
    EXPECT_EQ(updatedHosts, QStringList{host(0)});
    EXPECT_TRUE(view.listSelectable);
    EXPECT_EQ(view.selected, 0);
    EXPECT_EQ(view.logo, 0);
    EXPECT_EQ(AuthorityIndex, 0);
    EXPECT_EQ(view.holders, QStringList{QStringLiteral("王小明")});
    // The server is given the four digits from the card, not the full number in the certificate's
    // subject.
    EXPECT_EQ(ka.logins, QStringList{QStringLiteral("6789/王小明")});
    ASSERT_TRUE(userInfo);
    EXPECT_EQ(userInfo->UserName(), QStringLiteral("王小明"));
    EXPECT_EQ(siteName, QStringLiteral("臺北市"));
    EXPECT_EQ(caption, QStringLiteral("臺北市政府消防局Kavell"));
    EXPECT_EQ(controller->CardID(), QStringLiteral("6789"));
    EXPECT_EQ(channel.targetUrl(), servers[0].url);
}

// Everything tied to the server has to move together to index 1: the channel, the selection, the
// logo, the global index, the site name and the caption.
TEST_F(Login, AFailingFirstServerGivesWayToTheNext)
{
    failingHosts = {host(0)};
    ASSERT_TRUE(login(true));
    EXPECT_EQ(updatedHosts, (QStringList{host(0), host(1)}));
    EXPECT_EQ(channel.targetUrl(), servers[1].url);
    EXPECT_EQ(view.selected, 1);
    EXPECT_EQ(view.logo, 1);
    EXPECT_EQ(AuthorityIndex, 1);
    EXPECT_EQ(siteName, QStringLiteral("新北市"));
    EXPECT_EQ(caption, QStringLiteral("新北市政府消防局Kavell"));
}

// The third server would succeed, so the exception shows that the start gives up after two
// attempts. The channel is back on the first server and no logo was ever shown.
TEST_F(Login, TwoFailingServersEndTheStartWithTheUpdateMessage)
{
    failingHosts = {host(0), host(1)};
    try {
        login(true);
        FAIL() << "the login went on";
    } catch (const UpdateStepError& e) {
        EXPECT_EQ(QString::fromUtf8(e.what()), UpdateStepError::Text());
    }
    EXPECT_EQ(channel.targetUrl(), servers[0].url);
    EXPECT_EQ(view.logo, -1);
    EXPECT_EQ(AuthorityIndex, 0);
    EXPECT_TRUE(ka.logins.isEmpty());
}

// Relogin stays with the server in use: the step is tried for index 3 alone, its failure is
// swallowed, and no other server is tried although the rest would work.
TEST_F(Login, AtReloginAFailingUpdateStepIsPassedOver)
{
    // The index and the channel are set as a pair, as an earlier login on the fourth server would
    // have left them.
    AuthorityIndex = 3;
    channel.setTargetUrl(servers[3].url);
    failingHosts = {host(3)};
    ASSERT_TRUE(login(false));
    EXPECT_FALSE(view.listSelectable);
    EXPECT_EQ(updatedHosts, QStringList{host(3)});
    EXPECT_EQ(channel.targetUrl(), servers[3].url);
    EXPECT_EQ(AuthorityIndex, 3);
    EXPECT_EQ(caption, QStringLiteral("臺中市政府消防局Kavell"));
}

TEST_F(Login, AServerTheUserPicksThatFailsIsRolledBackAndTheWindowStays)
{
    failingHosts = {host(3)};
    // The pick happens while the window is up. The failure is reported in the window instead of
    // being thrown, and the queued PIN then logs in at the first server.
    view.whileShown = [this] { controller->UserSelectedServer(3); };
    ASSERT_TRUE(login(true));
    EXPECT_EQ(view.errors, QStringList{UpdateStepError::Text()});
    EXPECT_EQ(view.selected, 0);
    EXPECT_EQ(view.logo, 0);
    EXPECT_EQ(AuthorityIndex, 0);
    EXPECT_EQ(channel.targetUrl(), servers[0].url);
    EXPECT_EQ(caption, QStringLiteral("臺北市政府消防局Kavell"));
}

TEST_F(Login, AServerTheUserPicksIsSetUpAndUsed)
{
    view.whileShown = [this] { controller->UserSelectedServer(4); };
    ASSERT_TRUE(login(true));
    // The first server was already set up before the window appeared, so the pick adds a second
    // update step.
    EXPECT_EQ(updatedHosts, (QStringList{host(0), host(4)}));
    EXPECT_EQ(AuthorityIndex, 4);
    EXPECT_EQ(view.logo, 4);
    EXPECT_EQ(channel.targetUrl(), servers[4].url);
    EXPECT_EQ(siteName, QStringLiteral("高雄市"));
    EXPECT_EQ(caption, QStringLiteral("高雄市政府消防局Kavell"));
}

TEST_F(Login, PeloOnTheCommandLineSelectsTheThirdServerAfterTheFirst)
{
    // The authority code is the second argument after the program name; the dash only fills the
    // place of the first.
    ASSERT_TRUE(login(true, {QStringLiteral("casedesk"), QStringLiteral("-"), QStringLiteral("Pelo")}));
    EXPECT_EQ(updatedHosts, (QStringList{host(0), host(2)}));
    EXPECT_EQ(AuthorityIndex, 2);
    EXPECT_EQ(channel.targetUrl(), servers[2].url);
    EXPECT_EQ(caption, QStringLiteral("桃園市政府消防局Kavell"));
}

TEST_F(Login, AnAuthorityCodeInAnotherCaseSelectsNothing)
{
    ASSERT_TRUE(login(true, {QStringLiteral("casedesk"), QStringLiteral("-"), QStringLiteral("pelo")}));
    EXPECT_EQ(updatedHosts, QStringList{host(0)});
    EXPECT_EQ(AuthorityIndex, 0);
}

// Unlike a server picked in the window, this one has no window to report in: the exception leaves
// ExecuteLogin, after the first server has been restored.
TEST_F(Login, AFailingCommandLineServerRestoresThePreviousAndLeavesTheLogin)
{
    failingHosts = {host(2)};
    EXPECT_THROW(login(true, {QStringLiteral("casedesk"), QStringLiteral("-"), QStringLiteral("Pelo")}),
                 UpdateStepError);
    EXPECT_EQ(channel.targetUrl(), servers[0].url);
    EXPECT_EQ(view.selected, 0);
    EXPECT_EQ(AuthorityIndex, 0);
    EXPECT_EQ(view.shown, 0);
}

TEST_F(Login, MaintenanceModeReadsTheCardButAsksNoPin)
{
    const QString key = MaintenanceKey();
    ASSERT_TRUE(login(true, {QStringLiteral("casedesk"), key}));
    EXPECT_EQ(view.shown, 0);
    EXPECT_EQ(ka.logins, QStringList{QStringLiteral("6789/王小明")});

    // The second half swaps the card for an empty reader. The key spares the PIN, not the card, so
    // the login asks for one and ends when none comes.
    resetFakeModule();
    addEmptyReader(3);
    ka.logins.clear();
    EXPECT_FALSE(login(true, {QStringLiteral("casedesk"), key}));
    // The counter covers both logins of this test, so 1 also shows that the first login did not
    // ask.
    EXPECT_EQ(cardPrompts->insertCardAsked, 1);
    EXPECT_TRUE(ka.logins.isEmpty());
}

TEST_F(Login, AWrongPinLeavesTheWindowShowingEmpty)
{
    view.answers = {QStringLiteral("000000"), QStringLiteral("123456")};
    ASSERT_TRUE(login(true));
    // The window is executed once and takes both answers. The holder is shown a second time after
    // the refusal, which empties the field, and the server hears of the right PIN alone.
    EXPECT_EQ(view.shown, 1);
    EXPECT_EQ(view.tries, 2);
    EXPECT_EQ(view.holders.size(), 2);
    EXPECT_EQ(cardPrompts->messages.size(), 1);
    EXPECT_EQ(ka.logins.size(), 1);
}

TEST_F(Login, CancellingTheWindowOrTheCardPromptEndsTheLoginWithoutAWord)
{
    view.answers.clear();
    EXPECT_FALSE(login(true));
    EXPECT_TRUE(ka.logins.isEmpty());

    resetFakeModule();
    addEmptyReader(3);
    view.answers = {QStringLiteral("123456")};
    // The first half showed the window once, so the counter starts again to prove that an
    // unanswered card prompt ends the login before the window.
    view.shown = 0;
    EXPECT_FALSE(login(true));
    EXPECT_EQ(view.shown, 0);
    EXPECT_TRUE(ka.logins.isEmpty());
    EXPECT_TRUE(messages.isEmpty());
}

TEST_F(Login, ACardInsertedAfterThePromptIsRead)
{
    fake_p11_set_present(3, 0);
    // The hook puts the card back and returns true, which stands for the user confirming the
    // prompt; the login then looks for the card again.
    cardPrompts->onInsertCard = [] {
        fake_p11_set_present(3, 1);
        return true;
    };
    ASSERT_TRUE(login(true));
    EXPECT_EQ(cardPrompts->insertCardAsked, 1);
}

TEST_F(Login, ARefusalSaysSo)
{
    ka.accept = false;
    EXPECT_FALSE(login(true));
    EXPECT_EQ(messages, QStringList{LoginController::RefusedMessage()});
    EXPECT_EQ(LoginController::RefusedMessage(), QStringLiteral("未在消防局申請使用權限或使用權已停用"));
    EXPECT_FALSE(userInfo);
    // The caption is set only once the server has accepted, so a refused login leaves it
    // untouched.
    EXPECT_TRUE(caption.isEmpty());
}

TEST_F(Login, ALoginAgainKeepsTheUserUntilTheServerAcceptsTheNewOne)
{
    struct Case {
        const char* name;
        bool accept;
        bool raise;
        const char* userAfter;
    };
    const Case cases[] = {
        {"accepted", true, false, "王大明"},
        {"refused", false, false, "王小明"},
        {"failed", false, true, "王小明"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts without a user and with an accepting server, so the first login creates
        // the record that the second one may replace.
        ka = {};
        userInfo.reset();
        view.answers = {QStringLiteral("123456")};
        ASSERT_TRUE(login(true));
        // The address is kept to show that the second login writes into the same object; a pointer
        // taken after the first login stays valid.
        const TKaUserInfo* before = userInfo.get();
        ASSERT_TRUE(before);

        ka.accept = c.accept;
        ka.raise = c.raise;
        ka.answeredName = QStringLiteral("王大明");
        QStringList seenWhileCalled;
        // Reads the user at the moment the call is out. Clearing the record before the server's
        // answer would show here as another name or as none.
        ka.whileCalled = [&] {
            seenWhileCalled << (userInfo ? userInfo->UserName() : QStringLiteral("none"));
        };
        view.answers = {QStringLiteral("123456")};
        try {
            EXPECT_EQ(login(false), c.accept);
        } catch (const std::exception&) {
            // Only the failing case may throw; in the other two an exception fails the test.
            EXPECT_TRUE(c.raise);
        }
        EXPECT_EQ(seenWhileCalled, QStringList{QStringLiteral("王小明")}) << "the user while the call is out";
        ASSERT_EQ(userInfo.get(), before) << "the same record, replaced in place";
        EXPECT_EQ(userInfo->UserName(), QString::fromUtf8(c.userAfter));
    }
}

TEST_F(Login, AFailingLoginCallOpensTheErrorPageOfTheThirdAuthorityOnly)
{
    ka.raise = true;
    // The number in the key is the authority's index, so 2 belongs to the third authority. The
    // first login runs at index 0 and opens nothing, although it fails in the same way.
    settings.set(QStringLiteral("Login/ErrorPageUrl2"), QStringLiteral("https://errors.example.org/"));
    EXPECT_THROW(login(true), std::runtime_error);
    EXPECT_TRUE(openedUrls.isEmpty());
    view.answers = {QStringLiteral("123456")};
    EXPECT_THROW(login(true, {QStringLiteral("casedesk"), QStringLiteral("-"), QStringLiteral("Pelo")}),
                 std::runtime_error);
    EXPECT_EQ(openedUrls, QStringList{QStringLiteral("https://errors.example.org/")});
}

TEST_F(Login, AClientBeingReplacedDoesNotGoOn)
{
    replacingHosts = {host(0)};
    // Returning false from the update step ends the login quietly, before the window is shown and
    // before the server is called.
    EXPECT_FALSE(login(true));
    EXPECT_EQ(endRequests, 1);
    EXPECT_EQ(view.shown, 0);
    EXPECT_EQ(cardPrompts->insertCardAsked, 0);
    EXPECT_TRUE(ka.logins.isEmpty());
}

TEST_F(Login, AServerPickedInTheWindowThatReplacesTheClientClosesTheWindow)
{
    replacingHosts = {host(1)};
    // The right PIN is still queued when the hook runs, so the empty list of logins shows that
    // cancelling came first.
    view.whileShown = [this] { controller->UserSelectedServer(1); };
    EXPECT_FALSE(login(true));
    EXPECT_TRUE(view.cancelled);
    EXPECT_TRUE(ka.logins.isEmpty());
}

// The login window itself, as a person uses it: a wrong PIN typed into it and confirmed with
// Enter or a click on 確認 is refused while the window stays in view under the card's message;
// once the message is closed with 確定 the PIN field is empty and has the focus, and the right PIN
// typed there logs in.
TEST_F(Login, AWrongPinInTheWindowIsRefusedWhileItStaysInView_TheFocusBackInThePinField)
{
    ModalScript script;
    CardMessageBoxesScope boxes;
    TLoginDlg window;
    // The script is set before loginIn, which blocks in the window's modal loop until the window
    // closes; the lambda runs inside that loop.
    ModalAnswers::setNextAnswer([&](QDialog&) {
        for (const bool byClick : {false, true}) {
            SCOPED_TRACE(byClick ? "確認 clicked" : "Enter");
            // The keys that follow are meant for this field, so a misplaced focus ends the script
            // here instead of typing elsewhere.
            ASSERT_EQ(QApplication::focusWidget(), window.edPassword)
                << "the focus is on " << FocusedWidgetName().toStdString();
            TypeKeys(QStringLiteral("000000"));
            bool windowUnder = false;
            // The answer to the message box has to be arranged before the PIN is confirmed, since
            // the confirming key or click returns only after the message is closed.
            AnswerNextMessageBox(window, windowUnder);
            if (byClick)
                QTest::mouseClick(window.bnOK, Qt::LeftButton);
            else
                PressKey(Qt::Key_Return);
            EXPECT_EQ(ModalAnswers::pending(), 0) << "the message showed";
            EXPECT_TRUE(windowUnder) << "the login stays in view behind the message";
            ASSERT_TRUE(TurnBackTo(window));
            EXPECT_TRUE(window.edPassword->text().isEmpty());
            EXPECT_EQ(window.edUser->text(), QStringLiteral("王小明"));
        }
        ASSERT_EQ(QApplication::focusWidget(), window.edPassword)
            << "the focus is on " << FocusedWidgetName().toStdString();
        TypeKeys(QStringLiteral("123456"));
        // The text must be the new PIN alone; anything left of the refused 000000 would show here.
        EXPECT_EQ(window.edPassword->text(), QStringLiteral("123456"));
        PressKey(Qt::Key_Return);
    });
    ASSERT_TRUE(loginIn(window, true));
    EXPECT_FALSE(window.isVisible());
    EXPECT_EQ(ka.logins.size(), 1);
    EXPECT_TRUE(ModalAnswers::failures().isEmpty()) << ModalAnswers::failures().join(u'\n').toStdString();
}

// A card failing while the PIN typed into the window is verified closes the window, and the login
// leaves with the card's error.
TEST_F(Login, ACardFailingWhileThePinIsVerifiedClosesTheWindowAndTheLoginLeavesWithTheError)
{
    ModalScript script;
    TLoginDlg window;
    // The PIN itself is right. The module fails at C_Logout, so the login must stop on a card
    // error even after a correct PIN, before the server is called.
    fake_p11_fail("C_Logout", CKR_DEVICE_ERROR);
    ModalAnswers::setNextAnswer([&](QDialog&) {
        TypeKeys(QStringLiteral("123456"));
        PressKey(Qt::Key_Return);
    });
    EXPECT_THROW(loginIn(window, true), card::CardError);
    EXPECT_FALSE(window.isVisible());
    EXPECT_TRUE(ka.logins.isEmpty());
    EXPECT_TRUE(ModalAnswers::failures().isEmpty()) << ModalAnswers::failures().join(u'\n').toStdString();
}
