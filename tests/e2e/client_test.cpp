// The client's main road against an in-process casedesk-localserver with the SoftHSM test cards:
// start and login, server choice with the update step, menus per authority and user kind, module
// windows and the window bar, the re-login after a dropped session, the clock check and the
// version watchdog, the update hand-over to renewer, and the end.

#include "framework/core/programfiles.h"
#include "framework/data/sqlgen.h"
#include "framework/gui/applicationerrors.h"
#include "framework/gui/statusbar.h"
#include "services/autoupdate.h"
#include "services/qrakalibrary.h"
#include "shell/authority.h"
#include "shell/logindialog.h"
#include "shell/mdibase.h"
#include "shell/modulewindows.h"
#include "shell/programstart.h"
#include "tests/e2e/clientfixture.h"
#include "tests/platform/rpc/loopback.h"
#include "tests/support/programfiles.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QToolBar>

using namespace casedesk;
using namespace casedesk::test;

namespace {

// Taken from the error class itself, so the tests of a failed update step compare with the wording
// the client uses.
const QString kUpdateFailure = UpdateStepError::Text();

QString closedHost()
{
    const QUrl url = rpc::test::ClosedPortUrl();
    return QStringLiteral("127.0.0.1:%1").arg(url.port());
}

// A module window standing in for the case modules' list windows.
class StandInWindow : public TMDIBASE {
public:
    StandInWindow() { setWindowTitle(QStringLiteral("代用視窗")); }
};
// Shared by every command that registerStandIns makes, so whichever entry is clicked, the same
// window is meant. The guarded pointer turns null by itself when the window is deleted.
QPointer<StandInWindow> StandInForm;

// Call this before start: an entry that has no command when the menus are set up stays hidden.
void registerStandIns()
{
    // The lambda captures nothing and reads MainForm and StandInForm when the entry is triggered,
    // so it can be registered before either exists.
    for (const MenuEntryInfo& info : MainMenuEntries())
        RegisterMenuCommand(info.entry, [] { MainForm->ShowMDIForm(StandInForm); });
}

bool visible(TMainForm& form, MenuEntry entry)
{
    // This is the action's own flag, so it holds the menu rule's result even while the main window
    // is not shown.
    return form.MenuAction(entry)->isVisible();
}

}  // namespace

TEST_F(ClientTest, StartLogsInWithTheCardAndShowsTheMainWindow)
{
    // Queued before start, because the login window opens and closes inside that call.
    answerLogin();
    const auto form = start();
    ASSERT_TRUE(ShowMainForm());
    EXPECT_EQ(endRequests, 0);
    EXPECT_EQ(form->windowTitle(), QStringLiteral("臺北市政府消防局Kavell"));
    ASSERT_TRUE(form->UserInfo);
    EXPECT_EQ(form->UserInfo->UserID(), QStringLiteral("A123456789"));
    EXPECT_EQ(form->UserInfo->UserKind(), TKaUserKind_KaUSER);
    EXPECT_EQ(form->SiteName, QStringLiteral("臺北市"));
    EXPECT_EQ(AuthorityIndex, 0);
    EXPECT_EQ(form->StatusBar->Info(), QStringLiteral("使用者:王小明(專技人員)"));
    EXPECT_FALSE(form->WindowBar()->isHidden());
    EXPECT_FALSE(form->SysAdmin);
    ASSERT_TRUE(form->VersionSupport());
    EXPECT_EQ(form->VersionSupport()->nSupport(), 1.0);
    // Exactly one modal window: the login. A notice or a second login would add an entry to the
    // list.
    EXPECT_EQ(askedKinds(), QStringList{QStringLiteral("dialog:Kavell-憑證登入")});
    EXPECT_EQ(server->context().sessions.list().size(), 1);
}

TEST_F(ClientTest, TheEndLogsOut)
{
    answerLogin();
    auto form = start();
    ASSERT_EQ(server->context().sessions.list().size(), 1);
    // Destroying the form is what logs out, and the server's session list is read only after that.
    form.reset();
    EXPECT_TRUE(server->context().sessions.list().isEmpty());
    EXPECT_EQ(MainForm, nullptr);
}

TEST_F(ClientTest, AFailingFirstServerSelectsTheNext)
{
    // Only position 0 is closed, and only a login is scripted. A message box about the failed
    // server would use up that answer and leave the login window without one.
    setServerHost(0, closedHost());
    answerLogin();
    const auto form = start();
    ASSERT_TRUE(ShowMainForm());
    EXPECT_EQ(AuthorityIndex, 1);
    EXPECT_EQ(form->windowTitle(), QStringLiteral("新北市政府消防局Kavell"));
    EXPECT_TRUE(form->ROChannel->targetUrl().path().startsWith(QStringLiteral("/DovKaSvrISAPI.dll")));
}

TEST_F(ClientTest, TwoFailingServersEndTheStartWithTheMessage)
{
    setServerHost(0, closedHost());
    // Positions 2 to 4 still point at the running server, so the failed start shows that the
    // client tries one further server and no more.
    setServerHost(1, closedHost());
    answerOk();
    const auto form = start();
    EXPECT_FALSE(ShowMainForm());
    EXPECT_EQ(endRequests, 1);
    EXPECT_EQ(ApplicationExitCode(), kFailedEndExitCode);
    // The failure message is the only window asked for: the update step comes before the login, so
    // no login window appears.
    EXPECT_EQ(askedTexts(), QStringList{kUpdateFailure});
    EXPECT_FALSE(form->UserInfo);
}

TEST_F(ClientTest, AServerPickedInTheWindowThatFailsIsRolledBack)
{
    setServerHost(2, closedHost());
    // This answer runs while the login window is open. The OK queued after it is used inside it,
    // by the message box that the failed choice raises.
    ModalAnswers::setNextAnswer([](QDialog& dialog) {
        auto* servers = dialog.findChild<QComboBox*>(QStringLiteral("edConnection"));
        servers->setCurrentIndex(2);
        // Changing the index from code does not emit activated in Qt, so the signal is sent by
        // hand to reach the handler of a user's choice.
        emit servers->activated(2);  // as the user's choice
        // The handler runs within the emit, message box included, so the list is already back at
        // position 0 here and the login goes on with the first server.
        EXPECT_EQ(servers->currentIndex(), 0);
        dialog.findChild<QLineEdit*>(QStringLiteral("edPassword"))->setText(QLatin1String(kPin));
        dialog.findChild<QPushButton*>(QStringLiteral("bnOK"))->click();
    });
    answerOk();  // the update step's message
    const auto form = start();
    ASSERT_TRUE(ShowMainForm());
    EXPECT_EQ(AuthorityIndex, 0);
    EXPECT_EQ(form->windowTitle(), QStringLiteral("臺北市政府消防局Kavell"));
    // Entry 0 is the login window, recorded when it opened, so the message raised from within it
    // is entry 1.
    EXPECT_EQ(askedTexts().value(1), kUpdateFailure);
}

TEST_F(ClientTest, PeloOnTheCommandLineSelectsTheThirdServer)
{
    answerLogin();
    const auto form = start({QStringLiteral("casedesk"), QStringLiteral("-"), QStringLiteral("Pelo")});
    ASSERT_TRUE(ShowMainForm());
    EXPECT_EQ(AuthorityIndex, 2);
    EXPECT_EQ(form->windowTitle(), QStringLiteral("桃園市政府消防局Kavell"));
    // All five positions share one host and port, so only the path shows which server entry was
    // chosen.
    EXPECT_EQ(form->ROChannel->targetUrl(), server->url(QStringLiteral("/PeloKaSvrISAPI.dll/bin")));
    EXPECT_EQ(server->context().sessions.list().value(0).modulePath,
              QStringLiteral("/PeloKaSvrISAPI.dll/bin"));
}

TEST_F(ClientTest, ARefusedCardEndsTheStartWithTheMessage)
{
    // Empties ACTIVE for the person on the inserted card. The card and PIN stay good, so the
    // refusal comes from the server's user record.
    server->database().exec(QStringLiteral("UPDATE KaUSER SET ACTIVE = '' WHERE KaUSERID = 'A123456789'"));
    answerLogin();
    answerOk();
    const auto form = start();
    EXPECT_FALSE(ShowMainForm());
    EXPECT_EQ(endRequests, 1);
    EXPECT_EQ(ApplicationExitCode(), kFailedEndExitCode);
    // Entry 0 is the login window; the refusal follows it.
    EXPECT_EQ(askedTexts().value(1), QStringLiteral("未在消防局申請使用權限或使用權已停用"));
}

TEST_F(ClientTest, NoCardAndTheCardPromptCancelledEndsWithoutAWord)
{
    // Replaces the card that SetUp inserted, so the start meets an empty reader and asks for a
    // card before any login window.
    SoftHsmCards::Insert("nocard");
    ModalAnswers::setNextAnswer(mrCancel);
    const auto form = start();
    EXPECT_FALSE(ShowMainForm());
    EXPECT_EQ(ApplicationExitCode(), 0);  // the user's choice, no failure
    EXPECT_EQ(askedTexts(), QStringList{QStringLiteral("請插入自然人憑證")});
}

// Each block runs a whole client, and its form is destroyed at the closing brace. That order
// matters: MainForm is global, and the next block inserts another card and starts again.
TEST_F(ClientTest, MenusFollowTheAuthorityAndTheUserKind)
{
    registerStandIns();
    {
        answerLogin();
        const auto form = start();  // authority 0, professional
        for (MenuEntry e :
             {MenuEntry::CAM, MenuEntry::CDM, MenuEntry::CBM, MenuEntry::CCM, MenuEntry::CAMManX,
              MenuEntry::Bulletin, MenuEntry::UserPages, MenuEntry::UserForm, MenuEntry::CoFiles})
            EXPECT_TRUE(visible(*form, e)) << MenuEntryInfoOf(e).member;
        // The list of application kinds is that of the current authority: 0 here, 1 for Dov and 2
        // for Pelo in the blocks below.
        EXPECT_EQ(form->erCXMKind->items, ApplicationKinds(0));
    }
    {
        answerLogin();
        const auto form = start({QStringLiteral("casedesk"), QStringLiteral("-"), QStringLiteral("Brix")});
        EXPECT_EQ(AuthorityIndex, 4);
        // The commands are all registered, so these three entries are hidden by the authority's
        // rule and not for want of a window.
        EXPECT_FALSE(visible(*form, MenuEntry::CCM));
        EXPECT_FALSE(visible(*form, MenuEntry::CDM));
        EXPECT_FALSE(visible(*form, MenuEntry::CAMManX));
        EXPECT_TRUE(visible(*form, MenuEntry::CAM));
        EXPECT_TRUE(visible(*form, MenuEntry::UserForm));
    }
    {
        SoftHsmCards::Insert("company");
        answerLogin();
        const auto form = start({QStringLiteral("casedesk"), QStringLiteral("-"), QStringLiteral("Dov")});
        EXPECT_EQ(form->UserInfo->UserKind(), TKaUserKind_KaCOMPANY);
        EXPECT_EQ(form->StatusBar->Info(), QStringLiteral("使用者:消防檢修股份有限公司(專技公司)"));
        // Hidden by the user kind: the professional above has this entry at authorities 0 and 4,
        // while the company does not get it here.
        EXPECT_FALSE(visible(*form, MenuEntry::UserForm));
        EXPECT_TRUE(visible(*form, MenuEntry::CCM));
        EXPECT_EQ(form->erCXMKind->items, ApplicationKinds(1));
        EXPECT_FALSE(SkipLikeEscape);
    }
    {
        SoftHsmCards::Insert("citizen");
        answerLogin();
        const auto form = start({QStringLiteral("casedesk"), QStringLiteral("-"), QStringLiteral("Pelo")});
        // Set by starting at authority 2; the start at authority 1 in the block before left it
        // false.
        EXPECT_TRUE(SkipLikeEscape);
        EXPECT_EQ(form->erCXMKind->items, ApplicationKinds(2));
    }
    // A global that TearDown does not reset, so it is put back here, or later tests would run with
    // the value Pelo left.
    SkipLikeEscape = false;
}

TEST_F(ClientTest, EntriesWithoutTheirWindowAreNotOffered)
{
    // The only command registered. The entries checked below are all visible for the same card and
    // authority once they have commands, as the menu test shows.
    RegisterMenuCommand(MenuEntry::CAM, [] { MainForm->ShowMDIForm(StandInForm); });
    answerLogin();
    const auto form = start();
    EXPECT_TRUE(visible(*form, MenuEntry::CAM));
    for (MenuEntry e : {MenuEntry::CBM, MenuEntry::CCM, MenuEntry::Bulletin, MenuEntry::UserForm})
        EXPECT_FALSE(visible(*form, e)) << MenuEntryInfoOf(e).member;
}

TEST_F(ClientTest, ModuleWindowsAndTheWindowBar)
{
    registerStandIns();
    answerLogin();
    const auto form = start();
    form->showMaximized();
    QToolBar* bar = form->WindowBar();

    form->MenuAction(MenuEntry::CAM)->trigger();
    ASSERT_TRUE(StandInForm);
    // A second guarded pointer, kept to tell the first window from a later one after StandInForm
    // has changed.
    QPointer<StandInWindow> first = StandInForm;
    EXPECT_EQ(bar->actions().size(), 1);
    EXPECT_TRUE(bar->actions()[0]->isChecked());
    EXPECT_EQ(bar->actions()[0]->text(), QStringLiteral("代用視窗"));
    EXPECT_TRUE(first->isMaximized());

    // The same entry again: the same window, back maximised when it was minimised.
    first->showMinimized();
    // A different entry from the first click, but its command names the same StandInForm, so the
    // existing window must come back and no second button may appear.
    form->MenuAction(MenuEntry::CBM)->trigger();
    EXPECT_EQ(StandInForm, first);
    EXPECT_EQ(bar->actions().size(), 1);
    EXPECT_TRUE(first->isMaximized());

    // Closing frees the window and removes its button; the next click makes a new one.
    first->close();
    // The closed window is deleted by a deferred delete, which waits for the event loop. Without
    // this delivery both pointers would still be set at the checks below.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(first);
    EXPECT_FALSE(StandInForm);
    EXPECT_TRUE(bar->actions().isEmpty());
    form->MenuAction(MenuEntry::CAM)->trigger();
    EXPECT_TRUE(StandInForm);
    EXPECT_EQ(bar->actions().size(), 1);
}

TEST_F(ClientTest, TheActiveWindowsButtonIsPressed)
{
    answerLogin();
    const auto form = start();
    form->showMaximized();
    // Made directly and not through a menu command: a command would bring back the one window held
    // in StandInForm, and this test needs two.
    auto* a = TMDIBASE::Create<StandInWindow>();
    a->setWindowTitle(QStringLiteral("甲"));
    auto* b = TMDIBASE::Create<StandInWindow>();
    b->setWindowTitle(QStringLiteral("乙"));
    QAction* buttonA = form->ButtonOf(a);
    QAction* buttonB = form->ButtonOf(b);
    ASSERT_TRUE(buttonA && buttonB);
    // The title was set after the window was made, so the button must follow later title changes.
    EXPECT_EQ(buttonA->text(), QStringLiteral("甲"));
    // Checks one direction, from window to button; the trigger below checks the other, from button
    // to window.
    form->MdiArea()->setActiveSubWindow(a);
    EXPECT_TRUE(buttonA->isChecked());
    EXPECT_FALSE(buttonB->isChecked());
    buttonB->trigger();
    EXPECT_EQ(form->MdiArea()->activeSubWindow(), b);
    EXPECT_TRUE(buttonB->isChecked());
    EXPECT_FALSE(buttonA->isChecked());
}

TEST_F(ClientTest, ADroppedSessionLogsInAgainAndTheRequestSucceeds)
{
    answerLogin();
    const auto form = start();
    // Removes the sessions on the server only. The client still believes it is logged in and finds
    // out at its next call.
    admin({QStringLiteral("end-session"), QStringLiteral("--all")});
    answerOk();  // "伺服器已登出,請重新登入"
    bool listLocked = false;
    ModalAnswers::setNextAnswer([&listLocked](QDialog& dialog) {
        // Noted here and checked after the call: during a login again the server cannot be
        // changed, since the waiting request belongs to the current one.
        listLocked = !dialog.findChild<QComboBox*>(QStringLiteral("edConnection"))->isEnabled();
        dialog.findChild<QLineEdit*>(QStringLiteral("edPassword"))->setText(QLatin1String(kPin));
        dialog.findChild<QPushButton*>(QStringLiteral("bnOK"))->click();
    });
    const auto print = CoCAMPrintService::Create(*form->ROMessage, *form->ROChannel);
    // One call covers the whole path: the server refuses it, the notice and the login window are
    // answered, and the request is sent again, so the caller just receives its PDF.
    const QByteArray pdf = print->PreViewCAM(QStringLiteral("{CA3E5EED-0000-4000-8000-000000000001}"));
    EXPECT_TRUE(pdf.startsWith("%PDF"));
    // Entry 0 is the login of the start. After it come the notice and the second login window,
    // whose recorded text is empty.
    EXPECT_EQ(askedTexts().mid(1), (QStringList{TMainForm::LoggedOutMessage(), QString()}));
    EXPECT_EQ(server->context().sessions.list().size(), 1);
    EXPECT_TRUE(listLocked);

    // Another channel on the main message (as another window's) goes on with the new session;
    // the client identifier alone, without the session's secret, gets nothing.
    rpc::HttpChannel other;
    other.setTargetUrl(form->ROChannel->targetUrl());
    other.setEncryption(form->ROChannel->encryption());
    other.setProxyMode(rpc::HttpChannel::ProxyMode::None);
    EXPECT_TRUE(CoCAMPrintService::Create(*form->ROMessage, other)
                    ->PreViewCAM(QStringLiteral("{CA3E5EED-0000-4000-8000-000000000001}"))
                    .startsWith("%PDF"));
    // Carries the client identifier and nothing else of the main message, so the server must treat
    // it as not logged in.
    rpc::BinMessage impostor(form->ROMessage->clientId());
    EXPECT_THROW(CoCAMPrintService::Create(impostor, other)
                     ->PreViewCAM(QStringLiteral("{CA3E5EED-0000-4000-8000-000000000001}")),
                 ERRNOTLOGIN);
    EXPECT_TRUE(
        print->PreViewCAM(QStringLiteral("{CA3E5EED-0000-4000-8000-000000000001}")).startsWith("%PDF"));
    // The first login, the notice and the second login make three. The calls since then, the
    // refused one included, asked nothing.
    EXPECT_EQ(askedTexts().size(), 3) << "no other login";
}

TEST_F(ClientTest, AStoppedServerRefusesTheCallAndOnceStartedAgainTakesALoginAgain)
{
    answerLogin();
    const auto form = start();
    const auto print = CoCAMPrintService::Create(*form->ROMessage, *form->ROChannel);
    const QString key = QStringLiteral("{CA3E5EED-0000-4000-8000-000000000001}");
    stopServer();
    try {
        // With no server to answer, the call must fail as a transport error. It must not lead to a
        // login, and the list of texts at the end confirms that no window was asked for here.
        print->PreViewCAM(key);
        ADD_FAILURE() << "a stopped server answered";
    } catch (const rpc::TransportError& e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("無法連線伺服器"))) << e.what();
    }
    // The port is the old one, so the channel's address still fits, but the sessions are gone and
    // the next call needs the notice and a login.
    startServerAgain();
    answerOk();  // "伺服器已登出,請重新登入"
    answerLogin();
    // The service object made before the stop is used again: it holds the form's message and
    // channel, which the new login renews.
    EXPECT_TRUE(print->PreViewCAM(key).startsWith("%PDF"));
    EXPECT_EQ(askedTexts().mid(1), (QStringList{TMainForm::LoggedOutMessage(), QString()}));
}

TEST_F(ClientTest, NoReloginOnceTheClientIsEnding)
{
    answerLogin();
    const auto form = start();
    admin({QStringLiteral("end-session"), QStringLiteral("--all")});
    // The end action only counts here, so the client lives on, but the request is remembered and
    // keeps the refused call below from opening a login.
    RequestApplicationEnd();
    const auto print = CoCAMPrintService::Create(*form->ROMessage, *form->ROChannel);
    EXPECT_THROW(print->PreViewCAM(QStringLiteral("{CA3E5EED-0000-4000-8000-000000000001}")), ERRNOTLOGIN);
    EXPECT_EQ(askedTexts().size(), 1);  // the first login only
}

TEST_F(ClientTest, AMissingCardModuleEndsTheStartWithItsMessage)
{
    // Set before start, because the card module is loaded during the start. The message names this
    // path, and no login window comes before it.
    settings.set(QStringLiteral("Card/Module"), QStringLiteral("/nonexistent/libcard-pkcs11.so"));
    answerOk();
    const auto form = start();
    EXPECT_FALSE(ShowMainForm());
    EXPECT_EQ(ApplicationExitCode(), kFailedEndExitCode);
    EXPECT_EQ(askedTexts(), QStringList{QStringLiteral("未安裝憑證管理工具:/nonexistent/libcard-pkcs11.so")});
}

TEST_F(ClientTest, ACancelledReloginPassesTheServersExceptionOn)
{
    answerLogin();
    const auto form = start();
    admin({QStringLiteral("end-session"), QStringLiteral("--all")});
    answerOk();
    // The OK above closes the notice and this cancels the login window after it. The caller then
    // gets the server's own ERRNOTLOGIN.
    ModalAnswers::setNextAnswer(mrCancel);
    const auto print = CoCAMPrintService::Create(*form->ROMessage, *form->ROChannel);
    EXPECT_THROW(print->PreViewCAM(QStringLiteral("{CA3E5EED-0000-4000-8000-000000000001}")), ERRNOTLOGIN);
}

TEST_F(ClientTest, TwelveHoursOfClockSkewPassAndOneSecondMoreEndsTheClient)
{
    // 12 hours are 12 * 3600 = 43200 seconds, the largest difference still accepted; 43201 below
    // is the first one refused.
    admin({QStringLiteral("clock-skew"), QStringLiteral("43200")});
    answerLogin();
    {
        const auto form = start();
        EXPECT_TRUE(ShowMainForm());
        EXPECT_EQ(endRequests, 0);
    }
    admin({QStringLiteral("clock-skew"), QStringLiteral("43201")});
    answerLogin();
    // Used after the login answer: the clock is compared once the login has succeeded, so the
    // notice is the last text asked.
    answerOk();
    const auto form = start();
    EXPECT_FALSE(ShowMainForm());
    EXPECT_EQ(endRequests, 1);
    EXPECT_EQ(ApplicationExitCode(), kFailedEndExitCode);
    const QString notice = askedTexts().last();
    // Only the beginning and the end are compared, since the dates between them change with each
    // run.
    EXPECT_TRUE(notice.startsWith(QStringLiteral("伺服器系統日期:"))) << notice.toStdString();
    EXPECT_TRUE(notice.endsWith(QStringLiteral("差異太大，請調整時間後使用本系統")));
}

TEST_F(ClientTest, AChangedServerVersionEndsTheClientAtTheNextTick)
{
    answerLogin();
    const auto form = start();
    // Called directly, so the test need not wait for a timer. The version is still the one read at
    // the start, so this tick must do nothing.
    form->VersionSupport()->Tick();
    EXPECT_EQ(endRequests, 0);
    admin({QStringLiteral("version"), QStringLiteral("2")});
    answerOk();
    form->VersionSupport()->Tick();
    EXPECT_EQ(endRequests, 1);
    EXPECT_EQ(ApplicationExitCode(), 0);  // the end the program announces, not a failure
    EXPECT_EQ(askedTexts().last(), QStringLiteral("伺服器服務已更新, 程式將自動結束, 請重新執行系統"));
}

TEST_F(ClientTest, TheCentralRewriteIsInstalledAfterLogin)
{
    answerLogin();
    const auto form = start();
    // One OK for two exceptions: the first is shown in its rewritten form, the second, about a
    // user not logged in, must show no box at all.
    answerOk();
    HandleException(std::runtime_error("Field 'CAMNAME' must have a value"));
    HandleException(std::runtime_error("An exception was raised on the server: 使用者未登入"));
    EXPECT_EQ(askedTexts().mid(1), QStringList{QStringLiteral("欄位'CAMNAME'為必要輸入欄位")});
    answerOk();
    HandleException(std::runtime_error("Key violation."));
    EXPECT_EQ(askedTexts().last(), QStringLiteral("資料重複，無法新增"));
}

TEST_F(ClientTest, LargeRepliesShowTheirProgressInTheStatusBar)
{
    answerLogin();
    const auto form = start();
    QProgressBar* bar = form->StatusBar->ProgressBar();
    // The handler is called directly with made-up sizes. 10241 bytes is just above the limit of 10
    // * 1024 = 10240, so the bar and the hint appear; the last call, with exactly 10240, must
    // leave them alone.
    form->xROChannelProgress(*form->ROChannel, rpc::HttpChannel::ProgressType::Start,
                             rpc::HttpChannel::Direction::Receiving, 0, 10241);
    EXPECT_EQ(bar->maximum(), 10241);
    EXPECT_EQ(form->StatusBar->Hint(), QStringLiteral("資料處理中..."));
    form->xROChannelProgress(*form->ROChannel, rpc::HttpChannel::ProgressType::InProgress,
                             rpc::HttpChannel::Direction::Receiving, 5000, 10241);
    EXPECT_EQ(bar->value(), 5000);
    form->xROChannelProgress(*form->ROChannel, rpc::HttpChannel::ProgressType::Done,
                             rpc::HttpChannel::Direction::Receiving, 10241, 10241);
    // Empties the hint of the first transfer, so that an empty hint after the next call shows that
    // the small reply set none.
    form->StatusBar->ClearHint();
    form->xROChannelProgress(*form->ROChannel, rpc::HttpChannel::ProgressType::Start,
                             rpc::HttpChannel::Direction::Receiving, 0, 10240);
    EXPECT_TRUE(form->StatusBar->Hint().isEmpty());
}

namespace {

// The running program is a copy in a folder of the test.
class CopyEnvironment : public UpdateEnvironment {
public:
    // The update step takes this path for the running program, so the version it compares and the
    // folder it writes renewer to are the test's own.
    explicit CopyEnvironment(const QString& folder) : m_program(folder + QStringLiteral("/casedesk")) {}
    QString programPath() const override { return m_program; }

private:
    QString m_program;
};

// Keeps the event loop turning while it waits, for at most ten seconds, and then reads the path
// whether or not the file has appeared.
QString waitForFile(const QString& path)
{
    QElapsedTimer waited;
    waited.start();
    while (!QFileInfo::exists(path) && waited.elapsed() < 10000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    return QString::fromUtf8(ReadTestFile(path));
}

}  // namespace

TEST_F(ClientTest, AnUpdateFetchesRenewerStartsItWithTheEndpointAndEnds)
{
    QTemporaryDir programDir;
    WriteTestFile(programDir.filePath(QStringLiteral("casedesk")), ProgramFileWithVersion("1.0.0.1"), true);
    const QString files = serverDir.filePath(QStringLiteral("files"));
    WriteTestFile(files + QStringLiteral("/casedesk"), ProgramFileWithVersion("9.0.0.0"));
    ASSERT_TRUE(QFile::copy(QStringLiteral(CASEDESK_STANDIN_RENEWER), files + QStringLiteral("/renewer")));
    CopyEnvironment environment(programDir.path());

    const auto form = start({QStringLiteral("casedesk")}, &environment);
    EXPECT_FALSE(ShowMainForm());
    EXPECT_EQ(endRequests, 1);
    // An update takes the place of the login: no answer is queued, and the client ends before it
    // asks for a card or a PIN.
    EXPECT_TRUE(askedTexts().isEmpty());  // no login window, no message
    EXPECT_EQ(ReadTestFile(programDir.filePath(QStringLiteral("renewer"))),
              ReadTestFile(QStringLiteral(CASEDESK_STANDIN_RENEWER)));
    const QString endpoint = QStringLiteral("http://%1/UpdateISAPI.dll/bin").arg(serverHost());
    EXPECT_EQ(waitForFile(programDir.filePath(QStringLiteral("renewer.args"))),
              endpoint + QStringLiteral("\ncasedesk\n"));
    EXPECT_FALSE(form->UserInfo);
}

TEST_F(ClientTest, ATamperedRenewerIsRefusedAndNothingIsStarted)
{
    QTemporaryDir programDir;
    WriteTestFile(programDir.filePath(QStringLiteral("casedesk")), ProgramFileWithVersion("1.0.0.1"), true);
    const QString files = serverDir.filePath(QStringLiteral("files"));
    WriteTestFile(files + QStringLiteral("/casedesk"), ProgramFileWithVersion("9.0.0.0"));
    // The server offers a newer program as before, but this renewer is not the expected one. If it
    // ran in the program folder, it would leave renewer.args there, which the last check looks
    // for.
    WriteTestFile(files + QStringLiteral("/renewer"), "#!/bin/sh\necho replaced > renewer.args\n");
    CopyEnvironment environment(programDir.path());

    answerOk();
    const auto form = start({QStringLiteral("casedesk")}, &environment);
    EXPECT_FALSE(ShowMainForm());
    EXPECT_EQ(askedTexts(), QStringList{kUpdateFailure});
    // The refused download must not stay in the program folder either.
    EXPECT_FALSE(QFileInfo::exists(programDir.filePath(QStringLiteral("renewer"))));
    QCoreApplication::processEvents(QEventLoop::AllEvents, 200);
    EXPECT_FALSE(QFileInfo::exists(programDir.filePath(QStringLiteral("renewer.args"))));
}

TEST_F(ClientTest, AnotherProgramNameShowsTheMessageAndMakesNoWindow)
{
    answerOk();
    // Goes through StartClient and not the fixture's start, because the name is checked before a
    // main window is made.
    const ClientStart outcome = StartClient({QStringLiteral("/opt/casedesk/casedesk-2")});
    EXPECT_EQ(outcome.outcome, ClientStart::Outcome::WrongName);
    EXPECT_FALSE(outcome.form);
    EXPECT_EQ(MainForm, nullptr);
    EXPECT_EQ(askedTexts(),
              QStringList{QStringLiteral("請勿修改程式名稱，系統將無法自行更新，請重新安裝本系統")});
    EXPECT_TRUE(IsProgramNameAccepted(QStringLiteral("/usr/bin/casedesk")));
    // Letter case and folder do not matter, but any addition to the name does, be it an extension
    // or a suffix.
    EXPECT_TRUE(IsProgramNameAccepted(QStringLiteral("CaseDesk")));
    EXPECT_FALSE(IsProgramNameAccepted(QStringLiteral("/usr/bin/casedesk.exe")));
    EXPECT_FALSE(IsProgramNameAccepted(QStringLiteral("casedesk-old")));
}
