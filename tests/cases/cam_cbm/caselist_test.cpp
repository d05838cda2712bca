// The plan-review list window's rules: the list condition (accepted by localserver), the
// enabling rules, the normalised texts, and against localserver in-process the data fix before
// an application form, the copy into a new case and the withdrawal of a registration.

#include "cases/cam_cbm/caselist.h"
#include "cases/cam_cbm/casesession.h"
#include "framework/data/sqlgen.h"
#include "localserver/providers/pubrmmodule.h"
#include "tests/localserver/providers/providerserver.h"

#include <gtest/gtest.h>

#include <tuple>

using namespace casedesk;
using namespace casedesk::camrm;
using namespace casedesk::test;
namespace seed = casedesk::localserver::seed;

namespace {

// Ids of three seeded cases, each named by the status it starts in. The tests below change these
// rows, and gtest builds the fixture with its ProviderServer anew for each of them.
const QString kNewCase = QStringLiteral("{CA3E5EED-0000-4000-8000-000000000001}");         // 未掛號
const QString kRegisteredCase = QStringLiteral("{CA3E5EED-0000-4000-8000-000000000002}");  // 已掛號
const QString kReturnedCase = QStringLiteral("{CA3E5EED-0000-4000-8000-000000000004}");    // 已退件

// The day is passed in rather than read from the clock, so the one-year bound can be written out:
// 2026/12/17 gives 2025/12/17.
TEST(CaseListCondition, NumberNameAddressAndAge)
{
    const QDate today(2026, 12, 17);
    struct Case {
        // Number, flag for the older cases, name, address. Number 0 means none was asked for. With
        // the flag false the condition keeps open cases and those closed within a year; with the
        // flag true and nothing else asked it is empty. A number such as 1004 replaces every other
        // criterion, the date bound included.
        TCAMListQuery query;
        // In the expected LIKE patterns each of "_", "[" and "]" stands in its own brackets so
        // that it matches literally: "a_b[c]" becomes "a[_]b[[]c[]]". An apostrophe is doubled to
        // stay inside the SQL literal.
        const char16_t* expected;
    } cases[] = {
        {{0, false, {}, {}}, u"(M.CDATE IS NULL OR M.CDATE >= '2025/12/17')"},
        {{0, true, {}, {}}, u""},
        {{1004, false, QStringLiteral("幸福"), QStringLiteral("台北")}, u"M.CAMNUM = 1004"},
        {{0, true, QStringLiteral("a_b[c]"), {}}, u"M.CAMNAME LIKE '%a[_]b[[]c[]]%'"},
        {{0, true, QStringLiteral("O'Neil"), QStringLiteral("大安")},
         u"M.CAMNAME LIKE '%O''Neil%' AND  M.ADDR LIKE '%大安%'"},
    };
    // Blanks at the ends are trimmed because they don't change the condition, but those inside
    // count, such as the two after AND. Comparing as std::string makes gtest print readable text
    // on a failure.
    for (const Case& c : cases)
        EXPECT_EQ(CaseListCondition(c.query, today).trimmed().toStdString(),
                  QString::fromUtf16(c.expected).toStdString());
}

// The braced arguments are, in order, the status, the professional's user id, the officer and the
// case number. An invalid QVariant plays the part of a NULL column.
TEST(CaseListRules, EnablingRulesByStatusAuthorityAndUser)
{
    TKaUserInfo me;
    me.setUserID(QStringLiteral("A123456789"));
    me.setUserName(QStringLiteral("王小明"));
    const QVariant mine(QStringLiteral("A123456789")), nobody, officer(QStringLiteral("FD0001")),
        number(1002);

    // Registering needs both a status before registration and a professional on the case. The next
    // two lines each take one of these away: first the professional, then the status.
    EXPECT_TRUE(CanRegister({QStringLiteral("已退件"), mine, nobody, nobody}));
    EXPECT_FALSE(CanRegister({QStringLiteral("未掛號"), nobody, nobody, nobody}));
    EXPECT_FALSE(CanRegister({QStringLiteral("已掛號"), mine, nobody, nobody}));
    // The preview is looser than the registration: it is allowed although the case has no
    // professional yet.
    EXPECT_TRUE(CanPreviewApplication({QStringLiteral("不受理"), nobody, nobody, nobody}));
    EXPECT_TRUE(CanSignClosure({QStringLiteral("待簽章"), mine, officer, number}));

    // The same name under another identity does not withdraw.
    EXPECT_TRUE(CanWithdraw({QStringLiteral("已掛號"), mine, nobody, nobody}, me));
    EXPECT_FALSE(
        CanWithdraw({QStringLiteral("已掛號"), QVariant(QStringLiteral("B123456780")), nobody, nobody}, me));
    // The right user is not enough, since a case that is already returned has no registration left
    // to withdraw.
    EXPECT_FALSE(CanWithdraw({QStringLiteral("已退件"), mine, nobody, nobody}, me));

    // An officer on the case blocks the deletion even when the status is "未掛號". A case number
    // blocks it for "不受理" under authorities 0 and 1 alike, but not for "已退件" under authority 0. A
    // registered case is refused with neither officer nor number.
    struct Delete {
        const char16_t* status;
        QVariant officer, number;
        int authority;
        bool allowed;
    } deletes[] = {
        {u"未掛號", nobody, nobody, 0, true},   {u"不受理", nobody, number, 0, false},
        {u"不受理", nobody, nobody, 1, true},   {u"不受理", nobody, number, 1, false},
        {u"已退件", nobody, number, 0, true},   {u"已掛號", nobody, nobody, 3, false},
        {u"未掛號", officer, nobody, 0, false},
    };
    // The professional is the same in every row, so a differing answer comes from the status, the
    // officer, the number or the authority. The message names the row, which the line number alone
    // would not.
    for (const Delete& d : deletes)
        EXPECT_EQ(CanDeleteCase({QString::fromUtf16(d.status), mine, d.officer, d.number}, d.authority),
                  d.allowed)
            << QString::fromUtf16(d.status).toStdString() << " authority " << d.authority;
}

TEST(CaseListRules, NormalisedTexts)
{
    // The variant character is replaced in the city name at the start. The next line shows that
    // the same two characters inside a road name are left alone.
    EXPECT_EQ(NormalisedAddress(QStringLiteral("台北市大安區")), QStringLiteral("臺北市大安區"));
    EXPECT_EQ(NormalisedAddress(QStringLiteral("新北市台北路")), QStringLiteral("新北市台北路"));
    // 301 characters go in and 255 come out, so an overlong address is cut, not refused.
    EXPECT_EQ(NormalisedAddress(u'台' + QString(300, u'x')).size(), 255);
    // Just one leading zero is dropped: "0012建字" keeps its second zero. A text without one, such
    // as "無", passes unchanged.
    EXPECT_EQ(NormalisedPermitNumber(QStringLiteral("0012建字")), QStringLiteral("012建字"));
    EXPECT_EQ(NormalisedPermitNumber(QStringLiteral("無")), QStringLiteral("無"));
}

// Sets up one identity in two places: the case session that the client code asks for, and the
// client's connection to the server. Both must name the same user, or the rules and the server
// would judge different people.
class CaseListServer : public ::testing::Test {
protected:
    CaseListServer()
    {
        // The source captures this and reads the session at each call, so the session may be
        // filled in after the installation. The source that was in place before is kept for the
        // destructor.
        m_previous = cases::InstallCaseSession([this] { return session; });
        user.setUserID(QString(seed::kProfessional));
        user.setUserName(QStringLiteral("王小明"));
        user.setUserKind(TKaUserKind_KaUSER);
        user.setCompID(QString(seed::kCompany));
        session.user = user;
        client.as(user.UserID(), user.UserKind(), user.CompID());
    }
    // The destructor body runs before the members are destroyed, so the installed source is gone
    // before the session it refers to.
    ~CaseListServer() override { cases::InstallCaseSession(m_previous); }

    QVariant column(const QString& key, const char* column)
    {
        // A column name can't be bound as an SQL parameter, so it is put into the text, while the
        // case id is bound.
        return server.scalar(QStringLiteral("SELECT %1 FROM CAM WHERE CAMID = ?").arg(QLatin1String(column)),
                             {key});
    }

    TKaUserInfo user;
    cases::CaseSession session;
    // Declared before the client, which is built from it; members are destroyed in reverse order,
    // so the server outlives the client.
    ProviderServer server;
    CAMRMClient client{server};

private:
    cases::CaseSessionSource m_previous;
};

TEST_F(CaseListServer, TheServerAcceptsTheListConditions)
{
    // Gives one case a name holding all three characters that the condition must escape.
    server.exec(QStringLiteral("UPDATE CAM SET CAMNAME = 'a_b[c]' WHERE CAMID = ?"), {kNewCase});
    auto* list = client.make<TCAMListCDS>();
    // The data set is reused for each query. It has to be closed and its parameters cleared first,
    // or the condition of the previous call would still be there beside the new one.
    const auto rows = [&](const TCAMListQuery& query) {
        list->Close();
        list->Params().Clear();
        list->AddSqlParam(CaseListCondition(query, QDate::currentDate()));
        list->Open();
        return list->RecordCount();
    };
    // The seed's cases closed 40 days ago and 700 days ago: only the older one is left out.
    EXPECT_EQ(rows({0, false, {}, {}}), rows({0, true, {}, {}}) - 1);
    // Exactly one row shows that the server reads the bracketed characters literally and still
    // finds the name.
    EXPECT_EQ(rows({0, true, QStringLiteral("a_b[c]"), {}}), 1);
    EXPECT_EQ(rows({0, true, QStringLiteral("ab[c]"), {}}), 0);  // "_" is no wildcard
    // The name matches no case, yet the row is found, because a number makes the other criteria
    // drop out on the server too.
    EXPECT_EQ(rows({1004, false, QStringLiteral("nothing"), {}}), 1);
}

// The last argument of NormaliseCaseData is the authority's index. The order of the two calls
// matters: index 1 runs first, while the area is still the wrong value set here, and index 0 then
// replaces it.
TEST_F(CaseListServer, NormalisingSumsTheFloorsForTheFirstAuthorityOnly)
{
    // The area of 1 can't be the sum of the floors, so an untouched value and a recalculated one
    // are easy to tell apart.
    server.exec(
        QStringLiteral("UPDATE CAM SET ADDR = '台北市大安區信義路', BUILDLIC = '0112建字', CASEAREA = 1"
                       " WHERE CAMID = ?"),
        {kNewCase});
    EXPECT_EQ(NormaliseCaseData(client.connection(), kNewCase, 1), 0);
    EXPECT_EQ(column(kNewCase, "CASEAREA").toDouble(), 1.0);
    EXPECT_EQ(NormaliseCaseData(client.connection(), kNewCase, 0), 0);
    // One floor of 2162.75 and three of 2162.5 make 8650.25.
    EXPECT_DOUBLE_EQ(column(kNewCase, "CASEAREA").toDouble(), 2162.75 + 3 * 2162.5);
    // The texts are read after both calls, so these lines check the final state and not which of
    // the calls changed them.
    EXPECT_EQ(column(kNewCase, "ADDR").toString(), QStringLiteral("臺北市大安區信義路"));
    EXPECT_EQ(column(kNewCase, "BUILDLIC").toString(), QStringLiteral("112建字"));
    // The update above does not set this column; the data fix leaves "無" in it, the text that the
    // registration accepts for a missing number.
    EXPECT_EQ(column(kNewCase, "USELIC").toString(), QStringLiteral("無"));
}

TEST_F(CaseListServer, CopyMakesANewUnregisteredCaseWithTheBuildingData)
{
    // A missing date and missing floor areas are put into the source so that the copy has to carry
    // NULL across instead of turning it into a default date or a zero.
    server.exec(QStringLiteral("UPDATE CAM SET BUILDDATE = NULL WHERE CAMID = ?"), {kReturnedCase});
    server.exec(QStringLiteral("UPDATE CAMFLOOR SET AREA_ORIGINAL = NULL WHERE CAMID = ?"), {kReturnedCase});
    const QString copy = CopyCaseToNew(client.connection(), kReturnedCase, user, QDate::currentDate());
    // Stops here if the id is the source's own, since the comparisons below would then set the
    // case against itself and pass.
    ASSERT_NE(copy, kReturnedCase);
    EXPECT_EQ(column(copy, "STATUS").toString(), QStringLiteral("未掛號"));
    EXPECT_EQ(column(copy, "KIND").toString(), column(kReturnedCase, "KIND").toString());
    EXPECT_EQ(column(copy, "CAMNAME").toString(), column(kReturnedCase, "CAMNAME").toString());
    // The copy belongs to the user passed to the call.
    EXPECT_EQ(column(copy, "KaUSERID").toString(), user.UserID());
    // What belongs to the handling of the old case, such as its number, must not reach the new
    // one. BUILDDATE is in the list because the source's date was set to NULL above.
    for (const char* empty :
         {"BUILDDATE", "CASEAREA", "BASEAREA", "CAMNUM", "USERID", "CAMDEPNUM", "USERMAN"})
        EXPECT_TRUE(column(copy, empty).isNull()) << empty;
    const auto count = [&](const char* table, const QString& key) {
        return server
            .scalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE CAMID = ?").arg(QLatin1String(table)),
                    {key})
            .toInt();
    };
    // Comparing with the source's own counts keeps the test independent of how many rows the seed
    // holds.
    for (const char* table : {"CAMPAGE", "CAMMAN", "CAMFLOOR"})
        EXPECT_EQ(count(table, copy), count(table, kReturnedCase)) << table;
    // Attachments and history stay with the old case, so the copy starts without either.
    EXPECT_EQ(count("CAMATTS", copy), 0);
    EXPECT_EQ(count("CAMHISTORY", copy), 0);
    // All four copied floors still have NULL here; a conversion through a number would have left 0
    // and a count below 4.
    EXPECT_EQ(
        server
            .scalar(QStringLiteral("SELECT COUNT(*) FROM CAMFLOOR WHERE CAMID = ? AND AREA_ORIGINAL IS NULL"),
                    {copy})
            .toInt(),
        4);
}

// The earlier status is not passed in: the call gets just the case and the user's name, and the
// status it goes back to is that before the registration.
TEST_F(CaseListServer, WithdrawalRestoresTheStatusBeforeTheRegistration)
{
    WithdrawRegistration(client.connection(), kRegisteredCase, user.UserName());
    EXPECT_EQ(column(kRegisteredCase, "STATUS").toString(), QStringLiteral("未掛號"));
    // The newest row comes first by HDATE, so this reads the event that the withdrawal itself
    // added.
    EXPECT_EQ(server
                  .scalar(QStringLiteral("SELECT HKIND FROM CAMHISTORY WHERE CAMID = ? ORDER BY HDATE DESC"),
                          {kRegisteredCase})
                  .toString(),
              QStringLiteral("取消掛件"));
    // Withdrawn already: the status has changed.
    EXPECT_THROW(WithdrawRegistration(client.connection(), kRegisteredCase, user.UserName()), CaseListError);
}

TEST_F(CaseListServer, WithdrawalRefusesWhenTheRegistrationIsNoLongerTheLatestEvent)
{
    // The year 2999 sorts after every other event, so the registration is no longer the newest
    // although the status still says "已掛號". The refusal must therefore come from the history.
    server.exec(
        QStringLiteral("INSERT INTO CAMHISTORY (CAMID, HDATE, HKIND, USERNAME) VALUES (?, '2999/01/01 "
                       "00:00:00', '收件', '陳承辦')"),
        {kRegisteredCase});
    // Written as try and catch because the text of the error is checked as well as its type.
    try {
        WithdrawRegistration(client.connection(), kRegisteredCase, user.UserName());
        FAIL() << "withdrawn";
    } catch (const CaseListError& e) {
        EXPECT_EQ(QString::fromUtf8(e.what()), QStringLiteral("單況已改變,無法取消掛件"));
    }
    // The refusal must leave the case as it was, with no status half changed.
    EXPECT_EQ(column(kRegisteredCase, "STATUS").toString(), QStringLiteral("已掛號"));
}

// Every seeded case of the twin, each read by its own professional as the first authority's data
// fix reads it (its floors nested in the case): the area the fix writes from the floors is the
// case's 申請面積 as seeded, so that the fix, before the case's first application form, changes
// no area the user never touched. Answers how many cases were read.
template <class T>
int ExpectSeededAreasAddUp(ProviderServer& server)
{
    const QString table = T::Module().code;
    // Read straight from the database to learn each case's owner and company, which the loop needs
    // to take on the right identity. %1 is the table and %2 its id column, as the twin's module
    // names them.
    QSqlQuery q = server.server().database().exec(
        QStringLiteral(
            "SELECT M.%2, M.KaUSERID, U.KaCOMPID FROM %1 M JOIN KaUSER U ON U.KaUSERID = M.KaUSERID"
            " ORDER BY M.%2")
            .arg(table, T::Module().Name(u"@ID")));
    // The rows are copied out and the query is finished before any client reads, so no open cursor
    // is left on the server's database during the loop.
    QList<std::tuple<QString, QString, QString>> seeded;
    while (q.next())
        seeded.append({q.value(0).toString(), q.value(1).toString(), q.value(2).toString()});
    q.finish();
    for (const auto& [id, professional, company] : seeded) {
        SCOPED_TRACE(QStringLiteral("%1 %2").arg(table, id).toStdString());
        // A fresh client for each case, because each has its own professional and company.
        PubRMClient client(server);
        client.as(professional, TKaUserKind_KaUSER, company);
        // Declared before the data sets made from it, so it is destroyed after them.
        const std::unique_ptr<typename T::Connection> con(
            TBaseGenRODataSnapConnection::CreateByChannel<typename T::Connection>(nullptr, client.message(),
                                                                                  client.channel()));
        auto cas = cases::NewTwinDataSet<typename T::CaseEx>(con.get());
        // The nested floors are attached before the case is opened, so that they are filled along
        // with it.
        auto* floors = cases::NestedTwinDataSet<typename T::FloorsEx>(cas.get(), T::Module(), u"q@Floor");
        cases::TwinParam(*cas, T::Module(), u"@ID").setAsString(id);
        cas->Open();
        EXPECT_FALSE(cas->IsEmpty());
        EXPECT_FALSE(floors->IsEmpty());
        // Kept as text, taken from the field before the edit overwrites it.
        const QString seededArea = cas->CASEAREA->AsString();
        cas->Edit();
        // The sum goes through the field itself, so the comparison sees it as the field would show
        // it and not as a raw double with its rounding noise.
        cas->CASEAREA->setAsFloat(cases::FloorsCaseArea(*floors));
        EXPECT_EQ(cas->CASEAREA->AsString().toStdString(), seededArea.toStdString())
            << "the floors' sum, as the data fix writes it";
        // Drops the edit; nothing is posted, so the seed stays unchanged for the next case.
        cas->Cancel();
    }
    // Lets the caller make sure that cases were read at all, as the loop would also pass on an
    // empty list.
    return int(seeded.size());
}

TEST(CaseListSeed, EverySeededCasesFloorsAddUpToItsArea)
{
    ProviderServer server;
    // The counts have to be changed along with the seed whenever a case is added to it or removed.
    EXPECT_EQ(ExpectSeededAreasAddUp<cases::PlanReviewTypes>(server), 8);
    EXPECT_EQ(ExpectSeededAreasAddUp<cases::SiteInspectionTypes>(server), 7);
}

}  // namespace
