#include "platform/rpc/bodylimit.h"

#include "platform/rpc/promptsocket.h"
#include "platform/rpc/requestframer.h"

#include <QTcpSocket>
#include <QTimer>

#include <cstddef>
#include <optional>

#include <linux/tcp.h>
#include <netinet/in.h>
#include <sys/ioctl.h>
#include <sys/socket.h>

namespace casedesk::rpc {
namespace {

QByteArray PlainAnswer(int status, const QByteArray& statusText, const QString& reason)
{
    const QByteArray text = reason.toUtf8() + '\n';
    return "HTTP/1.1 " + QByteArray::number(status) + ' ' + statusText +
           "\r\nContent-Type: text/plain; charset=utf-8\r\nContent-Length: " +
           QByteArray::number(text.size()) + "\r\nConnection: close\r\n\r\n" + text;
}

// Closes the connection once what is written has gone, or at once when it has not gone after
// the drain time.
void CloseSoon(QTcpSocket* socket)
{
    socket->disconnectFromHost();
    QTimer::singleShot(BodyLimitedTcpServer::kDrainMs, socket, [socket] {
        socket->abort();
        socket->deleteLater();
    });
}

// Where the bytes the socket has taken from the kernel end, counted from the connection's first
// byte: what the kernel has received on it less what still waits in its queue.
std::optional<qint64> StreamTakenFromKernel(qintptr descriptor)
{
    tcp_info info{};
    socklen_t size = sizeof info;
    const int fd = static_cast<int>(descriptor);
    if (getsockopt(fd, IPPROTO_TCP, TCP_INFO, &info, &size) != 0 ||
        size < offsetof(tcp_info, tcpi_bytes_received) + sizeof info.tcpi_bytes_received)
        return std::nullopt;
    int queued = 0;
    if (ioctl(fd, FIONREAD, &queued) != 0)
        return std::nullopt;
    return static_cast<qint64>(info.tcpi_bytes_received) - queued;
}

// Follows the requests of one connection through its bytes. It hears the socket's signal before
// the HTTP server does (it connects first) and only peeks, so the server sees every byte of a
// request it is let to read. The server reads when and as much as it likes (it may leave the
// part of a line still coming, or a body not yet whole, in the socket), so the guard keeps its
// place by stream offsets: the socket's buffer ends where the bytes taken from the kernel end,
// and the guard follows from its own offset to there. The HTTP server takes one complete
// request per signal and signals again for the bytes after it, so the follower also stops at the
// end of a request: what it finds wrong further on is answered only once the server has read
// (and answered) the requests before it.
class ConnectionGuard : public QObject {
public:
    ConnectionGuard(QTcpSocket* socket, const ConnectionLimits& limits)
        : QObject(socket), m_socket(socket), m_framer(limits.maxBodyBytes)
    {
        connect(socket, &QIODevice::readyRead, this, &ConnectionGuard::bytesArrived);
        m_headTimer.setSingleShot(true);
        m_headTimer.setInterval(limits.headTimeout);
        connect(&m_headTimer, &QTimer::timeout, this, &ConnectionGuard::headTimedOut);
        m_headTimer.start();
    }

private:
    void bytesArrived()
    {
        const qint64 available = m_socket->bytesAvailable();
        const std::optional<qint64> end = StreamTakenFromKernel(m_socket->socketDescriptor());
        if (!end || *end - available > m_followed || *end < m_followed) {
            // The place is lost (bytes were read that were never followed): nothing more is let
            // through on this connection.
            m_framer.loseTrack();
            refuse();
            return;
        }
        const qint64 fresh = *end - m_followed;
        if (fresh == 0)
            return;
        if (m_framer.skipWithinData(fresh)) {
            m_followed = *end;
            return;  // within a body: counted, never copied
        }
        // Bytes that reach (or pass) the end of a body or chunk are followed, so that the end
        // of the request is seen when it comes, not only when the next request's bytes come.
        const QByteArray waiting = m_socket->peek(available);
        qsizetype taken = 0;
        switch (m_framer.follow(QByteArrayView(waiting).last(fresh), taken)) {
            case RequestFramer::Step::Refused:
                refuse();
                break;
            case RequestFramer::Step::RequestEnded:
                m_followed += taken;
                m_headTimer.start();  // the next request's head
                break;
            case RequestFramer::Step::NeedMore:
                m_followed = *end;
                if (!m_framer.inHead())
                    m_headTimer.stop();
                break;
        }
    }

    // No whole head within the time: the connection closes (after what is still being written
    // to it).
    void headTimedOut()
    {
        QObject::disconnect(m_socket, &QIODevice::readyRead, nullptr, nullptr);
        if (m_socket->isTransactionStarted())
            m_socket->commitTransaction();
        m_socket->skip(m_socket->bytesAvailable());
        CloseSoon(m_socket);
    }

    // Answers the refusal with its one-line reason, stops the HTTP server from reading this
    // connection and drops what arrives until the peer closes (or the drain time is up).
    void refuse()
    {
        m_headTimer.stop();
        const RequestFramer::Refusal& refusal = m_framer.refusal();
        QObject::disconnect(m_socket, &QIODevice::readyRead, nullptr, nullptr);
        if (m_socket->isTransactionStarted())
            m_socket->commitTransaction();
        m_socket->skip(m_socket->bytesAvailable());
        m_socket->write(PlainAnswer(refusal.status, refusal.statusText, refusal.reason));
        connect(m_socket, &QIODevice::readyRead, this,
                [this] { m_socket->skip(m_socket->bytesAvailable()); });
        QTimer::singleShot(BodyLimitedTcpServer::kDrainMs, this, [this] { CloseSoon(m_socket); });
    }

    QTcpSocket* m_socket;
    RequestFramer m_framer;
    QTimer m_headTimer;
    qint64 m_followed = 0;  // stream offset of the first byte not followed yet
};

}  // namespace

BodyLimitedTcpServer::BodyLimitedTcpServer(const ConnectionLimits& limits, QObject* parent)
    : QTcpServer(parent), m_limits(limits)
{
}

void BodyLimitedTcpServer::incomingConnection(qintptr socketDescriptor)
{
    if (m_open >= m_limits.maxConnections) {
        refuseConnection(socketDescriptor);
        return;
    }
    auto* socket = new QTcpSocket(this);
    if (!socket->setSocketDescriptor(socketDescriptor)) {
        delete socket;
        return;
    }
    ++m_open;
    connect(socket, &QObject::destroyed, this, [this] { --m_open; });
    MakePrompt(socket);
    new ConnectionGuard(socket, m_limits);
    addPendingConnection(socket);
}

// One connection more than the limit: answered with 503 and closed, never read.
void BodyLimitedTcpServer::refuseConnection(qintptr socketDescriptor)
{
    auto* socket = new QTcpSocket(this);
    if (!socket->setSocketDescriptor(socketDescriptor)) {
        delete socket;
        return;
    }
    socket->setReadBufferSize(1);
    connect(socket, &QAbstractSocket::disconnected, socket, &QObject::deleteLater);
    socket->write(
        PlainAnswer(503, "Service Unavailable",
                    QStringLiteral("伺服器同時連線數已達 %1 個的上限").arg(m_limits.maxConnections)));
    CloseSoon(socket);
}

}  // namespace casedesk::rpc
