#include "platform/rpc/promptsocket.h"

#include <QTcpSocket>

#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>

namespace casedesk::rpc {

void MakePrompt(QTcpSocket* socket)
{
    socket->setSocketOption(QAbstractSocket::LowDelayOption, 1);
#ifdef TCP_QUICKACK
    // Quick acknowledgement is not sticky: the kernel falls back to delaying once the
    // connection looks interactive, so it is asked for again after every read. By the time
    // the socket signals, it has drained the kernel's queue, which is when the kernel sends a
    // pending acknowledgement on request.
    QObject::connect(socket, &QIODevice::readyRead, socket, [socket] {
        const int one = 1;
        setsockopt(static_cast<int>(socket->socketDescriptor()), IPPROTO_TCP, TCP_QUICKACK, &one, sizeof one);
    });
#endif
}

}  // namespace casedesk::rpc
