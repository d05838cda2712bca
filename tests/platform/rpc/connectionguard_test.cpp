// The guard in front of a server's reader, with a reader that takes whole lines only and leaves
// the part of a line still coming in the socket (as Qt's HTTP server may leave what it has not
// taken yet): the bytes left are followed once, however the pieces arrive.

#include "platform/rpc/bodylimit.h"

#include <QEventLoop>
#include <QTcpSocket>
#include <QTimer>

#include <gtest/gtest.h>

using namespace casedesk::rpc;

namespace {

// Reads whole lines from every connection the guarded listener hands over.
class LineReader : public QObject {
public:
    explicit LineReader(BodyLimitedTcpServer& listener)
    {
        connect(&listener, &QTcpServer::newConnection, this, [this, &listener] {
            while (QTcpSocket* socket = listener.nextPendingConnection())
                connect(socket, &QIODevice::readyRead, this, [this, socket] {
                    while (socket->canReadLine())
                        lines.append(socket->readLine());
                });
        });
    }
    QList<QByteArray> lines;
};

// Sends the pieces with a pause after each, so that each arrives on its own, and gathers what
// comes back until the peer is quiet.
QByteArray Exchange(quint16 port, const QList<QByteArray>& pieces)
{
    QTcpSocket socket;
    socket.connectToHost(QHostAddress::LocalHost, port);
    EXPECT_TRUE(socket.waitForConnected(5000));
    QByteArray answer;
    for (const QByteArray& piece : pieces) {
        socket.write(piece);
        socket.flush();
        QEventLoop pause;
        QTimer::singleShot(20, &pause, &QEventLoop::quit);
        pause.exec();
        answer += socket.readAll();
    }
    QEventLoop settle;
    QTimer::singleShot(100, &settle, &QEventLoop::quit);
    settle.exec();
    return answer + socket.readAll();
}

}  // namespace

TEST(ConnectionGuard, WhatTheReaderLeavesInTheSocketIsFollowedOnce)
{
    ConnectionLimits limits;
    limits.maxBodyBytes = 100;
    BodyLimitedTcpServer listener(limits);
    LineReader reader(listener);
    ASSERT_TRUE(listener.listen(QHostAddress::LocalHost, 0));

    // A head in pieces that end inside its lines: the reader leaves each piece's unfinished line.
    const QByteArray head = "POST / HTTP/1.1\r\nHost: h\r\nContent-Length: 5\r\n\r\n";
    QList<QByteArray> pieces;
    for (qsizetype at = 0; at < head.size(); at += 4)
        pieces.append(head.mid(at, 4));
    EXPECT_EQ(Exchange(listener.serverPort(), pieces), QByteArray()) << "nothing refused";
    EXPECT_EQ(reader.lines,
              (QList<QByteArray>{"POST / HTTP/1.1\r\n", "Host: h\r\n", "Content-Length: 5\r\n", "\r\n"}));

    // A refusal still comes at the byte that earns it.
    reader.lines.clear();
    const QByteArray tooLong = "POST / HTTP/1.1\r\nContent-Length: 101\r\n\r\n";
    pieces.clear();
    for (qsizetype at = 0; at < tooLong.size(); at += 3)
        pieces.append(tooLong.mid(at, 3));
    EXPECT_TRUE(Exchange(listener.serverPort(), pieces).startsWith("HTTP/1.1 413 ")) << "the length refused";
}
