#include "platform/rpc/dispatcher.h"

#include "platform/rpc/errors.h"

namespace casedesk::rpc {
namespace {

Reply faultReply(const QString& className, const QString& message)
{
    Reply reply;
    reply.fault = RemoteFault{className, message};
    return reply;
}

}  // namespace

QString Dispatcher::key(const QString& library, const QString& service, const QString& operation)
{
    return library + QLatin1Char('\n') + service + QLatin1Char('\n') + operation;
}

void Dispatcher::add(const QString& library, const QString& service, const QString& operation,
                     Handler handler)
{
    m_handlers.insert(key(library, service, operation), std::move(handler));
}

bool Dispatcher::contains(const QString& library, const QString& service, const QString& operation) const
{
    return m_handlers.contains(key(library, service, operation));
}

Reply Dispatcher::dispatch(const Request& request, const CallContext& context) const
{
    const QString name = QStringLiteral("%1.%2.%3").arg(request.library, request.service, request.operation);
    const auto it = m_handlers.constFind(key(request.library, request.service, request.operation));
    if (it == m_handlers.constEnd())
        return faultReply(QLatin1String(kUnknownOperationClass),
                          QStringLiteral("伺服器沒有這個遠端操作: %1").arg(name));
    try {
        FieldReader params(request.params, name);
        CallContext call = context;
        call.session = request.session;
        Reply reply;
        (*it)(call, params, reply);
        params.finish();
        reply.fault.reset();
        return reply;
    } catch (const RemoteException& e) {
        return faultReply(e.className(), e.serverMessage());
    } catch (const MessageError& e) {
        return faultReply(QLatin1String(kBadRequestClass), e.message());
    } catch (const RpcError& e) {
        return faultReply(QLatin1String(kServerErrorClass), e.message());
    } catch (const std::exception& e) {
        return faultReply(QLatin1String(kServerErrorClass), QString::fromUtf8(e.what()));
    }
}

QByteArray Dispatcher::dispatchBody(QByteArrayView requestBody, const CallContext& context) const
{
    Reply reply;
    try {
        reply = dispatch(DecodeRequest(requestBody), context);
    } catch (const MessageError& e) {
        reply = faultReply(QLatin1String(kBadRequestClass), e.message());
    }
    try {
        return EncodeReply(reply);
    } catch (const MessageError& e) {
        // A handler answered with a value this format cannot carry.
        return EncodeReply(faultReply(QLatin1String(kServerErrorClass), e.message()));
    }
}

}  // namespace casedesk::rpc
