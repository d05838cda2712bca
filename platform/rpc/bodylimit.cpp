#include "platform/rpc/bodylimit.h"

#include "platform/rpc/promptsocket.h"
#include "platform/rpc/requestframer.h"

#include <QMetaMethod>
#include <QTcpSocket>
#include <QTimer>

#include <algorithm>
#include <functional>
#include <utility>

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

// A connection's socket that tells when its reader (the HTTP server) connects to readyRead, so
// that the guard can hear the signal both before and after the reader has read.
class GuardedSocket : public QTcpSocket {
public:
    using QTcpSocket::QTcpSocket;
    // Called once, when the next connection to readyRead is made.
    std::function<void()> readerConnected;

protected:
    void connectNotify(const QMetaMethod& signal) override
    {
        if (signal == QMetaMethod::fromSignal(&QIODevice::readyRead) && readerConnected)
            std::exchange(readerConnected, nullptr)();
    }
};

// Follows the requests of one connection through its bytes. It hears the socket's signal before
// the HTTP server does (it connects first) and only peeks, so the server sees every byte of a
// request it is let to read. The server leaves in the socket what it has not taken yet (the
// part of a line still coming, a body not yet whole), so the bytes waiting in the socket are not
// all new: the guard hears the signal again after the server has read, and counts what the
// server left, which it has followed already. The HTTP server takes one complete request per
// signal and signals again for the bytes after it, so the follower also stops at the end of a
// request: what it finds wrong further on is answered only once the server has read (and
// answered) the requests before it.
class ConnectionGuard : public QObject {
public:
    ConnectionGuard(GuardedSocket* socket, const ConnectionLimits& limits)
        : QObject(socket), m_socket(socket), m_framer(limits.maxBodyBytes)
    {
        connect(socket, &QIODevice::readyRead, this, &ConnectionGuard::bytesArrived);
        socket->readerConnected = [this] {
            connect(m_socket, &QIODevice::readyRead, this, &ConnectionGuard::readerHasRead);
        };
        m_headTimer.setSingleShot(true);
        m_headTimer.setInterval(limits.headTimeout);
        connect(&m_headTimer, &QTimer::timeout, this, &ConnectionGuard::headTimedOut);
        m_headTimer.start();
    }

private:
    void bytesArrived()
    {
        const qint64 available = m_socket->bytesAvailable();
        // The bytes at the end of the socket's buffer not followed yet: those that came since
        // the reader last read, and those left after the end of a request.
        const qint64 fresh = std::min(available, m_unfollowed + std::max<qint64>(0, available - m_left));
        m_left = available;
        m_unfollowed = 0;
        if (fresh == 0)
            return;
        if (m_framer.skipWithinData(fresh))
            return;  // within a body: counted, never copied
        // Bytes that reach (or pass) the end of a body or chunk are followed, so that the end
        // of the request is seen when it comes, not only when the next request's bytes come.
        const QByteArray waiting = m_socket->peek(available);
        qsizetype taken = 0;
        switch (m_framer.follow(QByteArrayView(waiting).last(fresh), taken)) {
            case RequestFramer::Step::Refused:
                refuse();
                break;
            case RequestFramer::Step::RequestEnded:
                m_unfollowed = fresh - taken;
                m_headTimer.start();  // the next request's head
                break;
            case RequestFramer::Step::NeedMore:
                if (!m_framer.inHead())
                    m_headTimer.stop();
                break;
        }
    }

    // What the reader left in the socket: bytes followed already, but for the last m_unfollowed.
    void readerHasRead()
    {
        m_left = m_socket->bytesAvailable();
        m_unfollowed = std::min(m_unfollowed, m_left);
    }

    // No whole head within the time: the connection closes (after what is still being written
    // to it).
    void headTimedOut()
    {
        stopReading();
        CloseSoon(m_socket);
    }

    // Nobody reads the connection any more: what waits in the socket is dropped.
    void stopReading()
    {
        QObject::disconnect(m_socket, &QIODevice::readyRead, nullptr, nullptr);
        if (m_socket->isTransactionStarted())
            m_socket->commitTransaction();
        m_socket->skip(m_socket->bytesAvailable());
    }

    // Answers the refusal with its one-line reason, stops the HTTP server from reading this
    // connection and drops what arrives until the peer closes (or the drain time is up).
    void refuse()
    {
        m_headTimer.stop();
        const RequestFramer::Refusal& refusal = m_framer.refusal();
        stopReading();
        m_socket->write(PlainAnswer(refusal.status, refusal.statusText, refusal.reason));
        connect(m_socket, &QIODevice::readyRead, this,
                [this] { m_socket->skip(m_socket->bytesAvailable()); });
        QTimer::singleShot(BodyLimitedTcpServer::kDrainMs, this, [this] { CloseSoon(m_socket); });
    }

    GuardedSocket* m_socket;
    RequestFramer m_framer;
    QTimer m_headTimer;
    qint64 m_left = 0;        // bytes in the socket after the last signal was heard through
    qint64 m_unfollowed = 0;  // of those, the last ones not followed yet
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
    auto* socket = new GuardedSocket(this);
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
