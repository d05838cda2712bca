// The authority's admin commands on the server's database.

#include "localserver/accounts.h"
#include "localserver/admin.h"
#include "localserver/serverstate.h"
#include "localserver/sessions.h"
#include "tests/localserver/serverfixture.h"

#include <gtest/gtest.h>

using namespace casedesk;
using namespace casedesk::localserver;
using namespace casedesk::localserver::test;

namespace {

// The commands run against a database made for each test, through the same entry point that takes
// a command as a list of words.
class AdminTest : public ::testing::Test {
protected:
    // Returns what the command printed. A refused command throws instead, so the tests check
    // either text or an exception.
    QString run(const QStringList& command) { return RunAdmin(*db, command); }

    // Declared before db because db is opened from it. Members are destroyed in reverse order, so
    // the database object goes before the place it lives in.
    TempDatabase temp;
    std::unique_ptr<Database> db = temp.open();
};

}  // namespace

TEST_F(AdminTest, VersionAndClockSkew)
{
    EXPECT_EQ(run({"version", "2.75"}), QStringLiteral("服務版本已設為 2.75\n"));
    // A new ServerState is built for each reading, so the value comes from the database and not
    // from an object kept by the test.
    EXPECT_EQ(ServerState(*db).serviceVersion(), 2.75);
    // 0.1 has no exact binary form, so storing it with too few digits, or as a narrower type,
    // would fail the exact comparison.
    run({"version", "0.1"});
    EXPECT_EQ(ServerState(*db).serviceVersion(), 0.1) << "reads back exactly";

    run({"clock-skew", "43201"});
    EXPECT_EQ(ServerState(*db).clockSkewSeconds(), 43201);
    const qint64 ahead = QDateTime::currentDateTime().secsTo(ServerState(*db).now());
    // The two clocks are read one after the other, so a difference of up to two seconds is
    // allowed.
    EXPECT_NEAR(double(ahead), 43201.0, 2.0);
    run({"clock-skew", "-60"});
    EXPECT_EQ(ServerState(*db).clockSkewSeconds(), -60);
    // A leading plus is only a sign. The value replaces the old one: -60 followed by +5 gives 5,
    // not -55.
    run({"clock-skew", "+5"});
    EXPECT_EQ(ServerState(*db).clockSkewSeconds(), 5);

    // Missing, surplus and non-numeric arguments, a fraction where whole seconds are needed, and a
    // number too large to hold.
    for (const QStringList& bad :
         {QStringList{"version"}, QStringList{"version", "abc"}, QStringList{"version", "nan"},
          QStringList{"version", "1", "2"}, QStringList{"clock-skew", "1.5"},
          QStringList{"clock-skew", "99999999999999"}, QStringList{"clock-skew"}})
        EXPECT_THROW(run(bad), AdminError) << bad.join(' ').toStdString();
    EXPECT_EQ(ServerState(*db).clockSkewSeconds(), 5) << "a refused command changes nothing";
}

TEST_F(AdminTest, AddUserOfEveryKind)
{
    // The order matters: the company must exist before the professional who names it, and the
    // professional before the assistant.
    EXPECT_EQ(run({"add-user", "company", "24536806", "大安消防檢修有限公司", "--tester"}),
              QStringLiteral("已新增帳號 24536806 大安消防檢修有限公司 (KaCOMPANY)\n"));
    // The ID is typed in lower case here and found in upper case below.
    run({"add-user", "professional", "k226903142", "周杰", "--company", "24536806"});
    run({"add-user", "assistant", "E124803142", "蔡依", "--professional", "K226903142", "--inactive"});

    AccountStore accounts(*db);
    auto company = accounts.findForCard(QStringLiteral("24536806"), QString());
    ASSERT_TRUE(company);
    EXPECT_TRUE(company->Tester());
    // People are looked up by the last four characters of the ID together with the name. Both
    // people here end in 3142, so the name is what tells them apart.
    auto pro = accounts.findForCard(QStringLiteral("3142"), QStringLiteral("周杰"));
    ASSERT_TRUE(pro);
    EXPECT_EQ(pro->UserID(), QStringLiteral("K226903142"));
    EXPECT_EQ(pro->CompID(), QStringLiteral("24536806"));
    EXPECT_FALSE(accounts.findForCard(QStringLiteral("3142"), QStringLiteral("蔡依"))) << "added inactive";
    // Read straight from the table, because the lookup above does not return an inactive account.
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT KaUSERID FROM KaUSERLINK WHERE KaSUBUSERID = 'E124803142'"))
                  .toString(),
              QStringLiteral("K226903142"));

    // An unknown kind, a missing name, an assistant without a professional, a company given a
    // company, and an option without its value.
    for (const QStringList& bad :
         {QStringList{"add-user", "boss", "K226903142", "x"},
          QStringList{"add-user", "professional", "K226903142"},
          QStringList{"add-user", "assistant", "C122426789", "林一"},
          QStringList{"add-user", "company", "11111111", "x", "--company", "1"},
          QStringList{"add-user", "professional", "C122426789", "林一", "--company"}})
        EXPECT_THROW(run(bad), AdminError) << bad.join(' ').toStdString();
    // The command itself is well formed, but the ID is taken, so the error is an AccountError and
    // not an AdminError.
    EXPECT_THROW(run({"add-user", "professional", "K226903142", "周杰"}), AccountError);
}

TEST_F(AdminTest, ListAndEndSessions)
{
    EXPECT_EQ(run({"list-sessions"}).count('\n'), 1) << "the header only";
    TKaUserInfo user;
    user.setUserID(QStringLiteral("A123456789"));
    user.setUserName(QStringLiteral("王小明"));
    user.setCompID(QStringLiteral("12345675"));
    const QUuid a = QUuid::fromString(u"{11111111-2222-3333-4444-555555555555}");
    const QUuid b = QUuid::createUuid();
    SessionStore sessions(*db);
    sessions.bind(a, QStringLiteral("/QRAKaSvrISAPI.dll/bin"), user,
                  QDateTime(QDate(2024, 1, 2), QTime(3, 4, 5)));
    sessions.bind(b, QStringLiteral("/QRAKaSvrISAPI.dll/bin"), user,
                  QDateTime(QDate(2024, 1, 2), QTime(3, 4, 6)));

    const QStringList lines = run({"list-sessions"}).split('\n', Qt::SkipEmptyParts);
    // The header and two sessions; fatal because lines[1] is read next.
    ASSERT_EQ(lines.size(), 3);
    EXPECT_EQ(lines[1],
              QStringLiteral("{11111111-2222-3333-4444-555555555555}\t/QRAKaSvrISAPI.dll/bin\tKaUSER\t"
                             "A123456789\t王小明\t12345675\tN\t2024/01/02 03:04:05"));

    run({"end-session", "{11111111-2222-3333-4444-555555555555}"});
    EXPECT_FALSE(sessions.find(a));
    EXPECT_TRUE(sessions.find(b));
    // Ending a session that is already gone is an error, not a silent success.
    EXPECT_THROW(run({"end-session", "{11111111-2222-3333-4444-555555555555}"}), AdminError);
    EXPECT_THROW(run({"end-session", "not-a-guid"}), AdminError);
    // The count covers what was really ended: one of the two sessions was left.
    EXPECT_EQ(run({"end-session", "--all"}), QStringLiteral("已結束 1 個連線\n"));
    EXPECT_THROW(run({"list-sessions", "extra"}), AdminError);
    EXPECT_THROW(run({"reboot"}), AdminError);
    EXPECT_THROW(run({}), AdminError);
}

TEST_F(AdminTest, MaintainersOfTheSharedFiles)
{
    const auto maintainers = [this] {
        return db->scalar(QStringLiteral("SELECT COUNT(*) FROM CMMAINTAINER")).toInt();
    };
    // The database may come with maintainers, so the checks count from this number and not from
    // zero.
    const int seeded = maintainers();
    EXPECT_EQ(run({"add-maintainer", "a123456789"}), QStringLiteral("A123456789 可以維護共用檔案\n"));
    // Adding the same person again gives the same answer but no second row, as the count shows.
    EXPECT_EQ(run({"add-maintainer", "A123456789"}), QStringLiteral("A123456789 可以維護共用檔案\n"));
    EXPECT_EQ(maintainers(), seeded + 1);
    EXPECT_EQ(run({"remove-maintainer", "A123456789"}), QStringLiteral("A123456789 不再能維護共用檔案\n"));
    EXPECT_EQ(maintainers(), seeded);
    for (const QStringList& bad : {QStringList{"add-maintainer", "Z999999999"}, QStringList{"add-maintainer"},
                                   QStringList{"remove-maintainer", "A123456789"}})
        EXPECT_THROW(run(bad), AdminError) << bad.join(' ').toStdString();
}

TEST_F(AdminTest, LaterCommandsJoinATable)
{
    AdminCommands table;
    AddAccountAndStateCommands(table);
    table.add(
        QStringLiteral("receive"), QStringLiteral("receive CASEID"),
        [](Database&, const QStringList& command, QTextStream& out) { out << "received " << command.at(1); });
    // A name already in the table is refused, so a later command cannot replace an earlier one.
    EXPECT_THROW(table.add(QStringLiteral("version"), QString(), {}), std::invalid_argument);
    QString text;
    QTextStream out(&text);
    table.run(*db, {"receive", "X"}, out);
    table.run(*db, {"version", "2"}, out);
    out.flush();
    // Both commands write to the same stream, so the answer to the second follows this text.
    EXPECT_TRUE(text.startsWith(QStringLiteral("received X")));
    EXPECT_EQ(ServerState(*db).serviceVersion(), 2.0);
    EXPECT_TRUE(table.usage().contains(QStringLiteral("receive CASEID")));
    EXPECT_TRUE(AdminUsage().contains(QStringLiteral("end-session CLIENTID | --all")));
}
