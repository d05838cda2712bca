// The client-side rules of the plan-review datasets against localserver in-process: new-case
// defaults by user kind (with the pickers' lists read from the server), the district, floor
// numbering and moves by authority, the attachment size and review columns, the page and party
// rules, and the looked-up names.

#include "cases/cam_cbm/camrmcdsex.h"
#include "cases/cam_cbm/casesession.h"
#include "cases/cam_cbm/newcase.h"

#include "framework/core/guid.h"
#include "localserver/providers/pubrmmodule.h"
#include "platform/data/dataerror.h"
#include "tests/localserver/providers/providerserver.h"

#include <gtest/gtest.h>

using namespace casedesk;
using namespace casedesk::camrm;
using namespace casedesk::test;
namespace seed = casedesk::localserver::seed;

namespace {

const QString kNewCase = QStringLiteral("{CA3E5EED-0000-4000-8000-000000000001}");  // 未掛號, four floors

// Runs the datasets against a server inside the process. Client rules read the user and the
// authority from the session member, so tests change that member to switch behaviour.
class CAMRMEx : public ::testing::Test {
protected:
    CAMRMEx()
    {
        // The lambda returns a copy of the member at each call, so later changes to it reach the
        // datasets without installing it again. It refers to this fixture, hence the restore in
        // the destructor.
        m_previous = cases::InstallCaseSession([this] { return session; });
        login(seed::kProfessional, QStringLiteral("王小明"), TKaUserKind_KaUSER, seed::kCompany);
    }
    ~CAMRMEx() override { cases::InstallCaseSession(m_previous); }

    // Sets the user in two places that have to agree: the session for the client-side defaults and
    // the client's identity for what the server lists. The name goes to the session only.
    void login(const QString& id, const QString& name, TKaUserKind kind, const QString& compId)
    {
        session.user.setUserID(id);
        session.user.setUserName(name);
        session.user.setUserKind(kind);
        session.user.setCompID(compId);
        client.as(id, kind, compId);
    }

    // The case with the nested details the frame uses.
    struct Case {
        TCAMCDSEx* cam;
        TCAMManCDSEx* man;
        TCAMFloorCDSEx* floors;
        TCAMPageCDSEx* pages;
        TCAMAttsCDSEx* atts;
    };
    // Creates the nested details from the master's dataset fields before the master is opened, so
    // they are in place when its rows arrive. A key without a case gives an empty master, which
    // the new-case tests then append to.
    Case open(const QString& key)
    {
        Case c;
        c.cam = client.make<TCAMCDSEx>();
        c.man = TBaseGenCDS::CreateByDataSetField<TCAMManCDSEx>(c.cam, c.cam->qCAMMan);
        c.floors = TBaseGenCDS::CreateByDataSetField<TCAMFloorCDSEx>(c.cam, c.cam->qCAMFloor);
        c.pages = TBaseGenCDS::CreateByDataSetField<TCAMPageCDSEx>(c.cam, c.cam->qCAMPage);
        c.atts = TBaseGenCDS::CreateByDataSetField<TCAMAttsCDSEx>(c.cam, c.cam->qCAMAtts);
        c.cam->ParamCAMID->setAsString(key);
        c.cam->Open();
        return c;
    }

    // Reads one column in the dataset's current order. It leaves the cursor at the end, so a test
    // that needs a certain row has to go to it again afterwards.
    static QStringList Column(TServerGenCDS& cds, data::Field* field)
    {
        QStringList values;
        for (cds.First(); !cds.Eof(); cds.Next())
            values << field->AsString();
        return values;
    }

    cases::CaseSession session;
    ProviderServer server;
    CAMRMClient client{server};

private:
    cases::CaseSessionSource m_previous;
};

}  // namespace

// Each row gives a login and the parties expected from it. The professional is his own party, the
// assistant gets the professional from the server's list and himself as assistant, and the company
// leaves both persons blank.
TEST_F(CAMRMEx, ANewCaseStartsWithTheUsersPartiesAndTheServersOnlyChoices)
{
    struct Row {
        const char* who;
        const char* id;
        const char* name;
        TKaUserKind kind;
        const char* compId;
        const char *professional, *professionalName, *assistant, *company, *companyName;
    };
    const Row rows[] = {
        // One company listed for the professional: it is taken.
        {"professional", seed::kProfessional, "王小明", TKaUserKind_KaUSER, seed::kCompany,
         seed::kProfessional, "王小明", "", seed::kCompany, "消防檢修股份有限公司"},
        // The assistant works for one professional: him and his company.
        {"assistant", seed::kAssistant, "張雅婷", TKaUserKind_KaSUBUSER, "", seed::kProfessional, "王小明",
         seed::kAssistant, seed::kCompany, "消防檢修股份有限公司"},
        // A company: itself, no professional.
        {"company", seed::kCompany, "消防檢修股份有限公司", TKaUserKind_KaCOMPANY, seed::kCompany, "", "", "",
         seed::kCompany, "消防檢修股份有限公司"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.who);
        // Logs in before the case is opened, because the defaults on Append depend on the user of
        // that moment.
        login(QString::fromUtf8(r.id), QString::fromUtf8(r.name), r.kind, QString::fromUtf8(r.compId));
        const Case c = open(NewGuidString());
        ASSERT_TRUE(c.cam->IsEmpty());
        c.cam->Append();
        // A GUID in text form has 36 characters; the braces make 38.
        EXPECT_EQ(c.cam->CAMID->AsString().size(), 38);
        EXPECT_EQ(c.cam->STATUS->AsString(), "未掛號");
        // The application date carries no time of day, so it equals today at midnight.
        EXPECT_EQ(c.cam->ADATE->AsDateTime(), QDateTime(QDate::currentDate(), QTime(0, 0)));
        EXPECT_EQ(c.cam->KaUSERID->AsString(), QString::fromUtf8(r.professional));
        EXPECT_EQ(c.cam->KaUSERNAME->AsString(), QString::fromUtf8(r.professionalName));
        EXPECT_EQ(c.cam->KaSUBUSERID->AsString(), QString::fromUtf8(r.assistant));
        EXPECT_EQ(c.cam->KaCOMPID->AsString(), QString::fromUtf8(r.company));
        EXPECT_EQ(c.cam->KaCOMPNAME->AsString(), QString::fromUtf8(r.companyName));
        c.cam->Cancel();
    }
}

// Feeds the defaults made-up picker lists without a server, to cover the sizes the seeded data
// does not give: none, two, and one entry with blank parts.
TEST(NewCaseDefaults, ListsOfOtherSizesLeaveThePartiesToChoose)
{
    using cases::PickRow;
    auto cam = data::MakeDataSet<TCAMCDS>(nullptr);
    // Makes the dataset usable in memory, with no provider behind it, so that Append works.
    cam->CreateDataSet();
    // The struct is filled by position, so this order has to follow its declaration.
    const cases::NewCaseFields fields{cam->CAMID,         cam->STATUS,     cam->ADATE,
                                      cam->KaUSERID,      cam->KaUSERNAME, cam->KaSUBUSERID,
                                      cam->KaSUBUSERNAME, cam->KaCOMPID,   cam->KaCOMPNAME};
    // An entry holds a number and name, then a second pair that is the company when the entry
    // stands for a professional, as the assistant's row without a company shows.
    const QList<PickRow> two{{"12345675", "甲", "12345675", "甲"}, {"53212539", "乙", "53212539", "乙"}};
    const QList<PickRow> noCompany{{"A123456789", "王小明", "", ""}};
    struct Row {
        const char* what;
        TKaUserKind kind;
        QList<PickRow> list;
        const char *professional, *company;
    };
    // Only a list with exactly one entry decides. With two or none the 99999999 set beforehand
    // survives; with one entry it is overwritten, even by a blank. An assistant of two
    // professionals gets no professional, whereas a professional keeps his own P1 in all three of
    // his rows.
    const Row rows[] = {
        {"professional with two companies", TKaUserKind_KaUSER, two, "P1", "99999999"},
        {"professional with none", TKaUserKind_KaUSER, {}, "P1", "99999999"},
        {"professional whose one company has no number", TKaUserKind_KaUSER, {{"", "", "", ""}}, "P1", ""},
        {"assistant of two professionals", TKaUserKind_KaSUBUSER, two, "", "99999999"},
        {"assistant of a professional without company", TKaUserKind_KaSUBUSER, noCompany, "A123456789", ""},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        TKaUserInfo user;
        user.setUserID(QStringLiteral("P1"));
        user.setUserName(QStringLiteral("某人"));
        user.setUserKind(r.kind);
        // The same list serves as both pickers' source, so a row does not have to say which of
        // them its kind of user reads.
        const auto list = [&r] { return r.list; };
        cam->Append();
        cam->KaCOMPID->setAsString(QStringLiteral("99999999"));  // what the defaults leave or clear
        // Passing the day in keeps the date check independent of the clock.
        cases::ApplyNewCaseDefaults(fields, user, {list, list}, QDate(2024, 5, 6));
        EXPECT_EQ(cam->KaUSERID->AsString(), QString::fromUtf8(r.professional));
        EXPECT_EQ(cam->KaCOMPID->AsString(), QString::fromUtf8(r.company));
        EXPECT_EQ(cam->ADATE->AsDateTime(), QDateTime(QDate(2024, 5, 6), QTime(0, 0)));
        cam->Cancel();
    }
}

TEST_F(CAMRMEx, ACaseNeedsItsRequiredFieldsAndTakesItsDistrictFromTheAddress)
{
    const Case c = open(NewGuidString());
    c.cam->Append();
    c.cam->CAMNAME->setAsString(QStringLiteral("測試大樓"));
    c.cam->ADDR->setAsString(QStringLiteral("臺北市信義區松仁路1號"));
    c.cam->BHEIGHT->setAsFloat(20.5);
    c.cam->UFLOOR->setAsInteger(5);
    c.cam->ALLAREA->setAsFloat(1000);
    c.cam->S204->setAsString(QStringLiteral("G02"));
    // Everything but KIND is filled, so the error can only be about that field, and it names it by
    // its label. The failed Post keeps the entered values: after KIND is added, the second one
    // goes through.
    try {
        c.cam->Post();
        FAIL() << "posted without KIND";
    } catch (const data::DataSetError& e) {
        EXPECT_EQ(e.message(), QStringLiteral("Field '申請類別' must have a value"));
    }
    c.cam->KIND->setAsString(QStringLiteral("新建"));
    c.cam->Post();
    // The district is cut out of the address: 臺北市信義區松仁路1號 gives 信義區.
    EXPECT_EQ(c.cam->A02->AsString(), "信義區");
    EXPECT_EQ(c.cam->S204Name->AsString(), "辦公室") << "looked up in pS204";
    c.cam->Edit();
    c.cam->ADDR->setAsString(QStringLiteral("南投縣埔里鎮中山路"));
    c.cam->Post();
    // The new address yields no district, and the old 信義區 must not stay behind.
    EXPECT_TRUE(c.cam->A02->IsNull());
}

// The seeded floors carry the numbers 1 to 4. The moves change only these numbers, and the index
// on CAMFSEQ turns them into the visible order.
TEST_F(CAMRMEx, FloorsAreNumberedAndMovedInTheFirstAuthoritysOrder)
{
    // Set before opening, since the index depends on the authority and is checked right after.
    session.authorityIndex = 0;
    const Case c = open(kNewCase);
    EXPECT_EQ(c.floors->ClientDataSet()->IndexFieldNames(), "CAMFSEQ");
    EXPECT_EQ(Column(*c.floors, c.floors->BLEVEL), QStringList({"B1F", "01F", "02F", "RF"}));
    EXPECT_TRUE(c.floors->MoveUpdate());

    c.floors->Append();
    EXPECT_EQ(c.floors->CAMFSEQ->AsInteger(), 5);
    c.floors->BLEVEL->setAsString(QStringLiteral("5"));
    c.floors->Post();
    // A single digit typed as a level is stored with two, in line with 01F and 02F.
    EXPECT_EQ(c.floors->BLEVEL->AsString(), "05");

    // The new floor has 5 and RF has 4; afterwards 05 has 4 and RF has 5, which puts 05 before RF.
    c.floors->MoveUpExecute();  // 05 and RF swap
    EXPECT_EQ(Column(*c.floors, c.floors->BLEVEL), QStringList({"B1F", "01F", "02F", "05", "RF"}));
    c.floors->Locate(QStringLiteral("BLEVEL"), QStringLiteral("02F"));
    // B1F is first with 1, so 02F gets 0. No other floor is renumbered, which leaves a gap at 3.
    c.floors->MoveTopExecute();  // the first's number minus 1
    EXPECT_EQ(c.floors->CAMFSEQ->AsInteger(), 0);
    c.floors->Locate(QStringLiteral("BLEVEL"), QStringLiteral("B1F"));
    // RF is now last with 5, so B1F goes from 1 to 6.
    c.floors->MoveBotExecute();  // the last's number plus 1
    EXPECT_EQ(c.floors->CAMFSEQ->AsInteger(), 6);
    EXPECT_EQ(Column(*c.floors, c.floors->BLEVEL), QStringList({"02F", "01F", "05", "RF", "B1F"}));
    c.floors->Locate(QStringLiteral("BLEVEL"), QStringLiteral("01F"));
    // Swaps numbers with the next floor in order: 01F had 2 and 05 had 4, and they trade.
    c.floors->MoveDnExecute();
    EXPECT_EQ(Column(*c.floors, c.floors->BLEVEL), QStringList({"02F", "05", "01F", "RF", "B1F"}));
    // Gaps at 1 and 3 are left by the moves to the top and bottom; only the order has to hold, not
    // an unbroken count.
    EXPECT_EQ(Column(*c.floors, c.floors->CAMFSEQ), QStringList({"0", "2", "4", "5", "6"}));

    // The order alone would not show a needless write, so the count of changes is compared: a move
    // at either edge must leave no edit behind.
    const int changes = c.floors->ChangeCount();
    c.floors->First();
    c.floors->MoveUpExecute();  // the first floor is its own neighbour
    c.floors->Last();
    c.floors->MoveDnExecute();
    EXPECT_EQ(c.floors->ChangeCount(), changes);

    // A floor of a new case is the first.
    const Case fresh = open(NewGuidString());
    fresh.cam->Append();
    fresh.floors->Append();
    EXPECT_EQ(fresh.floors->CAMFSEQ->AsInteger(), 1);
    // With just this one unposted floor there is nothing to move, unlike the four floors above.
    EXPECT_FALSE(fresh.floors->MoveUpdate());
}

// Giving B1F the number 9 separates the two rules. Authority 0 sorts by number, so B1F comes last
// and the next floor is 10. Authority 1 keeps the delivered order, where the last row has 4, so
// the next is 5.
TEST_F(CAMRMEx, OtherAuthoritiesNumberAfterTheLastFloorAsDelivered)
{
    server.exec("UPDATE CAMFLOOR SET CAMFSEQ = 9 WHERE CAMID = ? AND BLEVEL = 'B1F'", {kNewCase});
    for (const int authority : {1, 0}) {
        session.authorityIndex = authority;
        const Case c = open(kNewCase);
        EXPECT_EQ(c.floors->ClientDataSet()->IndexFieldNames(), authority == 0 ? "CAMFSEQ" : "");
        c.floors->Append();
        EXPECT_EQ(c.floors->CAMFSEQ->AsInteger(), authority == 0 ? 10 : 5) << "authority " << authority;
        c.floors->Cancel();
    }
}

TEST_F(CAMRMEx, AttachmentsShowTheirSizeKindAndTheReviewColumnsTheAuthorityUses)
{
    // The flag is set before the case is opened, and both values are tried on fresh datasets
    // because it decides which columns are visible.
    for (const bool review : {true, false}) {
        session.camAttachmentReview = review;
        const Case c = open(QStringLiteral("{CA3E5EED-0000-4000-8000-000000000003}"));
        for (data::Field* f : {c.atts->CAMCHK, c.atts->CAMCHKDATE, c.atts->CAMATTSMEMO})
            EXPECT_EQ(f->Visible(), review) << f->FieldName().toStdString();
        // The displayed size and the kind's name are extra columns that have to stand directly
        // after the stored ones they explain.
        EXPECT_EQ(c.atts->DSize->Index(), c.atts->YSIZE->Index() + 1);
        EXPECT_EQ(c.atts->CAMAttsKindName->Index(), c.atts->CAMATTSKIND->Index() + 1);
        c.atts->Locate(QStringLiteral("CAMSEQ"), 1);
        const int stored = server
                               .scalar("SELECT LENGTH(CAMFILE) FROM CAMFILES WHERE CAMFILESGUID = ?",
                                       {c.atts->CAMATTSGUID->AsString()})
                               .toInt();
        // Without this, a missing file would give 0 on both sides and the comparison below would
        // pass for nothing.
        EXPECT_GT(stored, 0);
        EXPECT_EQ(c.atts->DSize->AsInteger(), stored);
        EXPECT_EQ(c.atts->CAMAttsKindName->AsString(), "消防圖說");
        // A new row gets its key at once, because the file content is later stored under the same
        // key.
        c.atts->Append();
        EXPECT_EQ(c.atts->CAMATTSGUID->AsString().size(), 38);
        EXPECT_EQ(c.atts->DSize->AsInteger(), 0) << "no size at all";
        c.atts->Cancel();
    }
}

TEST_F(CAMRMEx, PagesAndPartiesStoreEmptyNotesAndNoNotificationAsNull)
{
    for (const int authority : {0, 2}) {
        session.authorityIndex = authority;
        const Case c = open(kNewCase);
        // Only the first authority shows the notification column, but the rule that 0 is stored as
        // null holds for both.
        EXPECT_EQ(c.man->CAMNOTIFY->Visible(), authority == 0);
        EXPECT_EQ(c.man->CAMNOTIFY->DisplayLabel(), " 案件通知");
        c.man->Edit();
        c.man->CAMNOTIFY->setAsInteger(0);
        c.man->Post();
        EXPECT_TRUE(c.man->CAMNOTIFY->IsNull());
        c.man->Edit();
        // A real choice has to survive, so the rule must not blank every number.
        c.man->CAMNOTIFY->setAsInteger(3);
        c.man->Post();
        EXPECT_EQ(c.man->CAMNOTIFY->AsInteger(), 3);

        EXPECT_EQ(c.pages->FCAMPageName->FieldName(), "CAMNAME");
        EXPECT_EQ(c.pages->FCAMPageName->Index(), c.pages->CAMCODEID->Index() + 1);
        // The names are looked up from each page's code, and the list also fixes the order of the
        // two seeded pages.
        EXPECT_EQ(Column(*c.pages, c.pages->FCAMPageName),
                  QStringList({"建築物「一般‧無開口」樓層檢討表", "滅火器概要表"}));
        c.pages->Append();
        EXPECT_EQ(c.pages->CAMPAGEGUID->AsString().size(), 38);
        c.pages->CAMCODEID->setAsInteger(3);
        c.pages->CAMPAGENOTE->setAsString(QString());
        c.pages->Post();
        // An empty note and no note are to be the same in the database, so the empty string set
        // above must come back as null.
        EXPECT_TRUE(c.pages->CAMPAGENOTE->IsNull());
        EXPECT_EQ(c.pages->FCAMPageName->AsString(), "室內消防栓設備概要表");
        // No update has been sent to the server, so the second round finds the same two pages.
        c.cam->CancelUpdates();
    }
}

TEST_F(CAMRMEx, ChangeRequestsShowTheKindByName)
{
    auto* requests = client.make<TCAMAttcCDSEx>();
    requests->ParamCAMID->setAsString(kNewCase);
    requests->Open();
    EXPECT_FALSE(requests->CAMATTSKIND->Visible());
    EXPECT_EQ(requests->CAMAttsKindName->Index(), requests->CAMATTSKIND->Index() + 1);
    // The name has to follow the code while the row is still being entered, so it is checked
    // before any Post.
    requests->Append();
    requests->CAMATTSKIND->setAsString(QStringLiteral("02"));
    EXPECT_EQ(requests->CAMAttsKindName->AsString(), "書件");
    EXPECT_EQ(requests->CAMAttsKindName->Size(), 14);
    requests->Cancel();
}
