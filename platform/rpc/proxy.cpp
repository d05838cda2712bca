#include "platform/rpc/proxy.h"

namespace casedesk::rpc {

Proxy::Proxy(BinMessage& message, HttpChannel& channel) : m_message(message), m_channel(&channel) {}

Proxy::~Proxy() = default;

HttpChannel& Proxy::channel() const
{
    if (!m_channel)
        throw TransportError(QStringLiteral("%1 的連線已被關閉").arg(interfaceName()));
    return *m_channel;
}

Reply Proxy::call(const QString& operation, const FieldList& params)
{
    return channel().Dispatch(m_message, Request{libraryName(), interfaceName(), operation, params});
}

FieldReader Proxy::outReader(const Reply& reply, const QString& operation) const
{
    return FieldReader(reply.out, QStringLiteral("%1.%2").arg(interfaceName(), operation));
}

const Value& Proxy::result(const Reply& reply, const QString& operation, ValueType type) const
{
    const QString where = QStringLiteral("%1.%2").arg(interfaceName(), operation);
    if (!reply.result)
        throw MessageError(QStringLiteral("遠端回覆 %1 缺少 \"Result\"").arg(where));
    if (reply.result->type() != type)
        throw MessageError(QStringLiteral("遠端回覆 %1 的 \"Result\" 型別應為 %2, 收到 %3")
                               .arg(where, typeTag(type), typeTag(reply.result->type())));
    return *reply.result;
}

}  // namespace casedesk::rpc
