#include "services/qrakalibrary.h"

#include "platform/rpc/registry.h"

namespace casedesk {

using rpc::Value;
using rpc::ValueType;

void TQRAKaService_Proxy::LogOut()
{
    call(QStringLiteral("LogOut"));
}

bool TQRAKaService_Proxy::LoginByCDC(const QString& UserID, const QString& UserName,
                                     std::unique_ptr<TKaUserInfo>& KaUserInfo)
{
    const QString op = QStringLiteral("LoginByCDC");
    KaUserInfo.reset();
    const rpc::Reply reply = call(op, {{QStringLiteral("UserID"), Value::ansi(UserID)},
                                       {QStringLiteral("UserName"), Value::wide(UserName)}});
    const bool answer = result(reply, op, ValueType::Boolean).toBool();
    rpc::FieldReader out = outReader(reply, op);
    std::unique_ptr<TKaUserInfo> info;
    // A login that is refused may come without a user record.
    if (!out.atEnd()) {
        info = std::make_unique<TKaUserInfo>();
        info->fromFields(out.readStruct(QStringLiteral("KaUserInfo")));
    }
    out.finish();
    KaUserInfo = std::move(info);
    return answer;
}

QByteArray TQRAKaPrintService_Proxy::PrintCCM(const QString& CCMID)
{
    const QString op = QStringLiteral("PrintCCM");
    const rpc::Reply reply = call(op, {{QStringLiteral("CCMID"), Value::ansi(CCMID)}});
    return result(reply, op, ValueType::Binary).bytes();
}

QByteArray TQRAKaPrintService_Proxy::PreViewCCM(const QString& CCMID)
{
    const QString op = QStringLiteral("PreViewCCM");
    const rpc::Reply reply = call(op, {{QStringLiteral("CCMID"), Value::ansi(CCMID)}});
    return result(reply, op, ValueType::Binary).bytes();
}

QByteArray TQRAKaPrintService_Proxy::PrintAcceptCCM(const QString& CCMID)
{
    const QString op = QStringLiteral("PrintAcceptCCM");
    const rpc::Reply reply = call(op, {{QStringLiteral("CCMID"), Value::ansi(CCMID)}});
    return result(reply, op, ValueType::Binary).bytes();
}

QByteArray TCAMPrintService_Proxy::PreViewCAM(const QString& CAMID)
{
    const QString op = QStringLiteral("PreViewCAM");
    const rpc::Reply reply = call(op, {{QStringLiteral("CAMID"), Value::ansi(CAMID)}});
    return result(reply, op, ValueType::Binary).bytes();
}

QByteArray TCAMPrintService_Proxy::GetSignedPDF(const QString& aCAMATTSGUID)
{
    const QString op = QStringLiteral("GetSignedPDF");
    const rpc::Reply reply = call(op, {{QStringLiteral("aCAMATTSGUID"), Value::wide(aCAMATTSGUID)}});
    return result(reply, op, ValueType::Binary).bytes();
}

QByteArray TCBMPrintService_Proxy::PreViewCBM(const QString& CBMID)
{
    const QString op = QStringLiteral("PreViewCBM");
    const rpc::Reply reply = call(op, {{QStringLiteral("CBMID"), Value::ansi(CBMID)}});
    return result(reply, op, ValueType::Binary).bytes();
}

QByteArray TCBMPrintService_Proxy::GetSignedPDF(const QString& aCBMATTSGUID)
{
    const QString op = QStringLiteral("GetSignedPDF");
    const rpc::Reply reply = call(op, {{QStringLiteral("aCBMATTSGUID"), Value::wide(aCBMATTSGUID)}});
    return result(reply, op, ValueType::Binary).bytes();
}

void TKaPubService_Proxy::NotifyToUser(const QString& cUserID, const QString& cMsg)
{
    call(QStringLiteral("NotifyToUser"),
         {{QStringLiteral("cUserID"), Value::ansi(cUserID)}, {QStringLiteral("cMsg"), Value::utf8(cMsg)}});
}

void TKaPubService_Proxy::LogKaCompStaffNotify(const QString& cKaUserID, const QString& cKaUserName,
                                               const QString& cSBMName, bool bUserAnswer)
{
    call(QStringLiteral("LogKaCompStaffNotify"),
         {{QStringLiteral("cKaUserID"), Value::wide(cKaUserID)},
          {QStringLiteral("cKaUserName"), Value::wide(cKaUserName)},
          {QStringLiteral("cSBMName"), Value::wide(cSBMName)},
          {QStringLiteral("bUserAnswer"), Value::boolean(bUserAnswer)}});
}

std::unique_ptr<IQRAKaPrintService> CoQRAKaPrintService::Create(rpc::BinMessage& aMessage,
                                                                rpc::HttpChannel& aTransportChannel)
{
    return std::make_unique<TQRAKaPrintService_Proxy>(aMessage, aTransportChannel);
}

std::unique_ptr<ICAMPrintService> CoCAMPrintService::Create(rpc::BinMessage& aMessage,
                                                            rpc::HttpChannel& aTransportChannel)
{
    return std::make_unique<TCAMPrintService_Proxy>(aMessage, aTransportChannel);
}

std::unique_ptr<ICBMPrintService> CoCBMPrintService::Create(rpc::BinMessage& aMessage,
                                                            rpc::HttpChannel& aTransportChannel)
{
    return std::make_unique<TCBMPrintService_Proxy>(aMessage, aTransportChannel);
}

std::unique_ptr<IKaPubService> CoKaPubService::Create(rpc::BinMessage& aMessage,
                                                      rpc::HttpChannel& aTransportChannel)
{
    return std::make_unique<TKaPubService_Proxy>(aMessage, aTransportChannel);
}

namespace {

template <class ProxyClass>
void addProxy(const QUuid& iid, const char* wireName)
{
    rpc::ProxyRegistry::instance().add(iid, QLatin1String(wireName),
                                       [](rpc::BinMessage& message, rpc::HttpChannel& channel) {
                                           return std::make_unique<ProxyClass>(message, channel);
                                       });
}

const QStringList& kindNames()
{
    static const QStringList names{KaUserKindName(TKaUserKind_KaUSER), KaUserKindName(TKaUserKind_KaSUBUSER),
                                   KaUserKindName(TKaUserKind_KaCOMPANY)};
    return names;
}

}  // namespace

void RegisterQRAKaLibrary()
{
    rpc::ComplexTypeRegistry::instance().add(QLatin1String(TKaUserInfo::kTypeName),
                                             [] { return std::make_unique<TKaUserInfo>(); });
    rpc::ExceptionRegistry::instance().add<ERRNOTLOGIN>(QLatin1String(ERRNOTLOGIN::kClassName));
    addProxy<TQRAKaService_Proxy>(IQRAKaService::IID, IQRAKaService::kWireName);
    addProxy<TQRAKaPrintService_Proxy>(IQRAKaPrintService::IID, IQRAKaPrintService::kWireName);
    addProxy<TCAMPrintService_Proxy>(ICAMPrintService::IID, ICAMPrintService::kWireName);
    addProxy<TCBMPrintService_Proxy>(ICBMPrintService::IID, ICBMPrintService::kWireName);
    addProxy<TKaPubService_Proxy>(IKaPubService::IID, IKaPubService::kWireName);
    auto& enums = rpc::EnumRegistry::instance();
    enums.addEnum(QLatin1String(kKaUserKindTypeName), kindNames());
    for (const QString& name : kindNames())
        enums.addWireName(QLatin1String(kKaUserKindTypeName), name, name);
}

void UnregisterQRAKaLibrary()
{
    rpc::ComplexTypeRegistry::instance().remove(QLatin1String(TKaUserInfo::kTypeName));
    rpc::ExceptionRegistry::instance().remove(QLatin1String(ERRNOTLOGIN::kClassName));
    for (const QUuid& iid : {IQRAKaService::IID, IQRAKaPrintService::IID, ICAMPrintService::IID,
                             ICBMPrintService::IID, IKaPubService::IID})
        rpc::ProxyRegistry::instance().remove(iid);
    rpc::EnumRegistry::instance().remove(QLatin1String(kKaUserKindTypeName));
}

}  // namespace casedesk
