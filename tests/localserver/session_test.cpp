// Sessions through the real server on loopback: a login gives the client a session secret, and
// a call is the session's only when it carries that secret and a number greater than the last
// one taken. Another client with the same identifier gets nothing, a refused login leaves other
// sessions alone, a call sent again is refused, and the client's own calls go on.

#include "framework/data/gencds.h"
#include "localserver/datamodules.h"
#include "platform/rpc/envelope.h"
#include "services/qrakalibrary.h"
#include "services/versionsupport.h"
#include "shell/data/bulletin.h"
#include "shell/data/suggcds.h"
#include "tests/localserver/serverfixture.h"
#include "tests/platform/rpc/loopback.h"

#include <gtest/gtest.h>

using namespace casedesk;
using namespace casedesk::localserver;
using namespace casedesk::localserver::test;
using namespace Qt::StringLiterals;

namespace {

const QString kCaseKey = QStringLiteral("{6F9619FF-8B86-D011-B42D-00C04FC964FF}");

// Answers GetRecords with the session user's ID and counts the applies it is given.
class CountingModule : public DataModule {
public:
    QString name() const override { return QStringLiteral("ICountRM"); }
    QByteArray GetRecords(const DataModuleCall& call, const rpc::GetRecordsCall&) override
    {
        return call.session->user.UserID().toUtf8();
    }
    qint32 ApplyUpdates(const DataModuleCall&, const rpc::ApplyUpdatesCall&, QByteArray&) override
    {
        ++applies;
        return 0;
    }
    int applies = 0;
};

// Passes every request on a module path to the real server and keeps a copy of its sealed
// bytes, as someone who can read the wire would.
class Relay {
public:
    Relay(const QUrl& target, const QString& path)
    {
        m_server.route(path, [this, target](const QHttpServerRequest& request) {
            requests.append(request.body());
            const auto [status, body] = PostBytes(target, request.body());
            return QHttpServerResponse(QByteArrayLiteral("application/octet-stream"), body,
                                       static_cast<QHttpServerResponse::StatusCode>(status));
        });
    }
    QUrl url(const QString& path) const { return m_server.url(path); }

    // The last request for the operation.
    QByteArray last(const QString& operation) const
    {
        const rpc::MessageKeys keys = rpc::test::TestKeys();
        for (qsizetype i = requests.size() - 1; i >= 0; --i)
            if (rpc::DecodeRequest(rpc::OpenEnvelope(requests[i], &keys.sendKey).body).operation == operation)
                return requests[i];
        return {};
    }

    QList<QByteArray> requests;

private:
    rpc::test::LoopbackServer m_server;
};

class SessionTest : public ServerTest {
protected:
    SessionTest() { server->dataModules().add(counting); }

    std::unique_ptr<IQRAKaService> ka(rpc::BinMessage& as, rpc::HttpChannel& over)
    {
        return rpc::RemoteService(as, over).As<IQRAKaService>();
    }
    void notify(rpc::BinMessage& as)
    {
        CoKaPubService::Create(as, *main)->NotifyToUser(QStringLiteral("A123456789"), u"測試"_s);
    }
    int notices() { return server->database().scalar(u"SELECT COUNT(*) FROM KAPUBLOG"_s).toInt(); }

    // Posts sealed bytes again and answers the class of the exception the server replies with.
    QString sendAgain(const QByteArray& sealed)
    {
        const auto [status, answer] = PostBytes(server->url(mainPath()), sealed);
        if (status != 200)
            return QStringLiteral("HTTP %1").arg(status);
        const rpc::MessageKeys keys = rpc::test::TestKeys();
        const rpc::Reply reply = rpc::DecodeReply(rpc::OpenEnvelope(answer, &keys.receiveKey).body);
        return reply.fault ? reply.fault->className : QString();
    }

    std::shared_ptr<CountingModule> counting = std::make_shared<CountingModule>();
};

}  // namespace

TEST_F(SessionTest, TheClientIdentifierAloneGrantsNothing)
{
    loginProfessional();
    ASSERT_TRUE(message.hasSession());
    notify(message);

    // Another client sending the same identifier, without the secret.
    rpc::BinMessage impostor(message.clientId());
    EXPECT_THROW(notify(impostor), ERRNOTLOGIN);
    EXPECT_THROW(CoCAMPrintService::Create(impostor, *main)->PreViewCAM(kCaseKey), ERRNOTLOGIN);
    rpc::DataModuleConnection theirs(impostor, *main, u"ICountRM"_s);
    EXPECT_THROW(theirs.GetRecords(u"pX"_s, {}, {}, -1), ERRNOTLOGIN);
    QByteArray errors;
    EXPECT_THROW(theirs.ApplyUpdates(u"pX"_s, QByteArray("delta"), 0, errors), ERRNOTLOGIN);
    EXPECT_EQ(counting->applies, 0);

    // Its refused login and its log-out leave the session alone.
    std::unique_ptr<TKaUserInfo> user;
    EXPECT_FALSE(ka(impostor, *main)->LoginByCDC(u"0000"_s, u"無名氏"_s, user));
    EXPECT_FALSE(ka(impostor, *main)->LoginByCDC(u"6789"_s, u"王大明"_s, user));
    ka(impostor, *main)->LogOut();
    EXPECT_EQ(server->context().sessions.list().size(), 1);
    notify(message);
    rpc::DataModuleConnection ours(message, *main, u"ICountRM"_s);
    EXPECT_EQ(ours.GetRecords(u"pX"_s, {}, {}, -1), QByteArray("A123456789"));

    // A session secret made up, or the secret at another authority, is no better.
    rpc::BinMessage guesser(message.clientId());
    guesser.setSession(QByteArray(rpc::kSessionSecretSize, '\x5a'));
    EXPECT_THROW(notify(guesser), ERRNOTLOGIN);
    auto dov = channelTo(ApplicationServerPaths()[1]);
    EXPECT_THROW(CoKaPubService::Create(message, *dov)->NotifyToUser(u"x"_s, u"y"_s), ERRNOTLOGIN);
    notify(message);
    EXPECT_EQ(notices(), 3);

    // The client's own log-out ends it.
    ka(message, *main)->LogOut();
    EXPECT_THROW(notify(message), ERRNOTLOGIN);
}

TEST_F(SessionTest, CallsSentAgainAreRefusedAndChangeNothing)
{
    Relay relay(server->url(mainPath()), mainPath());
    main->setTargetUrl(relay.url(mainPath()));
    loginProfessional();

    // A bulletin post, as the board writes it.
    auto* connection =
        TBaseGenRODataSnapConnection::CreateByChannel<sugg::TSuggDataSnapConnection>(nullptr, message, *main);
    std::unique_ptr<QObject> owned(connection);
    sugg::TSuggCDS* posts = TBaseGenCDS::CreateByConnection<sugg::TSuggCDS>(connection);
    sugg::TBulletinBoard board(*posts);
    const QDate today = QDate::currentDate();
    board.Query(today.addDays(-1), today);
    const int seeded = server->database().scalar(u"SELECT COUNT(*) FROM SUGG"_s).toInt();
    const auto storedPosts = [this, seeded] {
        return server->database().scalar(u"SELECT COUNT(*) FROM SUGG"_s).toInt() - seeded;
    };
    ASSERT_NO_THROW(board.WritePost(u"新版表格"_s, u"哪裡下載?"_s, u"王小明"_s));
    ASSERT_EQ(storedPosts(), 1);
    const QByteArray post = relay.last(u"ApplyUpdates"_s);
    ASSERT_FALSE(post.isEmpty());
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(sendAgain(post), QLatin1String(ERRNOTLOGIN::kClassName)) << i;
    EXPECT_EQ(storedPosts(), 1);

    // A notice sent again, right away and after later calls.
    notify(message);
    const QByteArray notice = relay.last(u"NotifyToUser"_s);
    EXPECT_EQ(sendAgain(notice), QLatin1String(ERRNOTLOGIN::kClassName));
    notify(message);
    EXPECT_EQ(sendAgain(notice), QLatin1String(ERRNOTLOGIN::kClassName));
    EXPECT_EQ(notices(), 2);

    // The client's own calls go on, its next post is stored once.
    ASSERT_NO_THROW(board.WritePost(u"第二則"_s, u"內容"_s, u"王小明"_s));
    EXPECT_EQ(storedPosts(), 2);
    EXPECT_EQ(sendAgain(post), QLatin1String(ERRNOTLOGIN::kClassName));
    EXPECT_EQ(storedPosts(), 2);
}

TEST_F(SessionTest, ChannelsSharingTheMessageShareItsNumbering)
{
    loginProfessional();
    auto second = channelTo(mainPath());
    rpc::DataModuleConnection onMain(message, *main, u"ICountRM"_s);
    rpc::DataModuleConnection onSecond(message, *second, u"ICountRM"_s);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(onMain.GetRecords(u"pX"_s, {}, {}, -1), QByteArray("A123456789"));
        EXPECT_EQ(onSecond.GetRecords(u"pX"_s, {}, {}, -1), QByteArray("A123456789"));
        // Calls that need no session carry it too, and take no number from the others.
        EXPECT_EQ(CoVersionSupportService::Create(message, *second)->SupportVersion(), 1.0);
    }
    notify(message);
}

TEST_F(SessionTest, AfterTheSessionEndsTheClientLogsInAgainWithANewSecret)
{
    loginProfessional();
    notify(message);
    RunAdmin(server->database(), {u"end-session"_s, message.clientId().toString()});
    EXPECT_THROW(notify(message), ERRNOTLOGIN);
    loginProfessional();
    notify(message);

    // A server started again knows no secret it gave before: the client logs in again.
    server.reset();
    LocalServerOptions options;
    options.databasePath = db.path();
    options.keys = rpc::test::TestKeys();
    options.accessKey = QLatin1String(kTestAccessKey);
    server = std::make_unique<LocalServer>(options);
    server->listen(0);
    main->setTargetUrl(server->url(mainPath()));
    EXPECT_THROW(notify(message), ERRNOTLOGIN);
    loginProfessional();
    notify(message);
}
