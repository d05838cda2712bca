#pragma once
// The listening socket of a server's QHttpServer, with the limits kept in front of it. Qt's HTTP
// server keeps a request's whole body in memory (twice, while it arrives) before any handler
// sees it and waits for a head as long as a peer likes, so every connection's bytes are followed
// from request to request by a RequestFramer (requestframer.h), which frames them as Qt's server
// does and refuses what could be framed another way:
//   - a request whose body would pass the limit is answered with HTTP 413 and a one-line
//     plain-text reason as soon as its head (or the chunk that passes the limit) arrives, before
//     the body is read; a head too long or with too many fields gets 431, an ambiguous or
//     malformed one 400;
//   - a connection that has not sent a whole request head within the head time limit (from its
//     start, or from the end of the request before) is closed;
//   - at most maxConnections connections are open at once: one more is answered with HTTP 503
//     and closed.
// Requests sent one after the other on a connection are answered in order: the requests before a
// refused one are served first. The refused connection then closes: what the peer still sends is
// read and dropped (never kept) until it closes, for kDrainMs at most, so that it reads the
// answer.
//
//   auto* listener = new BodyLimitedTcpServer(limits, httpServer);
//   listener->listen(QHostAddress::LocalHost, port);
//   httpServer->bind(listener);

#include <QTcpServer>

#include <chrono>

namespace casedesk::rpc {

struct ConnectionLimits {
    static constexpr std::chrono::milliseconds kDefaultHeadTimeout{std::chrono::seconds(30)};
    static constexpr int kDefaultMaxConnections = 256;

    qint64 maxBodyBytes = 0;
    std::chrono::milliseconds headTimeout = kDefaultHeadTimeout;
    int maxConnections = kDefaultMaxConnections;
};

class BodyLimitedTcpServer : public QTcpServer {
    Q_OBJECT
public:
    static constexpr int kDrainMs = 10000;

    explicit BodyLimitedTcpServer(const ConnectionLimits& limits, QObject* parent = nullptr);
    qint64 maxBodyBytes() const { return m_limits.maxBodyBytes; }
    const ConnectionLimits& limits() const { return m_limits; }
    // Connections accepted and not yet closed.
    int openConnections() const { return m_open; }

protected:
    void incomingConnection(qintptr socketDescriptor) override;

private:
    void refuseConnection(qintptr socketDescriptor);

    ConnectionLimits m_limits;
    int m_open = 0;
};

}  // namespace casedesk::rpc
