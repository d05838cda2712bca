#pragma once
// The server: the SQLite store (created, upgraded and seeded when opened), the five application
// server module paths, the update path and the bulletin pages (bulletinpages.h) on one
// QHttpServer that listens on 127.0.0.1 only.
//
// The process must hold the service contract registrations (casedesk::ServiceContracts) while
// the server answers: the user record's kind travels under its registered wire name.
// A LocalServer belongs to the thread that made it.

#include "localserver/database.h"
#include "localserver/datamodules.h"
#include "localserver/services.h"
#include "platform/rpc/crypto.h"

#include <QStringList>
#include <QUrl>

#include <chrono>
#include <memory>
#include <optional>

class QHttpServer;

namespace casedesk::localserver {

// The application server's module paths, in the order of the login's server list.
const QStringList& ApplicationServerPaths();
// The update service's path.
QString UpdateServicePath();

// Opens the database file: creates and seeds it when new, upgrades its schema in place.
std::unique_ptr<Database> OpenServerDatabase(const QString& filePath);
// Whether OpenServerDatabase would make or upgrade the file, and so seed what the schema's steps
// seed (form pages and documents laid out in the book fonts: it needs a QGuiApplication then).
// Read without an application object and without changing the file; true when it cannot be
// told.
bool ServerDatabaseNeedsUpgrade(const QString& filePath);

struct LocalServerOptions {
    QString databasePath;
    QString filesFolder;                    // the update service's files; empty: none
    std::optional<rpc::MessageKeys> keys;   // the application server's keys; none: the settings'
    std::optional<QString> accessKey;       // the account-application access key; none: the setting's
    std::optional<qint64> maxRequestBytes;  // the longest request body read, also once inflated;
                                            // none: the setting's
    std::optional<std::chrono::milliseconds> headTimeout;  // the time for a whole request head;
                                                           // none: the setting's
    std::optional<int> maxConnections;  // the most connections open at once; none: the setting's
};

class LocalServer {
public:
    explicit LocalServer(const LocalServerOptions& options);
    ~LocalServer();
    LocalServer(const LocalServer&) = delete;
    LocalServer& operator=(const LocalServer&) = delete;

    // Listens on 127.0.0.1 at the port (0: any free one) and answers the port, with the
    // connection limits of rpc::BodyLimitedTcpServer: a request body longer than the limit is
    // refused with HTTP 413 before it is read, a connection without a whole head in time is
    // closed, and so on. Raises std::runtime_error when it cannot listen.
    quint16 listen(quint16 port);
    quint16 port() const { return m_port; }
    // "http://127.0.0.1:<port>" followed by the path.
    QUrl url(const QString& path) const;

    ServerContext& context() { return *m_context; }
    Database& database() { return *m_database; }
    // Data modules added here answer at once, on every application server path.
    DataModuleRegistry& dataModules() { return m_context->dataModules; }

private:
    std::unique_ptr<Database> m_database;
    std::unique_ptr<ServerContext> m_context;
    std::unique_ptr<QHttpServer> m_http;
    qint64 m_maxRequestBytes;
    std::chrono::milliseconds m_headTimeout;
    int m_maxConnections;
    quint16 m_port = 0;
};

}  // namespace casedesk::localserver
