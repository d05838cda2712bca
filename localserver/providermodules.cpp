/*
 * Connects the server's data-module calls to the provider engines and builds or upgrades the
 * tables those engines work on. A call brings its session, SessionUser turns that into the user,
 * and the engine receives the connection, the user and the request. The account-application module
 * takes another path: it passes on the caller's client identifier in place of a user. The schema
 * steps that seed a module create its tables first, and those that need application forms print
 * them last, because printing reads the seeded cases back.
 */
#include "localserver/providermodules.h"

#include "localserver/localserver.h"
#include "localserver/printdocuments.h"

#include "localserver/providers/camrmmodule.h"
#include "localserver/providers/cbmrmmodule.h"
#include "localserver/providers/ccmrmmodule.h"
#include "localserver/providers/cdmrmmodule.h"
#include "localserver/providers/postrmmodule.h"
#include "localserver/providers/pubrmmodule.h"
#include "localserver/providers/suggmodule.h"
#include "localserver/providers/twinmodule.h"
#include "localserver/sessions.h"
#include "cases/cam_cbm/twincase.h"
#include "services/qrakalibrary.h"

#include <algorithm>

namespace casedesk::localserver {
namespace {

// Refuses a call without a session before any engine sees it. The result is a reference into the
// call's session, so it must not be kept beyond the call.
const TKaUserInfo& SessionUser(const DataModuleCall& call)
{
    if (!call.session)
        throw ERRNOTLOGIN(QString::fromUtf16(kNotLoggedInMessage));
    return call.session->user;
}

}  // namespace

QByteArray ProviderDataModule::GetRecords(const DataModuleCall& call, const rpc::GetRecordsCall& request)
{
    QSqlDatabase db = call.database.connection();
    return m_engine->GetRecords(db, SessionUser(call), request);
}

// Unlike a read, a change also tells the engine which authority it is for. indexOf gives -1 for a
// path that is not in the list and max lifts that to 0, so an unlisted path counts as the first
// authority; a path at index 2 passes 2.
qint32 ProviderDataModule::ApplyUpdates(const DataModuleCall& call, const rpc::ApplyUpdatesCall& request,
                                        QByteArray& errors)
{
    QSqlDatabase db = call.database.connection();
    // The module path the user logged in at is his authority.
    const int authority = std::max<int>(0, ApplicationServerPaths().indexOf(call.context.path));
    return m_engine->ApplyUpdates(db, SessionUser(call), request, errors, authority);
}

NewIDRMDataModule::NewIDRMDataModule() : m_module(std::make_unique<NewIDRMModule>()) {}

NewIDRMDataModule::~NewIDRMDataModule() = default;

QString NewIDRMDataModule::name() const
{
    return QLatin1String(kNewIDRMModule);
}

QByteArray NewIDRMDataModule::GetRecords(const DataModuleCall& call, const rpc::GetRecordsCall& request)
{
    QSqlDatabase db = call.database.connection();
    return m_module->GetRecords(db, call.context.clientId, call.accessKey, request);
}

qint32 NewIDRMDataModule::ApplyUpdates(const DataModuleCall& call, const rpc::ApplyUpdatesCall& request,
                                       QByteArray& errors)
{
    QSqlDatabase db = call.database.connection();
    return m_module->ApplyUpdates(db, call.context.clientId, request, errors);
}

// An engine is made once here and then shared, as const, by the calls its module serves. Its rules
// must therefore be complete when the Make function returns; none can be added after registration.
void AddProviderModules(DataModuleRegistry& registry)
{
    registry.add(std::make_shared<ProviderDataModule>(MakePubRMEngine()));
    registry.add(std::make_shared<ProviderDataModule>(MakeCAMRMEngine()));
    registry.add(std::make_shared<ProviderDataModule>(MakeCBMRMEngine()));
    registry.add(std::make_shared<ProviderDataModule>(MakePostRMEngine()));
    registry.add(std::make_shared<NewIDRMDataModule>());
    registry.add(std::make_shared<ProviderDataModule>(MakeCCMRMEngine()));
    registry.add(std::make_shared<ProviderDataModule>(MakeCDMRMEngine()));
    registry.add(std::make_shared<ProviderDataModule>(MakeSuggEngine()));
}

void CreateProviderTablesVersion2(Database& database)
{
    QSqlDatabase db = database.connection();
    CreatePubRMTables(db);
    SeedPubRM(db);
}

void CreateProviderTablesVersion3(Database& database)
{
    QSqlDatabase db = database.connection();
    CreateCAMRMTables(db);
    SeedCAMRM(db);
    // Must follow the seed: SeedCAMRM stores the application forms with empty content, and this
    // call fills them by printing each form's case from the database. Run earlier, it would find
    // neither the cases nor their attachment rows.
    StoreSeededApplicationForms(database, PrintDocument::CAMApplication);
}

void CreatePostRMTablesVersion4(Database& database)
{
    QSqlDatabase db = database.connection();
    CreatePostRMTables(db);
    SeedPostRM(db);
}

void CreateNewIDRMTablesVersion5(Database& database)
{
    QSqlDatabase db = database.connection();
    CreateNewIDRMTables(db);
}

void UpgradeProviderTablesVersion6(Database& database)
{
    QSqlDatabase db = database.connection();
    UpgradePubRMSavedPages(db);
}

void CreateCCMRMTablesVersion7(Database& database)
{
    QSqlDatabase db = database.connection();
    CreateCCMRMTables(db);
    SeedCCMRM(db);
    StoreSeededApplicationForms(database, PrintDocument::CCMFiling);
}

void CreateCDMRMTablesVersion8(Database& database)
{
    QSqlDatabase db = database.connection();
    CreateCDMRMTables(db);
    SeedCDMRM(db);
}

void CreateSuggTablesVersion9(Database& database)
{
    QSqlDatabase db = database.connection();
    CreateSuggTables(db);
    SeedSugg(db);
}

void CreateCBMRMTablesVersion10(Database& database)
{
    QSqlDatabase db = database.connection();
    CreateCBMRMTables(db);
    SeedCBMRM(db);
    StoreSeededApplicationForms(database, PrintDocument::CBMApplication);
}

void UpgradeTwinSeedsVersion11(Database& database)
{
    QSqlDatabase db = database.connection();
    // The kinds of earlier seeds that the client's own kinds replace ("委託書", "其他文件"; the
    // site inspection's "消防安全設備竣工圖"): gone from the list unless an attachment or a change
    // request holds one.
    const struct {
        const cases::TwinCase* client;
        QStringList replaced;
    } modules[] = {{&cases::PlanReview(), {QStringLiteral("03"), QStringLiteral("04")}},
                   {&cases::SiteInspection(), {QStringLiteral("01"), QStringLiteral("04")}}};
    for (const auto& [client, replaced] : modules) {
        StoreAttachmentKinds(db, *client);
        // The code is bound three times, once for each placeholder: the list row, the attachments
        // and the change requests. If a single attachment still has kind "03", the first NOT
        // EXISTS is false and the row stays, so that attachment keeps the name of its kind. A
        // second run finds nothing more to delete.
        for (const QString& kind : replaced)
            ExecSql(db,
                    client->Name(u"DELETE FROM @ATTSKIND WHERE @ATTSKIND = ?"
                                 u" AND NOT EXISTS (SELECT 1 FROM @ATTS WHERE @ATTSKIND = ?)"
                                 u" AND NOT EXISTS (SELECT 1 FROM @ATTC WHERE @ATTSKIND = ?)"),
                    {kind, kind, kind});
        // Earlier seeds gave their cases a 建築類別 that no case frame offers.
        ExecSql(db, client->Name(u"UPDATE @ SET USETYPE = ? WHERE USETYPE = 'B類'"), {seed::UseType()});
    }
}

}  // namespace casedesk::localserver
