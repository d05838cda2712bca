#pragma once
// One module path of a server: opens the envelope of a posted request, dispatches its body and
// seals the reply in the same kind of envelope with the same client identifier. An envelope it
// cannot open is answered with HTTP 400 and a one-line plain-text reason, one whose body would
// inflate past the request limit with HTTP 413 (the body is never inflated past it); the endpoint
// goes on serving.

#include "platform/rpc/crypto.h"
#include "platform/rpc/dispatcher.h"
#include "platform/rpc/envelope.h"

#include <memory>
#include <optional>

class QHttpServer;

namespace casedesk::rpc {

struct HttpAnswer {
    int status = 200;
    QByteArray contentType;
    QByteArray body;
};

class ServerEndpoint {
public:
    // keys: the same keys as the client's setting (the endpoint opens with the send key and
    // seals with the receive key); none for a path whose messages travel plain. maxBodyBytes:
    // the largest request body, also once inflated.
    ServerEndpoint(std::shared_ptr<const Dispatcher> dispatcher, const QString& path,
                   const std::optional<MessageKeys>& keys, qint64 maxBodyBytes = kMaxBodySize);

    QString path() const { return m_path; }
    HttpAnswer handle(QByteArrayView requestBody) const;

private:
    std::shared_ptr<const Dispatcher> m_dispatcher;
    QString m_path;
    std::optional<MessageKeys> m_keys;
    qint64 m_maxBodyBytes;
};

// Routes POST requests of exactly the endpoint's path (the query aside) to the endpoint.
void MountEndpoint(QHttpServer& server, std::shared_ptr<const ServerEndpoint> endpoint);

}  // namespace casedesk::rpc
