#pragma once
// The client side of a remote service: a proxy sends each operation of its interface through a
// message and a channel; the remote-service object hands out proxies by interface identifier
// from the classes registered for them.

#include "platform/rpc/httpchannel.h"
#include "platform/rpc/message.h"
#include "platform/rpc/registry.h"

#include <QPointer>

#include <memory>

namespace casedesk::rpc {

class Proxy {
public:
    // The message and channel must outlive the proxy (a channel that is gone is reported as
    // a TransportError).
    Proxy(BinMessage& message, HttpChannel& channel);
    virtual ~Proxy();
    Proxy(const Proxy&) = delete;
    Proxy& operator=(const Proxy&) = delete;

    // The service's wire name, sent as the service of every request.
    virtual QString interfaceName() const = 0;
    // The service library's name.
    virtual QString libraryName() const = 0;

    BinMessage& message() const { return m_message; }
    HttpChannel& channel() const;

protected:
    // One request: library, this service, the operation and its parameters in wire order;
    // returns the reply to read "Result" and the out parameters from.
    Reply call(const QString& operation, const FieldList& params = {});
    // The reader of the reply's out parameters, named for the operation in error texts.
    FieldReader outReader(const Reply& reply, const QString& operation) const;
    // The reply's result, checked for its type.
    const Value& result(const Reply& reply, const QString& operation, ValueType type) const;

private:
    BinMessage& m_message;
    QPointer<HttpChannel> m_channel;
};

// The remote-service object: a message and a channel from which proxies are asked for by
// their interface (the interface class names its identifier as IID).
class RemoteService {
public:
    RemoteService(BinMessage& message, HttpChannel& channel) : m_message(message), m_channel(channel) {}

    template <class Interface>
    std::unique_ptr<Interface> As() const
    {
        std::unique_ptr<Proxy> proxy = ProxyRegistry::instance().create(Interface::IID, m_message, m_channel);
        auto* typed = dynamic_cast<Interface*>(proxy.get());
        if (!typed)
            throw RpcError(QStringLiteral("%1 的代理類別沒有實作所要的介面").arg(proxy->interfaceName()));
        proxy.release();
        return std::unique_ptr<Interface>(typed);
    }

    BinMessage& message() const { return m_message; }
    HttpChannel& channel() const { return m_channel; }

private:
    BinMessage& m_message;
    HttpChannel& m_channel;
};

}  // namespace casedesk::rpc
