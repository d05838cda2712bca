#pragma once
// A slow link between the client and its server: a relay on loopback that passes every byte on,
// the server's answers held back for a while when asked. The client waits for an answer in a
// local event loop, so what runs meanwhile (idle updates, timers) runs as over a slow network.
// The relay lives in the thread that made it; the server it relays to may stop and start again
// on its port (a connection then refused closes the client's at once).

#include <QObject>
#include <QString>

#include <chrono>

class QTcpServer;

namespace casedesk::test {

class SlowLink : public QObject {
public:
    explicit SlowLink(quint16 serverPort, QObject* parent = nullptr);
    ~SlowLink() override;

    // "127.0.0.1:<port>", the address the client is given.
    QString host() const;
    // Each piece of an answer reaches the client this long after it left the server (0: at once).
    void setDelay(std::chrono::milliseconds delay) { m_delay = delay; }
    std::chrono::milliseconds delay() const { return m_delay; }

private:
    class Pipe;

    QTcpServer* m_listener;
    quint16 m_serverPort;
    std::chrono::milliseconds m_delay{0};
};

}  // namespace casedesk::test
