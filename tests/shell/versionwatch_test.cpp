// The server clock check and the version watchdog against a stand-in version service on
// loopback (sealed with test keys), with the computer's clock fixed by the test.

#include "services/applicationend.h"
#include "services/contracts.h"
#include "services/versionsupport.h"
#include "services/versionwatch.h"
#include "tests/platform/rpc/loopback.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <gtest/gtest.h>

using namespace casedesk;

namespace {

const QString kPath = QStringLiteral("/QRAKaSvrISAPI.dll/bin");

class FakeVersionService {
public:
    FakeVersionService()
    {
        auto dispatcher = std::make_shared<rpc::Dispatcher>();
        const QString lib = QLatin1String(kVersionSupportLibrary);
        const QString svc = QLatin1String(IVersionSupportService::kWireName);
        dispatcher->add(lib, svc, QStringLiteral("SupportVersion"),
                        [this](const rpc::CallContext&, rpc::FieldReader&, rpc::Reply& reply) {
                            ++versionCalls;
                            reply.result = rpc::Value::real(version);
                        });
        dispatcher->add(lib, svc, QStringLiteral("SysDate"),
                        [this](const rpc::CallContext&, rpc::FieldReader&, rpc::Reply& reply) {
                            if (clockBroken)
                                throw std::runtime_error("clock unavailable");
                            reply.result = rpc::Value::dateTime(serverTime);
                        });
        server.mount(kPath, dispatcher, rpc::test::TestKeys());
    }

    rpc::test::LoopbackServer server;
    double version = 3.5;
    QDateTime serverTime;
    bool clockBroken = false;
    int versionCalls = 0;
};

class VersionWatch : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResetApplicationEnd();
        m_previous = SetApplicationEndAction([this] { ++ends; });
        service.serverTime = local;
    }
    void TearDown() override
    {
        SetApplicationEndAction(std::move(m_previous));
        ResetApplicationEnd();
    }

    VersionSupportHooks hooks()
    {
        VersionSupportHooks h;
        h.showNotice = [this](const QString& text) {
            notices.append(text);
            if (whileNoticeOpen)
                std::exchange(whileNoticeOpen, nullptr)();
        };
        h.maintenanceMode = [this] { return maintenance; };
        h.localNow = [this] { return local; };
        return h;
    }

    std::unique_ptr<TVersionSupport> start(const QUrl& url)
    {
        return std::make_unique<TVersionSupport>(nullptr, url, rpc::test::TestKeys(), hooks());
    }
    std::unique_ptr<TVersionSupport> start() { return start(service.server.url(kPath)); }

    ServiceContracts contracts;
    FakeVersionService service;
    const QDateTime local = QDateTime(QDate(2024, 5, 20), QTime(9, 30, 15, 250));
    QStringList notices;
    std::function<void()> whileNoticeOpen;
    bool maintenance = false;
    int ends = 0;

private:
    ApplicationEndAction m_previous;
};

}  // namespace

TEST_F(VersionWatch, StartsWatchingWhenTheServerAnswers)
{
    const auto watch = start();
    EXPECT_EQ(watch->nSupport(), 3.5);
    EXPECT_TRUE(notices.isEmpty());
    EXPECT_EQ(ends, 0);
    EXPECT_TRUE(ShowMainForm());
    EXPECT_TRUE(watch->VersionTimer().isActive());
    EXPECT_EQ(watch->VersionTimer().interval(), 180000);
    EXPECT_EQ(watch->VersionChannel().proxyMode(), rpc::HttpChannel::ProxyMode::None);
    EXPECT_EQ(watch->SysDate(), local);
}

TEST_F(VersionWatch, TwelveHoursApartPassAndOneSecondMoreEndsTheClient)
{
    for (const qint64 seconds : {12 * 3600LL, -12 * 3600LL}) {
        service.serverTime = local.addSecs(seconds);
        start();
        EXPECT_TRUE(notices.isEmpty()) << seconds;
        EXPECT_EQ(ends, 0);
    }
    service.serverTime = local.addSecs(12 * 3600 + 1);
    start();
    ASSERT_EQ(notices.size(), 1);
    EXPECT_EQ(notices[0], QStringLiteral("伺服器系統日期:2024/05/20 21:30:16\n  與您電腦日期:2024/05/20 09:30:15\n"
                                         "差異太大，請調整時間後使用本系統"));
    EXPECT_EQ(ends, 1);
    EXPECT_FALSE(ShowMainForm());

    ResetApplicationEnd();
    service.serverTime = local.addSecs(-12 * 3600 - 1);
    start();
    EXPECT_EQ(notices.size(), 2);
    EXPECT_EQ(ends, 2);
}

TEST_F(VersionWatch, AServerThatCannotBeReachedEndsTheClient)
{
    start(rpc::test::ClosedPortUrl());
    EXPECT_EQ(notices, QStringList{QStringLiteral("連線失敗, 無法取得伺服器服務!")});
    EXPECT_EQ(ends, 1);
    EXPECT_FALSE(ShowMainForm());
}

TEST_F(VersionWatch, AClockThatCannotBeReadIsPassedOver)
{
    service.clockBroken = true;
    start();
    EXPECT_TRUE(notices.isEmpty());
    EXPECT_EQ(ends, 0);
}

TEST_F(VersionWatch, AChangedVersionEndsTheClientAndTheNextTickEndsItWhileTheNoticeIsOpen)
{
    const auto watch = start();
    watch->Tick();
    EXPECT_EQ(ends, 0);
    EXPECT_EQ(service.versionCalls, 2);

    service.version = 3.6;
    int endsWhileOpen = -1;
    whileNoticeOpen = [&] {
        // 180 seconds later, the notice still open: the end-only tick.
        EXPECT_TRUE(watch->EndOnly());
        watch->Tick();
        endsWhileOpen = ends;
    };
    watch->Tick();
    EXPECT_EQ(notices, QStringList{QStringLiteral("伺服器服務已更新, 程式將自動結束, 請重新執行系統")});
    EXPECT_EQ(endsWhileOpen, 1);
    EXPECT_EQ(service.versionCalls, 3);  // the end-only tick asks nothing
    EXPECT_EQ(ends, 2);
}

TEST_F(VersionWatch, AFailingTickIsIgnoredButReportedInMaintenanceMode)
{
    auto watch = std::make_unique<TVersionSupport>(nullptr, service.server.url(kPath), rpc::test::TestKeys(), hooks());
    watch->VersionChannel().setTargetUrl(rpc::test::ClosedPortUrl());
    watch->Tick();
    EXPECT_TRUE(notices.isEmpty());
    maintenance = true;
    watch->Tick();
    EXPECT_EQ(notices, QStringList{TVersionSupport::NoAnswerMessage()});
    EXPECT_EQ(ends, 0);
}

TEST_F(VersionWatch, ATickDuringARemoteCallWaitsUntilTheCallIsDone)
{
    const auto watch = start();
    const int before = service.versionCalls;
    int callsDuringWait = -1;

    rpc::test::SilentServer silent;
    rpc::HttpChannel waiting;
    waiting.setTargetUrl(silent.url());
    waiting.setTimeout(std::chrono::milliseconds(600));
    QTimer::singleShot(50, [&] { watch->Tick(); });
    QTimer::singleShot(400, [&] { callsDuringWait = service.versionCalls; });
    rpc::BinMessage message;
    EXPECT_THROW(waiting.Dispatch(message, rpc::Request{QStringLiteral("L"), QStringLiteral("S"), QStringLiteral("O"), {}}),
                 rpc::TimeoutError);
    EXPECT_EQ(callsDuringWait, before);

    QElapsedTimer waited;
    waited.start();
    while (service.versionCalls == before && waited.elapsed() < 3000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    EXPECT_EQ(service.versionCalls, before + 1);
}
