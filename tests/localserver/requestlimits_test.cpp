// The limits the server keeps on what a peer sends, through the real server on loopback: the
// request limit also holds for a body once inflated; a connection without a whole head in time is
// closed and only so many are open at once; requests are framed as the HTTP server frames them,
// anything that could be framed another way is refused, and the verdict is the same however the
// bytes arrive.

#include "platform/rpc/envelope.h"
#include "services/versionsupport.h"
#include "tests/localserver/serverfixture.h"
#include "tests/platform/rpc/loopback.h"

#include <QTcpSocket>

#include <gtest/gtest.h>

#include <chrono>

using namespace casedesk;
using namespace casedesk::localserver;
using namespace casedesk::localserver::test;

namespace {

class RequestLimits : public ServerTest {
protected:
    std::unique_ptr<LocalServer> limitedServer(
        qint64 maxRequestBytes, std::chrono::milliseconds headTimeout = std::chrono::seconds(30),
        int maxConnections = 256)
    {
        LocalServerOptions options;
        options.databasePath = db.path();
        options.keys = rpc::test::TestKeys();
        options.accessKey = QLatin1String(kTestAccessKey);
        options.maxRequestBytes = maxRequestBytes;
        options.headTimeout = headTimeout;
        options.maxConnections = maxConnections;
        auto limited = std::make_unique<LocalServer>(options);
        limited->listen(0);
        return limited;
    }

    // A real call on a fresh connection of a new channel.
    static double supportVersion(LocalServer& at)
    {
        auto channel = std::make_unique<rpc::HttpChannel>();
        channel->setTargetUrl(at.url(ApplicationServerPaths().first()));
        channel->setEncryption(rpc::test::TestKeys());
        channel->setProxyMode(rpc::HttpChannel::ProxyMode::None);
        rpc::BinMessage own;
        return CoVersionSupportService::Create(own, *channel)->SupportVersion();
    }
};

// A connection of the test to the server, kept open.
struct Peer {
    explicit Peer(quint16 port)
    {
        QObject::connect(&socket, &QTcpSocket::readyRead, &socket, [this] { received += socket.readAll(); });
        QObject::connect(&socket, &QTcpSocket::disconnected, &socket, [this] { ended = true; });
        socket.connectToHost(QHostAddress::LocalHost, port);
        WaitUntil([this] { return socket.state() == QAbstractSocket::ConnectedState || ended; });
        socket.setSocketOption(QAbstractSocket::LowDelayOption, 1);
    }
    void send(const QByteArray& bytes)
    {
        socket.write(bytes);
        socket.flush();
    }
    bool closed() const { return ended; }

    QTcpSocket socket;
    QByteArray received;
    bool ended = false;
};

}  // namespace

TEST_F(RequestLimits, ABodyThatInflatesPastTheLimitIsRefusedWith413BeforeItIsInflated)
{
    constexpr qint64 kLimit = 1024 * 1024;
    const auto limited = limitedServer(kLimit);
    const rpc::MessageKeys keys = rpc::test::TestKeys();
    // 64 MiB of zeros deflate to about 64 KB: far below the limit on the wire.
    const QByteArray bomb = rpc::SealEnvelope(QByteArray(64 << 20, '\0'), message.clientId(), &keys.sendKey);
    ASSERT_LT(bomb.size(), kLimit);
    const auto [status, text] = PostBytes(limited->url(mainPath()), bomb);
    EXPECT_EQ(status, 413);
    EXPECT_TRUE(text.contains(QByteArray::number(kLimit))) << text.toStdString();
    EXPECT_EQ(text.count('\n'), 1) << "one line of reason";

    // The plain update path holds to the same limit.
    const auto [updateStatus, updateText] =
        PostBytes(limited->url(UpdateServicePath()),
                  rpc::SealEnvelope(QByteArray(64 << 20, '\0'), message.clientId(), nullptr));
    EXPECT_EQ(updateStatus, 413);

    // A body of the limit, once inflated, is read: the endpoint answers it (a body that is no
    // request gets a fault).
    const auto [atLimit, atLimitBody] =
        PostBytes(limited->url(mainPath()),
                  rpc::SealEnvelope(QByteArray(kLimit, 'x'), message.clientId(), &keys.sendKey));
    EXPECT_EQ(atLimit, 200);
    const rpc::Reply reply = rpc::DecodeReply(rpc::OpenEnvelope(atLimitBody, &keys.receiveKey).body);
    ASSERT_TRUE(reply.fault);
    EXPECT_EQ(reply.fault->className, QLatin1String(rpc::kBadRequestClass));

    EXPECT_EQ(supportVersion(*limited), 1.0) << "the server goes on";
}

TEST_F(RequestLimits, ConnectionsWithoutAWholeHeadInTimeAreClosedAndTheirNumberIsBounded)
{
    using namespace std::chrono_literals;
    const auto limited = limitedServer(4096, 300ms, 4);
    const quint16 port = limited->port();
    const QByteArray path = mainPath().toUtf8();

    Peer silent(port);
    Peer halfHead(port);
    halfHead.send("POST " + path + " HTTP/1.1\r\nHost: x\r\nContent-Le");
    Peer idleAfterARequest(port);
    idleAfterARequest.send("POST " + path + " HTTP/1.1\r\nHost: x\r\nContent-Length: 5\r\n\r\nhello");
    ASSERT_TRUE(WaitUntil([&] { return idleAfterARequest.received.startsWith("HTTP/1.1 400"); }));
    Peer slowBody(port);
    slowBody.send("POST " + path + " HTTP/1.1\r\nHost: x\r\nContent-Length: 10\r\n\r\nhello");

    // One more than the limit is answered 503 and closed.
    Peer fifth(port);
    ASSERT_TRUE(WaitUntil([&] { return fifth.closed(); }));
    EXPECT_TRUE(fifth.received.startsWith("HTTP/1.1 503")) << fifth.received.toStdString();
    EXPECT_TRUE(fifth.received.contains("4")) << fifth.received.toStdString();

    // Without a whole head in time the connection closes, also after a request answered; a body
    // that comes slowly after its head is still read.
    EXPECT_TRUE(
        WaitUntil([&] { return silent.closed() && halfHead.closed() && idleAfterARequest.closed(); }));
    EXPECT_FALSE(slowBody.closed());
    slowBody.send("world");
    EXPECT_TRUE(WaitUntil([&] { return slowBody.received.startsWith("HTTP/1.1 400"); }))
        << slowBody.received.toStdString();

    // The closed connections no longer count.
    EXPECT_EQ(supportVersion(*limited), 1.0);
}

namespace {

// A head that leaves room for another reading, or none, with the answer the server gives it.
struct FramingCase {
    const char* name;
    QByteArray head;
    QByteArray status;   // the status line's start
    const char* reason;  // the one-line reason (empty: the HTTP server's own answer)
};

QByteArray repeated(const QByteArray& line, int times)
{
    QByteArray lines;
    for (int i = 0; i < times; ++i)
        lines += line;
    return lines;
}

}  // namespace

TEST_F(RequestLimits, RequestsAreFramedAsTheServerFramesThemAndAmbiguousHeadsAreRefusedHoweverTheyArrive)
{
    constexpr qint64 kLimit = 1000;
    const auto limited = limitedServer(kLimit);
    const QByteArray post = "POST / HTTP/1.1\r\n";
    const QByteArray bad = "HTTP/1.1 400 Bad Request";
    const QByteArray notFound = "HTTP/1.1 404";
    const FramingCase cases[] = {
        // The holes found: each made the server read a body far past the limit.
        {"whitespace-only line", post + "Host: h\r\n \r\nContent-Length: 50000000\r\n\r\n", bad,
         "要求標頭有無法辨識的行"},
        {"two lengths", post + "Host: h\r\nContent-Length: 50000000\r\nContent-Length: 0\r\n\r\n", bad,
         "要求有多個內容長度"},
        {"two codings", post + "Host: h\r\nTransfer-Encoding: chunked\r\nTransfer-Encoding: gzip\r\n\r\n",
         bad, "要求有多個傳輸編碼"},
        {"cut-dependent head", post + "\r\r\nTransferE-nc.1\r\nTransfer-Encoding: chunked\r\n\n\r\n", bad,
         "要求標頭有無法辨識的行"},
        // More heads that could be framed two ways.
        {"equal lengths", post + "Content-Length: 5\r\nContent-Length: 5\r\n\r\n", bad, "要求有多個內容長度"},
        {"length beside chunked", post + "Content-Length: 5\r\nTransfer-Encoding: chunked\r\n\r\n", bad,
         "要求同時有內容長度與分塊傳輸"},
        {"chunked beside length", post + "Transfer-Encoding: chunked\r\nContent-Length: 5\r\n\r\n", bad,
         "要求同時有內容長度與分塊傳輸"},
        {"coding list", post + "Transfer-Encoding: gzip, chunked\r\n\r\n", bad, "要求的傳輸編碼不受支援"},
        {"identity coding", post + "Transfer-Encoding: identity\r\nContent-Length: 5\r\n\r\n", bad,
         "要求的傳輸編碼不受支援"},
        {"signed length", post + "Content-Length: +5\r\n\r\n", bad, "要求的內容長度無法辨識"},
        {"length list", post + "Content-Length: 5, 5\r\n\r\n", bad, "要求的內容長度無法辨識"},
        {"hexadecimal length", post + "Content-Length: 0x10\r\n\r\n", bad, "要求的內容長度無法辨識"},
        {"folded line", post + "X: a\r\n\tContent-Length: 50000000\r\n\r\n", bad, "要求標頭有無法辨識的行"},
        {"line without colon", post + "Content-Length 50000000\r\n\r\n", bad, "要求標頭有無法辨識的行"},
        {"space before colon", post + "Content-Length : 50000000\r\n\r\n", bad, "要求標頭有無法辨識的行"},
        {"bare line feed", post + "Host: h\nContent-Length: 50000000\r\n\r\n", bad, "要求標頭有無法辨識的行"},
        {"bare line feed ends the head", post + "Content-Length: 50000000\r\n\n", bad,
         "要求標頭有無法辨識的行"},
        {"carriage return in a value", post + "X: a\rContent-Length: 50000000\r\n\r\n", bad,
         "要求標頭有無法辨識的行"},
        {"control character in a value", post + "X: a" + '\0' + "b\r\nContent-Length: 50000000\r\n\r\n", bad,
         "要求標頭有無法辨識的行"},
        {"space before the request line", " " + post + "Content-Length: 50000000\r\n\r\n", bad,
         "要求行格式錯誤"},
        {"bare line feed before the request line", "\n" + post + "\r\n", bad, "要求行格式錯誤"},
        {"request line with two spaces", "POST  / HTTP/1.1\r\nContent-Length: 50000000\r\n\r\n", bad,
         "要求行格式錯誤"},
        {"unknown version", "POST / HTTP/2.0\r\nContent-Length: 50000000\r\n\r\n", bad, "要求行格式錯誤"},
        {"more fields than the server reads",
         post + repeated("X: y\r\n", 100) + "Content-Length: 50000000\r\n\r\n", "HTTP/1.1 431",
         "要求標頭超過 64 個欄位的上限"},
        {"chunk extension", post + "Transfer-Encoding: chunked\r\n\r\n5;x=y\r\nhello\r\n0\r\n\r\n", bad,
         "要求的區塊長度無法辨識"},
        {"chunk without its line end", post + "Transfer-Encoding: chunked\r\n\r\n5\r\nhelloX\r\n0\r\n\r\n",
         bad, "要求的區塊資料後沒有換行"},
        {"trailer field", post + "Transfer-Encoding: chunked\r\n\r\n0\r\nContent-Length: 50000000\r\n\r\n",
         bad, "要求的最後區塊後有不受支援的內容"},
        {"long chunk size", post + "Transfer-Encoding: chunked\r\n\r\n0000000000000000010\r\n",
         "HTTP/1.1 413", "要求內容超過 1000 位元組的上限"},
        {"length past the limit", post + "Content-Length: 1001\r\n\r\n", "HTTP/1.1 413",
         "要求內容超過 1000 位元組的上限"},
        {"chunks past the limit",
         post + "Transfer-Encoding: chunked\r\n\r\n3e8\r\n" + QByteArray(1000, 'x') + "\r\n1\r\n",
         "HTTP/1.1 413", "要求內容超過 1000 位元組的上限"},
        // What is framed one way only is served (an unknown path: the HTTP server's 404).
        {"length", post + "Host: h\r\nContent-Length: 5\r\n\r\nhello", notFound, ""},
        {"chunks", post + "Host: h\r\nTransfer-Encoding: Chunked\r\n\r\n5\r\nhello\r\n0\r\n\r\n", notFound,
         ""},
        {"empty lines first", "\r\n\r\n" + post + "Host:\th \r\nX-Empty:\r\n\r\n", notFound, ""},
        {"a thousand bytes", post + "Content-Length: 1000\r\n\r\n" + QByteArray(1000, 'x'), notFound, ""},
    };
    // What follows each head: a body five times the limit, which must never be read.
    const QByteArray body(5 * kLimit, 'b');
    for (const FramingCase& c : cases) {
        const QByteArray whole = RawExchangeInPieces(limited->port(), {c.head, body}, 1);
        QList<QByteArray> pieces = BytePieces(c.head);
        pieces.append(body);
        const QByteArray byteByByte = RawExchangeInPieces(limited->port(), pieces, 1, 1);
        EXPECT_TRUE(whole.startsWith(c.status)) << c.name << ": " << whole.toStdString();
        if (*c.reason) {
            EXPECT_TRUE(whole.endsWith("\r\n\r\n" + QByteArray(c.reason) + '\n'))
                << c.name << ": " << whole.toStdString();
        }
        EXPECT_EQ(whole.count("HTTP/1.1 "), 1) << c.name << ": " << whole.toStdString();
        EXPECT_EQ(byteByByte, whole) << c.name;
    }
    EXPECT_EQ(supportVersion(*limited), 1.0) << "the server goes on";
}
