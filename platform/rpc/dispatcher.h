#pragma once
// The server side of the message format: a request is decoded, dispatched to the handler
// registered for its library, service and operation, and answered with the handler's reply or
// with the exception it raised.
//
// A handler reads its parameters in wire order from the FieldReader (every parameter must be
// read: one left over is refused) and fills the reply's result and out parameters. To answer
// with a server exception it throws a RemoteException (its class name and message travel); any
// other exception travels as class "EServerError" with its text. A handler that opens a session
// gives its secret in the reply's session; which calls need one, and checking the secret and
// number a call carries (CallContext::session), is the server's.

#include "platform/rpc/message.h"

#include <QHash>
#include <QUuid>

#include <functional>

namespace casedesk::rpc {

// Exception classes the dispatcher itself answers with.
inline constexpr const char* kUnknownOperationClass = "EUnknownOperation";
inline constexpr const char* kBadRequestClass = "EBadRequest";
inline constexpr const char* kServerErrorClass = "EServerError";

struct CallContext {
    QUuid clientId;  // the envelope's client identifier (in the clear: it proves nothing)
    QString path;    // the module path the request was posted to
    std::optional<SessionTicket> session{};  // the session secret and number the request carries
};

class Dispatcher {
public:
    using Handler = std::function<void(const CallContext& context, FieldReader& params, Reply& reply)>;

    void add(const QString& library, const QString& service, const QString& operation, Handler handler);
    bool contains(const QString& library, const QString& service, const QString& operation) const;

    // Never throws for what the request or a handler does wrong: that becomes the reply's fault.
    Reply dispatch(const Request& request, const CallContext& context) const;
    // The same from a request body to a reply body; an undecodable body is answered with
    // a kBadRequestClass fault.
    QByteArray dispatchBody(QByteArrayView requestBody, const CallContext& context) const;

private:
    static QString key(const QString& library, const QString& service, const QString& operation);
    QHash<QString, Handler> m_handlers;
};

}  // namespace casedesk::rpc
