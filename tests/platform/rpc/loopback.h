#pragma once
// An in-process HTTP server on 127.0.0.1 with an ephemeral port for the remote-call tests,
// and the helpers they share.

#include "platform/rpc/crypto.h"
#include "platform/rpc/dispatcher.h"
#include "platform/rpc/httpchannel.h"

#include <QHttpServer>
#include <QHttpServerRequest>
#include <QHttpServerResponse>
#include <QTcpServer>
#include <QUrl>

#include <functional>
#include <memory>
#include <optional>

namespace casedesk::rpc::test {

// Fixed keys for tests (never the settings' defaults).
MessageKeys TestKeys();
MessageKeys OtherKeys();

class LoopbackServer {
public:
    using RawHandler = std::function<QHttpServerResponse(const QHttpServerRequest&)>;

    LoopbackServer();

    quint16 port() const { return m_port; }
    QUrl url(const QString& path) const;

    // Serves the dispatcher on the path through a ServerEndpoint with these keys.
    void mount(const QString& path, std::shared_ptr<const Dispatcher> dispatcher,
               const std::optional<MessageKeys>& keys);
    // Answers POSTs to the path with whatever the handler makes.
    void route(const QString& path, RawHandler handler);

    // Requests that reached the raw routes.
    int requestCount() const { return *m_requests; }

private:
    QHttpServer m_server;
    quint16 m_port = 0;
    std::shared_ptr<int> m_requests = std::make_shared<int>(0);
};

// Accepts connections and never answers (for time limits).
class SilentServer {
public:
    SilentServer();
    QUrl url() const;

private:
    QTcpServer m_server;
};

// A port on 127.0.0.1 where nothing listens.
QUrl ClosedPortUrl();

}  // namespace casedesk::rpc::test
