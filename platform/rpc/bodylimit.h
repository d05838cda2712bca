#pragma once
// The listening socket of a server's QHttpServer with a limit on request bodies. Qt's HTTP
// server keeps a request's whole body in memory (twice, while it arrives) before any handler
// sees it, so the limit is kept in front of it: every connection's bytes are followed from
// request to request (heads, bodies by Content-Length or by chunks), and a request whose body
// would pass the limit is answered with HTTP 413 and a one-line plain-text reason as soon as its
// head (or the chunk that passes the limit) arrives, before the body is read. A head longer than
// kMaxHeadBytes gets 431. Requests sent one after the other on a connection are answered in
// order: the requests before a refused one are served first. The refused connection then closes: what the
// peer still sends is read and dropped (never kept) until it closes, for kDrainMs at most, so that it reads
// the answer.
//
//   auto* listener = new BodyLimitedTcpServer(limit, httpServer);
//   listener->listen(QHostAddress::LocalHost, port);
//   httpServer->bind(listener);

#include <QTcpServer>

namespace casedesk::rpc {

class BodyLimitedTcpServer : public QTcpServer {
    Q_OBJECT
public:
    static constexpr qint64 kMaxHeadBytes = 64 * 1024;
    static constexpr int kDrainMs = 10000;

    explicit BodyLimitedTcpServer(qint64 maxBodyBytes, QObject* parent = nullptr);
    qint64 maxBodyBytes() const { return m_maxBodyBytes; }

protected:
    void incomingConnection(qintptr socketDescriptor) override;

private:
    qint64 m_maxBodyBytes;
};

}  // namespace casedesk::rpc
