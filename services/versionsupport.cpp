#include "services/versionsupport.h"

namespace casedesk {

double TVersionSupportService_Proxy::SupportVersion()
{
    const QString op = QStringLiteral("SupportVersion");
    const rpc::Reply reply = call(op);
    return result(reply, op, rpc::ValueType::Double).toDouble();
}

QDateTime TVersionSupportService_Proxy::SysDate()
{
    const QString op = QStringLiteral("SysDate");
    const rpc::Reply reply = call(op);
    return result(reply, op, rpc::ValueType::DateTime).toDateTime();
}

std::unique_ptr<IVersionSupportService> CoVersionSupportService::Create(rpc::BinMessage& aMessage,
                                                                        rpc::HttpChannel& aTransportChannel)
{
    return std::make_unique<TVersionSupportService_Proxy>(aMessage, aTransportChannel);
}

void RegisterVersionSupport()
{
    rpc::ProxyRegistry::instance().add(
        IVersionSupportService::IID, QLatin1String(IVersionSupportService::kWireName),
        [](rpc::BinMessage& message, rpc::HttpChannel& channel) {
            return std::make_unique<TVersionSupportService_Proxy>(message, channel);
        });
}

void UnregisterVersionSupport()
{
    rpc::ProxyRegistry::instance().remove(IVersionSupportService::IID);
}

}  // namespace casedesk
