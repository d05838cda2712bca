#include "services/ghostscriplibrary.h"

namespace casedesk {

QByteArray TGhostScripService_Proxy::CodeRepToPDF(const QByteArray& CodeRep)
{
    const QString op = QStringLiteral("CodeRepToPDF");
    const rpc::Reply reply = call(op, {{QStringLiteral("CodeRep"), rpc::Value::binary(CodeRep)}});
    return result(reply, op, rpc::ValueType::Binary).bytes();
}

void RegisterGhostScripLibrary()
{
    rpc::ProxyRegistry::instance().add(IGhostScripService::IID, QLatin1String(IGhostScripService::kWireName),
                                       [](rpc::BinMessage& message, rpc::HttpChannel& channel) {
                                           return std::make_unique<TGhostScripService_Proxy>(message,
                                                                                             channel);
                                       });
}

void UnregisterGhostScripLibrary()
{
    rpc::ProxyRegistry::instance().remove(IGhostScripService::IID);
}

}  // namespace casedesk
