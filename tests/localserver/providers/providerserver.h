#pragma once
// The real localserver in-process for the provider tests and benchmarks: a fresh database file
// (core schema and seed, the public data module's tables and seed), listening on 127.0.0.1 at an
// ephemeral port with the test keys. Sessions are bound directly, as a login binds them. Clients
// are the real dataset classes over the real channel; a call log between each dataset and its
// connection records what was asked.

#include "localserver/localserver.h"
#include "localserver/providers/providerengine.h"
#include "platform/data/providerconnection.h"
#include "platform/rpc/httpchannel.h"
#include "services/contracts.h"
#include "services/kauserinfo.h"
#include "cases/cam_cbm/camrmcds.h"
#include "cases/cam_cbm/cbmrmcds.h"
#include "cases/ccm_cdm/ccmrmcds.h"
#include "cases/ccm_cdm/cdmrmcds.h"
#include "shell/data/pubrmcds.h"

#include <QHash>
#include <QTemporaryDir>
#include <QUuid>

#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace casedesk::test {

// Accounts the provider tests add to the core's seed.
namespace extra {
inline constexpr const char* kOtherColleague = "E122468010";  // 趙國強, company 53212539
inline constexpr const char* kOtherAssistant = "K220135793";  // 黃淑芬, linked to F228451316
inline constexpr const char* kFreeAssistant = "G220314157";   // 周怡君, enabled, not linked
}  // namespace extra

class ProviderServer {
public:
    ProviderServer();
    ~ProviderServer();

    localserver::LocalServer& server() { return *m_server; }
    QString databasePath() const;
    QUrl url() const;
    QString modulePath() const;
    // The authority (the place of its module path) that clients made from here on call and log in
    // at; the first by default.
    void setAuthority(int authorityIndex) { m_authority = authorityIndex; }

    // Binds the message's client identifier to a user at the main module path and gives the
    // message the session's secret, as a login does.
    void login(rpc::BinMessage& message, const QString& userId, TKaUserKind kind, const QString& compId,
               const QString& userName = QString());
    // Serves another provider module through the server's registration.
    void addModule(std::shared_ptr<const localserver::ProviderEngine> engine);

    // One statement on the server's database (tests look behind the providers' back).
    QVariant scalar(const QString& sql, const QVariantList& values = {});
    void exec(const QString& sql, const QVariantList& values = {});

private:
    ServiceContracts m_contracts;
    QTemporaryDir m_dir;
    std::unique_ptr<localserver::LocalServer> m_server;
    int m_authority = 0;
};

// Names a hostile client stores an attachment under that the upload rules refuse: characters no
// file name may hold, and executables behind trailing dots and blanks (opened on Windows as
// x.exe).
struct RefusedName {
    const char* what;
    QString name;
};
const std::vector<RefusedName>& RefusedAttachmentNames();

// Runs the step and answers the remote exception's class and server message (empty when none).
std::pair<QString, QString> RemoteFailure(const std::function<void()>& step);

// What a client's datasets asked their provider connection, passed on unchanged.
class CallLog : public data::ProviderConnection {
public:
    explicit CallLog(data::ProviderConnection& target) : m_target(target) {}

    QByteArray GetRecords(const QString& providerName, const data::ParamList& params,
                          int packetRecords) override;
    data::ApplyResult ApplyUpdates(const QString& providerName, const QByteArray& delta,
                                   int maxErrors) override;

    int getRecords(const QString& provider) const { return m_getRecords.value(provider); }
    int applyUpdates(const QString& provider) const { return m_applyUpdates.value(provider); }
    // The condition texts of the last GetRecords.
    QStringList lastConditions() const { return m_lastConditions; }

private:
    data::ProviderConnection& m_target;
    QHash<QString, int> m_getRecords;
    QHash<QString, int> m_applyUpdates;
    QStringList m_lastConditions;
};

// One client of the server: its own message (client identifier), channel and IPubRM connection.
class PubRMClient {
public:
    explicit PubRMClient(ProviderServer& server);
    ~PubRMClient();

    rpc::BinMessage& message() { return m_message; }
    rpc::HttpChannel& channel() { return *m_channel; }
    pubrm::TPubRMDataSnapConnection* connection() { return m_connection; }
    CallLog& log() { return *m_log; }

    // Logs this client in as the user.
    PubRMClient& as(const QString& userId, TKaUserKind kind = TKaUserKind_KaUSER,
                    const QString& compId = QString(), const QString& userName = QString());

    // A dataset on the connection (owned by it), its calls going through the log.
    template <class T>
    T* make()
    {
        T* cds = pubrm::TBasePubRMCDS::CreateByConnection<T>(m_connection);
        cds->ClientDataSet()->setRemoteServer(m_log.get());
        return cds;
    }

private:
    ProviderServer& m_server;
    rpc::BinMessage m_message;
    std::unique_ptr<rpc::HttpChannel> m_channel;
    pubrm::TPubRMDataSnapConnection* m_connection = nullptr;
    std::unique_ptr<CallLog> m_log;
};

// A client of a case data module: its own message, channel and module connection (and the IPubRM
// one its pickers read).
template <class Connection, class BaseCDS>
class ModuleClient {
public:
    explicit ModuleClient(ProviderServer& server)
        : m_pubrm(server),
          m_connection(TBaseGenRODataSnapConnection::CreateByChannel<Connection>(nullptr, m_pubrm.message(),
                                                                                 m_pubrm.channel()))
    {
    }
    ~ModuleClient() { delete m_connection; }
    ModuleClient(const ModuleClient&) = delete;
    ModuleClient& operator=(const ModuleClient&) = delete;

    Connection* connection() { return m_connection; }
    PubRMClient& pubrm() { return m_pubrm; }
    ModuleClient& as(const QString& userId, TKaUserKind kind = TKaUserKind_KaUSER,
                     const QString& compId = QString(), const QString& userName = QString())
    {
        m_pubrm.as(userId, kind, compId, userName);
        return *this;
    }

    // A dataset on the connection (owned by it).
    template <class T>
    T* make()
    {
        return BaseCDS::template CreateByConnection<T>(m_connection);
    }

private:
    PubRMClient m_pubrm;
    Connection* m_connection = nullptr;
};

using CAMRMClient = ModuleClient<camrm::TCAMRMDataSnapConnection, camrm::TBaseCAMRMCDS>;
using CBMRMClient = ModuleClient<cbmrm::TCBMRMDataSnapConnection, cbmrm::TBaseCBMRMCDS>;
using CCMRMClient = ModuleClient<ccmrm::TCCMRMDataSnapConnection, ccmrm::TBaseCCMRMCDS>;
using CDMRMClient = ModuleClient<cdmrm::TCDMRMDataSnapConnection, cdmrm::TBaseCDMRMCDS>;

}  // namespace casedesk::test
