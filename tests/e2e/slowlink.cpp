#include "tests/e2e/slowlink.h"

#include <QDeadlineTimer>
#include <QHostAddress>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

#include <deque>
#include <stdexcept>

namespace casedesk::test {

// One client connection and its own connection to the server; it goes when either side closes
// (the server's side once what it sent has been passed on).
class SlowLink::Pipe : public QObject {
public:
    Pipe(SlowLink& link, QTcpSocket* client) : QObject(&link), m_link(link), m_client(client)
    {
        m_client->setParent(this);
        m_server = new QTcpSocket(this);
        m_release.setSingleShot(true);
        connect(&m_release, &QTimer::timeout, this, [this] { release(); });
        connect(m_client, &QTcpSocket::readyRead, this, [this] { pass(); });
        connect(m_client, &QTcpSocket::disconnected, this, [this] { end(); });
        connect(m_server, &QTcpSocket::readyRead, this, [this] { hold(m_server->readAll()); });
        connect(m_server, &QTcpSocket::disconnected, this, [this] {
            m_serverGone = true;
            release();
        });
        connect(m_server, &QTcpSocket::errorOccurred, this, [this](QAbstractSocket::SocketError error) {
            if (error == QAbstractSocket::ConnectionRefusedError)
                end();
        });
        m_server->connectToHost(QHostAddress::LocalHost, link.m_serverPort);
        // What the client sent before the server's side was open is passed on once it is.
        connect(m_server, &QTcpSocket::connected, this, [this] { pass(); });
    }

private:
    struct Held {
        QDeadlineTimer due;
        QByteArray bytes;
    };

    // The client's request, passed on at once.
    void pass()
    {
        if (m_server->state() == QAbstractSocket::ConnectedState && m_client->bytesAvailable() > 0)
            m_server->write(m_client->readAll());
    }

    void hold(QByteArray bytes)
    {
        m_held.push_back({QDeadlineTimer(m_link.m_delay), std::move(bytes)});
        release();
    }

    // Passes on what is due, in order, and waits for the next piece.
    void release()
    {
        while (!m_held.empty() && m_held.front().due.hasExpired()) {
            m_client->write(m_held.front().bytes);
            m_held.pop_front();
        }
        if (!m_held.empty()) {
            m_release.start(int(std::max<qint64>(1, m_held.front().due.remainingTime())));
            return;
        }
        if (m_serverGone)
            end();
    }

    void end()
    {
        if (m_ending)
            return;
        m_ending = true;
        m_client->disconnectFromHost();
        m_server->abort();
        deleteLater();
    }

    SlowLink& m_link;
    QTcpSocket* m_client;
    QTcpSocket* m_server = nullptr;
    std::deque<Held> m_held;
    QTimer m_release;
    bool m_serverGone = false;
    bool m_ending = false;
};

SlowLink::SlowLink(quint16 serverPort, QObject* parent)
    : QObject(parent), m_listener(new QTcpServer(this)), m_serverPort(serverPort)
{
    if (!m_listener->listen(QHostAddress::LocalHost, 0))
        throw std::runtime_error("the slow link cannot listen");
    connect(m_listener, &QTcpServer::newConnection, this, [this] {
        while (QTcpSocket* client = m_listener->nextPendingConnection())
            new Pipe(*this, client);
    });
}

SlowLink::~SlowLink() = default;

QString SlowLink::host() const
{
    return QStringLiteral("127.0.0.1:%1").arg(m_listener->serverPort());
}

}  // namespace casedesk::test
