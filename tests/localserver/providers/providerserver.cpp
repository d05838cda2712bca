#include "tests/localserver/providers/providerserver.h"

#include "localserver/providers/pubrmmodule.h"
#include "platform/rpc/datamodule.h"
#include "services/qrakalibrary.h"

#include <QSqlError>
#include <QSqlQuery>

#include <stdexcept>

namespace casedesk::test {

ProviderServer::ProviderServer(bool seeded)
    : m_connectionName(QStringLiteral("providers-%1").arg(QUuid::createUuid().toString(QUuid::WithoutBraces)))
{
    if (!m_dir.isValid())
        throw std::runtime_error("no temporary folder for the test database");
    m_db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_connectionName);
    m_db.setDatabaseName(databasePath());
    if (!m_db.open())
        throw std::runtime_error(m_db.lastError().text().toStdString());
    exec(QStringLiteral("PRAGMA journal_mode = WAL"));
    exec(QStringLiteral("PRAGMA foreign_keys = ON"));
    exec(QStringLiteral("BEGIN"));
    localserver::CreatePubRMTables(m_db);
    if (seeded)
        localserver::SeedPubRM(m_db);
    exec(QStringLiteral("COMMIT"));
    m_engine = localserver::MakePubRMEngine();

    auto dispatcher = std::make_shared<rpc::Dispatcher>();
    const auto session = [this](const rpc::CallContext& context) {
        const auto it = m_sessions.constFind(context.clientId);
        if (it == m_sessions.constEnd())
            throw ERRNOTLOGIN(QStringLiteral("使用者未登入"));
        return it.value();
    };
    const auto module = [this](const QString& name) {
        if (name != m_engine->moduleName())
            throw rpc::RemoteException(QStringLiteral("EUnknownDataModule"),
                                       QStringLiteral("伺服器沒有資料模組 %1").arg(name));
    };
    rpc::AddAppServer(
        *dispatcher,
        [this, session, module](const rpc::CallContext& context, const rpc::GetRecordsCall& call) {
            const TKaUserInfo user = session(context);
            module(call.module);
            ++m_getRecords[call.provider];
            m_lastConditions = call.conditions;
            return m_engine->GetRecords(m_db, user, call);
        },
        [this, session, module](const rpc::CallContext& context, const rpc::ApplyUpdatesCall& call,
                                QByteArray& errors) {
            const TKaUserInfo user = session(context);
            module(call.module);
            return m_engine->ApplyUpdates(m_db, user, call, errors);
        });
    m_http.mount(QLatin1String(kModulePath), dispatcher, rpc::test::TestKeys());
}

ProviderServer::~ProviderServer()
{
    m_db.close();
    m_db = QSqlDatabase();
    QSqlDatabase::removeDatabase(m_connectionName);
}

QString ProviderServer::databasePath() const { return m_dir.filePath(QStringLiteral("server.db")); }

void ProviderServer::login(const QUuid& clientId, const QString& userId, TKaUserKind kind, const QString& compId)
{
    TKaUserInfo user;
    user.setUserID(userId);
    user.setUserKind(kind);
    user.setCompID(compId);
    m_sessions.insert(clientId, user);
}

QVariant ProviderServer::scalar(const QString& sql, const QVariantList& values)
{
    QSqlQuery q(m_db);
    q.prepare(sql);
    for (const QVariant& v : values)
        q.addBindValue(v);
    if (!q.exec())
        throw std::runtime_error(q.lastError().text().toStdString());
    return q.next() ? q.value(0) : QVariant();
}

void ProviderServer::exec(const QString& sql, const QVariantList& values) { scalar(sql, values); }

PubRMClient::PubRMClient(ProviderServer& server)
    : m_server(server), m_message(QUuid::createUuid()), m_channel(std::make_unique<rpc::HttpChannel>())
{
    m_channel->setTargetUrl(server.url());
    m_channel->setEncryption(rpc::test::TestKeys());
    m_channel->setProxyMode(rpc::HttpChannel::ProxyMode::None);
    m_connection = TBaseGenRODataSnapConnection::CreateByChannel<pubrm::TPubRMDataSnapConnection>(
        nullptr, m_message, *m_channel);
}

PubRMClient::~PubRMClient() { delete m_connection; }

PubRMClient& PubRMClient::as(const QString& userId, TKaUserKind kind, const QString& compId)
{
    m_server.login(m_message.clientId(), userId, kind, compId);
    return *this;
}

}  // namespace casedesk::test
