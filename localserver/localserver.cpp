/*
 * Opens one database file, wires the services to their paths on one QHttpServer and listens on the
 * loopback address. The constructor checks the options, opens the store, builds the context on it
 * and mounts the endpoints, but nothing answers until listen() binds a socket. The application
 * paths share one dispatcher, the update path has its own, and all handlers work on the same
 * context.
 */
#include "localserver/localserver.h"

#include "localserver/bulletinpages.h"
#include "localserver/providermodules.h"
#include "localserver/schema.h"
#include "localserver/seed.h"
#include "localserver/serversettings.h"
#include "platform/rpc/bodylimit.h"
#include "shell/data/newidrmcds.h"
#include "platform/rpc/serverendpoint.h"
#include "services/messagesettings.h"
#include "services/updatelibrary.h"

#include <QFileInfo>
#include <QHttpServer>

#include <stdexcept>

namespace casedesk::localserver {

const QStringList& ApplicationServerPaths()
{
    static const QStringList paths{
        QStringLiteral("/QRAKaSvrISAPI.dll/bin"),   QStringLiteral("/DovKaSvrISAPI.dll/bin"),
        QStringLiteral("/PeloKaSvrISAPI.dll/bin"),  QStringLiteral("/ZunCCMSvrISAPI.dll/bin"),
        QStringLiteral("/BrixCCMSvrISAPI.dll/bin"),
    };
    return paths;
}

QString UpdateServicePath()
{
    return QLatin1String(kUpdateServicePath);
}

std::unique_ptr<Database> OpenServerDatabase(const QString& filePath)
{
    auto database = std::make_unique<Database>(filePath);
    UpgradeSchema(*database, ServerSchema(), SeedDatabase);
    return database;
}

bool ServerDatabaseNeedsUpgrade(const QString& filePath)
{
    // The last step is taken to carry the highest version. With a last step of 5, a file at 3 or
    // with no readable version answers true and a file at 5 false; with no steps at all the target
    // is 0.
    const QList<SchemaStep>& steps = ServerSchema();
    const std::optional<int> version = FileUserVersion(filePath);
    return !version || *version < (steps.isEmpty() ? 0 : steps.last().version);
}

namespace {

// The database path, once the options are known to be usable (before any file is made).
QString CheckedDatabasePath(const LocalServerOptions& options)
{
    if (options.databasePath.isEmpty())
        throw std::runtime_error(QStringLiteral("沒有指定資料庫檔案").toStdString());
    if (!options.filesFolder.isEmpty() && !QFileInfo(options.filesFolder).isDir())
        throw std::runtime_error(
            QStringLiteral("更新檔案資料夾不存在: %1").arg(options.filesFolder).toStdString());
    return options.databasePath;
}

}  // namespace

// Initialisation follows the member order in the header: the context holds on to *m_database, so
// m_database must stay declared before it.
LocalServer::LocalServer(const LocalServerOptions& options)
    : m_database(OpenServerDatabase(CheckedDatabasePath(options))),
      m_context(std::make_unique<ServerContext>(
          *m_database, options.filesFolder,
          options.accessKey ? *options.accessKey : newidrm::AccountAccessKey())),
      m_http(std::make_unique<QHttpServer>()),
      m_maxRequestBytes(options.maxRequestBytes ? *options.maxRequestBytes : MaxRequestBytesSetting()),
      m_headTimeout(options.headTimeout ? *options.headTimeout : HeadTimeoutSetting()),
      m_maxConnections(options.maxConnections ? *options.maxConnections : MaxConnectionsSetting())
{
    const rpc::MessageKeys keys = options.keys ? *options.keys : MessageKeysSetting();
    AddProviderModules(m_context->dataModules);

    auto application = std::make_shared<rpc::Dispatcher>();
    AddMainServices(*application, *m_context);
    AddVersionSupport(*application, *m_context);
    AddDataModules(*application, *m_context);
    // Each path gets its own endpoint over the same dispatcher and keys, so a service added once
    // answers on all of them.
    for (const QString& path : ApplicationServerPaths())
        rpc::MountEndpoint(*m_http,
                           std::make_shared<rpc::ServerEndpoint>(application, path, keys, m_maxRequestBytes));

    // The update service's messages travel plain, as its contract has them.
    auto update = std::make_shared<rpc::Dispatcher>();
    AddUpdateService(*update, *m_context);
    rpc::MountEndpoint(*m_http, std::make_shared<rpc::ServerEndpoint>(update, UpdateServicePath(),
                                                                      std::nullopt, m_maxRequestBytes));
    MountBulletinPages(*m_http);
}

LocalServer::~LocalServer()
{
    // The HTTP server goes first: no request may reach the handlers once the store is closing.
    m_http.reset();
    // The context was built on *m_database, so it must be gone before the database is.
    m_context.reset();
    m_database.reset();
}

quint16 LocalServer::listen(quint16 port)
{
    rpc::ConnectionLimits limits;
    limits.maxBodyBytes = m_maxRequestBytes;
    limits.headTimeout = m_headTimeout;
    limits.maxConnections = m_maxConnections;
    // The listener is a child of m_http and is deleted with it.
    auto* listener = new rpc::BodyLimitedTcpServer(limits, m_http.get());
    if (!listener->listen(QHostAddress::LocalHost, port)) {
        // Deleted at once, so a failed attempt leaves no dead listener under m_http and another
        // port can be tried.
        delete listener;
        throw std::runtime_error(QStringLiteral("無法在 127.0.0.1:%1 接聽").arg(port).toStdString());
    }
    // QHttpServer expects a socket server that is already listening, so bind comes after listen.
    m_http->bind(listener);
    // Read back from the socket, because a requested port of 0 means the system chose one.
    m_port = listener->serverPort();
    return m_port;
}

QUrl LocalServer::url(const QString& path) const
{
    // The path needs its leading slash. Before listen() the port in the address is still 0.
    return QUrl(QStringLiteral("http://127.0.0.1:%1%2").arg(m_port).arg(path));
}

}  // namespace casedesk::localserver
