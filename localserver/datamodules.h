#pragma once
// The server data modules ("IPubRM", "ICAMRM", ...): every module path answers service
// "AppServer", whose calls name the module they are for. A data module registers here under
// that name; the AppServer calls reach it with the caller's session (when there is one), the
// database and the server's state.
//
// A module that requiresSession() (all but the pre-login account module) is never called
// without a session: the caller gets ERRNOTLOGIN first.

#include "localserver/database.h"
#include "localserver/serverstate.h"
#include "localserver/sessions.h"
#include "platform/rpc/datamodule.h"

#include <QHash>

#include <memory>
#include <optional>

namespace casedesk::localserver {

struct DataModuleCall {
    const rpc::CallContext& context;  // client identifier and module path (the authority)
    std::optional<Session> session;   // the call's session (sessions.h: admitted); always set for
                                      // a module that requires one
    Database& database;
    ServerState& state;
    QString accessKey;  // the account-application access key the pre-login requests must carry
};

class DataModule {
public:
    virtual ~DataModule() = default;

    // The name the client's connection sends as "Module" ("IPubRM").
    virtual QString name() const = 0;
    virtual bool requiresSession() const { return true; }

    // Raise rpc::RemoteException to answer with a server exception of that class.
    virtual QByteArray GetRecords(const DataModuleCall& call, const rpc::GetRecordsCall& request) = 0;
    // The number of refused rows; errors receives their packet.
    virtual qint32 ApplyUpdates(const DataModuleCall& call, const rpc::ApplyUpdatesCall& request,
                                QByteArray& errors) = 0;
};

class DataModuleRegistry {
public:
    // Raises std::invalid_argument when a module of that name is already registered.
    void add(std::shared_ptr<DataModule> module);
    DataModule* find(const QString& name) const;
    QStringList names() const;

private:
    QHash<QString, std::shared_ptr<DataModule>> m_modules;
};

// Raised for a call naming a module the server does not have.
inline constexpr const char* kUnknownDataModuleClass = "EUnknownDataModule";

}  // namespace casedesk::localserver
