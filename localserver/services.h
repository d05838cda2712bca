#pragma once
// The services the server answers, each registered on a dispatcher:
//   QRAKaLibrary    QRAKaService (LoginByCDC, LogOut), the print services, KaPubService
//   VersionSupport  VersionSupportService (SupportVersion, SysDate)
//   UpdateLibrary   UpdateService (UpdateCheck, UpdateClient, UpdateSize, UpdateChunk)
//   AppServer       GetRecords / ApplyUpdates of the registered data modules
// Every QRAKaLibrary call but LoginByCDC and LogOut needs the caller's session at the module
// path it calls, shown by the session's secret and a fresh number (sessions.h; ERRNOTLOGIN
// otherwise); the version and update services need none. LoginByCDC answers the new session's
// secret in its reply's "session"; a refused or failed login never ends or changes another
// client's session.

#include "localserver/accounts.h"
#include "localserver/database.h"
#include "localserver/datamodules.h"
#include "localserver/serverstate.h"
#include "localserver/sessions.h"
#include "localserver/updatefolder.h"
#include "platform/rpc/dispatcher.h"

namespace casedesk::localserver {

// What the handlers share. Lives as long as the dispatchers that use it, in their thread.
struct ServerContext {
    ServerContext(Database& db, const QString& updateFolder, const QString& accountAccessKey)
        : database(db),
          accounts(db),
          sessions(db),
          state(db),
          updates(updateFolder),
          accessKey(accountAccessKey)
    {
    }

    Database& database;
    AccountStore accounts;
    SessionStore sessions;
    ServerState state;
    UpdateFolder updates;
    QString accessKey;  // the account-application access key (serversettings.h)
    DataModuleRegistry dataModules;
};

void AddMainServices(rpc::Dispatcher& dispatcher, ServerContext& context);
void AddVersionSupport(rpc::Dispatcher& dispatcher, ServerContext& context);
void AddUpdateService(rpc::Dispatcher& dispatcher, ServerContext& context);
void AddDataModules(rpc::Dispatcher& dispatcher, ServerContext& context);

}  // namespace casedesk::localserver
