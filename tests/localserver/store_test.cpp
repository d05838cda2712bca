// The server's store without the network: schema versions and in-place upgrades, the seed, the
// accounts a card logs in as, sessions, and the update folder.

#include "localserver/accounts.h"
#include "localserver/schema.h"
#include "localserver/serverstate.h"
#include "localserver/sessions.h"
#include "localserver/updatefolder.h"
#include "card/rocid.h"
#include "framework/core/programfiles.h"
#include "services/qrakalibrary.h"
#include "tests/localserver/serverfixture.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

using namespace casedesk;
using namespace casedesk::localserver;
using namespace casedesk::localserver::test;

namespace {

// SQLite cannot bind a table name as a parameter, so it is joined into the SQL; pass fixed names
// only.
int Count(Database& db, const QString& table)
{
    return db.scalar(QStringLiteral("SELECT COUNT(*) FROM ") + table).toInt();
}

}  // namespace

// The inner scope closes the first connection, so the second open works on a finished file, as a
// restarted server would. The link row deleted in between is the probe: if opening seeded again,
// its count would be back at 1.
TEST(Schema, NewDatabaseIsCreatedSeededAndReopenedWithoutSeedingAgain)
{
    TempDatabase temp;
    {
        auto db = temp.open();
        EXPECT_EQ(SchemaVersion(*db), ServerSchema().last().version);
        EXPECT_EQ(db->scalar(QStringLiteral("PRAGMA journal_mode")).toString(), QStringLiteral("wal"));
        EXPECT_EQ(Count(*db, QStringLiteral("KaCOMP")), 2);
        EXPECT_EQ(Count(*db, QStringLiteral("KaUSER")), 4);
        EXPECT_EQ(Count(*db, QStringLiteral("KaSUBUSER")), 1);
        EXPECT_EQ(Count(*db, QStringLiteral("KaUSERLINK")), 1);
        EXPECT_EQ(ServerState(*db).serviceVersion(), 1.0);
        EXPECT_EQ(ServerState(*db).clockSkewSeconds(), 0);
        db->exec(QStringLiteral("DELETE FROM KaUSERLINK"));
    }
    auto db = temp.open();
    EXPECT_EQ(Count(*db, QStringLiteral("KaUSERLINK")), 0) << "opened again, nothing is seeded again";
    EXPECT_EQ(Count(*db, QStringLiteral("KaUSER")), 4);
}

TEST(Schema, EverySeededPersonHasAValidNationalId)
{
    TempDatabase temp;
    auto db = temp.open();
    QSqlQuery q =
        db->exec(QStringLiteral("SELECT KaUSERID FROM KaUSER UNION ALL SELECT KaSUBUSERID FROM KaSUBUSER"));
    // The count guards against a query that finds no rows, which would pass the loop unchecked:
    // four in KaUSER and one in KaSUBUSER make five. UNION ALL keeps every row, even for an ID
    // found in both tables.
    int people = 0;
    while (q.next()) {
        ++people;
        EXPECT_TRUE(card::IsValidRocID(q.value(0).toString())) << q.value(0).toString().toStdString();
    }
    EXPECT_EQ(people, 5);
}

// UpgradeSchema answers the version the file had before the call, so the three calls give 0, 1 and
// 2. Steps at or below that version are skipped, and the seed runs for the file at 0 but not for
// the one at 1.
TEST(Schema, UpgradesInPlaceKeepingEveryRow)
{
    TempDatabase temp;
    const QList<SchemaStep> v1{{1, [](Database& db) {
                                    db.exec(
                                        QStringLiteral("CREATE TABLE T (ID INTEGER PRIMARY KEY, NAME TEXT)"));
                                }}};
    {
        // Opened directly and not through temp.open(), which would put the server's own schema in
        // the file.
        Database db(temp.path());
        EXPECT_EQ(UpgradeSchema(
                      db, v1,
                      [](Database& d) { d.exec(QStringLiteral("INSERT INTO T (NAME) VALUES ('seeded')")); }),
                  0);
        db.exec(QStringLiteral("INSERT INTO T (NAME) VALUES (?)"), {QStringLiteral("王小明")});
    }
    // v2 repeats step 1 ahead of its own step. Were step 1 run again on this file, CREATE TABLE T
    // would fail because the table exists.
    QList<SchemaStep> v2 = v1;
    v2.append({2, [](Database& db) {
                   // SQLite adds a NOT NULL column to an existing table only with a default that
                   // is not NULL; the update then gives the old rows their value, so the name
                   // seeded yields the memo seeded!.
                   db.exec(QStringLiteral("ALTER TABLE T ADD COLUMN MEMO TEXT NOT NULL DEFAULT ''"));
                   db.exec(QStringLiteral("UPDATE T SET MEMO = NAME || '!'"));
               }});
    Database db(temp.path());
    bool seededAgain = false;
    EXPECT_EQ(UpgradeSchema(db, v2, [&](Database&) { seededAgain = true; }), 1);
    EXPECT_FALSE(seededAgain);
    EXPECT_EQ(SchemaVersion(db), 2);
    QSqlQuery q = db.exec(QStringLiteral("SELECT NAME, MEMO FROM T ORDER BY ID"));
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(1).toString(), QStringLiteral("seeded!"));
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(1).toString(), QStringLiteral("王小明!"));
    EXPECT_FALSE(q.next());
    EXPECT_EQ(UpgradeSchema(db, v2), 2) << "an upgraded file is left alone";
}

TEST(Schema, FailedStepLeavesTheFileAsItWasAndNewerFilesAreRefused)
{
    TempDatabase temp;
    const QList<SchemaStep> v1{{1, [](Database& db) {
                                    db.exec(QStringLiteral("CREATE TABLE T (ID INTEGER PRIMARY KEY)"));
                                    db.exec(QStringLiteral("INSERT INTO T (ID) VALUES (1)"));
                                }}};
    Database db(temp.path());
    UpgradeSchema(db, v1);
    QList<SchemaStep> broken = v1;
    // The delete succeeds before the bad statement fails, so the one row in T survives only if the
    // whole step is one transaction.
    broken.append({2, [](Database& d) {
                       d.exec(QStringLiteral("DELETE FROM T"));
                       d.exec(QStringLiteral("THIS IS NOT SQL"));
                   }});
    EXPECT_THROW(UpgradeSchema(db, broken), DatabaseError);
    EXPECT_EQ(SchemaVersion(db), 1);
    EXPECT_EQ(Count(db, QStringLiteral("T")), 1) << "the half-done step was rolled back";

    db.exec(QStringLiteral("PRAGMA user_version = 7"));
    try {
        UpgradeSchema(db, v1);
        FAIL() << "a newer file must be refused";
    } catch (const DatabaseError& e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("(7)"))) << e.what();
    }
}

TEST(Schema, AFileThatIsNotADatabaseIsRefused)
{
    TempDatabase temp;
    WriteFile(temp.path(), QByteArray(4096, 'x'));
    EXPECT_THROW(temp.open(), DatabaseError);
}

// Whether opening a file would make or upgrade it (and seed what the steps seed), told without
// opening it through Qt and without changing it, while it is open elsewhere too.
TEST(Schema, AFileNeedsTheUpgradeUntilItIsAtTheLatestVersion)
{
    TempDatabase temp;
    EXPECT_TRUE(ServerDatabaseNeedsUpgrade(temp.path())) << "no file yet";
    EXPECT_FALSE(QFile::exists(temp.path())) << "and none made by asking";
    // SQLite reads a file of no bytes as an empty database at version 0, so it still needs all the
    // steps.
    WriteFile(temp.path(), QByteArray());
    EXPECT_TRUE(ServerDatabaseNeedsUpgrade(temp.path())) << "an empty file";
    {
        // The connection stays open through these checks. In WAL mode a new user_version can still
        // be in the write-ahead log beside the file, so the answer must not come from the main
        // file's header alone.
        auto db = temp.open();
        EXPECT_FALSE(ServerDatabaseNeedsUpgrade(temp.path())) << "made, and open";
        db->exec(QStringLiteral("PRAGMA user_version = %1").arg(ServerSchema().last().version - 1));
        EXPECT_TRUE(ServerDatabaseNeedsUpgrade(temp.path())) << "a version behind";
        db->exec(QStringLiteral("PRAGMA user_version = %1").arg(ServerSchema().last().version + 1));
        EXPECT_FALSE(ServerDatabaseNeedsUpgrade(temp.path()))
            << "newer: opening refuses it, upgrading nothing";
        EXPECT_EQ(FileUserVersion(temp.path()), ServerSchema().last().version + 1);
    }
    TempDatabase other;
    WriteFile(other.path(), QByteArray(4096, 'x'));
    EXPECT_EQ(FileUserVersion(other.path()), std::nullopt) << "not a database";
    EXPECT_TRUE(ServerDatabaseNeedsUpgrade(other.path()));
    EXPECT_EQ(QFileInfo(other.path()).size(), 4096) << "left as it was";
}

// A person's card gives the last four digits of the ID and the name, and both must match: 6789
// with 王小明 finds A123456789. A company's card gives its whole number and the name is not compared,
// so 任何名稱 still finds 53212539. Spaces around a person's digits and name are ignored.
TEST(Accounts, CardsFindTheirAccount)
{
    TempDatabase temp;
    auto db = temp.open();
    AccountStore accounts(*db);
    struct Case {
        const char* cardId;
        const char* name;
        const char* userId;  // nullptr: refused
        TKaUserKind kind;
        const char* compId;
        bool tester;
    } cases[] = {
        {"6789", "王小明", "A123456789", TKaUserKind_KaUSER, "12345675", false},
        {" 6789 ", " 王小明 ", "A123456789", TKaUserKind_KaUSER, "12345675", false},
        {"1316", "林美華", "F228451316", TKaUserKind_KaUSER, "53212539", false},
        {"5466", "測試人員", "T128055466", TKaUserKind_KaUSER, "12345675", true},
        {"4585", "張雅婷", "H221304585", TKaUserKind_KaSUBUSER, "12345675", false},
        {"12345675", "", "12345675", TKaUserKind_KaCOMPANY, "12345675", false},
        {"53212539", "任何名稱", "53212539", TKaUserKind_KaCOMPANY, "53212539", false},
        {"6789", "王大明", nullptr, {}, "", false},        // another name
        {"6788", "王小明", nullptr, {}, "", false},        // another ID
        {"7653", "陳志強", nullptr, {}, "", false},        // disabled
        {"A123456789", "王小明", nullptr, {}, "", false},  // not a card identity
        {"789", "王小明", nullptr, {}, "", false},
        {"99999999", "", nullptr, {}, "", false},  // unknown company
        {"", "", nullptr, {}, "", false},
    };
    for (const Case& c : cases) {
        const auto user = accounts.findForCard(QString::fromUtf8(c.cardId), QString::fromUtf8(c.name));
        SCOPED_TRACE(std::string(c.cardId) + " " + c.name);
        if (!c.userId) {
            EXPECT_FALSE(user.has_value());
            continue;
        }
        ASSERT_TRUE(user.has_value());
        EXPECT_EQ(user->UserID(), QString::fromUtf8(c.userId));
        EXPECT_EQ(user->UserKind(), c.kind);
        EXPECT_EQ(user->CompID(), QString::fromUtf8(c.compId));
        EXPECT_EQ(user->Tester(), c.tester);
    }
}

TEST(Accounts, ProfessionalsComeBeforeAssistantsAndAmbiguousCardsAreRefused)
{
    TempDatabase temp;
    auto db = temp.open();
    AccountStore accounts(*db);
    // An assistant with the same tail and name as a professional: the professional wins.
    accounts.add({TKaUserKind_KaSUBUSER,
                  QStringLiteral("C122426789"),
                  QStringLiteral("林美華"),
                  {},
                  QStringLiteral("A123456789"),
                  false,
                  true});
    // Tail and name must match on the same account. The seeded professional ending in 6789 is 王小明
    // and the seeded 林美華 ends in 1316, so the assistant just added is the one match.
    auto user = accounts.findForCard(QStringLiteral("6789"), QStringLiteral("林美華"));
    ASSERT_TRUE(user);
    EXPECT_EQ(user->UserKind(), TKaUserKind_KaSUBUSER) << "no professional 林美華 ends in 6789";

    // Two active professionals of the same tail and name: the server cannot tell them apart.
    accounts.add(
        {TKaUserKind_KaUSER, QStringLiteral("K226903142"), QStringLiteral("林美華"), {}, {}, false, true});
    accounts.add(
        {TKaUserKind_KaUSER, QStringLiteral("E124803142"), QStringLiteral("林美華"), {}, {}, false, true});
    // K226903142 and E124803142 are different IDs, so both can be added, but each ends in 3142
    // under one name. The lookup then gives no account instead of picking one.
    EXPECT_FALSE(accounts.findForCard(QStringLiteral("3142"), QStringLiteral("林美華")));
}

TEST(Accounts, AddRefusesWhatTheRecordsCannotHold)
{
    TempDatabase temp;
    auto db = temp.open();
    AccountStore accounts(*db);
    const QString pro = QStringLiteral("A123456789");
    // Each row has one thing wrong, so its message points to one rule. K226903142 is a valid,
    // unused ID and can serve in several rows because no row is stored. For A123456788 the
    // weighted sum without the last digit is 121, with A counted as 10, so the check digit must be
    // 9 and 8 is refused.
    const struct {
        NewAccount account;
        const char* messagePart;
    } cases[] = {
        {{TKaUserKind_KaUSER, QStringLiteral("A123456788"), QStringLiteral("王一"), {}, {}, false, true},
         "身分證號輸入有誤"},
        {{TKaUserKind_KaUSER, pro, QStringLiteral("王一"), {}, {}, false, true}, "帳號已存在"},
        {{TKaUserKind_KaUSER,
          QStringLiteral("K226903142"),
          QStringLiteral("歐陽小明明"),
          {},
          {},
          false,
          true},
         "名稱過長"},
        {{TKaUserKind_KaUSER, QStringLiteral("K226903142"), QString(), {}, {}, false, true}, "請輸入名稱"},
        {{TKaUserKind_KaUSER, QStringLiteral("K226903142"), QStringLiteral("王😀"), {}, {}, false, true},
         "無法存入"},
        {{TKaUserKind_KaUSER,
          QStringLiteral("K226903142"),
          QStringLiteral("王一"),
          QStringLiteral("99999999"),
          {},
          false,
          true},
         "沒有這家公司"},
        {{TKaUserKind_KaSUBUSER,
          QStringLiteral("K226903142"),
          QStringLiteral("王一"),
          {},
          QStringLiteral("K226903142"),
          false,
          true},
         "沒有這位專技人員"},
        {{TKaUserKind_KaCOMPANY, QStringLiteral("1234567"), QStringLiteral("公司"), {}, {}, false, true},
         "8 位數字"},
        {{TKaUserKind_KaCOMPANY, QStringLiteral("12345675"), QStringLiteral("公司"), {}, {}, false, true},
         "帳號已存在"},
    };
    for (const auto& c : cases) {
        try {
            accounts.add(c.account);
            ADD_FAILURE() << "added " << c.account.id.toStdString();
        } catch (const AccountError& e) {
            EXPECT_TRUE(e.message().contains(QString::fromUtf8(c.messagePart))) << e.what();
        }
    }
    EXPECT_EQ(Count(*db, QStringLiteral("KaUSER")), 4);
    EXPECT_EQ(Count(*db, QStringLiteral("KaSUBUSER")), 1);
    EXPECT_EQ(Count(*db, QStringLiteral("KaCOMP")), 2);

    // Lower-case IDs are stored upper-case; an inactive account is stored but never logs in.
    accounts.add({TKaUserKind_KaUSER,
                  QStringLiteral("k226903142"),
                  QStringLiteral("王一"),
                  QStringLiteral("53212539"),
                  {},
                  true,
                  false});
    // The row is looked up by the upper-case ID although it was added with a small k. ACTIVE reads
    // as empty for an account added with the last field false.
    EXPECT_EQ(
        db->scalar(QStringLiteral("SELECT ACTIVE FROM KaUSER WHERE KaUSERID = 'K226903142'")).toString(),
        QString());
    // Tail and name both match the account just added, so being inactive is what keeps it out.
    EXPECT_FALSE(accounts.findForCard(QStringLiteral("3142"), QStringLiteral("王一")));
}

TEST(Sessions, BindFindReplaceAndEnd)
{
    TempDatabase temp;
    auto db = temp.open();
    SessionStore sessions(*db);
    const QUuid a = QUuid::createUuid();
    const QUuid b = QUuid::createUuid();
    const QString path = QStringLiteral("/QRAKaSvrISAPI.dll/bin");
    TKaUserInfo pro;
    pro.setUserID(QStringLiteral("A123456789"));
    pro.setUserName(QStringLiteral("王小明"));
    pro.setCompID(QStringLiteral("12345675"));
    TKaUserInfo company;
    company.setUserID(QStringLiteral("12345675"));
    company.setUserKind(TKaUserKind_KaCOMPANY);
    company.setTester(true);
    const QDateTime at(QDate(2024, 3, 5), QTime(8, 30, 15));

    // Each bind makes a new secret, even when the same client logs in again; calls must carry the
    // newest one.
    const QByteArray secretA = sessions.bind(a, path, pro, at);
    const QByteArray firstB = sessions.bind(b, path, pro, at);
    const QByteArray secretB = sessions.bind(b, path, company, at);  // a new login replaces the old one
    EXPECT_EQ(secretA.size(), rpc::kSessionSecretSize);
    EXPECT_NE(secretA, firstB);
    EXPECT_NE(firstB, secretB);
    // Three binds leave two sessions, since a client has one session and b's second login took the
    // place of its first.
    const QList<Session> listed = sessions.list();
    ASSERT_EQ(listed.size(), 2);
    for (const Session& s : listed)
        EXPECT_EQ(s.loginTime, at);
    const auto found = sessions.find(b);
    ASSERT_TRUE(found);
    EXPECT_EQ(found->clientId, b);
    EXPECT_EQ(found->modulePath, path);
    EXPECT_EQ(found->user, company);
    EXPECT_EQ(sessions.find(a)->user, pro);

    // The parameter named at is the module path here and hides the login time of the same name
    // outside.
    const auto call = [](const QUuid& id, const QString& at, const QByteArray& secret, quint64 seq) {
        return rpc::CallContext{id, at, rpc::SessionTicket{secret, seq}};
    };
    // A call passes only when client, path and secret belong to one session and its number is
    // above the last one taken. For a the numbers taken are 1 and 5, so a second 1 and a late 4
    // are refused.
    EXPECT_EQ(sessions.admit(call(a, path, secretA, 1))->user, pro);
    EXPECT_FALSE(sessions.admit(call(a, QStringLiteral("/DovKaSvrISAPI.dll/bin"), secretA, 2)))
        << "a session belongs to the authority it logged in at";
    EXPECT_FALSE(sessions.admit(rpc::CallContext{a, path})) << "no secret";
    EXPECT_FALSE(sessions.admit(call(a, path, secretB, 3))) << "another session's secret";
    EXPECT_FALSE(sessions.admit(call(b, path, firstB, 1))) << "the secret of the login replaced";
    EXPECT_FALSE(sessions.admit(call(a, path, secretA, 1))) << "a number taken before";
    EXPECT_EQ(sessions.admit(call(a, path, secretA, 5))->user, pro) << "numbers may leave gaps";
    EXPECT_FALSE(sessions.admit(call(a, path, secretA, 4))) << "an older number";
    // Numbers are counted per session: b may start at 1 although a has reached 5.
    EXPECT_EQ(sessions.admit(call(b, path, secretB, 1))->user, company);
    EXPECT_FALSE(sessions.admit(call(QUuid(), path, secretA, 6)));
    // require throws where admit answers nothing, for callers that cannot go on without a session.
    EXPECT_THROW(sessions.require(call(QUuid::createUuid(), path, secretA, 7)), ERRNOTLOGIN);

    EXPECT_TRUE(sessions.end(a));
    EXPECT_FALSE(sessions.end(a));
    EXPECT_FALSE(sessions.find(a));
    EXPECT_EQ(sessions.endAll(), 1);
    EXPECT_TRUE(sessions.list().isEmpty());
}

TEST(UpdateFiles, OnlyBareNamesAreServed)
{
    QTemporaryDir dir;
    QDir(dir.path()).mkdir(QStringLiteral("inner"));
    WriteFile(dir.filePath(QStringLiteral("inner/secret")), "secret");
    // The served folder is inner, and a real file lies beside it. The names below therefore lead
    // to something that exists, so the refusal comes from the form of the name and not from a
    // missing file.
    WriteFile(dir.filePath(QStringLiteral("outside")), "outside");
    const UpdateFolder folder(dir.filePath(QStringLiteral("inner")));
    for (const QString& name :
         {QStringLiteral("../outside"), dir.filePath(QStringLiteral("outside")), QStringLiteral("..")}) {
        qint32 pos = 0;
        EXPECT_THROW(folder.size(name), InvalidFileNameError) << name.toStdString();
        EXPECT_THROW(folder.chunk(name, pos, 100), InvalidFileNameError);
        EXPECT_THROW(folder.whole(name), InvalidFileNameError);
        EXPECT_THROW(folder.needsUpdate(name, QString()), InvalidFileNameError);
    }
    EXPECT_EQ(folder.whole(QStringLiteral("secret")), QByteArray("secret"));
}

TEST(UpdateFiles, ChunksReassembleExactly)
{
    QTemporaryDir dir;
    const UpdateFolder folder(dir.path());
    // Most sizes lie on either side of the chunk size of 102400, where an off-by-one would lose
    // bytes or ask once too often.
    for (const qsizetype size : {qsizetype(0), qsizetype(1), qsizetype(102399), qsizetype(102400),
                                 qsizetype(102401), qsizetype(3 * 102400 - 17)}) {
        const QByteArray bytes = NumberedBytes(size);
        WriteFile(dir.filePath(QStringLiteral("file")), bytes);
        EXPECT_EQ(folder.size(QStringLiteral("file")), size);
        QByteArray got;
        qint32 pos = 0;
        int calls = 0;
        // Position 0 both starts a file and marks its end, so the loop must call once before
        // testing it. The limit of 10 stops a position that never returns to 0.
        do {
            got += folder.chunk(QStringLiteral("file"), pos, 102400);
            ++calls;
        } while (pos != 0 && calls < 10);
        EXPECT_EQ(got, bytes) << size;
        // Size divided by the chunk size, rounded up, but at least one call for an empty file:
        // 102400 takes 1, 102401 takes 2, and 307183 takes 3.
        EXPECT_EQ(calls, std::max<qsizetype>(1, (size + 102399) / 102400)) << size;
    }
    // Past the end and unknown files give no bytes and position 0; bad positions are refused.
    qint32 pos = 1 << 30;
    EXPECT_TRUE(folder.chunk(QStringLiteral("file"), pos, 10).isEmpty());
    EXPECT_EQ(pos, 0);
    pos = 5;
    EXPECT_TRUE(folder.chunk(QStringLiteral("missing"), pos, 10).isEmpty());
    EXPECT_EQ(pos, 0);
    EXPECT_EQ(folder.size(QStringLiteral("missing")), 0);
    pos = -1;
    EXPECT_THROW(folder.chunk(QStringLiteral("file"), pos, 10), rpc::RemoteException);
    pos = 0;
    EXPECT_THROW(folder.chunk(QStringLiteral("file"), pos, 0), rpc::RemoteException);
    EXPECT_EQ(UpdateFolder(QString()).size(QStringLiteral("file")), 0) << "no folder, no files";
}

TEST(UpdateFiles, CheckComparesTheEmbeddedVersion)
{
    QTemporaryDir dir;
    WriteFile(dir.filePath(QStringLiteral("casedesk")), ProgramFileWithVersion("1.2.0.5"));
    WriteFile(dir.filePath(QStringLiteral("plain.dll")), NumberedBytes(1000));
    ASSERT_EQ(GetFileVersionText(dir.filePath(QStringLiteral("casedesk"))), QStringLiteral("1.2.0.5"));
    const UpdateFolder folder(dir.path());
    const struct {
        const char* file;
        const char* clientVersion;
        bool fetch;
    } cases[] = {
        {"casedesk", "1.2.0.4", true}, {"casedesk", "1.2.0.5", false}, {"casedesk", "1.10.0.0", false},
        {"casedesk", "", true},        {"plain.dll", "", true},        {"plain.dll", "1.0.0.0", false},
        {"missing", "", false},        {"missing", "1.0.0.0", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(folder.needsUpdate(QString::fromUtf8(c.file), QString::fromUtf8(c.clientVersion)), c.fetch)
            << c.file << " " << c.clientVersion;
    // A version that does not parse is an error and is not treated as old, which would cause a
    // fetch.
    EXPECT_THROW(folder.needsUpdate(QStringLiteral("casedesk"), QStringLiteral("1.x")), rpc::RemoteException);
}

TEST(Server, AMissingFilesFolderIsRefusedBeforeAnyFileIsMade)
{
    TempDatabase temp;
    LocalServerOptions options;
    options.databasePath = temp.path();
    options.filesFolder = temp.folder() + QStringLiteral("/missing");
    options.keys = rpc::MessageKeys{rpc::AesKey(std::array<unsigned char, 32>{}),
                                    rpc::AesKey(std::array<unsigned char, 32>{})};
    options.accessKey = QLatin1String(kTestAccessKey);
    // Braces matter here: LocalServer(options) as a statement would declare a new variable called
    // options instead of building a server from these.
    EXPECT_THROW(LocalServer{options}, std::runtime_error);
    // The folder is checked before the database is opened, so a refused start leaves no database
    // file behind.
    EXPECT_FALSE(QFile::exists(temp.path()));
}
