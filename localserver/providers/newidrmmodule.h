#pragma once
// The account-application data module "INewIDRM" on the server: what a card holder without an
// account reads and files before any login (fields from the client's dataset classes of
// shell/data/newidrmcds.h).
//
// There is no session. A request to pKaUser, pKaSubUser or pKaComp must carry the access key as
// its KEY parameter, else it is refused, and selects its record by the ID and the name together
// (the company by its number and name). Only an open application is reached: read, changed and
// (an assistant's) deleted. Of a closed person's or company's record (enabled, or approved and
// disabled) only its ID, name and status are answered, so the dialogs can say so; a closed
// assistant account is not answered at all (its professional unlinks it, logged in). Reading
// an absent or open record by its ID and name opens it to the asking client identifier (a grant
// kept in NEWIDGRANT); filing a new application ends other clients' grants on its ID. The
// picture providers pKoUserFiles and pKoCompFile take no key: they serve and take only the
// records the client opened that way, so nobody reads another person's ID-card pictures by
// naming his number. A new application gets its status from the server, never from the
// client: not enabled, open (KaUISS, KaSISS, KaCISS = 1), waiting for the authority (admin
// command approve-account).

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
    std::unique_ptr<ProviderEngine> m_statusEngine;  // what closed records show
};

}  // namespace casedesk::localserver
