// Server datasets end to end against the physical floor, in the same run:
//   GetRecords of 10,000 and 100,000 rows of the shared-file list on the real localserver (server
//   query with its visibility check, packet, body, envelope, HTTP, client dataset)
//                                        vs  sqlite3 reading the same rows from the same file with
//                                            the same statement (the list's visibility rule too)
//   ApplyUpdates of 1,000 modified rows  vs  one bare SQLite transaction doing the same updates
//                                           (located by key and old values, as the provider does)
//   and the transport under the apply alone: one bare QNetworkAccessManager post of a body the
//   size of the apply's sealed request to a QHttpServer route on the same thread that answers
//   with a body the size of its sealed reply (no envelope, no dispatch); /0 back to back, /1 each
//   after the same untimed edits the apply benchmark makes first, so that the exchange finds the
//   caches and the idle network thread as the apply's own exchange finds them

#include "tests/localserver/providers/providerserver.h"

#include "localserver/providers/pubrmmodule.h"
#include "platform/rpc/datamodule.h"
#include "platform/rpc/promptsocket.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QEventLoop>
#include <QHttpServer>
#include <QHttpServerRequest>
#include <QHttpServerResponse>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTcpServer>
#include <QTcpSocket>

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <map>
#include <memory>
#include <stdexcept>
#include <vector>

using namespace casedesk;
using namespace casedesk::test;

namespace {

constexpr int kApplyRows = 1000;

QString Guid(int i)
{
    return QStringLiteral("{00000000-0000-4000-8000-%1}").arg(i, 12, 10, QLatin1Char('0'));
}

// A server whose shared-file list holds `rows` rows, and a maintainer's client on it.
struct Fixture {
    explicit Fixture(int rows) : client(server)
    {
        const QString kinds[] = {QStringLiteral("申報表格"), QStringLiteral("法規"), QStringLiteral("說明"),
                                 QStringLiteral("範例"), QString()};
        localserver::Transaction transaction(server.server().database());
        server.exec(QStringLiteral("DELETE FROM CMFILES"));
        server.exec(QStringLiteral("DELETE FROM CMATTS"));
        for (int i = 0; i < rows; ++i)
            server.exec(
                QStringLiteral("INSERT INTO CMATTS (CMATTSGUID, UDATE, UKIND, FILENAME) VALUES (?, ?, ?, ?)"),
                {Guid(i),
                 QStringLiteral("2024/%1/%2 %3:%4:00")
                     .arg(1 + i % 12, 2, 10, QLatin1Char('0'))
                     .arg(1 + i % 28, 2, 10, QLatin1Char('0'))
                     .arg(i % 24, 2, 10, QLatin1Char('0'))
                     .arg(i % 60, 2, 10, QLatin1Char('0')),
                 kinds[i % 5], QStringLiteral("消防安全設備檔案%1.pdf").arg(i)});
        // A shared file is listed once its content is stored.
        for (int i = 0; i < rows; ++i)
            server.exec(QStringLiteral("INSERT INTO CMFILES (CMATTSGUID, CMFILE) VALUES (?, ?)"),
                        {Guid(i), QByteArrayLiteral("%PDF-1.4")});
        transaction.commit();
        client.as(localserver::seed::kColleague, TKaUserKind_KaUSER, localserver::seed::kCompany);
    }

    ProviderServer server;
    PubRMClient client;
};

// Made on first use; gone before the application object (servers and channels need it).
std::map<int, std::unique_ptr<Fixture>>& Fixtures()
{
    static std::map<int, std::unique_ptr<Fixture>> fixtures;
    return fixtures;
}

Fixture& FixtureOf(int rows)
{
    auto& f = Fixtures()[rows];
    if (!f)
        f = std::make_unique<Fixture>(rows);
    return *f;
}

class Sqlite {
public:
    explicit Sqlite(const QString& path)
    {
        if (sqlite3_open_v2(path.toUtf8().constData(), &m_db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK)
            throw std::runtime_error("cannot open the database");
        sqlite3_busy_timeout(m_db, 5000);
        exec("PRAGMA synchronous=FULL");  // as the server's connection
    }
    ~Sqlite() { sqlite3_close(m_db); }
    sqlite3* db() const { return m_db; }
    void exec(const char* sql) { sqlite3_exec(m_db, sql, nullptr, nullptr, nullptr); }

private:
    sqlite3* m_db = nullptr;
};

void BM_GetRecords_EndToEnd(benchmark::State& state)
{
    Fixture& f = FixtureOf(static_cast<int>(state.range(0)));
    auto* list = f.client.make<pubrm::TCMAttsCDS>();
    for (auto _ : state) {
        list->Close();
        list->Open();
        benchmark::DoNotOptimize(list->RecordCount());
    }
    if (list->RecordCount() != state.range(0))
        state.SkipWithError("wrong row count");
    state.SetItemsProcessed(state.iterations() * state.range(0));
    delete list;
}
BENCHMARK(BM_GetRecords_EndToEnd)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->UseRealTime();

// The server's share alone: query, values and packet, without body, envelope, HTTP or client.
void BM_GetRecords_ServerOnly(benchmark::State& state)
{
    Fixture& f = FixtureOf(static_cast<int>(state.range(0)));
    const auto engine = localserver::MakePubRMEngine();
    QSqlDatabase db = f.server.server().database().connection();
    TKaUserInfo user;
    user.setUserID(localserver::seed::kColleague);
    const rpc::GetRecordsCall call{QStringLiteral("IPubRM"), QStringLiteral("pCMAtts"), {}, {}, -1};
    for (auto _ : state)
        benchmark::DoNotOptimize(engine->GetRecords(db, user, call));
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_GetRecords_ServerOnly)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_Sqlite3_ReadSameRows(benchmark::State& state)
{
    Fixture& f = FixtureOf(static_cast<int>(state.range(0)));
    Sqlite db(f.server.databasePath());
    sqlite3_stmt* stmt = nullptr;
    sqlite3_prepare_v2(db.db(),
                       "SELECT M.CMATTSGUID, M.UDATE, M.UKIND, M.FILENAME FROM CMATTS M"
                       " WHERE EXISTS (SELECT 1 FROM CMFILES F WHERE F.CMATTSGUID = M.CMATTSGUID)"
                       " ORDER BY M.UKIND, M.FILENAME, M.CMATTSGUID",
                       -1, &stmt, nullptr);
    for (auto _ : state) {
        sqlite3_reset(stmt);
        size_t bytes = 0;
        int rows = 0;
        while (sqlite3_step(stmt) == SQLITE_ROW) {
            for (int c = 0; c < 4; ++c) {
                benchmark::DoNotOptimize(sqlite3_column_text(stmt, c));
                bytes += static_cast<size_t>(sqlite3_column_bytes(stmt, c));
            }
            ++rows;
        }
        benchmark::DoNotOptimize(bytes);
        if (rows != state.range(0))
            state.SkipWithError("wrong row count");
    }
    sqlite3_finalize(stmt);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_Sqlite3_ReadSameRows)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ApplyUpdates_EndToEnd(benchmark::State& state)
{
    Fixture& f = FixtureOf(10000);
    auto* list = f.client.make<pubrm::TCMAttsCDS>();
    list->Open();
    // Counted across runs of the benchmark, so that every round writes values the rows do not hold.
    static int round = 0;
    for (auto _ : state) {
        state.PauseTiming();
        ++round;
        for (int i = 0; i < kApplyRows; ++i) {
            list->Locate(QStringLiteral("CMATTSGUID"), Guid(i));
            list->Edit();
            list->FILENAME->setAsString(QStringLiteral("第%1版檔案%2.pdf").arg(round).arg(i));
            list->Post();
        }
        state.ResumeTiming();
        if (list->ApplyUpdates(0) != 0)
            state.SkipWithError("rows refused");
    }
    state.SetItemsProcessed(state.iterations() * kApplyRows);
    delete list;
}
BENCHMARK(BM_ApplyUpdates_EndToEnd)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_Sqlite3_SameUpdatesInOneTransaction(benchmark::State& state)
{
    Fixture& f = FixtureOf(10000);
    Sqlite db(f.server.databasePath());
    // Other rows than the end-to-end benchmark's, with their current values.
    struct Row {
        QByteArray guid, udate, ukind, filename;
    };
    std::vector<Row> rows;
    {
        sqlite3_stmt* read = nullptr;
        sqlite3_prepare_v2(db.db(),
                           "SELECT CMATTSGUID, UDATE, UKIND, FILENAME FROM CMATTS WHERE CMATTSGUID = ?", -1,
                           &read, nullptr);
        for (int i = kApplyRows; i < 2 * kApplyRows; ++i) {
            const QByteArray guid = Guid(i).toUtf8();
            sqlite3_reset(read);
            sqlite3_bind_text(read, 1, guid.constData(), static_cast<int>(guid.size()), SQLITE_TRANSIENT);
            if (sqlite3_step(read) != SQLITE_ROW)
                throw std::runtime_error("row missing");
            const auto text = [read](int c) {
                const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(read, c));
                return p ? QByteArray(p, sqlite3_column_bytes(read, c)) : QByteArray();
            };
            rows.push_back({guid, text(1), text(2), text(3)});
        }
        sqlite3_finalize(read);
    }
    sqlite3_stmt* update = nullptr;
    sqlite3_prepare_v2(db.db(),
                       "UPDATE CMATTS SET FILENAME = ? WHERE CMATTSGUID = ? AND UDATE IS ? AND UKIND IS ?"
                       " AND FILENAME IS ?",
                       -1, &update, nullptr);
    const auto bindText = [update](int i, const QByteArray& v) {
        if (v.isNull())
            sqlite3_bind_null(update, i);
        else
            sqlite3_bind_text(update, i, v.constData(), static_cast<int>(v.size()), SQLITE_STATIC);
    };
    // Counted across runs of the benchmark, so that every round writes values the rows do not hold.
    static int round = 0;
    for (auto _ : state) {
        state.PauseTiming();
        ++round;
        std::vector<QByteArray> next;
        for (int i = 0; i < kApplyRows; ++i)
            next.push_back(QStringLiteral("第%1版檔案%2.pdf").arg(round).arg(i).toUtf8());
        state.ResumeTiming();
        db.exec("BEGIN IMMEDIATE");
        for (int i = 0; i < kApplyRows; ++i) {
            Row& r = rows[static_cast<size_t>(i)];
            sqlite3_reset(update);
            bindText(1, next[static_cast<size_t>(i)]);
            bindText(2, r.guid);
            bindText(3, r.udate);
            bindText(4, r.ukind);
            bindText(5, r.filename);
            if (sqlite3_step(update) != SQLITE_DONE || sqlite3_changes(db.db()) != 1)
                state.SkipWithError("update failed");
            r.filename = next[static_cast<size_t>(i)];
        }
        db.exec("COMMIT");
    }
    sqlite3_finalize(update);
    state.SetItemsProcessed(state.iterations() * kApplyRows);
}
BENCHMARK(BM_Sqlite3_SameUpdatesInOneTransaction)->Unit(benchmark::kMillisecond)->UseRealTime();

// A listening socket whose connections answer without TCP's waits, as the local server's do:
// without it every exchange stalls on a delayed acknowledgement.
class PromptTcpServer : public QTcpServer {
public:
    using QTcpServer::QTcpServer;

protected:
    void incomingConnection(qintptr socketDescriptor) override
    {
        auto* socket = new QTcpSocket(this);
        if (!socket->setSocketDescriptor(socketDescriptor)) {
            delete socket;
            return;
        }
        rpc::MakePrompt(socket);
        addPendingConnection(socket);
    }
};

void BM_BareHttpExchangeOfAnApply(benchmark::State& state)
{
    // The sizes of the end-to-end benchmark's sealed request and reply.
    constexpr qsizetype kRequestBytes = 17569;
    constexpr qsizetype kReplyBytes = 85;
    QHttpServer server;
    server.route(QStringLiteral("/apply"), QHttpServerRequest::Method::Post,
                 [](const QHttpServerRequest& request) {
                     return QHttpServerResponse(QByteArrayLiteral("application/octet-stream"),
                                                QByteArray(kReplyBytes, char(request.body().size() & 0x7f)));
                 });
    auto* listener = new PromptTcpServer(&server);
    if (!listener->listen(QHostAddress::LocalHost, 0)) {
        delete listener;
        state.SkipWithError("cannot listen");
        return;
    }
    server.bind(listener);
    const quint16 port = listener->serverPort();
    const QUrl url(QStringLiteral("http://127.0.0.1:%1/apply").arg(port));
    QNetworkAccessManager manager;
    QByteArray body(kRequestBytes, Qt::Uninitialized);
    for (qsizetype i = 0; i < body.size(); ++i)
        body[i] = char(i * 131 + 7);
    const bool afterEdits = state.range(0) != 0;
    pubrm::TCMAttsCDS* list = nullptr;
    if (afterEdits) {
        list = FixtureOf(10000).client.make<pubrm::TCMAttsCDS>();
        list->Open();
    }
    for (auto _ : state) {
        if (afterEdits) {
            state.PauseTiming();
            list->CancelUpdates();
            for (int i = 0; i < kApplyRows; ++i) {
                list->Locate(QStringLiteral("CMATTSGUID"), Guid(i));
                list->Edit();
                list->FILENAME->setAsString(QStringLiteral("草稿檔案%1.pdf").arg(i));
                list->Post();
            }
            state.ResumeTiming();
        }
        QNetworkRequest request(url);
        request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/octet-stream"));
        QNetworkReply* reply = manager.post(request, body);
        QEventLoop loop;
        QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
        loop.exec(QEventLoop::ExcludeUserInputEvents);
        if (reply->error() != QNetworkReply::NoError || reply->readAll().size() != kReplyBytes)
            state.SkipWithError("exchange failed");
        delete reply;
    }
    delete list;
}
BENCHMARK(BM_BareHttpExchangeOfAnApply)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv)
{
    // The server runs in this process as its program runs it: a GUI application without a
    // window (it draws its print documents and seeds its pages from their forms).
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    Fixtures().clear();
    return 0;
}
