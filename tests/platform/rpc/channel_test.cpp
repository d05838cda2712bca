// The HTTP channel against an in-process server on loopback: round trips, every failure with
// its own clear error, the failure event's single repeat, the progress event's threshold, and
// the server side's dispatch and refusals.

#include "platform/rpc/datamodule.h"
#include "platform/rpc/envelope.h"
#include "platform/rpc/errors.h"
#include "platform/rpc/httpchannel.h"
#include "platform/rpc/registry.h"
#include "platform/rpc/serverendpoint.h"
#include "tests/platform/rpc/loopback.h"

#include <QRandomGenerator>
#include <QTimer>

#include <gtest/gtest.h>

using namespace casedesk::rpc;
using namespace casedesk::rpc::test;

namespace {

const QString kPath = QStringLiteral("/QRAKaSvrISAPI.dll/bin");
const QString kLib = QStringLiteral("TestLibrary");
const QString kSvc = QStringLiteral("TestService");

// Stands for an exception class known on both sides. The Guarded handler throws it, and the client
// rebuilds it from the fault's class name while that name is in the ExceptionRegistry.
class ETestNotLogin : public RemoteException {
public:
    explicit ETestNotLogin(const QString& message) : RemoteException(QStringLiteral("ETestNotLogin"), message)
    {
    }
};

// The same size and seed give the same bytes every time, so a test can rebuild the content it
// expects instead of keeping a copy of what the handler sent.
QByteArray randomBytes(qsizetype size, quint32 seed = 7)
{
    QRandomGenerator gen(seed);
    QByteArray bytes(size, Qt::Uninitialized);
    for (char& c : bytes)
        c = static_cast<char>(gen.bounded(256));
    return bytes;
}

Request request(const QString& op, const FieldList& params = {})
{
    return Request{kLib, kSvc, op, params};
}

// The size of the sealed reply carrying a Binary result of this many random bytes.
qsizetype replySize(qsizetype binarySize)
{
    Reply reply;
    reply.result = Value::binary(randomBytes(binarySize));
    const MessageKeys keys = TestKeys();
    // Sealed with receiveKey, the key that opens the endpoint's replies in the tests below, so
    // that the size measured is that of an encrypted reply.
    return SealEnvelope(EncodeReply(reply), QUuid(), &keys.receiveKey).size();
}

// A Binary size whose sealed reply is exactly envelopeSize bytes.
qsizetype binarySizeForReply(qsizetype envelopeSize)
{
    // Searches downwards by building and sealing a whole reply for each candidate. For a target of
    // 10240 it tries 10210 down to 9841, and it gives -1 if no size fits, which the caller must
    // check before using the result.
    for (qsizetype size = envelopeSize - 30; size > envelopeSize - 400; --size)
        if (replySize(size) == envelopeSize)
            return size;
    return -1;
}

// Mounts one set of operations on a loopback server and points a channel at it. The handlers note
// what reached them in the fixture's fields, and the tests compare those with what the channel
// returned or threw. A counter that stays at 0 shows that a request was stopped before its
// handler.
class ChannelTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        auto dispatcher = std::make_shared<Dispatcher>();
        dispatcher->add(kLib, kSvc, QStringLiteral("Echo"),
                        [this](const CallContext& context, FieldReader& params, Reply& reply) {
                            ++echoCalls;
                            tickets.append(context.session);
                            lastClient = context.clientId;
                            lastPath = context.path;
                            // Text has to be read before N, the order in which echo() sends them;
                            // the dispatcher test below sends them swapped and expects a refusal.
                            const QString text = params.readWide(QStringLiteral("Text"));
                            const qint32 n = params.readInteger(QStringLiteral("N"));
                            // The answer differs from the request in both values, so a reply that
                            // merely mirrored its input would fail: "消防" and 41 come back as
                            // "消防消防" and 42.
                            reply.result = Value::wide(text + text);
                            reply.out.append(Field{QStringLiteral("N"), Value::integer(n + 1)});
                        });
        dispatcher->add(kLib, kSvc, QStringLiteral("Blob"),
                        [this](const CallContext&, FieldReader& params, Reply& reply) {
                            ++blobCalls;
                            const QByteArray upload = params.readBinary(QStringLiteral("Upload"));
                            const qint32 size = params.readInteger(QStringLiteral("Size"));
                            lastUploadSize = upload.size();
                            // Uses the default seed, so the caller can compute the same bytes with
                            // randomBytes(size).
                            reply.result = Value::binary(randomBytes(size));
                        });
        dispatcher->add(kLib, kSvc, QStringLiteral("Guarded"),
                        [this](const CallContext& context, FieldReader&, Reply& reply) {
                            // Counted before the check, so refused calls are included: one refusal
                            // and one successful repeat make 2.
                            ++guardedCalls;
                            tickets.append(context.session);
                            // alwaysRefuse overrides loggedIn, which lets a test make the repeat
                            // fail even after a re-login.
                            if (!loggedIn || alwaysRefuse)
                                throw ETestNotLogin(QStringLiteral("使用者未登入"));
                            reply.result = Value::boolean(true);
                        });
        dispatcher->add(
            kLib, kSvc, QStringLiteral("Fails"), [](const CallContext&, FieldReader& params, Reply&) {
                const QString kind = params.readAnsi(QStringLiteral("Kind"));
                // Two ways to fail: a ServerException keeps its own class name on the way to the
                // client, while a plain std exception arrives under kServerErrorClass.
                if (kind == QLatin1String("remote"))
                    throw ServerException(QStringLiteral("EDatabaseError"), QStringLiteral("資料庫忙碌"));
                throw std::runtime_error("plain failure");
            });
        // Opens a session: each login gives a secret of its own.
        dispatcher->add(kLib, kSvc, QStringLiteral("Login"),
                        [this](const CallContext& context, FieldReader&, Reply& reply) {
                            // The ticket is noted before the reply sets a new session, so it shows
                            // what the login request itself carried: nothing the first time, the
                            // old session on a re-login.
                            tickets.append(context.session);
                            ++logins;
                            // logins has already been raised, so the first login gives a secret
                            // made of 'A' ('A' + 1 - 1) and the second one of 'B'. The session
                            // test tells the two apart by that letter.
                            reply.session =
                                QByteArray(kSessionSecretSize, static_cast<char>('A' + logins - 1));
                            reply.result = Value::boolean(true);
                        });
        AddAppServer(
            *dispatcher,
            [this](const CallContext&, const GetRecordsCall& call) {
                lastGetRecords = call;
                return QByteArray("packet of ") + call.provider.toUtf8();
            },
            [this](const CallContext&, const ApplyUpdatesCall& call, QByteArray& errors) {
                // The error packet and the count of 2 are fixed answers, there to show that both
                // travel back to the caller.
                lastApply = call;
                errors = QByteArray("errors packet");
                return qint32(2);
            });
        // The local variable hides the member of the same name, hence this->. The member points to
        // a const Dispatcher, so operations have to be added before this step.
        this->dispatcher = dispatcher;
        // The same operations are served twice, encrypted here and unencrypted at /plain, so a
        // difference between the two paths can only come from the envelope.
        server.mount(kPath, dispatcher, TestKeys());
        server.mount(QStringLiteral("/plain"), dispatcher, std::nullopt);
        channel.setTargetUrl(server.url(kPath));
        channel.setEncryption(TestKeys());
        channel.setProxyMode(HttpChannel::ProxyMode::None);
        // The registry is shared by the whole process, so TearDown has to take the name out again
        // or it would still be registered for later tests.
        ExceptionRegistry::instance().add<ETestNotLogin>(QStringLiteral("ETestNotLogin"));
    }

    void TearDown() override { ExceptionRegistry::instance().remove(QStringLiteral("ETestNotLogin")); }

    Reply echo(const QString& text = QStringLiteral("消防"), qint32 n = 41)
    {
        return channel.Dispatch(message,
                                request(QStringLiteral("Echo"), {{QStringLiteral("Text"), Value::wide(text)},
                                                                 {QStringLiteral("N"), Value::integer(n)}}));
    }

    // A raw route answering every request with the reply that the real endpoint gives it,
    // changed by alter.
    void routeAltered(const QString& path, std::function<QByteArray(QByteArray)> alter)
    {
        // The handler's copy of the shared pointer keeps the endpoint alive after this method
        // returns. Only the body is passed on and the response has the default status 200, so the
        // channel cannot refuse it for its HTTP status and has to judge the bytes.
        auto endpoint = std::make_shared<ServerEndpoint>(dispatcher, path, TestKeys());
        server.route(path, [endpoint, alter](const QHttpServerRequest& r) {
            return QHttpServerResponse(QByteArrayLiteral("application/octet-stream"),
                                       alter(endpoint->handle(r.body()).body));
        });
    }

    std::shared_ptr<const Dispatcher> dispatcher;
    LoopbackServer server;
    HttpChannel channel;
    BinMessage message;
    int echoCalls = 0;
    int blobCalls = 0;
    int guardedCalls = 0;
    // -1 means that no upload has arrived yet, as distinct from an empty one, which gives 0.
    qsizetype lastUploadSize = -1;
    bool loggedIn = false;
    bool alwaysRefuse = false;
    int logins = 0;
    QList<std::optional<SessionTicket>> tickets;  // what each call carried
    QUuid lastClient;
    QString lastPath;
    GetRecordsCall lastGetRecords;
    ApplyUpdatesCall lastApply;
};

// Runs the call and returns the exception of type E by value, so that the test can check its
// fields. A class derived from E is accepted too. Any other exception is recorded and thrown on,
// which ends the test.
template <class E>
E expectFailure(const std::function<void()>& call)
{
    try {
        call();
    } catch (const E& e) {
        EXPECT_FALSE(e.message().isEmpty());
        return e;
    } catch (const std::exception& e) {
        ADD_FAILURE() << "another failure: " << e.what();
        throw;
    }
    ADD_FAILURE() << "the call succeeded";
    // With no exception there is no E to return, so the function has to throw. It does so outside
    // the try block, where its own handlers cannot catch it.
    throw std::logic_error("no failure");
}

}  // namespace

TEST_F(ChannelTest, RoundTripCarriesTheMessagesClientIdentifier)
{
    const Reply reply = echo(QStringLiteral("消防"), 41);
    ASSERT_TRUE(reply.result);
    EXPECT_EQ(reply.result->text(), QStringLiteral("消防消防"));
    FieldReader out(reply.out, QStringLiteral("Echo"));
    EXPECT_EQ(out.readInteger(QStringLiteral("N")), 42);
    EXPECT_EQ(lastClient, message.clientId());
    EXPECT_EQ(lastPath, kPath);

    // The identifier belongs to the message and not to the channel: a second message sent through
    // the same channel reaches the server under its own.
    BinMessage second;
    EXPECT_NE(second.clientId(), message.clientId());
    channel.Dispatch(second,
                     request(QStringLiteral("Echo"), {{QStringLiteral("Text"), Value::wide(QString())},
                                                      {QStringLiteral("N"), Value::integer(0)}}));
    EXPECT_EQ(lastClient, second.clientId());
}

TEST_F(ChannelTest, ALoginsSessionTravelsWithEveryLaterCallNumberedAcrossChannels)
{
    const auto ticket = [](char secret, quint64 seq) {
        return std::optional<SessionTicket>(SessionTicket{QByteArray(kSessionSecretSize, secret), seq});
    };
    // Two missing tickets count as equal. The !a test keeps an empty optional from being
    // dereferenced, and the first comparison ensures that b holds a value whenever a does.
    const auto same = [](const std::optional<SessionTicket>& a, const std::optional<SessionTicket>& b) {
        return a.has_value() == b.has_value() && (!a || (a->secret == b->secret && a->seq == b->seq));
    };
    echo();
    channel.Dispatch(message, request(QStringLiteral("Login")));
    EXPECT_TRUE(message.hasSession());
    echo();
    // The call counter lives in the message, so a second channel continues the numbering: the call
    // before it carries number 1, this one 2 and the next one on the first channel 3.
    HttpChannel other;
    other.setTargetUrl(server.url(kPath));
    other.setEncryption(TestKeys());
    other.setProxyMode(HttpChannel::ProxyMode::None);
    other.Dispatch(message, request(QStringLiteral("Echo"), {{QStringLiteral("Text"), Value::wide(QString())},
                                                             {QStringLiteral("N"), Value::integer(0)}}));
    echo();

    // A refused call's repeat after a re-login carries the new session, numbered from 1 again.
    channel.OnFailure = [&](HttpChannel&, const RpcError&, bool& retry) {
        channel.Dispatch(message, request(QStringLiteral("Login")));
        loggedIn = true;
        retry = true;
    };
    // Three calls reach the server from this line: the refused one as A 4, the login inside the
    // handler as A 5, still under the old session, and the repeat as B 1.
    EXPECT_TRUE(channel.Dispatch(message, request(QStringLiteral("Guarded"))).result->toBool());
    echo();

    const QList<std::optional<SessionTicket>> expected{std::nullopt,   std::nullopt,   ticket('A', 1),
                                                       ticket('A', 2), ticket('A', 3), ticket('A', 4),
                                                       ticket('A', 5), ticket('B', 1), ticket('B', 2)};
    // A fatal check, because the loop below indexes both lists by the expected length.
    ASSERT_EQ(tickets.size(), expected.size());
    for (qsizetype i = 0; i < expected.size(); ++i)
        EXPECT_TRUE(same(tickets[i], expected[i])) << "call " << i;

    // Another client identifier has no session.
    message.setClientId(QUuid::createUuid());
    EXPECT_FALSE(message.hasSession());
}

TEST_F(ChannelTest, LargeBodiesBothWays)
{
    // The upload is 3 << 20 = 3145728 bytes from seed 3 and the reply 2 << 20 = 2097152 bytes from
    // seed 7, so neither can pass for the other.
    const QByteArray upload = randomBytes(3 << 20, 3);
    const Reply reply = channel.Dispatch(
        message, request(QStringLiteral("Blob"), {{QStringLiteral("Upload"), Value::binary(upload)},
                                                  {QStringLiteral("Size"), Value::integer(2 << 20)}}));
    EXPECT_EQ(lastUploadSize, upload.size());
    EXPECT_EQ(reply.result->bytes(), randomBytes(2 << 20));
}

TEST_F(ChannelTest, PlainChannelTalksToPlainPathOnly)
{
    channel.setEncryption(std::nullopt);
    channel.setTargetUrl(server.url(QStringLiteral("/plain")));
    EXPECT_EQ(echo().result->text(), QStringLiteral("消防消防"));

    channel.setTargetUrl(server.url(kPath));
    // Path and channel have to agree in both directions: an unencrypted request to the encrypted
    // path is answered with 400 and a text saying so, and an encrypted one to the plain path with
    // 400 as well.
    const auto refused = expectFailure<TransportError>([&] { echo(); });
    EXPECT_EQ(refused.httpStatus(), 400);
    EXPECT_TRUE(refused.message().contains(QStringLiteral("未加密"))) << refused.what();

    channel.setEncryption(TestKeys());
    channel.setTargetUrl(server.url(QStringLiteral("/plain")));
    EXPECT_EQ(expectFailure<TransportError>([&] { echo(); }).httpStatus(), 400);
}

TEST_F(ChannelTest, WrongKeyIsRefusedAndTheServerGoesOnServing)
{
    channel.setEncryption(OtherKeys());
    const auto refused = expectFailure<TransportError>([&] { echo(); });
    EXPECT_EQ(refused.httpStatus(), 400);
    EXPECT_TRUE(refused.message().contains(QStringLiteral("無法解密"))) << refused.what();
    // The request is refused when its envelope is opened, so no handler runs. The call after it
    // checks that the refusal left the server able to answer the right key.
    EXPECT_EQ(echoCalls, 0);

    channel.setEncryption(TestKeys());
    EXPECT_EQ(echo().result->text(), QStringLiteral("消防消防"));
}

TEST_F(ChannelTest, EndpointAnswersItsExactPathOnly)
{
    // Each path is a near miss of its own kind: an x for the dot would match if the path were read
    // as a pattern, the added tail if only the beginning were compared, and the added front if
    // only the end were.
    for (const char* path :
         {"/QRAKaSvrISAPIxdll/bin", "/QRAKaSvrISAPI.dll/bin/x", "/x/QRAKaSvrISAPI.dll/bin"}) {
        channel.setTargetUrl(server.url(QLatin1String(path)));
        EXPECT_EQ(expectFailure<TransportError>([&] { echo(); }).httpStatus(), 404) << path;
    }
    EXPECT_EQ(echoCalls, 0);
}

TEST_F(ChannelTest, BadRepliesEachGiveTheirOwnError)
{
    const QString tampered = QStringLiteral("/tampered");
    routeAltered(tampered, [](QByteArray r) {
        // Flips a single bit near the end and leaves the length as it was, so the reply is still
        // long enough to be an envelope but no longer decrypts.
        r[r.size() - 20] = static_cast<char>(r[r.size() - 20] ^ 0x10);
        return r;
    });
    const QString truncated = QStringLiteral("/truncated");
    routeAltered(truncated, [](QByteArray r) { return r.left(15); });
    const QString otherClient = QStringLiteral("/other-client");
    routeAltered(otherClient, [](QByteArray r) {
        const MessageKeys keys = TestKeys();
        const OpenedEnvelope opened = OpenEnvelope(r, &keys.receiveKey);
        // Sealed again with the right key under a fresh identifier, so everything about the reply
        // is in order except whom it is meant for.
        return SealEnvelope(opened.body, QUuid::createUuid(), &keys.receiveKey);
    });
    const QString garbage = QStringLiteral("/garbage");
    server.route(garbage, [](const QHttpServerRequest&) {
        return QHttpServerResponse(QByteArrayLiteral("text/html"),
                                   QByteArrayLiteral("<html>It works!</html>"));
    });
    const QString garbageBody = QStringLiteral("/garbage-body");
    routeAltered(garbageBody, [](QByteArray r) {
        const MessageKeys keys = TestKeys();
        const OpenedEnvelope opened = OpenEnvelope(r, &keys.receiveKey);
        // The envelope is valid and names the right client; only the two bytes inside are no
        // complete message. The error therefore comes from decoding the body and is a
        // MessageError, not an EnvelopeError. The length is given explicitly to the constructor.
        return SealEnvelope(QByteArray("\xa1\x61", 2), opened.clientId, &keys.receiveKey);
    });
    const QString httpError = QStringLiteral("/http-error");
    server.route(httpError, [](const QHttpServerRequest&) {
        return QHttpServerResponse(QByteArrayLiteral("text/plain"),
                                   QByteArrayLiteral("database is locked\nstack..."),
                                   QHttpServerResponse::StatusCode::InternalServerError);
    });

    const struct {
        QString path;
        EnvelopeError::Reason reason;
    } envelopeCases[] = {
        {tampered, EnvelopeError::Reason::CannotDecrypt},
        {truncated, EnvelopeError::Reason::Truncated},
        {otherClient, EnvelopeError::Reason::OtherClient},
        {garbage, EnvelopeError::Reason::NotOurs},
    };
    for (const auto& c : envelopeCases) {
        channel.setTargetUrl(server.url(c.path));
        EXPECT_EQ(expectFailure<EnvelopeError>([&] { echo(); }).reason(), c.reason) << c.path.toStdString();
    }

    channel.setTargetUrl(server.url(garbageBody));
    expectFailure<MessageError>([&] { echo(); });

    channel.setTargetUrl(server.url(httpError));
    // The message quotes the status and the first line of the error body; what follows the line
    // break, here the stack, must stay out of it.
    const auto http = expectFailure<TransportError>([&] { echo(); });
    EXPECT_EQ(http.httpStatus(), 500);
    EXPECT_TRUE(http.message().contains(QStringLiteral("500"))) << http.what();
    EXPECT_TRUE(http.message().contains(QStringLiteral("database is locked"))) << http.what();
    EXPECT_FALSE(http.message().contains(QStringLiteral("stack"))) << http.what();
}

TEST_F(ChannelTest, TimeoutRefusedConnectionAndBadUrl)
{
    SilentServer silent;
    channel.setTargetUrl(silent.url());
    channel.setTimeout(std::chrono::milliseconds(300));

    // Timers keep running while the call waits: the window stays painted.
    int ticks = 0;
    int callsSeen = 0;
    QTimer timer;
    // The timer can fire only if the waiting call runs an event loop. It samples callsInProgress()
    // from inside the call, where the count must be 1.
    QObject::connect(&timer, &QTimer::timeout, [&] {
        ++ticks;
        callsSeen = std::max(callsSeen, HttpChannel::callsInProgress());
    });
    timer.start(10);
    const auto timeout = expectFailure<TimeoutError>([&] { echo(); });
    timer.stop();
    EXPECT_EQ(timeout.httpStatus(), 0);
    EXPECT_TRUE(timeout.message().contains(QStringLiteral("0.3"))) << timeout.what();
    // At one tick every 10 ms, a wait of 300 ms leaves room for about 30; asking for more than 3
    // allows for a slow machine.
    EXPECT_GT(ticks, 3);
    EXPECT_EQ(callsSeen, 1);
    // The count has to return to 0 even though the call ended with an exception.
    EXPECT_EQ(HttpChannel::callsInProgress(), 0);

    channel.setTargetUrl(ClosedPortUrl());
    try {
        echo();
        ADD_FAILURE() << "connected to a closed port";
    } catch (const TimeoutError& e) {
        ADD_FAILURE() << "a refused connection reported as a timeout: " << e.what();
    } catch (const TransportError& e) {
        EXPECT_EQ(e.httpStatus(), 0);
        EXPECT_TRUE(e.message().contains(QStringLiteral("無法連線"))) << e.what();
    }

    // No address at all, a scheme other than HTTP and a missing host: each has to end in a
    // TransportError.
    for (const char* url : {"", "ftp://127.0.0.1/x", "http:///nohost"}) {
        channel.setTargetUrl(QUrl(QString::fromLatin1(url)));
        expectFailure<TransportError>([&] { echo(); });
    }
}

TEST_F(ChannelTest, ServerExceptionsArriveAsTheirRegisteredClass)
{
    const auto generic = expectFailure<ServerException>([&] {
        channel.Dispatch(message, request(QStringLiteral("Fails"),
                                          {{QStringLiteral("Kind"), Value::ansi(QStringLiteral("remote"))}}));
    });
    EXPECT_EQ(generic.className(), QStringLiteral("EDatabaseError"));
    // serverMessage() is the bare text from the server, while message() puts an English sentence
    // in front of it. The registered class further down shows its text without that prefix.
    EXPECT_EQ(generic.serverMessage(), QStringLiteral("資料庫忙碌"));
    EXPECT_EQ(generic.message(), QStringLiteral("An exception was raised on the server: 資料庫忙碌"));

    const auto plain = expectFailure<ServerException>([&] {
        channel.Dispatch(message, request(QStringLiteral("Fails"),
                                          {{QStringLiteral("Kind"), Value::ansi(QStringLiteral("plain"))}}));
    });
    EXPECT_EQ(plain.className(), QLatin1String(kServerErrorClass));
    EXPECT_EQ(plain.serverMessage(), QStringLiteral("plain failure"));

    const auto registered =
        expectFailure<ETestNotLogin>([&] { channel.Dispatch(message, request(QStringLiteral("Guarded"))); });
    EXPECT_EQ(registered.message(), QStringLiteral("使用者未登入"));
    EXPECT_EQ(registered.className(), QStringLiteral("ETestNotLogin"));

    // The server still throws the same exception. With the name gone from the registry the client
    // falls back to ServerException, which keeps the class name it was sent.
    ExceptionRegistry::instance().remove(QStringLiteral("ETestNotLogin"));
    const auto unregistered = expectFailure<ServerException>(
        [&] { channel.Dispatch(message, request(QStringLiteral("Guarded"))); });
    EXPECT_EQ(unregistered.className(), QStringLiteral("ETestNotLogin"));
}

TEST_F(ChannelTest, DispatcherRefusesUnknownOperationsAndStrayParameters)
{
    EXPECT_EQ(expectFailure<ServerException>([&] {
                  channel.Dispatch(message, request(QStringLiteral("Nope")));
              }).className(),
              QLatin1String(kUnknownOperationClass));
    // Echo's handler reads Text and N and never asks for Extra, so a parameter left over is enough
    // for a refusal.
    EXPECT_EQ(expectFailure<ServerException>([&] {
                  channel.Dispatch(message, request(QStringLiteral("Echo"),
                                                    {{QStringLiteral("Text"), Value::wide(QString())},
                                                     {QStringLiteral("N"), Value::integer(1)},
                                                     {QStringLiteral("Extra"), Value::integer(1)}}));
              }).className(),
              QLatin1String(kBadRequestClass));
    // Names and types are right and only the order is swapped, which shows that parameters are
    // matched in sequence and not looked up by name.
    EXPECT_EQ(expectFailure<ServerException>([&] {
                  channel.Dispatch(message, request(QStringLiteral("Echo"),
                                                    {{QStringLiteral("N"), Value::integer(1)},
                                                     {QStringLiteral("Text"), Value::wide(QString())}}));
              }).className(),
              QLatin1String(kBadRequestClass));
}

TEST(ServerEndpoint, AnswersWhatItCannotOpenWithOneLineAndGarbageBodiesWithAFault)
{
    // The dispatcher can stay empty, because none of these requests gets as far as an operation.
    // The endpoint is called directly, without a server.
    auto dispatcher = std::make_shared<Dispatcher>();
    const ServerEndpoint endpoint(dispatcher, QStringLiteral("/x"), TestKeys());
    for (const QByteArray& bad : {QByteArray(), QByteArray("GET / HTTP/1.1"), QByteArray(5000, '\x01')}) {
        const HttpAnswer answer = endpoint.handle(bad);
        EXPECT_EQ(answer.status, 400);
        EXPECT_TRUE(answer.contentType.startsWith("text/plain"));
        // Ending in a line break and containing exactly one together prove that the answer is a
        // single line.
        EXPECT_TRUE(answer.body.endsWith('\n'));
        EXPECT_EQ(answer.body.count('\n'), 1);
    }

    const MessageKeys keys = TestKeys();
    const QUuid client = QUuid::createUuid();
    // This envelope opens, so the endpoint knows the client and can seal its answer. The fault
    // then travels inside a reply with status 200, not as a plain 400.
    const HttpAnswer answer = endpoint.handle(SealEnvelope("not cbor at all", client, &keys.sendKey));
    ASSERT_EQ(answer.status, 200);
    const OpenedEnvelope opened = OpenEnvelope(answer.body, &keys.receiveKey);
    EXPECT_EQ(opened.clientId, client);
    const Reply reply = DecodeReply(opened.body);
    ASSERT_TRUE(reply.fault);
    EXPECT_EQ(reply.fault->className, QLatin1String(kBadRequestClass));
}

TEST_F(ChannelTest, FailureEventRepeatsTheRequestOnceWhenAskedTo)
{
    int offered = 0;
    channel.OnFailure = [&](HttpChannel& sender, const RpcError& error, bool& retry) {
        ++offered;
        EXPECT_EQ(&sender, &channel);
        // The handler asks for a repeat only for the error it can cure. Since loggedIn is set
        // here, the repeated call gets through, which gives one offer and two calls.
        if (dynamic_cast<const ETestNotLogin*>(&error)) {
            loggedIn = true;  // the re-login
            retry = true;
        }
    };
    const Reply reply = channel.Dispatch(message, request(QStringLiteral("Guarded")));
    EXPECT_TRUE(reply.result->toBool());
    EXPECT_EQ(offered, 1);
    EXPECT_EQ(guardedCalls, 2);

    // Other failures are offered too, and left alone by this handler.
    channel.setTargetUrl(ClosedPortUrl());
    expectFailure<TransportError>([&] { echo(); });
    EXPECT_EQ(offered, 2);
}

TEST_F(ChannelTest, DeclinedRepeatPassesTheServersExceptionOn)
{
    int offered = 0;
    // Leaves retry untouched, and a single guarded call results: the flag starts out false, so a
    // handler has to ask for a repeat explicitly.
    channel.OnFailure = [&](HttpChannel&, const RpcError&, bool&) { ++offered; };
    expectFailure<ETestNotLogin>([&] { channel.Dispatch(message, request(QStringLiteral("Guarded"))); });
    EXPECT_EQ(offered, 1);
    EXPECT_EQ(guardedCalls, 1);
}

TEST_F(ChannelTest, FailedRepeatIsPassedOnNotLooped)
{
    alwaysRefuse = true;
    int offered = 0;
    channel.OnFailure = [&](HttpChannel&, const RpcError&, bool& retry) {
        ++offered;
        loggedIn = true;
        retry = true;
    };
    // The first call is refused, the handler asks for a repeat and that is refused too. The second
    // refusal goes straight to the caller: two calls, but one offer.
    expectFailure<ETestNotLogin>([&] { channel.Dispatch(message, request(QStringLiteral("Guarded"))); });
    EXPECT_EQ(offered, 1);
    EXPECT_EQ(guardedCalls, 2);

    // The next request gets its own repeat.
    alwaysRefuse = false;
    loggedIn = false;
    // The limit of one repeat applies per request, so this call is offered to the handler again
    // and succeeds the second time, bringing the offers to 2.
    EXPECT_TRUE(channel.Dispatch(message, request(QStringLiteral("Guarded"))).result->toBool());
    EXPECT_EQ(offered, 2);
}

TEST_F(ChannelTest, CallsFromInsideTheFailureEventAreNotOfferedToItAgain)
{
    int offered = 0;
    channel.OnFailure = [&](HttpChannel&, const RpcError&, bool& retry) {
        ++offered;
        // A re-login whose own call is refused the same way: no second login, no loop.
        channel.Dispatch(message, request(QStringLiteral("Guarded")));
        retry = true;
    };
    // The outer call is refused and offered; the handler's own call is refused without being
    // offered, and its exception leaves the handler before retry is set. That makes two guarded
    // calls, one offer and no repeat.
    expectFailure<ETestNotLogin>([&] { channel.Dispatch(message, request(QStringLiteral("Guarded"))); });
    EXPECT_EQ(offered, 1);
    EXPECT_EQ(guardedCalls, 2);
}

TEST_F(ChannelTest, ExceptionFromTheFailureEventReplacesTheFailure)
{
    channel.OnFailure = [](HttpChannel&, const RpcError&, bool&) {
        throw std::runtime_error("login window failed");
    };
    try {
        channel.Dispatch(message, request(QStringLiteral("Guarded")));
        FAIL() << "no failure";
    } catch (const std::runtime_error& e) {
        // The text is compared, so the server's refusal could not pass for the handler's
        // exception.
        EXPECT_STREQ(e.what(), "login window failed");
    }
}

TEST_F(ChannelTest, ProgressOnlyForRepliesOfMoreThan10240Bytes)
{
    struct Event {
        HttpChannel::ProgressType type;
        HttpChannel::Direction direction;
        qint64 transferred;
        qint64 total;
    };
    std::vector<Event> events;
    channel.OnProgress = [&](HttpChannel&, HttpChannel::ProgressType type, HttpChannel::Direction direction,
                             qint64 transferred, qint64 total) {
        events.push_back({type, direction, transferred, total});
    };
    auto blob = [&](qsizetype upload, qsizetype reply) {
        // Cleared before each call, so the events seen afterwards belong to the latest one.
        events.clear();
        return channel.Dispatch(
            message,
            request(QStringLiteral("Blob"), {{QStringLiteral("Upload"), Value::binary(randomBytes(upload))},
                                             {QStringLiteral("Size"), Value::integer(qint32(reply))}}));
    };

    // The threshold applies to the sealed reply, so the binary sizes are worked out backwards from
    // envelopes of exactly 10240 and 10241 bytes. Should the envelope's overhead outgrow the
    // search range, the result is -1 and the assertions below stop the test.
    const qsizetype at10240 = binarySizeForReply(10240);
    const qsizetype at10241 = binarySizeForReply(10241);
    ASSERT_GT(at10240, 0);
    ASSERT_GT(at10241, 0);

    blob(0, at10240);
    EXPECT_TRUE(events.empty());

    blob(0, at10241);
    // At least a Start, one InProgress and a Done.
    ASSERT_GE(events.size(), 3u);
    EXPECT_EQ(events.front().type, HttpChannel::ProgressType::Start);
    EXPECT_EQ(events.front().total, 10241);
    EXPECT_EQ(events.back().type, HttpChannel::ProgressType::Done);
    EXPECT_EQ(events.back().transferred, 10241);
    for (const Event& e : events) {
        EXPECT_EQ(e.direction, HttpChannel::Direction::Receiving);
        EXPECT_EQ(e.total, 10241);
    }
    // Checks everything between the first and the last event: with 5 events, indices 1 to 3.
    // Writing i + 1 < size() avoids subtracting from an unsigned size.
    for (size_t i = 1; i + 1 < events.size(); ++i)
        EXPECT_EQ(events[i].type, HttpChannel::ProgressType::InProgress);

    // A 4 MiB upload with a tiny reply reports nothing, so the size of the request does not count
    // towards the threshold.
    blob(4 << 20, 16);
    EXPECT_TRUE(events.empty());
}

TEST_F(ChannelTest, DataModuleCallsCarryNamedParamsThenConditionTexts)
{
    DataModuleConnection connection(message, channel, QStringLiteral("ICAMRM"));
    const QDateTime when(QDate(2024, 5, 6), QTime(7, 8, 9));
    const QByteArray packet = connection.GetRecords(
        QStringLiteral("pCAMList"),
        {{QStringLiteral("CAMID"), Value::ansi(QStringLiteral("{ABC}"))},
         {QStringLiteral("Since"), Value::dateTime(when)}},
        {QStringLiteral("CAMNAME LIKE '%消防%'"), QStringLiteral("STATUS = '已掛號'")}, -1);
    EXPECT_EQ(packet, QByteArray("packet of pCAMList"));
    EXPECT_EQ(lastGetRecords.module, QStringLiteral("ICAMRM"));
    EXPECT_EQ(lastGetRecords.provider, QStringLiteral("pCAMList"));
    EXPECT_EQ(lastGetRecords.params,
              (FieldList{{QStringLiteral("CAMID"), Value::ansi(QStringLiteral("{ABC}"))},
                         {QStringLiteral("Since"), Value::dateTime(when)}}));
    EXPECT_EQ(lastGetRecords.conditions,
              (QStringList{QStringLiteral("CAMNAME LIKE '%消防%'"), QStringLiteral("STATUS = '已掛號'")}));
    EXPECT_EQ(lastGetRecords.packetRecords, -1);

    // Filled beforehand to show that the call replaces the content and does not append to it.
    QByteArray errors("stale");
    EXPECT_EQ(connection.ApplyUpdates(QStringLiteral("pCAM"), QByteArray("delta"), 0, errors), 2);
    EXPECT_EQ(errors, QByteArray("errors packet"));
    EXPECT_EQ(lastApply.provider, QStringLiteral("pCAM"));
    EXPECT_EQ(lastApply.delta, QByteArray("delta"));
    EXPECT_EQ(lastApply.maxErrors, 0);

    // A condition text without a Big5 form never leaves the client.
    lastGetRecords = {};
    EXPECT_THROW(connection.GetRecords(QStringLiteral("pCAMList"), {}, {QStringLiteral("NAME = '😀'")}, 0),
                 MessageError);
    // The record was cleared just before, so a provider name here would mean that the request had
    // reached the server.
    EXPECT_TRUE(lastGetRecords.provider.isEmpty());
}

TEST_F(ChannelTest, ServerRefusesANamedParamAfterAConditionText)
{
    // Built by hand, because GetRecords takes named parameters and condition texts as separate
    // arguments and so cannot mix their order. Inside Params a condition text is a field with an
    // empty name; here the named field "late" follows one.
    const Request bad{
        QLatin1String(kAppServerLibrary),
        QLatin1String(kAppServerService),
        QStringLiteral("GetRecords"),
        {{QStringLiteral("Module"), Value::ansi(QStringLiteral("ICAMRM"))},
         {QStringLiteral("Provider"), Value::ansi(QStringLiteral("pCAM"))},
         {QStringLiteral("Params"), Value::structure({{QString(), Value::ansi(QStringLiteral("1 = 0"))},
                                                      {QStringLiteral("late"), Value::integer(1)}})},
         {QStringLiteral("PacketRecords"), Value::integer(0)}}};
    EXPECT_EQ(expectFailure<ServerException>([&] { channel.Dispatch(message, bad); }).className(),
              QLatin1String(kBadRequestClass));
}

TEST_F(ChannelTest, ProxyModeNoneIgnoresTheEnvironmentsProxy)
{
    const QByteArray saved = qgetenv("http_proxy");
    // Points the proxy at a port where nothing listens, so a call that uses it must fail and one
    // that ignores it gets through. The path is removed because a proxy setting consists of
    // scheme, host and port.
    qputenv("http_proxy", ClosedPortUrl().adjusted(QUrl::RemovePath).toString().toLatin1());
    channel.setProxyMode(HttpChannel::ProxyMode::None);
    EXPECT_EQ(echo().result->text(), QStringLiteral("消防消防"));
    channel.setProxyMode(HttpChannel::ProxyMode::System);
    EXPECT_THROW(echo(), TransportError);
    // qgetenv gives a null array for an unset variable and an empty one for a variable set to
    // nothing, so isNull() restores either state. The environment is shared with the tests that
    // follow.
    if (saved.isNull())
        qunsetenv("http_proxy");
    else
        qputenv("http_proxy", saved);
}
