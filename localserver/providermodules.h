#pragma once
// The data modules the provider engine serves (localserver/providers), registered on the server
// and their tables added to its schema.

#include "localserver/database.h"
#include "localserver/datamodules.h"
#include "localserver/providers/newidrmmodule.h"
#include "localserver/providers/providerengine.h"

#include <memory>

namespace casedesk::localserver {

// A data module whose providers an engine serves: the session user decides what is seen and
// changed; the engine works on the server's database.
class ProviderDataModule : public DataModule {
public:
    explicit ProviderDataModule(std::shared_ptr<const ProviderEngine> engine) : m_engine(std::move(engine)) {}

    QString name() const override { return m_engine->moduleName(); }
    QByteArray GetRecords(const DataModuleCall& call, const rpc::GetRecordsCall& request) override;
    qint32 ApplyUpdates(const DataModuleCall& call, const rpc::ApplyUpdatesCall& request,
                        QByteArray& errors) override;

private:
    std::shared_ptr<const ProviderEngine> m_engine;
};

// The account-application module "INewIDRM": no session; the access key and the caller's client
// identifier decide (localserver/providers/newidrmmodule.h).
class NewIDRMDataModule : public DataModule {
public:
    NewIDRMDataModule();
    ~NewIDRMDataModule() override;

    QString name() const override;
    bool requiresSession() const override { return false; }
    QByteArray GetRecords(const DataModuleCall& call, const rpc::GetRecordsCall& request) override;
    qint32 ApplyUpdates(const DataModuleCall& call, const rpc::ApplyUpdatesCall& request,
                        QByteArray& errors) override;

private:
    std::unique_ptr<NewIDRMModule> m_module;
};

// Registers every provider module of the server ("IPubRM", "ICAMRM", "ICBMRM", "IPostRM", "INewIDRM",
// "ICCMRM", "ICDMRM", "ISugg").
void AddProviderModules(DataModuleRegistry& registry);

// Schema version 2: the public data module's tables and their seed rows.
void CreateProviderTablesVersion2(Database& database);
// Schema version 3: the plan-review module's tables, code tables and demo cases.
void CreateProviderTablesVersion3(Database& database);
// Schema version 4: the address module's name lists.
void CreatePostRMTablesVersion4(Database& database);
// Schema version 5: the account-application module's tables.
void CreateNewIDRMTablesVersion5(Database& database);
// Schema version 6: a saved page's content row may reach the server before its header.
void UpgradeProviderTablesVersion6(Database& database);
// Schema version 7: the inspection-report module's tables, code tables and demo cases.
void CreateCCMRMTablesVersion7(Database& database);
// Schema version 8: the supervision module's tables and demo cases.
void CreateCDMRMTablesVersion8(Database& database);
// Schema version 9: the bulletin board's posts and their seed rows.
void CreateSuggTablesVersion9(Database& database);
// Schema version 10: the site-inspection module's tables, code tables and demo cases.
void CreateCBMRMTablesVersion10(Database& database);
// Schema version 11: the plan-review and site-inspection kind lists name every attachment kind the
// client gives or asks for, and the cases of earlier seeds get a 建築類別 the case frames offer.
void UpgradeTwinSeedsVersion11(Database& database);

}  // namespace casedesk::localserver
