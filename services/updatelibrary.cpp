#include "services/updatelibrary.h"

namespace casedesk {

using rpc::Value;
using rpc::ValueType;

bool TUpdateService_Proxy::UpdateCheck(const QString& FileName, const QString& Version)
{
    const QString op = QStringLiteral("UpdateCheck");
    const rpc::Reply reply = call(op, {{QStringLiteral("FileName"), Value::ansi(FileName)},
                                       {QStringLiteral("Version"), Value::ansi(Version)}});
    return result(reply, op, ValueType::Boolean).toBool();
}

QByteArray TUpdateService_Proxy::UpdateClient(const QString& FileName)
{
    const QString op = QStringLiteral("UpdateClient");
    const rpc::Reply reply = call(op, {{QStringLiteral("FileName"), Value::ansi(FileName)}});
    return result(reply, op, ValueType::Binary).bytes();
}

qint32 TUpdateService_Proxy::UpdateSize(const QString& FileName)
{
    const QString op = QStringLiteral("UpdateSize");
    const rpc::Reply reply = call(op, {{QStringLiteral("FileName"), Value::ansi(FileName)}});
    return result(reply, op, ValueType::Integer).toInt();
}

QByteArray TUpdateService_Proxy::UpdateChunk(const QString& FileName, qint32& StartPos, qint32 Count)
{
    const QString op = QStringLiteral("UpdateChunk");
    const rpc::Reply reply = call(op, {{QStringLiteral("FileName"), Value::ansi(FileName)},
                                       {QStringLiteral("StartPos"), Value::integer(StartPos)},
                                       {QStringLiteral("Count"), Value::integer(Count)}});
    const QByteArray bytes = result(reply, op, ValueType::Binary).bytes();
    rpc::FieldReader out = outReader(reply, op);
    const qint32 next = out.readInteger(QStringLiteral("StartPos"));
    out.finish();
    StartPos = next;
    return bytes;
}

std::unique_ptr<IUpdateService> CoUpdateService::Create(rpc::BinMessage& aMessage,
                                                        rpc::HttpChannel& aTransportChannel)
{
    return std::make_unique<TUpdateService_Proxy>(aMessage, aTransportChannel);
}

void RegisterUpdateLibrary()
{
    rpc::ProxyRegistry::instance().add(IUpdateService::IID, QLatin1String(IUpdateService::kWireName),
                                       [](rpc::BinMessage& message, rpc::HttpChannel& channel) {
                                           return std::make_unique<TUpdateService_Proxy>(message, channel);
                                       });
}

void UnregisterUpdateLibrary()
{
    rpc::ProxyRegistry::instance().remove(IUpdateService::IID);
}

}  // namespace casedesk
