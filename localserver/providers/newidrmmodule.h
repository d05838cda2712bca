#pragma once
// The account-application data module "INewIDRM" on the server: what a card holder without an
// account reads and files before any login (fields from the client's dataset classes of
// shell/data/newidrmcds.h).
//
// There is no session. A request to pKaUser, pKaSubUser or pKaComp must carry the access key as
// its KEY parameter, else it is refused. Reading such a record opens it to the asking client
// identifier (a grant kept in NEWIDGRANT): a person's or a company's record only while it is
// absent or an open application, an assistant's record always (a professional applicant may have
// to give his assistant account up). The picture providers pKoUserFiles and pKoCompFile take no
// key: they serve and take only the records the client opened that way, so nobody reads another
// person's ID-card pictures by naming his number. A new application gets its status from the
// server, never from the client: not enabled, open (KaUISS, KaSISS, KaCISS = 1), waiting for the
// authority (admin command approve-account).

#include "localserver/providers/providerengine.h"

#include <QSqlDatabase>
#include <QUuid>

#include <memory>

namespace casedesk::localserver {

inline constexpr const char* kNewIDRMModule = "INewIDRM";

// The message of a request with a missing or wrong access key.
QString AccessKeyRefusedMessage();

// The module's own tables: the companies' certificate pictures and the grants.
void CreateNewIDRMTables(QSqlDatabase& db);

class NewIDRMModule {
public:
    NewIDRMModule();
    ~NewIDRMModule();

    // Both raise rpc::RemoteException (class kProviderErrorClass) for a request they refuse.
    QByteArray GetRecords(QSqlDatabase& db, const QUuid& clientId, const QString& accessKey,
                          const rpc::GetRecordsCall& call) const;
    qint32 ApplyUpdates(QSqlDatabase& db, const QUuid& clientId, const rpc::ApplyUpdatesCall& call,
                        QByteArray& errors) const;

    const ProviderEngine& engine() const { return *m_engine; }

private:
    std::unique_ptr<ProviderEngine> m_engine;
};

}  // namespace casedesk::localserver
