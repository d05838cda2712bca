/*
 * Runs a real local server on a temporary database for the tests and gives them the means to talk
 * to it and to inspect what it produces. The fixture starts the server first and then opens a
 * channel to its main path, because the address is known once it listens. Requests go through the
 * encrypted channel, a plain HTTP post or a raw socket, the last for bytes that no proper client
 * would send. The network waits run an event loop instead of blocking, so Qt's sockets and timers
 * in the test's thread keep working. PDF output is read back with external command-line tools.
 */
#include "tests/localserver/serverfixture.h"

#include "localserver/admin.h"

#include "services/qrakalibrary.h"
#include "tests/platform/rpc/loopback.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QProcess>
#include <QTcpSocket>
#include <QTimer>

#include <cstring>
#include <stdexcept>

namespace casedesk::localserver::test {

TempDatabase::TempDatabase()
{
    // Throwing here stops the test before a database path in a folder that does not exist can be
    // used.
    if (!m_dir.isValid())
        throw std::runtime_error("no temporary folder");
}

QString RunAdmin(Database& database, const QStringList& command)
{
    QString text;
    QTextStream out(&text);
    RunAdminCommand(database, command, out);
    out.flush();
    return text;
}

// Test content that is the same on each run and shows a misplaced block. With i * 7 alone the
// bytes would repeat after 256; i / 251 shifts them, so byte 0 is 0 but byte 256 is (1792 + 1) &
// 0xff = 1.
QByteArray NumberedBytes(qsizetype size)
{
    QByteArray bytes(size, Qt::Uninitialized);
    for (qsizetype i = 0; i < size; ++i)
        bytes[i] = static_cast<char>((i * 7 + i / 251) & 0xff);
    return bytes;
}

void WriteFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    // A short write counts as a failure too. The file is closed on return, so another process can
    // then read it.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        throw std::runtime_error("cannot write the test file");
}

// Error statuses such as 413 are returned like any other, with their body. The status is 0 when no
// HTTP answer came at all.
std::pair<int, QByteArray> PostBytes(const QUrl& url, const QByteArray& body)
{
    QNetworkAccessManager manager;
    // Keeps a proxy set up on the machine from getting between the test and the server.
    manager.setProxy(QNetworkProxy::NoProxy);
    QNetworkRequest request(url);
    request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/octet-stream"));
    QNetworkReply* reply = manager.post(request, body);
    QEventLoop loop;
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    loop.exec();
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    const QByteArray answer = reply->readAll();
    reply->deleteLater();
    return {status, answer};
}

// Returns what has arrived once count whole answers are in, the server has closed or the time is
// up, so the result may be cut short or empty.
QByteArray RawExchangeInPieces(quint16 port, const QList<QByteArray>& pieces, int count, int gapMs)
{
    QByteArray answer;
    // Walks the answers from the start each time more bytes arrive. With a head ending at 80 and a
    // length of 5, the next answer starts at 80 + 4 + 5 = 89; until that many bytes are there, the
    // answer is incomplete.
    const auto complete = [&answer, count] {
        qsizetype pos = 0;
        for (int i = 0; i < count; ++i) {
            const qsizetype end = answer.indexOf("\r\n\r\n", pos);
            if (end < 0)
                return false;
            // Header names may come in any case, hence the lower case. The line end is put back
            // because the cut removed it from the last field, which may be the length.
            const QByteArray head = answer.mid(pos, end - pos).toLower() + "\r\n";
            const qsizetype at = head.indexOf("content-length:");
            // 15 is the length of "content-length:". A head without that field is taken to have no
            // body.
            const qint64 length =
                at < 0 ? 0 : head.mid(at + 15, head.indexOf("\r\n", at) - at - 15).trimmed().toLongLong();
            pos = end + 4 + length;
            if (answer.size() < pos)
                return false;
        }
        return true;
    };
    QTcpSocket socket;
    QEventLoop loop;
    // One timer writes the pieces one after the other: timers of their own could fire out of
    // order when the event loop falls behind (the first one, of no delay, is not even a timer).
    QTimer sender;
    sender.setTimerType(Qt::PreciseTimer);
    sender.setInterval(gapMs);
    qsizetype next = 0;
    const auto sendNext = [&] {
        // The timer is stopped on the tick after the last piece.
        if (next >= pieces.size()) {
            sender.stop();
            return;
        }
        socket.write(pieces[next++]);
        // Flushing, together with the low-delay option set on connecting, hands each piece to the
        // network at once instead of letting it be gathered with the next.
        socket.flush();
    };
    QObject::connect(&sender, &QTimer::timeout, &socket, sendNext);
    QObject::connect(&socket, &QTcpSocket::connected, &loop, [&] {
        socket.setSocketOption(QAbstractSocket::LowDelayOption, 1);
        // The first piece goes out on connecting, the others at one per tick.
        sendNext();
        sender.start();
    });
    QObject::connect(&socket, &QTcpSocket::readyRead, &loop, [&] {
        answer += socket.readAll();
        if (complete())
            loop.quit();
    });
    QObject::connect(&socket, &QTcpSocket::disconnected, &loop, &QEventLoop::quit);
    // The sending time is added to the five seconds: 200 pieces 1 ms apart may take 5200 ms.
    QTimer::singleShot(5000 + gapMs * pieces.size(), &loop, &QEventLoop::quit);
    socket.connectToHost(QHostAddress::LocalHost, port);
    loop.exec();
    return answer;
}

QByteArray RawExchange(quint16 port, const QByteArray& bytes, int count)
{
    return RawExchangeInPieces(port, {bytes}, count);
}

// With RawExchangeInPieces this puts a cut between each two bytes, so that a parser's result can
// be shown not to depend on where the data is split.
QList<QByteArray> BytePieces(const QByteArray& bytes)
{
    QList<QByteArray> pieces;
    for (const char c : bytes)
        pieces.append(QByteArray(1, c));
    return pieces;
}

QByteArray StatusLine(const QByteArray& answer)
{
    // Without a line end indexOf gives -1, and left(-1) of a byte array is empty.
    return answer.left(answer.indexOf("\r\n"));
}

// The condition is asked again about every 10 ms, so it should be cheap and free of side effects.
// It is asked once more at the end, so one met just at the deadline still counts.
bool WaitUntil(const std::function<bool()>& done, int maxMs)
{
    QElapsedTimer clock;
    clock.start();
    while (!done() && clock.elapsed() < maxMs) {
        QEventLoop loop;
        QTimer::singleShot(10, &loop, &QEventLoop::quit);
        loop.exec();
    }
    return done();
}

namespace {

QString RunPdfTool(const QString& tool, const QStringList& arguments, const QByteArray& pdf)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("document.pdf"));
    WriteFile(path, pdf);
    QProcess process;
    process.start(tool, QStringList(arguments) << path << QStringLiteral("-"));
    // A failure comes back as text, so the caller's comparison fails with the reason in view. A
    // tool that is not installed ends up here as well.
    if (!process.waitForFinished(30000) || process.exitCode() != 0)
        return QStringLiteral("<%1 failed: %2>").arg(tool, QString::fromUtf8(process.readAllStandardError()));
    return QString::fromUtf8(process.readAllStandardOutput());
}

}  // namespace

QString PdfText(const QByteArray& pdf)
{
    // The encoding is named so that the output agrees with the fromUtf8 that reads it.
    return RunPdfTool(QStringLiteral("pdftotext"), {QStringLiteral("-enc"), QStringLiteral("UTF-8")}, pdf);
}

QString PdfFonts(const QByteArray& pdf)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("document.pdf"));
    WriteFile(path, pdf);
    QProcess process;
    // Run apart from RunPdfTool because pdffonts takes no output argument; it prints to standard
    // output by itself.
    process.start(QStringLiteral("pdffonts"), {path});
    if (!process.waitForFinished(30000) || process.exitCode() != 0)
        return QStringLiteral("<pdffonts failed>");
    return QString::fromUtf8(process.readAllStandardOutput());
}

ServerTest::ServerTest()
{
    LocalServerOptions options;
    options.databasePath = db.path();
    options.filesFolder = filesDir.path();
    options.keys = rpc::test::TestKeys();
    options.accessKey = QLatin1String(kTestAccessKey);
    server = std::make_unique<LocalServer>(options);
    // Port 0 lets the system choose a free one, so tests running side by side do not collide. The
    // channel must come after this, as its address contains the port.
    server->listen(0);
    main = channelTo(mainPath());
}

ServerTest::~ServerTest() = default;

QString ServerTest::mainPath() const
{
    return ApplicationServerPaths().first();
}

std::unique_ptr<rpc::HttpChannel> ServerTest::channelTo(const QString& path) const
{
    auto channel = std::make_unique<rpc::HttpChannel>();
    channel->setTargetUrl(server->url(path));
    channel->setEncryption(rpc::test::TestKeys());
    channel->setProxyMode(rpc::HttpChannel::ProxyMode::None);
    return channel;
}

// Unlike channelTo, sets no encryption: the update path is spoken to in plain form.
std::unique_ptr<rpc::HttpChannel> ServerTest::updateChannel() const
{
    auto channel = std::make_unique<rpc::HttpChannel>();
    channel->setTargetUrl(server->url(UpdateServicePath()));
    channel->setProxyMode(rpc::HttpChannel::ProxyMode::None);
    return channel;
}

void ServerTest::loginProfessional()
{
    std::unique_ptr<TKaUserInfo> user;
    rpc::RemoteService service(message, *main);
    // A failed login ends this helper alone; the calling test runs on unless it checks for a fatal
    // failure.
    ASSERT_TRUE(service.As<IQRAKaService>()->LoginByCDC(QStringLiteral("6789"),
                                                        QString::fromUtf16(kProfessionalName), user));
}

}  // namespace casedesk::localserver::test
