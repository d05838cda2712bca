/*
 * Starts a real server on a temporary database, adds a few linked and unlinked accounts to its
 * seed, and gives tests clients that talk to it over HTTP. A client takes its address from the
 * server when it is built; a login then binds its identifier to a user and writes the session into
 * the client's own message, which its connections share. Dataset calls of the main client pass
 * through a log that counts them before handing them on. The selected authority decides both
 * address and session path, so it must be set before a client is built and be the same at its
 * login.
 */
#include "tests/localserver/providers/providerserver.h"

#include "localserver/providermodules.h"
#include "localserver/providers/pubrmmodule.h"
#include "platform/rpc/errors.h"
#include "tests/platform/rpc/loopback.h"

#include <QDateTime>

#include <stdexcept>

namespace casedesk::test {

ProviderServer::ProviderServer()
{
    // Checked first, because the database file is placed in this folder.
    if (!m_dir.isValid())
        throw std::runtime_error("no temporary folder for the test database");
    localserver::LocalServerOptions options;
    options.databasePath = databasePath();
    // The clients below encrypt with the same test keys; the two sides must match.
    options.keys = rpc::test::TestKeys();
    // Tests of the keyed providers repeat this text as their right key, so both must change
    // together.
    options.accessKey = QStringLiteral("{0F0E0D0C-0B0A-0908-0706-050403020100}");
    m_server = std::make_unique<localserver::LocalServer>(options);
    // Port 0 lets the system choose a free one, so servers can run side by side. The actual
    // address is known only from here on.
    m_server->listen(0);

    localserver::Transaction transaction(m_server->database());
    exec("INSERT INTO KaUSER (KaUSERID, CNAME, KaCOMPID, ACTIVE) VALUES (?, '趙國強', ?, 'Y')",
         {extra::kOtherColleague, localserver::seed::kOtherCompany});
    exec(
        "INSERT INTO KaSUBUSER (KaSUBUSERID, KaSUBUSERNAME, ACTIVE, LASTLOGIN)"
        " VALUES (?, '黃淑芬', 'Y', '2024/03/01 09:30:00')",
        {extra::kOtherAssistant});
    exec("INSERT INTO KaSUBUSER (KaSUBUSERID, KaSUBUSERNAME, ACTIVE) VALUES (?, '周怡君', 'Y')",
         {extra::kFreeAssistant});
    exec("INSERT INTO KaUSERLINK (KaSUBUSERID, KaUSERID) VALUES (?, ?)",
         {extra::kOtherAssistant, localserver::seed::kOtherProfessional});
    transaction.commit();
}

// Members are destroyed in reverse order, so the server goes before the temporary folder that
// holds its database.
ProviderServer::~ProviderServer() = default;

QString ProviderServer::databasePath() const
{
    return m_dir.filePath(QStringLiteral("server.db"));
}

QString ProviderServer::modulePath() const
{
    return localserver::ApplicationServerPaths().at(m_authority);
}

QUrl ProviderServer::url() const
{
    return m_server->url(modulePath());
}

void ProviderServer::login(rpc::BinMessage& message, const QString& userId, TKaUserKind kind,
                           const QString& compId, const QString& userName)
{
    TKaUserInfo user;
    user.setUserID(userId);
    user.setUserName(userName);
    user.setUserKind(kind);
    user.setCompID(compId);
    // The session is bound to the client identifier together with the module path of the authority
    // selected at this moment.
    message.setSession(m_server->context().sessions.bind(message.clientId(), modulePath(), user,
                                                         QDateTime::currentDateTime()));
}

void ProviderServer::addModule(std::shared_ptr<const localserver::ProviderEngine> engine)
{
    m_server->dataModules().add(std::make_shared<localserver::ProviderDataModule>(std::move(engine)));
}

QVariant ProviderServer::scalar(const QString& sql, const QVariantList& values)
{
    return m_server->database().scalar(sql, values);
}

void ProviderServer::exec(const QString& sql, const QVariantList& values)
{
    m_server->database().exec(sql, values);
}

const std::vector<RefusedName>& RefusedAttachmentNames()
{
    // Dropping the one extra character turns every entry into x.exe. A rule that only compares the
    // ending with .exe would miss them.
    static const std::vector<RefusedName> names{
        {"colon", QStringLiteral("x.exe:")},
        {"slash", QStringLiteral("x.exe/")},
        {"backslash", QStringLiteral("x.exe\\")},
        {"double quote", QStringLiteral("x.e\"xe")},
        {"asterisk", QStringLiteral("x.ex*e")},
        {"question mark", QStringLiteral("x.ex?e")},
        {"vertical bar", QStringLiteral("x.ex|e")},
        {"less-than", QStringLiteral("x.ex<e")},
        {"NUL", QStringLiteral("x.exe") + QChar(u'\0')},
        {"zero-width space", QStringLiteral("x.ex") + QChar(u'\u200B') + QStringLiteral("e")},
        {"soft hyphen", QStringLiteral("x.ex") + QChar(u'\u00AD') + QStringLiteral("e")},
        {"trailing dot", QStringLiteral("x.exe.")},
        {"trailing blank", QStringLiteral("x.exe ")},
    };
    return names;
}

// Only remote exceptions are turned into a result; anything else, such as a local failure, passes
// on to the test.
std::pair<QString, QString> RemoteFailure(const std::function<void()>& step)
{
    try {
        step();
    } catch (const rpc::RemoteException& e) {
        return {e.className(), e.serverMessage()};
    }
    return {};
}

QByteArray CallLog::GetRecords(const QString& providerName, const data::ParamList& params, int packetRecords)
{
    // Counted before the call is passed on, so requests that the server refuses count too.
    ++m_getRecords[providerName];
    m_lastConditions.clear();
    // Condition texts travel as parameters without a name; named ones are ordinary provider
    // parameters and are left out.
    for (int i = 0; i < params.Count(); ++i)
        if (params[i].Name().isEmpty())
            m_lastConditions << params[i].AsString();
    return m_target.GetRecords(providerName, params, packetRecords);
}

data::ApplyResult CallLog::ApplyUpdates(const QString& providerName, const QByteArray& delta, int maxErrors)
{
    ++m_applyUpdates[providerName];
    return m_target.ApplyUpdates(providerName, delta, maxErrors);
}

PubRMClient::PubRMClient(ProviderServer& server)
    : m_server(server), m_message(QUuid::createUuid()), m_channel(std::make_unique<rpc::HttpChannel>())
{
    m_channel->setTargetUrl(server.url());
    m_channel->setEncryption(rpc::test::TestKeys());
    m_channel->setProxyMode(rpc::HttpChannel::ProxyMode::None);
    m_connection = TBaseGenRODataSnapConnection::CreateByChannel<pubrm::TPubRMDataSnapConnection>(
        nullptr, m_message, *m_channel);
    m_log = std::make_unique<CallLog>(*m_connection);
}

PubRMClient::~PubRMClient()
{
    // Deleted by hand before the members go: datasets made on the connection point to the log,
    // which must outlive them.
    delete m_connection;
}

// Returns the client itself, so a login can be chained with the first use. Datasets and
// connections made earlier stay usable.
PubRMClient& PubRMClient::as(const QString& userId, TKaUserKind kind, const QString& compId,
                             const QString& userName)
{
    m_server.login(m_message, userId, kind, compId, userName);
    return *this;
}

}  // namespace casedesk::test
