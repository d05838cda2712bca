// Requests per second over loopback with 1 and 8 concurrent clients, each client on a thread of
// its own and the server on another, every figure beside its baseline in the same run:
//   BM_AuthenticatedCall  a logged-in client's data-module call (GetRecords of a tiny module):
//                         sealed envelope, CBOR, session look-up in SQLite, dispatch, reply
//   BM_NotifyCall         KaPubService.NotifyToUser: the same plus one row written to SQLite
//   BM_BareEcho           the same number of bare QHttpServer echo requests of a similar size
//                         posted with QNetworkAccessManager (no envelope, no session)
// items_per_second is the figure: requests per second of all clients together.

#include "localserver/localserver.h"
#include "services/contracts.h"
#include "services/qrakalibrary.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QEventLoop>
#include <QHttpServer>
#include <QHttpServerRequest>
#include <QHttpServerResponse>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTemporaryDir>
#include <QThread>

#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <future>
#include <latch>
#include <memory>
#include <stdexcept>

using namespace casedesk;
using namespace casedesk::localserver;

namespace {

constexpr int kCallsPerClient = 100;
const QString kMainPath = QStringLiteral("/QRAKaSvrISAPI.dll/bin");

rpc::MessageKeys benchKeys()
{
    return rpc::MessageKeys{
        rpc::AesKey::fromHex(u"000102030405060708090a0b0c0d0e0f101112131415161718191a1b1c1d1e1f"),
        rpc::AesKey::fromHex(u"f0e0d0c0b0a090807060504030201000f1e1d1c1b1a191817161514131211101")};
}

// A server made and destroyed in a thread of its own, answering through that thread's loop.
class ServerThread : public QThread {
public:
    using Make = std::function<std::shared_ptr<void>(quint16& port)>;
    explicit ServerThread(Make make) : m_make(std::move(make))
    {
        start();
        m_port = m_ready.get_future().get();
        if (m_port == 0)
            throw std::runtime_error("the bench server cannot listen");
    }
    ~ServerThread() override
    {
        quit();
        wait();
    }
    quint16 port() const { return m_port; }

protected:
    void run() override
    {
        quint16 port = 0;
        std::shared_ptr<void> server;
        try {
            server = m_make(port);
        } catch (...) {
            port = 0;
        }
        m_ready.set_value(port);
        if (port)
            exec();
        server.reset();
    }

private:
    Make m_make;
    std::promise<quint16> m_ready;
    quint16 m_port = 0;
};

// A tiny data module: the authenticated call with the least work of its own.
class BenchModule : public DataModule {
public:
    QString name() const override { return QStringLiteral("IBenchRM"); }
    QByteArray GetRecords(const DataModuleCall& call, const rpc::GetRecordsCall&) override
    {
        return call.session->user.UserID().toUtf8();
    }
    qint32 ApplyUpdates(const DataModuleCall&, const rpc::ApplyUpdatesCall&, QByteArray&) override
    {
        return 0;
    }
};

struct LocalServerBench {
    LocalServerBench()
        : thread([this](quint16& port) {
              LocalServerOptions options;
              options.databasePath = dir.filePath(QStringLiteral("bench.db"));
              options.keys = benchKeys();
              options.accessKey = QStringLiteral("{00000000-0000-0000-0000-000000000001}");
              auto server = std::make_shared<LocalServer>(options);
              server->dataModules().add(std::make_shared<BenchModule>());
              port = server->listen(0);
              return server;
          })
    {
    }
    static LocalServerBench& instance();
    QTemporaryDir dir;
    ServerThread thread;
};

struct BareServerBench {
    BareServerBench()
        : thread([](quint16& port) {
              auto server = std::make_shared<QHttpServer>();
              server->route(QStringLiteral("/echo"), QHttpServerRequest::Method::Post,
                            [](const QHttpServerRequest& request) {
                                return QHttpServerResponse(QByteArrayLiteral("application/octet-stream"),
                                                           request.body());
                            });
              port = server->listen(QHostAddress::LocalHost, 0);
              return server;
          })
    {
    }
    static BareServerBench& instance();
    ServerThread thread;
};

// Made on first use, ended by main() while the application still exists.
std::unique_ptr<LocalServerBench> g_localServer;
std::unique_ptr<BareServerBench> g_bareServer;

LocalServerBench& LocalServerBench::instance()
{
    if (!g_localServer)
        g_localServer = std::make_unique<LocalServerBench>();
    return *g_localServer;
}

BareServerBench& BareServerBench::instance()
{
    if (!g_bareServer)
        g_bareServer = std::make_unique<BareServerBench>();
    return *g_bareServer;
}

// Runs `clients` threads; each prepares (untimed), then all make their calls together. The time
// from the common start to the last client's end is the iteration's time.
void RunClients(benchmark::State& state, const std::function<std::function<void()>()>& prepareClient)
{
    const int clients = static_cast<int>(state.range(0));
    std::atomic<int> failures = 0;
    for (auto _ : state) {
        std::latch ready(clients + 1);
        std::latch go(1);
        std::latch done(clients);
        std::vector<std::unique_ptr<QThread>> threads;
        for (int i = 0; i < clients; ++i) {
            threads.emplace_back(QThread::create([&] {
                std::function<void()> call;
                try {
                    call = prepareClient();
                } catch (...) {
                    ++failures;
                }
                ready.count_down();
                go.wait();
                for (int n = 0; call && n < kCallsPerClient; ++n) {
                    try {
                        call();
                    } catch (...) {
                        ++failures;
                        break;
                    }
                }
                done.count_down();
            }));
            threads.back()->start();
        }
        ready.arrive_and_wait();
        const auto start = std::chrono::steady_clock::now();
        go.count_down();
        done.wait();
        const auto end = std::chrono::steady_clock::now();
        state.SetIterationTime(std::chrono::duration<double>(end - start).count());
        for (auto& thread : threads)
            thread->wait();
    }
    if (failures)
        state.SkipWithError("a call failed");
    state.SetItemsProcessed(state.iterations() * clients * kCallsPerClient);
}

// A logged-in client of the local server on this thread; the returned call uses it.
std::function<void()> LoggedInClient(const std::function<void(rpc::BinMessage&, rpc::HttpChannel&)>& call)
{
    const quint16 port = LocalServerBench::instance().thread.port();
    auto channel = std::make_shared<rpc::HttpChannel>();
    channel->setTargetUrl(QUrl(QStringLiteral("http://127.0.0.1:%1%2").arg(port).arg(kMainPath)));
    channel->setEncryption(benchKeys());
    channel->setProxyMode(rpc::HttpChannel::ProxyMode::None);
    auto message = std::make_shared<rpc::BinMessage>();
    std::unique_ptr<TKaUserInfo> user;
    if (!rpc::RemoteService(*message, *channel)
             .As<IQRAKaService>()
             ->LoginByCDC(QStringLiteral("6789"), QStringLiteral("王小明"), user))
        throw std::runtime_error("login refused");
    return [channel, message, call] { call(*message, *channel); };
}

void BM_AuthenticatedCall(benchmark::State& state)
{
    LocalServerBench::instance();
    RunClients(state, [] {
        return LoggedInClient([](rpc::BinMessage& message, rpc::HttpChannel& channel) {
            rpc::DataModuleConnection module(message, channel, QStringLiteral("IBenchRM"));
            if (module.GetRecords(QStringLiteral("pBench"), {}, {}, -1) != "A123456789")
                throw std::runtime_error("wrong answer");
        });
    });
}
BENCHMARK(BM_AuthenticatedCall)->Arg(1)->Arg(8)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_NotifyCall(benchmark::State& state)
{
    LocalServerBench::instance();
    RunClients(state, [] {
        return LoggedInClient([](rpc::BinMessage& message, rpc::HttpChannel& channel) {
            CoKaPubService::Create(message, channel)
                ->NotifyToUser(QStringLiteral("F228451316"), QStringLiteral("案件已受理"));
        });
    });
}
BENCHMARK(BM_NotifyCall)->Arg(1)->Arg(8)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_BareEcho(benchmark::State& state)
{
    const quint16 port = BareServerBench::instance().thread.port();
    // About the size of the sealed data-module request.
    const QByteArray body(160, 'x');
    RunClients(state, [port, body] {
        auto manager = std::make_shared<QNetworkAccessManager>();
        manager->setProxy(QNetworkProxy::NoProxy);
        const QUrl url(QStringLiteral("http://127.0.0.1:%1/echo").arg(port));
        return [manager, url, body] {
            QNetworkRequest request(url);
            request.setHeader(QNetworkRequest::ContentTypeHeader,
                              QByteArrayLiteral("application/octet-stream"));
            QNetworkReply* reply = manager->post(request, body);
            QEventLoop loop;
            QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
            loop.exec(QEventLoop::ExcludeUserInputEvents);
            const QByteArray answer = reply->readAll();
            delete reply;
            if (answer != body)
                throw std::runtime_error("echo mismatch");
        };
    });
}
BENCHMARK(BM_BareEcho)->Arg(1)->Arg(8)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    // The server runs in this process as its program runs it: a GUI application without a
    // window (it draws its print documents and seeds its pages from their forms).
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    ServiceContracts contracts;
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    g_localServer.reset();
    g_bareServer.reset();
    return 0;
}
