#pragma once
// The HTTP channel: posts one sealed message to the target URL and waits for the reply. The
// call is synchronous for its caller: it runs a local event loop that keeps windows painted and
// timers running but holds back user input, so nothing can be clicked while a call is out.
// Calls are made on the thread that owns the channel (the UI thread).
//
// Failure event: every failed call (transport, envelope, message or server exception) is first
// offered to OnFailure; when the handler sets retry, the channel sends the same request once
// more. A request is repeated at most once: a failure of the repeat goes to the caller without
// being offered again. An exception thrown by the handler replaces the failure. Calls the handler
// itself makes on this channel (a re-login) are not offered to it again: their failures go to
// the handler as exceptions.
//
// Progress event: only replies of more than 10240 bytes being received raise it (start, in
// progress, done); requests and smaller replies raise none. A reply without a declared length
// raises none either.

#include "platform/rpc/crypto.h"
#include "platform/rpc/errors.h"
#include "platform/rpc/message.h"

#include <QObject>
#include <QUrl>

#include <chrono>
#include <functional>
#include <optional>

class QNetworkAccessManager;

namespace casedesk::rpc {

class HttpChannel : public QObject {
    Q_OBJECT

public:
    enum class ProxyMode {
        System,  // the system's proxy settings (the default)
        None,    // always connect directly
    };
    enum class ProgressType { Start, InProgress, Done };
    enum class Direction { Sending, Receiving };

    using FailureEvent = std::function<void(HttpChannel& sender, const RpcError& error, bool& retry)>;
    using ProgressEvent = std::function<void(HttpChannel& sender, ProgressType type, Direction direction,
                                             qint64 transferred, qint64 total)>;

    static constexpr qint64 kProgressThreshold = 10240;
    static constexpr std::chrono::milliseconds kDefaultTimeout{std::chrono::seconds(120)};

    explicit HttpChannel(QObject* parent = nullptr);
    ~HttpChannel() override;

    QUrl targetUrl() const { return m_targetUrl; }
    void setTargetUrl(const QUrl& url) { m_targetUrl = url; }

    ProxyMode proxyMode() const { return m_proxyMode; }
    void setProxyMode(ProxyMode mode);

    // The message keys; none: messages travel plain (the update service).
    const std::optional<MessageKeys>& encryption() const { return m_keys; }
    void setEncryption(const std::optional<MessageKeys>& keys) { m_keys = keys; }

    // The longest wait for the server without any byte moving either way.
    std::chrono::milliseconds timeout() const { return m_timeout; }
    void setTimeout(std::chrono::milliseconds timeout) { m_timeout = timeout; }

    FailureEvent OnFailure;
    ProgressEvent OnProgress;

    // Sends the request with the message's client identifier and session (the secret and the
    // next number; none before a login) and returns the reply. A reply that opens a session (a
    // login's) gives the message its secret. A server exception is raised as its registered
    // class (ServerException when unregistered).
    Reply Dispatch(BinMessage& message, const Request& request);

    // Calls of any channel of this process now waiting for their reply.
    static int callsInProgress();

private:
    Reply exchange(const QUuid& clientId, const QByteArray& body);
    QByteArray post(const QByteArray& envelope);

    QNetworkAccessManager* m_manager;
    QUrl m_targetUrl;
    ProxyMode m_proxyMode = ProxyMode::System;
    std::optional<MessageKeys> m_keys;
    std::chrono::milliseconds m_timeout = kDefaultTimeout;
    bool m_inFailureEvent = false;
};

}  // namespace casedesk::rpc
