#include "platform/rpc/serverendpoint.h"

#include "platform/rpc/envelope.h"
#include "platform/rpc/errors.h"

#include <QHttpServer>
#include <QHttpServerRequest>
#include <QHttpServerResponse>
#include <QRegularExpression>

namespace casedesk::rpc {

ServerEndpoint::ServerEndpoint(std::shared_ptr<const Dispatcher> dispatcher, const QString& path,
                               const std::optional<MessageKeys>& keys, qint64 maxBodyBytes)
    : m_dispatcher(std::move(dispatcher)), m_path(path), m_keys(keys), m_maxBodyBytes(maxBodyBytes)
{
}

HttpAnswer ServerEndpoint::handle(QByteArrayView requestBody) const
{
    OpenedEnvelope opened;
    try {
        opened = OpenEnvelope(requestBody, m_keys ? &m_keys->sendKey : nullptr, m_maxBodyBytes);
    } catch (const RpcError& e) {
        const auto* envelopeError = dynamic_cast<const EnvelopeError*>(&e);
        const bool tooLarge = envelopeError && envelopeError->reason() == EnvelopeError::Reason::TooLarge;
        QString reason = e.message();
        reason.replace(QLatin1Char('\n'), QLatin1Char(' '));
        return HttpAnswer{tooLarge ? 413 : 400, QByteArrayLiteral("text/plain; charset=utf-8"),
                          reason.toUtf8() + '\n'};
    }
    const QByteArray replyBody =
        m_dispatcher->dispatchBody(opened.body, CallContext{opened.clientId, m_path});
    return HttpAnswer{200, QByteArrayLiteral("application/octet-stream"),
                      SealEnvelope(replyBody, opened.clientId, m_keys ? &m_keys->receiveKey : nullptr)};
}

void MountEndpoint(QHttpServer& server, std::shared_ptr<const ServerEndpoint> endpoint)
{
    // The router reads a path as a regular expression: the endpoint's path is matched literally.
    const QString path = QRegularExpression::escape(endpoint->path());
    server.route(path, QHttpServerRequest::Method::Post, [endpoint](const QHttpServerRequest& request) {
        HttpAnswer answer = endpoint->handle(request.body());
        return QHttpServerResponse(answer.contentType, answer.body,
                                   static_cast<QHttpServerResponse::StatusCode>(answer.status));
    });
}

}  // namespace casedesk::rpc
