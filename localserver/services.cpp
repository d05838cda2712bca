#include "localserver/services.h"

#include "framework/core/dates.h"
#include "localserver/printdocuments.h"
#include "services/qrakalibrary.h"
#include "services/updatelibrary.h"
#include "services/versionsupport.h"

namespace casedesk::localserver {
namespace {

using rpc::CallContext;
using rpc::FieldReader;
using rpc::Reply;
using rpc::Value;

const QString kResult = QStringLiteral("Result");

void addPrint(rpc::Dispatcher& dispatcher, ServerContext& context, const char* service, const char* operation,
              const char* keyName, bool wideKey, PrintDocument document)
{
    const QString key = QLatin1String(keyName);
    dispatcher.add(
        QLatin1String(kQRAKaLibrary), QLatin1String(service), QLatin1String(operation),
        [&context, key, wideKey, document](const CallContext& call, FieldReader& params, Reply& reply) {
            const Session session = context.sessions.require(call);
            const QString recordKey = wideKey ? params.readWide(key) : params.readAnsi(key);
            reply.result = Value::binary(RenderPrintDocument(
                context.database, {document, recordKey, session.user, context.state.now()}));
        });
}

void logPub(ServerContext& context, const Session& session, const QString& operation,
            const QVariantList& values)
{
    context.database.exec(
        QStringLiteral("INSERT INTO KAPUBLOG (OPERATION, LOGTIME, SESSIONUSER, SESSIONKIND,"
                       " CUSERID, CMSG, KaUSERID, KaUSERNAME, SBMNAME, USERANSWER)"
                       " VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
        QVariantList{operation, context.state.now().toString(QLatin1String(kDateTimeFormat)),
                     session.user.UserID(), static_cast<int>(session.user.UserKind())} +
            values);
}

}  // namespace

void AddMainServices(rpc::Dispatcher& dispatcher, ServerContext& context)
{
    const QString lib = QLatin1String(kQRAKaLibrary);
    const QString ka = QLatin1String(IQRAKaService::kWireName);

    dispatcher.add(lib, ka, QStringLiteral("LoginByCDC"),
                   [&context](const CallContext& call, FieldReader& params, Reply& reply) {
                       const QString userId = params.readAnsi(QStringLiteral("UserID"));
                       const QString userName = params.readWide(QStringLiteral("UserName"));
                       if (call.clientId.isNull())
                           throw rpc::RemoteException(QLatin1String(rpc::kBadRequestClass),
                                                      QStringLiteral("訊息沒有用戶端識別碼"));
                       // A login that carries the client's session is that session's: a refused
                       // card then ends it. Any other login leaves the session it finds alone
                       // unless it succeeds (the identifier is then bound anew).
                       const bool ownSession = context.sessions.admit(call).has_value();
                       Transaction transaction(context.database);
                       const std::optional<TKaUserInfo> user = context.accounts.findForCard(userId, userName);
                       if (!user) {
                           if (ownSession)
                               context.sessions.end(call.clientId);
                           transaction.commit();
                           reply.result = Value::boolean(false);
                           return;
                       }
                       const QDateTime now = context.state.now();
                       context.accounts.noteLogin(*user, now);
                       transaction.commit();
                       // Last, in one statement: a login that fails before leaves the session
                       // it found as it was.
                       const QByteArray secret = context.sessions.bind(call.clientId, call.path, *user, now);
                       reply.result = Value::boolean(true);
                       reply.out.append({QStringLiteral("KaUserInfo"), user->toValue()});
                       reply.session = secret;
                   });

    // Never raises for a missing session: logging out twice, or without a login, is fine. Only
    // a call of the session ends it.
    dispatcher.add(lib, ka, QStringLiteral("LogOut"),
                   [&context](const CallContext& call, FieldReader&, Reply&) {
                       if (context.sessions.admit(call))
                           context.sessions.end(call.clientId);
                   });

    const char* print = IQRAKaPrintService::kWireName;
    addPrint(dispatcher, context, print, "PrintCCM", "CCMID", false, PrintDocument::CCMFiling);
    addPrint(dispatcher, context, print, "PreViewCCM", "CCMID", false, PrintDocument::CCMPreview);
    addPrint(dispatcher, context, print, "PrintAcceptCCM", "CCMID", false, PrintDocument::CCMAcceptance);
    addPrint(dispatcher, context, ICAMPrintService::kWireName, "PreViewCAM", "CAMID", false,
             PrintDocument::CAMApplication);
    addPrint(dispatcher, context, ICAMPrintService::kWireName, "GetSignedPDF", "aCAMATTSGUID", true,
             PrintDocument::CAMSignedDrawing);
    addPrint(dispatcher, context, ICBMPrintService::kWireName, "PreViewCBM", "CBMID", false,
             PrintDocument::CBMApplication);
    addPrint(dispatcher, context, ICBMPrintService::kWireName, "GetSignedPDF", "aCBMATTSGUID", true,
             PrintDocument::CBMSignedDrawing);

    const QString pub = QLatin1String(IKaPubService::kWireName);
    dispatcher.add(
        lib, pub, QStringLiteral("NotifyToUser"),
        [&context](const CallContext& call, FieldReader& params, Reply&) {
            const Session session = context.sessions.require(call);
            const QString userId = params.readAnsi(QStringLiteral("cUserID"));
            const QString message = params.readUtf8(QStringLiteral("cMsg"));
            logPub(context, session, QStringLiteral("NotifyToUser"), {userId, message, {}, {}, {}, {}});
        });
    dispatcher.add(lib, pub, QStringLiteral("LogKaCompStaffNotify"),
                   [&context](const CallContext& call, FieldReader& params, Reply&) {
                       const Session session = context.sessions.require(call);
                       const QString kaUserId = params.readWide(QStringLiteral("cKaUserID"));
                       const QString kaUserName = params.readWide(QStringLiteral("cKaUserName"));
                       const QString siteName = params.readWide(QStringLiteral("cSBMName"));
                       const bool answer = params.readBoolean(QStringLiteral("bUserAnswer"));
                       logPub(context, session, QStringLiteral("LogKaCompStaffNotify"),
                              {{}, {}, kaUserId, kaUserName, siteName, answer ? 1 : 0});
                   });
}

void AddVersionSupport(rpc::Dispatcher& dispatcher, ServerContext& context)
{
    const QString lib = QLatin1String(kVersionSupportLibrary);
    const QString svc = QLatin1String(IVersionSupportService::kWireName);
    dispatcher.add(lib, svc, QStringLiteral("SupportVersion"),
                   [&context](const CallContext&, FieldReader&, Reply& reply) {
                       reply.result = Value::real(context.state.serviceVersion());
                   });
    dispatcher.add(lib, svc, QStringLiteral("SysDate"),
                   [&context](const CallContext&, FieldReader&, Reply& reply) {
                       reply.result = Value::dateTime(context.state.now());
                   });
}

void AddUpdateService(rpc::Dispatcher& dispatcher, ServerContext& context)
{
    const QString lib = QLatin1String(kUpdateLibrary);
    const QString svc = QLatin1String(IUpdateService::kWireName);
    const QString fileName = QStringLiteral("FileName");
    dispatcher.add(lib, svc, QStringLiteral("UpdateCheck"),
                   [&context, fileName](const CallContext&, FieldReader& params, Reply& reply) {
                       const QString file = params.readAnsi(fileName);
                       const QString version = params.readAnsi(QStringLiteral("Version"));
                       reply.result = Value::boolean(context.updates.needsUpdate(file, version));
                   });
    dispatcher.add(lib, svc, QStringLiteral("UpdateClient"),
                   [&context, fileName](const CallContext&, FieldReader& params, Reply& reply) {
                       reply.result = Value::binary(context.updates.whole(params.readAnsi(fileName)));
                   });
    dispatcher.add(lib, svc, QStringLiteral("UpdateSize"),
                   [&context, fileName](const CallContext&, FieldReader& params, Reply& reply) {
                       reply.result = Value::integer(context.updates.size(params.readAnsi(fileName)));
                   });
    dispatcher.add(lib, svc, QStringLiteral("UpdateChunk"),
                   [&context, fileName](const CallContext&, FieldReader& params, Reply& reply) {
                       const QString file = params.readAnsi(fileName);
                       qint32 position = params.readInteger(QStringLiteral("StartPos"));
                       const qint32 count = params.readInteger(QStringLiteral("Count"));
                       reply.result = Value::binary(context.updates.chunk(file, position, count));
                       reply.out.append({QStringLiteral("StartPos"), Value::integer(position)});
                   });
}

void AddDataModules(rpc::Dispatcher& dispatcher, ServerContext& context)
{
    auto moduleFor = [&context](const CallContext& call, const QString& name) {
        DataModule* module = context.dataModules.find(name);
        if (!module)
            throw rpc::RemoteException(QLatin1String(kUnknownDataModuleClass),
                                       QStringLiteral("伺服器沒有資料模組: %1").arg(name.left(100)));
        DataModuleCall moduleCall{call, context.sessions.admit(call), context.database, context.state,
                                  context.accessKey};
        if (module->requiresSession() && !moduleCall.session)
            throw ERRNOTLOGIN(QString::fromUtf16(kNotLoggedInMessage));
        return std::make_pair(module, moduleCall);
    };
    rpc::AddAppServer(
        dispatcher,
        [moduleFor](const CallContext& call, const rpc::GetRecordsCall& request) {
            auto [module, moduleCall] = moduleFor(call, request.module);
            return module->GetRecords(moduleCall, request);
        },
        [moduleFor](const CallContext& call, const rpc::ApplyUpdatesCall& request, QByteArray& errors) {
            auto [module, moduleCall] = moduleFor(call, request.module);
            return module->ApplyUpdates(moduleCall, request, errors);
        });
}

}  // namespace casedesk::localserver
