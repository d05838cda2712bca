// The provider engine with nested details (a small order/lines module registered on the server):
// nested rows are fetched per master row and applied through their master; a refused detail
// reports its own current values; with no error limit the other rows are applied.

#include "tests/localserver/providers/providerserver.h"

#include "framework/data/reconcileform.h"
#include "platform/data/bcd.h"
#include "platform/data/dataerror.h"
#include "localserver/providers/pubrmmodule.h"

#include <QCborValue>

#include <gtest/gtest.h>

#include <limits>

using namespace casedesk;
using namespace casedesk::pubrm;
using namespace casedesk::test;
using data::Field;
using data::ReconcileAction;

namespace {

// A test module of its own, served through the server's registration.
class TTestRMDataSnapConnection final : public TBaseGenRODataSnapConnection {
public:
    using TBaseGenRODataSnapConnection::TBaseGenRODataSnapConnection;
    void DefineServerName() override { setServerName("ITestRM"); }
};

class TLinesCDS : public TBaseGenCDS {
public:
    using TBaseGenCDS::TBaseGenCDS;
    Field *ORDERID = nullptr, *LINENO = nullptr, *ITEM = nullptr;

protected:
    void DefineDataSet() override
    {
        ORDERID = DefineString("ORDERID", 10, "訂單", true);
        ORDERID->setProviderFlags(data::kKeyProviderFlags);
        LINENO = DefineField("LINENO", data::FieldType::Integer, "項次", true);
        LINENO->setProviderFlags(data::kKeyProviderFlags);
        ITEM = DefineString("ITEM", 20, "品項");
    }
};

class TOrdersCDS : public TBaseGenCDS {
public:
    using TBaseGenCDS::TBaseGenCDS;
    Field *ORDERID = nullptr, *CUSTOMER = nullptr, *qLines = nullptr;
    TLinesCDS* Lines = nullptr;

protected:
    void DefineDataSet() override
    {
        ClientDataSet()->setProviderName("pOrders");
        ORDERID = DefineString("ORDERID", 10, "訂單", true);
        ORDERID->setProviderFlags(data::kKeyProviderFlags);
        CUSTOMER = DefineString("CUSTOMER", 20, "客戶");
        qLines = DefineDataSetField("qLines");
        Lines = TBaseGenCDS::CreateByDataSetField<TLinesCDS>(this, qLines);
    }
};

class Nested : public ::testing::Test {
protected:
    Nested()
    {
        server.exec("CREATE TABLE ORDERS (ORDERID TEXT PRIMARY KEY, CUSTOMER TEXT)");
        server.exec(
            "CREATE TABLE ORDERLINES (ORDERID TEXT NOT NULL REFERENCES ORDERS(ORDERID), LINENO INTEGER NOT "
            "NULL,"
            " ITEM TEXT, PRIMARY KEY (ORDERID, LINENO))");
        server.exec("INSERT INTO ORDERS VALUES ('O1', '甲'), ('O2', '乙')");
        server.exec(
            "INSERT INTO ORDERLINES VALUES ('O1', 1, '滅火器'), ('O1', 2, '消防栓'), ('O2', 1, '警報器')");
        localserver::ProviderRule orders;
        orders.name = "pOrders";
        orders.table = "ORDERS";
        orders.fields = data::MakeDataSet<TOrdersCDS>(static_cast<TBaseGenRODataSnapConnection*>(nullptr))
                            ->ClientDataSet()
                            ->FieldMetas();
        orders.changeable = [](const TKaUserInfo&) { return localserver::SqlFragment{}; };
        orders.writable = {"ORDERID", "CUSTOMER"};
        auto lines = std::make_shared<localserver::ProviderRule>();
        lines->name = "qLines";
        lines->table = "ORDERLINES";
        lines->orderBy = "M.LINENO";
        lines->changeable = orders.changeable;
        lines->writable = {"ORDERID", "LINENO", "ITEM"};
        orders.nested.push_back({"qLines", lines, {"ORDERID"}, {"ORDERID"}});
        engine->add(std::move(orders));
        server.addModule(engine);
        client.as(localserver::seed::kProfessional, TKaUserKind_KaUSER, localserver::seed::kCompany);
        connection.reset(TBaseGenRODataSnapConnection::CreateByChannel<TTestRMDataSnapConnection>(
            nullptr, client.message(), client.channel()));
        cds = TBaseGenCDS::CreateByConnection<TOrdersCDS>(connection.get());
        cds->Open();
    }

    QStringList items()
    {
        QStringList out;
        for (cds->Lines->First(); !cds->Lines->Eof(); cds->Lines->Next())
            out << cds->Lines->ITEM->AsString();
        return out;
    }

    ProviderServer server;
    PubRMClient client{server};
    std::shared_ptr<localserver::ProviderEngine> engine =
        std::make_shared<localserver::ProviderEngine>("ITestRM");
    std::unique_ptr<TTestRMDataSnapConnection> connection;
    TOrdersCDS* cds = nullptr;
};

// One row whose CUSTOMER goes from `old` to `now`, applied with no error limit: the count of
// refused rows and the first refusal's message (empty when applied).
std::pair<int, QString> ApplyCustomerChange(QSqlDatabase db, const localserver::ProviderEngine& engine,
                                            const QString& provider, const char* key, const char* old,
                                            const char* now)
{
    TKaUserInfo user;
    user.setUserID(localserver::seed::kProfessional);
    data::DeltaPacket delta;
    delta.fields = engine.find(provider)->fields;
    data::DeltaRow row;
    row.id = 7;
    row.kind = data::UpdateKind::Modify;
    row.oldValues = {QString(key), QString(old)};
    row.newValues = {std::nullopt, QVariant(QString(now))};
    delta.rows.push_back(row);
    QByteArray errors;
    const int refused = engine.ApplyUpdates(db, user, {"ITestRM", provider, delta.encode(), -1}, errors);
    const auto reported = data::ApplyErrors::decode(errors).errors;
    return {refused, reported.empty() ? QString() : reported[0].message};
}

}  // namespace

TEST_F(Nested, DetailsComeWithTheirMasterAndApplyThroughIt)
{
    EXPECT_EQ(cds->RecordCount(), 2);
    EXPECT_EQ(items(), QStringList({"滅火器", "消防栓"}));
    cds->Next();
    EXPECT_EQ(items(), QStringList({"警報器"}));

    // Delete O2 with its line, change a line of O1, add O3 with two lines.
    cds->Delete();
    cds->First();
    cds->Lines->Last();
    cds->Lines->Edit();
    cds->Lines->ITEM->setAsString("室內消防栓");
    cds->Lines->Post();
    cds->Append();
    cds->ORDERID->setAsString("O3");
    cds->CUSTOMER->setAsString("丙");
    for (int line : {1, 2}) {
        cds->Lines->Append();
        cds->Lines->ORDERID->setAsString("O3");
        cds->Lines->LINENO->setAsInteger(line);
        cds->Lines->ITEM->setAsString(QStringLiteral("品項%1").arg(line));
        cds->Lines->Post();
    }
    cds->Post();
    EXPECT_EQ(cds->ApplyUpdates(0), 0);
    EXPECT_EQ(cds->ChangeCount(), 0);
    EXPECT_EQ(server.scalar("SELECT COUNT(*) FROM ORDERLINES WHERE ORDERID = 'O2'").toInt(), 0);
    EXPECT_EQ(server.scalar("SELECT COUNT(*) FROM ORDERS WHERE ORDERID = 'O2'").toInt(), 0);
    EXPECT_EQ(server.scalar("SELECT ITEM FROM ORDERLINES WHERE ORDERID = 'O1' AND LINENO = 2").toString(),
              "室內消防栓");
    EXPECT_EQ(server.scalar("SELECT COUNT(*) FROM ORDERLINES WHERE ORDERID = 'O3'").toInt(), 2);
}

TEST_F(Nested, ARefusedDetailReportsItsOwnRowAndNoLimitAppliesTheRest)
{
    server.exec("UPDATE ORDERLINES SET ITEM = '乾粉滅火器' WHERE ORDERID = 'O1' AND LINENO = 1");
    cds->Edit();
    cds->CUSTOMER->setAsString("甲公司");
    cds->Lines->First();
    cds->Lines->Edit();
    cds->Lines->ITEM->setAsString("泡沫滅火器");
    cds->Lines->Post();
    cds->Post();

    ScriptedReconcileForms forms;
    forms.enqueue(ReconcileAction::Skip);
    EXPECT_EQ(cds->ApplyUpdates(-1), 1);
    ASSERT_EQ(forms.shown().size(), 1u);
    const auto& shown = forms.shown()[0];
    EXPECT_EQ(shown.message,
              "資料已被其他使用者異動或已不存在");  // the provider's English, in the user's words
    bool sawItem = false;
    for (const TReconcileFieldEntry& e : shown.entries)
        if (e.field == cds->Lines->ITEM) {
            EXPECT_EQ(e.curText, "乾粉滅火器");
            EXPECT_EQ(e.newText, "泡沫滅火器");
            sawItem = true;
        }
    EXPECT_TRUE(sawItem);
    // The master's own change went through; the skipped detail change stays pending.
    EXPECT_EQ(server.scalar("SELECT CUSTOMER FROM ORDERS WHERE ORDERID = 'O1'").toString(), "甲公司");
    EXPECT_EQ(server.scalar("SELECT ITEM FROM ORDERLINES WHERE ORDERID = 'O1' AND LINENO = 1").toString(),
              "乾粉滅火器");
    EXPECT_EQ(cds->ChangeCount(), 1);
}

TEST_F(Nested, ADeltaOfOtherFieldsIsRefusedAsAWhole)
{
    // A client whose class differs from the server's: the apply is refused before anything runs.
    data::DeltaPacket delta;
    delta.fields = {{"ORDERID", data::FieldType::String, 10, 0, data::kKeyProviderFlags, true, {}}};
    rpc::ApplyUpdatesCall call{"ITestRM", "pOrders", delta.encode(), 0};
    QByteArray errors;
    TKaUserInfo user;
    user.setUserID(localserver::seed::kProfessional);
    QSqlDatabase db = server.server().database().connection();
    EXPECT_THROW(engine->ApplyUpdates(db, user, call, errors), rpc::RemoteException);
    rpc::ApplyUpdatesCall garbage{"ITestRM", "pOrders", QByteArray("not a delta"), 0};
    EXPECT_THROW(engine->ApplyUpdates(db, user, garbage, errors), rpc::RemoteException);
    rpc::GetRecordsCall unknown{"ITestRM", "pNoSuch", {}, {}, -1};
    EXPECT_THROW(engine->GetRecords(db, user, unknown), rpc::RemoteException);
    rpc::GetRecordsCall badParam{"ITestRM", "pOrders", {{"NOPE", rpc::Value::ansi("x")}}, {}, -1};
    EXPECT_THROW(engine->GetRecords(db, user, badParam), rpc::RemoteException);
    EXPECT_EQ(server.scalar("SELECT COUNT(*) FROM ORDERS").toInt(), 2);
}

TEST_F(Nested, AModifiedRowIsCheckedBeforeAndAfterItsChangeAndRefusedForTheFirstReason)
{
    // Orders of an archived customer are not the user's to change, nor may a change archive one.
    server.exec("INSERT INTO ORDERS VALUES ('O3', '封存')");
    localserver::ProviderRule rule;
    rule.name = "pGuarded";
    rule.table = "ORDERS";
    rule.fields = {{"ORDERID", data::FieldType::String, 10, 0, data::kKeyProviderFlags, true, {}},
                   {"CUSTOMER", data::FieldType::String, 20, 0, data::kDefaultProviderFlags, false, {}}};
    rule.changeable = [](const TKaUserInfo& u) {
        return localserver::SqlFragment{"M.CUSTOMER <> '封存' AND ? <> ''", {u.UserID()}};
    };
    rule.writable = {"ORDERID", "CUSTOMER"};
    rule.prepare = [](QSqlDatabase&, const TKaUserInfo&, localserver::RowWrite& w) {
        if (w.values.value("CUSTOMER") == "拒絕")
            throw localserver::RowRefused("規則拒絕");
    };
    localserver::ProviderEngine guarded("ITestRM");
    guarded.add(rule);
    QSqlDatabase db = server.server().database().connection();

    const QString gone = "Record not found or changed by another user";
    const QString notYours = "您沒有異動這筆資料的權限";
    const struct {
        const char *key, *old, *now;
        QString refusal;  // empty: applied
        const char* stored;
    } cases[] = {
        {"O1", "甲", "甲公司", {}, "甲公司"},
        {"O2", "乙", "封存", notYours, "乙"},      // the row as changed is not the user's
        {"O3", "封存", "丙", notYours, "封存"},    // nor is the row before
        {"O9", "丁", "戊", gone, nullptr},         // no such row
        {"O2", "乙乙", "己", gone, "乙"},          // changed meanwhile
        {"O9", "丁", "拒絕", gone, nullptr},       // a row gone says so before the rule's own check
        {"O3", "封存", "拒絕", notYours, "封存"},  // as does a row not the user's
        {"O2", "乙", "拒絕", "規則拒絕", "乙"},
    };
    for (const auto& c : cases) {
        const auto [refused, message] = ApplyCustomerChange(db, guarded, "pGuarded", c.key, c.old, c.now);
        EXPECT_EQ(refused, c.refusal.isEmpty() ? 0 : 1) << c.key << " " << c.now;
        EXPECT_EQ(message, c.refusal) << c.key << " " << c.now;
        if (c.stored) {
            EXPECT_EQ(server.scalar("SELECT CUSTOMER FROM ORDERS WHERE ORDERID = ?", {c.key}).toString(),
                      c.stored)
                << c.key << " " << c.now;
        }
    }
}

TEST_F(Nested, AChangeThatMovesTheRowOutOfReachIsRefusedWhateverWayTheConditionSeesIt)
{
    // The may-change conditions read other tables and other rows of the same table; the change
    // moves the row out of reach through what it sets off (a trigger) or through another row's
    // view of the column it writes.
    server.exec("CREATE TABLE LOCKS (ORDERID TEXT PRIMARY KEY)");
    server.exec(
        "CREATE TRIGGER LOCKONCHANGE AFTER UPDATE OF CUSTOMER ON ORDERS WHEN NEW.CUSTOMER = '鎖定'"
        " BEGIN INSERT INTO LOCKS VALUES (NEW.ORDERID); END");
    server.exec("INSERT INTO ORDERS VALUES ('O3', '丙')");
    server.exec("INSERT INTO LOCKS VALUES ('O3')");
    const auto rule = [](const char* name, const char* condition) {
        localserver::ProviderRule r;
        r.name = name;
        r.table = "ORDERS";
        r.fields = {{"ORDERID", data::FieldType::String, 10, 0, data::kKeyProviderFlags, true, {}},
                    {"CUSTOMER", data::FieldType::String, 20, 0, data::kDefaultProviderFlags, false, {}}};
        r.changeable = [condition](const TKaUserInfo& u) {
            return localserver::SqlFragment{QString(condition) + " AND ? <> ''", {u.UserID()}};
        };
        r.writable = {"ORDERID", "CUSTOMER"};
        return r;
    };
    localserver::ProviderEngine guarded("ITestRM");
    guarded.add(rule("pUnlocked", "NOT EXISTS (SELECT 1 FROM LOCKS L WHERE L.ORDERID = M.ORDERID)"));
    guarded.add(rule("pNoneArchived", "(SELECT COUNT(*) FROM ORDERS O WHERE O.CUSTOMER = '封存') = 0"));
    QSqlDatabase db = server.server().database().connection();

    const QString notYours = "您沒有異動這筆資料的權限";
    const struct {
        const char *provider, *key, *old, *now;
        QString refusal;  // empty: applied
        const char* stored;
    } cases[] = {
        {"pUnlocked", "O1", "甲", "甲公司", {}, "甲公司"},
        {"pUnlocked", "O2", "乙", "鎖定", notYours, "乙"},  // the trigger locks the row as changed
        {"pUnlocked", "O3", "丙", "丁", notYours, "丙"},    // locked before
        {"pNoneArchived", "O1", "甲公司", "甲", {}, "甲"},
        {"pNoneArchived", "O1", "甲", "封存", notYours, "甲"},  // seen through another alias
    };
    for (const auto& c : cases) {
        const auto [refused, message] = ApplyCustomerChange(db, guarded, c.provider, c.key, c.old, c.now);
        EXPECT_EQ(refused, c.refusal.isEmpty() ? 0 : 1) << c.provider << " " << c.now;
        EXPECT_EQ(message, c.refusal) << c.provider << " " << c.now;
        EXPECT_EQ(server.scalar("SELECT CUSTOMER FROM ORDERS WHERE ORDERID = ?", {c.key}).toString(),
                  c.stored)
            << c.provider << " " << c.now;
    }
    EXPECT_EQ(server.scalar("SELECT COUNT(*) FROM LOCKS").toInt(), 1);  // the refused change's lock went too
}

// An integer field holds 32 bits. A wider value found in its column is an error, never cut to
// fit: reading it refuses the request, naming the field, whether the rows come as the provider's
// own or nested in their master's. The bounds themselves read as they are.
TEST_F(Nested, AWideValueInAnIntegerColumnIsAnErrorWhenRead)
{
    localserver::ProviderRule lines;
    lines.name = "pLines";
    lines.table = "ORDERLINES";
    lines.fields = data::MakeDataSet<TLinesCDS>(static_cast<TBaseGenRODataSnapConnection*>(nullptr))
                       ->ClientDataSet()
                       ->FieldMetas();
    localserver::ProviderEngine flat("ITestRM");
    flat.add(lines);
    TKaUserInfo user;
    user.setUserID(localserver::seed::kProfessional);
    QSqlDatabase db = server.server().database().connection();
    const struct {
        qint64 stored;
        bool readable;
    } cases[] = {
        {2147483647, true},    {-2147483648LL, true},  {4294967297LL, false},
        {2147483648LL, false}, {-2147483649LL, false}, {9223372036854775807LL, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        server.exec("UPDATE ORDERLINES SET LINENO = ? WHERE ORDERID = 'O2'", {c.stored});
        for (const auto& [provider, engineOf] :
             {std::pair{"pLines", &flat}, std::pair{"pOrders", engine.get()}}) {
            SCOPED_TRACE(provider);
            const rpc::GetRecordsCall call{"ITestRM", provider, {}, {}, -1};
            if (c.readable) {
                const data::DataPacket packet =
                    data::DataPacket::decode(engineOf->GetRecords(db, user, call));
                EXPECT_FALSE(packet.rows.empty());
                continue;
            }
            try {
                engineOf->GetRecords(db, user, call);
                ADD_FAILURE() << "read without a word";
            } catch (const rpc::RemoteException& e) {
                EXPECT_TRUE(e.serverMessage().contains("LINENO")) << e.serverMessage().toStdString();
                EXPECT_TRUE(e.serverMessage().contains(QString::number(c.stored)))
                    << e.serverMessage().toStdString();
            }
        }
    }
}

// The server refuses to store a value outside an integer field's range, whoever sets it: the
// row is refused with a message that names the field, and nothing of it is stored.
TEST_F(Nested, AValueOutsideAnIntegerFieldIsNotStored)
{
    const auto rule = [](const char* name, qint64 line) {
        localserver::ProviderRule r;
        r.name = name;
        r.table = "ORDERLINES";
        r.fields = {{"ORDERID", data::FieldType::String, 10, 0, data::kKeyProviderFlags, true, {}},
                    {"LINENO", data::FieldType::Integer, 0, 0, data::kKeyProviderFlags, true, {}},
                    {"ITEM", data::FieldType::String, 20, 0, data::kDefaultProviderFlags, false, {}}};
        r.changeable = [](const TKaUserInfo&) { return localserver::SqlFragment{}; };
        r.writable = {"ORDERID", "ITEM"};
        r.prepare = [line](QSqlDatabase&, const TKaUserInfo&, localserver::RowWrite& w) {
            w.serverValues.insert("LINENO", line);
        };
        return r;
    };
    localserver::ProviderEngine numbered("ITestRM");
    const struct {
        const char* provider;
        qint64 line;
        bool stored;
    } cases[] = {
        {"pWide", 4294967299LL, false}, {"pNegative", -2147483649LL, false}, {"pHighest", 2147483647, true}};
    for (const auto& c : cases)
        numbered.add(rule(c.provider, c.line));
    TKaUserInfo user;
    user.setUserID(localserver::seed::kProfessional);
    QSqlDatabase db = server.server().database().connection();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.provider);
        for (const data::UpdateKind kind : {data::UpdateKind::Insert, data::UpdateKind::Modify}) {
            SCOPED_TRACE(kind == data::UpdateKind::Insert ? "insert" : "modify");
            server.exec("DELETE FROM ORDERLINES WHERE ORDERID = 'O2'");
            server.exec("INSERT INTO ORDERLINES VALUES ('O2', 1, '警報器')");
            data::DeltaPacket delta;
            delta.fields = numbered.find(c.provider)->fields;
            data::DeltaRow row;
            row.id = 3;
            row.kind = kind;
            if (kind == data::UpdateKind::Insert) {
                server.exec("DELETE FROM ORDERLINES WHERE ORDERID = 'O2'");
                row.newValues = {QVariant(QString("O2")), QVariant(), QVariant(QString("偵煙器"))};
            } else {
                row.oldValues = {QString("O2"), 1, QString("警報器")};
                row.newValues = {std::nullopt, std::nullopt, QVariant(QString("偵煙器"))};
            }
            delta.rows.push_back(row);
            QByteArray errors;
            const int refused =
                numbered.ApplyUpdates(db, user, {"ITestRM", c.provider, delta.encode(), -1}, errors);
            const QString kept = kind == data::UpdateKind::Insert ? QString() : QString("1/警報器");
            if (c.stored) {
                EXPECT_EQ(refused, 0);
                EXPECT_EQ(server.scalar("SELECT LINENO || '/' || ITEM FROM ORDERLINES WHERE ORDERID = 'O2'")
                              .toString(),
                          QString::number(c.line) + "/偵煙器");
                continue;
            }
            ASSERT_EQ(refused, 1);
            const auto reported = data::ApplyErrors::decode(errors).errors;
            ASSERT_EQ(reported.size(), 1u);
            EXPECT_EQ(reported[0].message,
                      QStringLiteral("欄位 LINENO 的內容 %1 超出整數的範圍").arg(c.line));
            EXPECT_EQ(
                server.scalar("SELECT LINENO || '/' || ITEM FROM ORDERLINES WHERE ORDERID = 'O2'").toString(),
                kept);
        }
    }
}

// A client's delta holding a value wider than an integer field is refused as the server reads
// it, naming the field and the value, and nothing of it is stored; the bounds are stored.
TEST_F(Nested, AClientsDeltaWithAWideIntegerIsRefusedNamingTheField)
{
    localserver::ProviderRule rule;
    rule.name = "pLines";
    rule.table = "ORDERLINES";
    rule.fields = data::MakeDataSet<TLinesCDS>(static_cast<TBaseGenRODataSnapConnection*>(nullptr))
                      ->ClientDataSet()
                      ->FieldMetas();
    rule.changeable = [](const TKaUserInfo&) { return localserver::SqlFragment{}; };
    rule.writable = {"ORDERID", "LINENO", "ITEM"};
    localserver::ProviderEngine lines("ITestRM");
    lines.add(rule);
    TKaUserInfo user;
    user.setUserID(localserver::seed::kProfessional);
    QSqlDatabase db = server.server().database().connection();

    // A new line whose LINENO the client's delta holds in place of the largest 32-bit integer
    // (a client's dataset cannot hold a wider one).
    data::DeltaPacket delta;
    delta.fields = rule.fields;
    data::DeltaRow row;
    row.id = 1;
    row.kind = data::UpdateKind::Insert;
    row.newValues = {QVariant(QString("O2")), QVariant(std::numeric_limits<qint32>::max()),
                     QVariant(QString("偵煙器"))};
    delta.rows.push_back(row);
    const QByteArray largest = QCborValue(qint64(std::numeric_limits<qint32>::max())).toCbor();
    const qint64 cases[] = {2147483647, -2147483648LL, 2147483648LL, -2147483649LL, 4294967296LL};
    for (const qint64 value : cases) {
        SCOPED_TRACE(value);
        server.exec("DELETE FROM ORDERLINES WHERE ORDERID = 'O2' AND ITEM = '偵煙器'");
        QByteArray bytes = delta.encode();
        bytes.replace(largest, QCborValue(value).toCbor());
        QByteArray errors;
        const QString message = RemoteFailure([&] {
                                    lines.ApplyUpdates(db, user, {"ITestRM", "pLines", bytes, -1}, errors);
                                }).second;
        const QVariant stored = server.scalar("SELECT LINENO FROM ORDERLINES WHERE ITEM = '偵煙器'");
        if (value >= std::numeric_limits<qint32>::min() && value <= std::numeric_limits<qint32>::max()) {
            EXPECT_EQ(message, QString());
            EXPECT_EQ(stored.toLongLong(), value);
            continue;
        }
        EXPECT_EQ(message,
                  data::msg::InvalidPacket(data::msg::IntegerOutOfRange("LINENO", QString::number(value))));
        EXPECT_FALSE(stored.isValid()) << stored.toString().toStdString();
    }
}

namespace {

// Orders and lines with the values the server sets itself: an order's STATUS whenever it is
// written, a line's time ADDED when it comes (and its ITEM without the blanks around it).
class TStampedLinesCDS : public TBaseGenCDS {
public:
    using TBaseGenCDS::TBaseGenCDS;
    Field *ORDERID = nullptr, *LINENO = nullptr, *ITEM = nullptr, *ADDED = nullptr;

protected:
    void DefineDataSet() override
    {
        ORDERID = DefineString("ORDERID", 10, "訂單", true);
        ORDERID->setProviderFlags(data::kKeyProviderFlags);
        LINENO = DefineField("LINENO", data::FieldType::Integer, "項次", true);
        LINENO->setProviderFlags(data::kKeyProviderFlags);
        ITEM = DefineString("ITEM", 20, "品項");
        ADDED = DefineTimeStamp("ADDED", "加入時間", TimeStampShow::DateTime);
        ADDED->setProviderFlags(data::pfInUpdate);
    }
};

class TStampedOrdersCDS : public TBaseGenCDS {
public:
    using TBaseGenCDS::TBaseGenCDS;
    Field *ORDERID = nullptr, *CUSTOMER = nullptr, *STATUS = nullptr, *qLines = nullptr;
    TStampedLinesCDS* Lines = nullptr;

protected:
    void DefineDataSet() override
    {
        ClientDataSet()->setProviderName("pStampedOrders");
        ORDERID = DefineString("ORDERID", 10, "訂單", true);
        ORDERID->setProviderFlags(data::kKeyProviderFlags);
        CUSTOMER = DefineString("CUSTOMER", 20, "客戶");
        STATUS = DefineString("STATUS", 6, "狀態");
        STATUS->setProviderFlags(data::pfInUpdate);
        qLines = DefineDataSetField("qLines");
        Lines = TBaseGenCDS::CreateByDataSetField<TStampedLinesCDS>(this, qLines);
    }
};

const QDateTime kAdded(QDate(2026, 1, 2), QTime(3, 4, 5));

class ServerValues : public Nested {
protected:
    ServerValues()
    {
        server.exec("ALTER TABLE ORDERS ADD COLUMN STATUS TEXT");
        server.exec("ALTER TABLE ORDERLINES ADD COLUMN ADDED TEXT");
        localserver::ProviderRule orders;
        orders.name = "pStampedOrders";
        orders.table = "ORDERS";
        orders.fields =
            data::MakeDataSet<TStampedOrdersCDS>(static_cast<TBaseGenRODataSnapConnection*>(nullptr))
                ->ClientDataSet()
                ->FieldMetas();
        orders.changeable = [](const TKaUserInfo&) { return localserver::SqlFragment{}; };
        orders.writable = {"ORDERID", "CUSTOMER"};
        orders.prepare = [](QSqlDatabase&, const TKaUserInfo&, localserver::RowWrite& w) {
            w.serverValues.insert("STATUS", QStringLiteral("已異動"));
        };
        auto lines = std::make_shared<localserver::ProviderRule>();
        lines->name = "qLines";
        lines->table = "ORDERLINES";
        lines->orderBy = "M.LINENO";
        lines->changeable = orders.changeable;
        lines->writable = {"ORDERID", "LINENO", "ITEM"};
        lines->prepare = [](QSqlDatabase&, const TKaUserInfo&, localserver::RowWrite& w) {
            if (w.kind != data::UpdateKind::Insert)
                return;
            w.serverValues.insert("ADDED", localserver::StoredDateTimeText(kAdded));
            w.values.insert("ITEM", w.values.value("ITEM").toString().trimmed());
        };
        orders.nested.push_back({"qLines", lines, {"ORDERID"}, {"ORDERID"}});
        engine->add(std::move(orders));
    }

    TStampedOrdersCDS* open()
    {
        auto* orders = TBaseGenCDS::CreateByConnection<TStampedOrdersCDS>(connection.get());
        orders->Open();
        return orders;
    }
};

}  // namespace

// What the server sets itself on the rows it writes shows on the client's rows once the apply
// returns, a nested row's too, as the rows' stored values: nothing is left to send, and the
// master and its detail stay on the records they were on.
TEST_F(ServerValues, ShowOnTheRowsOnceApplied)
{
    TStampedOrdersCDS* orders = open();
    orders->Lines->Append();
    orders->Lines->ORDERID->setAsString("O1");
    orders->Lines->LINENO->setAsInteger(3);
    orders->Lines->ITEM->setAsString("  排煙閘門 ");
    orders->Lines->Post();
    orders->Lines->First();
    orders->Lines->Next();  // the user's line, not the new one
    ASSERT_EQ(orders->ApplyUpdates(0), 0);
    EXPECT_EQ(orders->ChangeCount(), 0);
    EXPECT_EQ(orders->ORDERID->AsString(), "O1");
    EXPECT_EQ(orders->Lines->LINENO->AsInteger(), 2);
    EXPECT_TRUE(orders->STATUS->IsNull()) << "the order only held the new line: not written";
    ASSERT_TRUE(orders->Lines->Locate("LINENO", 3));
    EXPECT_EQ(orders->Lines->ITEM->AsString(), "排煙閘門");
    EXPECT_EQ(orders->Lines->ADDED->AsDateTime(), kAdded);
    EXPECT_EQ(orders->Lines->ADDED->OldValue(), orders->Lines->ADDED->Value()) << "stored, not a change";
    EXPECT_EQ(server.scalar("SELECT ITEM || '/' || ADDED FROM ORDERLINES WHERE ORDERID = 'O1' AND LINENO = 3")
                  .toString(),
              "排煙閘門/2026/01/02 03:04:05");

    orders->Next();
    orders->Edit();
    orders->CUSTOMER->setAsString("乙公司");
    orders->Post();
    ASSERT_EQ(orders->ApplyUpdates(0), 0);
    EXPECT_EQ(orders->ORDERID->AsString(), "O2");
    EXPECT_EQ(orders->STATUS->AsString(), "已異動");
    EXPECT_EQ(orders->ChangeCount(), 0);
    orders->First();
    EXPECT_TRUE(orders->STATUS->IsNull());
}

// Only rows the apply stored get the server's values: a refused row gets none, and when the
// refusal rolls the whole call back (no refusal allowed) no row gets any.
TEST_F(ServerValues, OnlyTheRowsStoredGetThem)
{
    for (const int maxErrors : {-1, 0}) {
        SCOPED_TRACE(maxErrors);
        TStampedOrdersCDS* orders = open();
        // Meanwhile someone else adds O2's line 5.
        server.exec("INSERT INTO ORDERLINES (ORDERID, LINENO, ITEM) VALUES ('O2', 5, '警報器')");
        orders->Last();
        for (const int line : {5, 8}) {
            orders->Lines->Append();
            orders->Lines->ORDERID->setAsString("O2");
            orders->Lines->LINENO->setAsInteger(line);
            orders->Lines->ITEM->setAsString("偵煙器");
            orders->Lines->Post();
        }
        ScriptedReconcileForms forms;
        forms.enqueue(ReconcileAction::Skip);
        EXPECT_EQ(orders->ApplyUpdates(maxErrors), 1);
        const bool stored = maxErrors < 0;
        EXPECT_EQ(orders->ChangeCount(), stored ? 1 : 2);
        ASSERT_TRUE(orders->Lines->Locate("LINENO", 8));
        EXPECT_EQ(orders->Lines->ADDED->IsNull(), !stored);
        EXPECT_EQ(server.scalar("SELECT COUNT(*) FROM ORDERLINES WHERE LINENO = 8").toInt(), stored ? 1 : 0);
        server.exec("DELETE FROM ORDERLINES WHERE LINENO IN (5, 8)");
        delete orders;
    }
}

TEST(StoredDateTimeText, WritesTheWallClockFieldsZeroPadded)
{
    using localserver::StoredDateTimeText;
    const struct {
        QDateTime value;
        const char* text;
    } cases[] = {
        {QDateTime(QDate(2024, 3, 9), QTime(7, 5, 4, 999)), "2024/03/09 07:05:04"},
        {QDateTime(QDate(2024, 12, 31), QTime(23, 59, 59)), "2024/12/31 23:59:59"},
        {QDateTime(QDate(987, 1, 1), QTime(0, 0)), "0987/01/01 00:00:00"},
        {QDateTime(QDate(2024, 6, 1), QTime(12, 30), Qt::UTC), "2024/06/01 12:30:00"},
        {QDateTime(QDate(2024, 6, 1), QTime(12, 30), Qt::OffsetFromUTC, 8 * 3600), "2024/06/01 12:30:00"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(StoredDateTimeText(c.value), QLatin1String(c.text)) << c.text;
}

// A delta's values are stored in their SQL form: text as sent (a leading byte order mark
// dropped), empty text as text, dates as their stored text, decimals with a scale as reals and
// without one as integers, Booleans as 1 or 0, blobs as bytes; old text matches its stored form
// the same way.
TEST(DeltaValues, AreStoredInTheirSqlForm)
{
    ProviderServer server;
    server.exec(
        "CREATE TABLE VALS (K TEXT PRIMARY KEY, T TEXT, E TEXT, D TEXT, B1 NUMERIC, B2 NUMERIC,"
        " F REAL, L INTEGER, P BLOB)");
    server.exec("INSERT INTO VALS (K, T) VALUES ('k', 'old')");
    const auto field = [](const char* name, data::FieldType type, int size = 0) {
        data::FieldMeta m;
        m.name = name;
        m.type = type;
        m.size = size;
        return m;
    };
    localserver::ProviderRule rule;
    rule.name = "pVals";
    rule.table = "VALS";
    rule.fields = {field("K", data::FieldType::String, 10), field("T", data::FieldType::String, 10),
                   field("E", data::FieldType::String, 10), field("D", data::FieldType::DateTime),
                   field("B1", data::FieldType::Bcd, 2),    field("B2", data::FieldType::Bcd),
                   field("F", data::FieldType::Float),      field("L", data::FieldType::Boolean),
                   field("P", data::FieldType::Blob)};
    rule.fields[0].flags = data::kKeyProviderFlags;
    rule.changeable = [](const TKaUserInfo&) { return localserver::SqlFragment{}; };
    rule.writable = localserver::Columns({"T", "E", "D", "B1", "B2", "F", "L", "P"});
    localserver::ProviderEngine engine("ITestRM");
    engine.add(rule);

    data::DeltaPacket delta;
    delta.fields = rule.fields;
    data::DeltaRow row;
    row.id = 1;
    row.kind = data::UpdateKind::Modify;
    row.oldValues = {QString("k"), QStringView(u"\uFEFFold").toString(), {}, {}, {}, {}, {}, {}, {}};
    row.newValues = {std::nullopt,
                     QVariant(QStringView(u"\uFEFFnew").toString()),
                     QVariant(QString("")),
                     QVariant(QDateTime(QDate(2024, 5, 6), QTime(7, 8, 9, 123))),
                     QVariant::fromValue(data::Bcd(1250, 2)),
                     QVariant::fromValue(data::Bcd(7, 0)),
                     QVariant(2.5),
                     QVariant(true),
                     QVariant(QByteArray("\0\1", 2))};
    delta.rows.push_back(row);
    TKaUserInfo user;
    user.setUserID(localserver::seed::kProfessional);
    QByteArray errors;
    QSqlDatabase db = server.server().database().connection();
    ASSERT_EQ(engine.ApplyUpdates(db, user, {"ITestRM", "pVals", delta.encode(), -1}, errors), 0);
    EXPECT_EQ(
        server
            .scalar("SELECT typeof(T) || ':' || T || '|' || typeof(E) || ':' || E || '|' || D || '|' ||"
                    " typeof(B1) || ':' || B1 || '|' || typeof(B2) || ':' || B2 || '|' || F || '|' || L ||"
                    " '|' || typeof(P) || ':' || hex(P) FROM VALS")
            .toString(),
        "text:new|text:|2024/05/06 07:08:09|real:12.5|integer:7|2.5|1|blob:0001");
}
