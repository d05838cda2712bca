#pragma once
// A data-module server for the provider tests and benchmarks: a fresh SQLite file with the
// public module's tables and seed, the provider engine behind the AppServer calls on an
// in-process HTTP server (127.0.0.1, ephemeral port, the test keys), and sessions bound by
// client identifier. Clients are the real dataset classes over the real channel.

#include "localserver/providers/providerengine.h"
#include "platform/rpc/httpchannel.h"
#include "services/kauserinfo.h"
#include "shell/data/pubrmcds.h"
#include "tests/platform/rpc/loopback.h"

#include <QHash>
#include <QSqlDatabase>
#include <QTemporaryDir>
#include <QUuid>

#include <memory>

namespace casedesk::test {

inline constexpr const char* kModulePath = "/QRAKaSvrISAPI.dll/bin";

class ProviderServer {
public:
    // seeded: the module's invented rows (else only the tables).
    explicit ProviderServer(bool seeded = true);
    ~ProviderServer();

    QSqlDatabase& db() { return m_db; }
    QString databasePath() const;
    localserver::ProviderEngine& engine() { return *m_engine; }
    QUrl url() const { return m_http.url(QLatin1String(kModulePath)); }

    // Binds a client identifier to a user, as a login does.
    void login(const QUuid& clientId, const QString& userId, TKaUserKind kind, const QString& compId);
    void logout(const QUuid& clientId) { m_sessions.remove(clientId); }

    // Calls that reached the provider engine, per provider.
    int getRecordsCalls(const QString& provider) const { return m_getRecords.value(provider); }
    QStringList lastConditions() const { return m_lastConditions; }

    // One statement on the server's database (tests look behind the provider's back).
    QVariant scalar(const QString& sql, const QVariantList& values = {});
    void exec(const QString& sql, const QVariantList& values = {});

private:
    QTemporaryDir m_dir;
    QString m_connectionName;
    QSqlDatabase m_db;
    std::unique_ptr<localserver::ProviderEngine> m_engine;
    QHash<QUuid, TKaUserInfo> m_sessions;
    QHash<QString, int> m_getRecords;
    QStringList m_lastConditions;
    rpc::test::LoopbackServer m_http;
};

// One client of the server: its own message (client identifier), channel and IPubRM connection.
class PubRMClient {
public:
    explicit PubRMClient(ProviderServer& server);
    ~PubRMClient();

    rpc::BinMessage& message() { return m_message; }
    rpc::HttpChannel& channel() { return *m_channel; }
    pubrm::TPubRMDataSnapConnection* connection() { return m_connection; }

    // Logs this client in as the user.
    PubRMClient& as(const QString& userId, TKaUserKind kind = TKaUserKind_KaUSER, const QString& compId = QString());

    template <class T>
    T* make()
    {
        return pubrm::TBasePubRMCDS::CreateByConnection<T>(m_connection);
    }

private:
    ProviderServer& m_server;
    rpc::BinMessage m_message;
    std::unique_ptr<rpc::HttpChannel> m_channel;
    pubrm::TPubRMDataSnapConnection* m_connection = nullptr;
};

}  // namespace casedesk::test
