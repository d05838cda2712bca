#include "tests/platform/rpc/loopback.h"

#include "platform/rpc/serverendpoint.h"

#include <QTcpSocket>

#include <stdexcept>

namespace casedesk::rpc::test {

MessageKeys TestKeys()
{
    return MessageKeys{AesKey::fromHex(u"000102030405060708090a0b0c0d0e0f101112131415161718191a1b1c1d1e1f"),
                       AesKey::fromHex(u"f0e0d0c0b0a090807060504030201000f1e1d1c1b1a191817161514131211101")};
}

MessageKeys OtherKeys()
{
    return MessageKeys{AesKey::fromHex(u"1111111111111111111111111111111111111111111111111111111111111111"),
                       AesKey::fromHex(u"2222222222222222222222222222222222222222222222222222222222222222")};
}

LoopbackServer::LoopbackServer()
{
    m_port = m_server.listen(QHostAddress::LocalHost, 0);
    if (m_port == 0)
        throw std::runtime_error("the loopback server cannot listen");
}

QUrl LoopbackServer::url(const QString& path) const
{
    return QUrl(QStringLiteral("http://127.0.0.1:%1%2").arg(m_port).arg(path));
}

void LoopbackServer::mount(const QString& path, std::shared_ptr<const Dispatcher> dispatcher,
                           const std::optional<MessageKeys>& keys)
{
    MountEndpoint(m_server, std::make_shared<ServerEndpoint>(std::move(dispatcher), path, keys));
}

void LoopbackServer::route(const QString& path, RawHandler handler)
{
    auto count = m_requests;
    m_server.route(path, QHttpServerRequest::Method::Post,
                   [handler = std::move(handler), count](const QHttpServerRequest& request) {
                       ++*count;
                       return handler(request);
                   });
}

SilentServer::SilentServer()
{
    if (!m_server.listen(QHostAddress::LocalHost, 0))
        throw std::runtime_error("the silent server cannot listen");
    QObject::connect(&m_server, &QTcpServer::newConnection, &m_server, [this] {
        while (QTcpSocket* socket = m_server.nextPendingConnection())
            socket->setParent(&m_server);  // kept open, never answered
    });
}

QUrl SilentServer::url() const
{
    return QUrl(QStringLiteral("http://127.0.0.1:%1/QRAKaSvrISAPI.dll/bin").arg(m_server.serverPort()));
}

QUrl ClosedPortUrl()
{
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    const quint16 port = probe.serverPort();
    probe.close();
    return QUrl(QStringLiteral("http://127.0.0.1:%1/QRAKaSvrISAPI.dll/bin").arg(port));
}

}  // namespace casedesk::rpc::test
