#include "platform/rpc/errors.h"

namespace casedesk::rpc {

RpcError::RpcError(const QString& message) : std::runtime_error(message.toStdString()), m_message(message) {}

EnvelopeError::EnvelopeError(Reason reason, const QString& message) : RpcError(message), m_reason(reason) {}

TransportError::TransportError(const QString& message, int httpStatus)
    : RpcError(message), m_httpStatus(httpStatus)
{
}

RemoteException::RemoteException(const QString& remoteClass, const QString& serverMessage)
    : RemoteException(remoteClass, serverMessage, serverMessage)
{
}

RemoteException::RemoteException(const QString& remoteClass, const QString& serverMessage,
                                 const QString& shownText)
    : RpcError(shownText), m_remoteClass(remoteClass), m_serverMessage(serverMessage)
{
}

ServerException::ServerException(const QString& remoteClass, const QString& serverMessage)
    : RemoteException(remoteClass, serverMessage,
                      QStringLiteral("An exception was raised on the server: ") + serverMessage)
{
}

}  // namespace casedesk::rpc
