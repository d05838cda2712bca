// The bulletin board's rules over the real ISugg provider of the localserver in-process: the
// period listed, who the server says wrote a post, the walk up to the ancestors on a reply, and
// what the server refuses.

#include "tests/localserver/providers/providerserver.h"

#include "framework/data/reconcileform.h"
#include "localserver/providers/pubrmmodule.h"
#include "shell/data/bulletin.h"

#include <gtest/gtest.h>

using namespace casedesk;
using namespace casedesk::sugg;
using namespace casedesk::test;
namespace seed = casedesk::localserver::seed;
using data::ReconcileAction;

namespace {

// The board's clock stands still at this moment, so listed periods and reply times do not depend
// on the day the tests run. kNowText is the same moment as LASTPOST stores it, so the two must
// change together.
const QDateTime kNow(QDate(2026, 5, 20), QTime(10, 0, 0));
const QString kNowText = QStringLiteral("2026/05/20 10:00:00");

// A client's bulletin board on its own ISugg connection, its clock standing at kNow.
class BoardClient {
public:
    // Members are built in the order they are declared, not as listed here: first the connection,
    // then the dataset made on it, then the board that keeps working on that dataset. Declaring
    // m_connection after posts would hand CreateByConnection a pointer not yet set.
    explicit BoardClient(PubRMClient& client)
        : m_connection(TBaseGenRODataSnapConnection::CreateByChannel<TSuggDataSnapConnection>(
              nullptr, client.message(), client.channel())),
          posts(TBaseGenCDS::CreateByConnection<TSuggCDS>(m_connection.get())),
          board(*posts, [] { return kNow; })
    {
    }

    // Reads the topics in the order the dataset holds them, so a comparison also checks the
    // sorting. It leaves the dataset at its end; a test that needs a current post must Locate it
    // again.
    QStringList topics()
    {
        QStringList list;
        for (posts->First(); !posts->Eof(); posts->Next())
            list << posts->TOPIC->AsString();
        return list;
    }

private:
    std::unique_ptr<TSuggDataSnapConnection> m_connection;

public:
    TSuggCDS* posts;
    TBulletinBoard board;
};

class Bulletin : public ::testing::Test {
protected:
    Bulletin()
    {
        client.as(seed::kProfessional, TKaUserKind_KaUSER, seed::kCompany, QStringLiteral("王小明"));
    }

    // Writes straight into the table, past the provider, because a test needs posts with chosen
    // numbers and past times. Parent 0 is stored as NULL, which makes the post the start of a
    // thread; POSTDATE gets the same text as LASTPOST.
    void addPost(int number, int parent, const QString& lastPost, const QString& topic)
    {
        server.exec(
            "INSERT INTO SUGG (SUGGSEQ, PARANT, POSTDATE, LASTPOST, UNAME, KIND, TOPIC, MEMO)"
            " VALUES (?, ?, ?, ?, '林美華', '意見公告', ?, '')",
            {number, parent ? QVariant(parent) : QVariant(), lastPost, lastPost, topic});
    }
    QString lastPost(int number)
    {
        return server.scalar("SELECT LASTPOST FROM SUGG WHERE SUGGSEQ = ?", {number}).toString();
    }

    // The server is declared first because the client is built on it, and so it also outlives the
    // client.
    ProviderServer server;
    PubRMClient client{server};
};

}  // namespace

TEST(BulletinRules, TheDefaultPeriodIsYesterdayToToday)
{
    // The first of March makes yesterday cross a month's end: 2026 is no leap year, so the day
    // before is 28 February.
    const BulletinPeriod period = DefaultBulletinPeriod(QDate(2026, 3, 1));
    EXPECT_EQ(period.from, QDate(2026, 2, 28));
    EXPECT_EQ(period.to, QDate(2026, 3, 1));
}

TEST(BulletinRules, AReplyTopicNeverDoublesThePrefix)
{
    // The prefix is matched exactly and at the very start. A leading space or a full-width colon
    // makes it ordinary text, so the prefix is added once more; an empty topic gives the bare
    // prefix.
    const struct {
        const char* topic;
        const char* reply;
    } cases[] = {
        {"表格下載", "回覆:表格下載"},
        {"回覆:表格下載", "回覆:表格下載"},
        {"", "回覆:"},
        {" 回覆:表格", "回覆: 回覆:表格"},  // only a topic that begins with it
        {"回覆：全形冒號", "回覆:回覆：全形冒號"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ReplyTopic(QString::fromUtf8(c.topic)), QString::fromUtf8(c.reply)) << c.topic;
}

TEST(BulletinRules, TheDialogAsksForTopicThenText)
{
    // The topic is checked before the text, so two empty inputs ask for the topic. Blanks, tabs
    // and line breaks alone count as empty, and an empty hint means that the post may be sent.
    const struct {
        const char* topic;
        const char* text;
        const char* hint;
    } cases[] = {
        {"", "內容", "請輸入主題"},     {"  \t", "內容", "請輸入主題"}, {"", "", "請輸入主題"},
        {"主題", " \n ", "請輸入內容"}, {"主題", "內容", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PostDialogHint(QString::fromUtf8(c.topic), QString::fromUtf8(c.text)),
                  QString::fromUtf8(c.hint))
            << c.topic << "/" << c.text;
}

TEST_F(Bulletin, ThePeriodHoldsTheLastActivityFromTheFirstDayToTheEndOfTheLast)
{
    // The four times stand on the two edges of 19 to 20 May: one second before it, its first
    // second, its last second and one second after. The exact list expected below also shows that
    // no seeded post falls within it.
    addPost(101, 0, "2026/05/18 23:59:59", "前天");
    addPost(102, 0, "2026/05/19 00:00:00", "昨天零時");
    addPost(103, 0, "2026/05/20 23:59:59", "今天最後");
    addPost(104, 0, "2026/05/21 00:00:00", "明天");
    BoardClient b(client);
    const BulletinPeriod period = DefaultBulletinPeriod(kNow.date());
    b.board.Query(period.from, period.to);
    EXPECT_EQ(b.topics(), (QStringList{"昨天零時", "今天最後"}));
    // A period without a post lists nothing (the board right after login then closes).
    b.board.Query(QDate(2025, 1, 1), QDate(2025, 1, 2));
    EXPECT_TRUE(b.posts->IsEmpty());
}

TEST_F(Bulletin, ANewPostIsNumberedDatedAndSignedByTheServer)
{
    BoardClient b(client);
    b.board.Query(kNow.date().addDays(-1), kNow.date());
    // Starting from an empty list, the one record found after the post can only be the new one.
    ASSERT_TRUE(b.posts->IsEmpty());
    // The name the client sends is not the one stored: the session's user wrote it.
    ASSERT_NO_THROW(b.board.WritePost("新版表格", "哪裡下載?", "冒名者"));
    ASSERT_EQ(b.posts->RecordCount(), 1);
    EXPECT_EQ(b.posts->TOPIC->AsString(), "新版表格");
    EXPECT_EQ(b.posts->UNAME->AsString(), "王小明");
    EXPECT_EQ(b.posts->KIND->AsString(), "意見公告");
    EXPECT_TRUE(b.posts->PARANT->IsNull());
    EXPECT_EQ(b.posts->LASTPOST->AsDateTime(), kNow);
    const int number = b.posts->SUGGSEQ->AsInteger();
    EXPECT_GT(number, 3);  // after the seeded posts
    EXPECT_FALSE(b.posts->POSTDATE->IsNull());
    EXPECT_EQ(b.posts->ChangeCount(), 0);
    EXPECT_EQ(server.scalar("SELECT UNAME FROM SUGG WHERE SUGGSEQ = ?", {number}).toString(), "王小明");
}

TEST_F(Bulletin, AReplyToAReplyRefreshesBothAncestorsAndBecomesCurrent)
{
    addPost(201, 0, "2026/05/19 08:00:00", "表格下載");
    addPost(202, 201, "2026/05/19 09:00:00", "回覆:表格下載");
    addPost(203, 0, "2026/05/19 10:00:00", "別的公告");
    BoardClient b(client);
    b.board.Query(kNow.date().addDays(-1), kNow.date());
    // WriteReply answers the current post, so the dataset must stand on 202. From there the walk
    // goes up to 201, while 203 lies in the same period but in another thread and must keep its
    // time.
    ASSERT_TRUE(b.posts->Locate("SUGGSEQ", 202));
    ASSERT_NO_THROW(b.board.WriteReply(ReplyTopic(b.posts->TOPIC->AsString()), "謝謝", "王小明"));
    EXPECT_EQ(lastPost(201), kNowText);
    EXPECT_EQ(lastPost(202), kNowText);
    EXPECT_EQ(lastPost(203), "2026/05/19 10:00:00");
    // The list was read again: the reply has its number and is the current post.
    EXPECT_EQ(b.posts->RecordCount(), 4);
    EXPECT_EQ(b.posts->PARANT->AsInteger(), 202);
    EXPECT_EQ(b.posts->TOPIC->AsString(), "回覆:表格下載");
    EXPECT_FALSE(b.posts->SUGGSEQ->IsNull());
    EXPECT_EQ(b.posts->ChangeCount(), 0);
}

TEST_F(Bulletin, AnAncestorOutsideThePeriodStopsTheWalkAndKeepsItsTime)
{
    // Post 301 was last active in January, so a query from 19 May does not load it. The walk
    // refreshes 302, does not find its parent among the listed posts and ends there without an
    // error.
    addPost(301, 0, "2026/01/02 08:00:00", "舊公告");
    addPost(302, 301, "2026/05/19 09:00:00", "回覆:舊公告");
    BoardClient b(client);
    b.board.Query(kNow.date().addDays(-1), kNow.date());
    ASSERT_TRUE(b.posts->Locate("SUGGSEQ", 302));
    ASSERT_NO_THROW(b.board.WriteReply("回覆:舊公告", "補充", "王小明"));
    EXPECT_EQ(lastPost(302), kNowText);
    EXPECT_EQ(lastPost(301), "2026/01/02 08:00:00");
}

TEST_F(Bulletin, TheServerRefusesWhatTheBoardNeverDoes)
{
    addPost(401, 0, "2026/05/19 08:00:00", "公告");
    BoardClient b(client);
    b.board.Query(kNow.date().addDays(-1), kNow.date());
    // The changes go to the dataset directly, since the board offers no such actions. A null
    // message means that the refusal itself is checked but not its words.
    const struct {
        const char* what;
        std::function<void(TSuggCDS&)> change;
        const char* message;
    } cases[] = {
        {"a changed topic",
         [](TSuggCDS& p) {
             p.Edit();
             p.TOPIC->setAsString("改過");
             p.Post();
         },
         nullptr},
        {"a reply to no post",
         [](TSuggCDS& p) {
             p.Append();
             p.PARANT->setAsInteger(999);
             p.LASTPOST->setAsDateTime(kNow);
             p.Post();
         },
         "回覆的公告不存在"},
        {"a deletion", [](TSuggCDS& p) { p.Delete(); }, "這份資料不可刪除"},
    };
    for (const auto& c : cases) {
        // Each case gets its own scripted answer to the reconcile dialog. ApplyUpdates(0)
        // tolerates no error and returns the number of refused changes, here 1; exactly one dialog
        // must have been shown for it.
        ScriptedReconcileForms forms;
        forms.enqueue(ReconcileAction::Cancel);
        ASSERT_TRUE(b.posts->Locate("SUGGSEQ", 401));
        c.change(*b.posts);
        EXPECT_EQ(b.posts->ApplyUpdates(0), 1) << c.what;
        ASSERT_EQ(forms.shown().size(), 1u) << c.what;
        if (c.message) {
            EXPECT_EQ(forms.shown()[0].message, QString::fromUtf8(c.message)) << c.what;
        }
    }
    EXPECT_EQ(server.scalar("SELECT TOPIC FROM SUGG WHERE SUGGSEQ = 401").toString(), "公告");
    EXPECT_EQ(server.scalar("SELECT COUNT(*) FROM SUGG WHERE PARANT = 999").toInt(), 0);
}
