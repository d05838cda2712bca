// The site-inspection data module end to end: the real dataset classes over the real channel
// against the real localserver in-process. What it shares with plan review is tested there
// (camrm_test.cpp); here: every provider opens with its declared fields, a case with its nested
// details round-trips through one apply, the list's conditions, the archive providers, the
// authority's columns and illegal moves, the detector counts, the maintainer's attachments of a
// closed case, and the checklist of the differences between the twins.

#include "tests/localserver/providers/providerserver.h"

#include "cases/cam_cbm/cbmrmcds.h"
#include "framework/core/guid.h"
#include "framework/data/sqlgen.h"
#include "localserver/providers/camrmmodule.h"
#include "localserver/providers/cbmrmmodule.h"
#include "localserver/providers/pubrmmodule.h"
#include "platform/data/dataerror.h"

#include <gtest/gtest.h>

#include <functional>

using namespace casedesk;
using namespace casedesk::cbmrm;
using namespace casedesk::test;
namespace seed = casedesk::localserver::seed;

namespace {

// The digit fills the last place of the GUID, so SeedCase(3) ends in 000000000003. A two-digit
// argument would make that group thirteen characters long and no longer a GUID.
QString SeedCase(int n)
{
    return QStringLiteral("{CB3E5EED-0000-4000-8000-00000000000%1}").arg(n);
}
// The seeded cases: 1 未掛號, 2 已掛號, 3 已收件 (a deficient drawing, a defect, an inspection
// record), 4 已退件 (documents not collected), 5 待簽章, 6 已結案 (proofread), 7 archived.
const QString kNew = SeedCase(1), kRegistered = SeedCase(2), kReceived = SeedCase(3), kReturned = SeedCase(4),
              kAwaitingSignature = SeedCase(5), kClosed = SeedCase(6), kArchived = SeedCase(7);

// Walks the dataset from its first row to Eof and keeps the row order, so callers can check
// sorting as well as content. An empty dataset gives an empty list. The cursor is left at the end,
// which matters to a caller that reads a field afterwards.
QStringList Column(TServerGenCDS& cds, const QString& field)
{
    QStringList values;
    for (cds.First(); !cds.Eof(); cds.Next())
        values << cds.ClientDataSet()->FieldByName(field)->AsString();
    return values;
}

// Applies with no refusal allowed and answers the server's message; empty when applied.
QString Apply(TBaseGenCDS& cds)
{
    cds.AutoCancelReconcileError = true;
    // ApplyUpdates counts the rows that failed, so zero becomes the empty string and anything else
    // the server's text. Callers tell the two apart by emptiness alone, so a refusal has to carry
    // a message. A failure thrown as an exception passes straight through and is caught with
    // RemoteFailure where it is expected.
    return cds.ApplyUpdates(0) == 0 ? QString() : cds.LastReconcileMessage();
}

// Gives each test its own in-process server and one client signed in as the seeded professional.
// Tests that need another user, or another authority, build further clients on the same server.
// Checks that must not depend on the providers go straight to the database through server.scalar.
class CBMRM : public ::testing::Test {
protected:
    CBMRM() { client.as(seed::kProfessional, TKaUserKind_KaUSER, seed::kCompany); }

    // One opened case: cbm is the master, and the other six are details nested in its fields.
    // Applying cbm therefore sends the changes of all of them together, while applying a detail by
    // itself is not done here.
    struct Case {
        TCBMCDS* cbm;
        TCBMManCDS* man;
        TCBMFloorCDS* floors;
        TCBMPageCDS* pages;
        TCBMAttsCDS* atts;
        TCBMCKCDS* defects;
        TCBMKSCDS* kinds;
    };
    // Opens the case under the fixture's client, or under the one passed in. A key that is not
    // stored opens as an empty master, which is how the round-trip test starts a new case.
    Case open(const QString& key, CBMRMClient* as = nullptr)
    {
        CBMRMClient& c = as ? *as : client;
        Case k;
        k.cbm = c.make<TCBMCDS>();
        // Each detail is bound to a dataset field of cbm and so has no parameter or request of its
        // own. All six are bound before Open, and their rows arrive with the master row.
        k.man = TBaseGenCDS::CreateByDataSetField<TCBMManCDS>(k.cbm, k.cbm->qCBMMan);
        k.floors = TBaseGenCDS::CreateByDataSetField<TCBMFloorCDS>(k.cbm, k.cbm->qCBMFloor);
        k.pages = TBaseGenCDS::CreateByDataSetField<TCBMPageCDS>(k.cbm, k.cbm->qCBMPage);
        k.atts = TBaseGenCDS::CreateByDataSetField<TCBMAttsCDS>(k.cbm, k.cbm->qCBMAtts);
        k.defects = TBaseGenCDS::CreateByDataSetField<TCBMCKCDS>(k.cbm, k.cbm->qCBMCK);
        k.kinds = TBaseGenCDS::CreateByDataSetField<TCBMKSCDS>(k.cbm, k.cbm->qCBMKS);
        k.cbm->ParamCBMID->setAsString(key);
        k.cbm->Open();
        return k;
    }

    // Opens a standalone dataset by one named parameter, for providers that are not nested in the
    // case. The value must be set before Open because it goes out with that request.
    template <class T>
    T* openBy(const char* param, const QString& value, CBMRMClient* as = nullptr)
    {
        T* cds = (as ? *as : client).make<T>();
        cds->Params().ParamByName(QLatin1String(param)).setAsString(value);
        cds->Open();
        return cds;
    }

    // Reads the key from the table itself, so it also works for an archived case and for users who
    // could not open the case. In the seeded cases used here, sequence 0 is the application form
    // and 1 the attachment after it.
    QString attachmentOf(const QString& key, int sequence)
    {
        return server
            .scalar("SELECT CBMATTSGUID FROM CBMATTS WHERE CBMID = ? AND CBMSEQ = ?", {key, sequence})
            .toString();
    }

    // Appends an attachment with its content to the case and applies both.
    QString addAttachment(const QString& key, CBMRMClient* as = nullptr)
    {
        const Case c = open(key, as);
        // One new key is used for both the content row and the list row, and that shared value is
        // what joins them.
        const QString attachment = NewGuidString();
        auto* content = openBy<TCBMFilesCDS>("CBMATTSGUID", attachment, as);
        content->Append();
        content->CBMATTSGUID->setAsString(attachment);
        content->CBMFILE->setAsBytes("%PDF-1.4 added");
        content->Post();
        const QString stored = Apply(*content);
        // The content is applied first and separately, so a refusal here ends the attempt before
        // the case gets a list row pointing at content that was not stored. The caller sees the
        // message of whichever of the two steps refused.
        if (!stored.isEmpty())
            return stored;
        c.atts->Append();
        c.atts->CBMATTSGUID->setAsString(attachment);
        c.atts->CBMID->setAsString(key);
        c.atts->CBMATTSKIND->setAsString("04");
        c.atts->CBMATTSNAME->setAsString("補件.pdf");
        // Sequence 9 stays clear of 0 and 1, which the tests use to find the seeded attachments.
        c.atts->CBMSEQ->setAsInteger(9);
        c.atts->Post();
        return Apply(*c.cbm);
    }

    // The server is declared before the client because members are built in this order and
    // destroyed in reverse: the client needs a running server for its whole life.
    ProviderServer server;
    CBMRMClient client{server};
};

}  // namespace

TEST_F(CBMRM, EveryProviderOpensWithItsDeclaredFieldsInOrder)
{
    const QString drawing = attachmentOf(kReceived, 1);
    const QString record =
        server.scalar("SELECT CBMCKATTSGUID FROM MCBCA WHERE CBMID = ?", {kReceived}).toString();
    const QString proof =
        server.scalar("SELECT CBMPROFGUID FROM CBMPROF WHERE CBMID = ?", {kClosed}).toString();
    // Runs over the module's own table of provider classes, so a provider added there is covered
    // without a change here.
    for (const CBMRMProviderClass& c : CBMRMProviderClasses()) {
        SCOPED_TRACE(c.provider.toStdString());
        TBaseCBMRMCDS* cds = c.create(client.connection());
        for (int i = 0; i < cds->Params().Count(); ++i) {
            data::Param& p = cds->Params()[i];
            // The value is chosen by parameter name: the three content keys and the user have
            // their own, and whatever remains gets the key of the received case. A new provider
            // keyed by something other than a case needs a branch here.
            p.setAsString(p.Name() == "CBMATTSGUID"     ? drawing
                          : p.Name() == "CBMCKATTSGUID" ? record
                          : p.Name() == "CBMPROFGUID"   ? proof
                          : p.Name() == "USERID"        ? QString::fromLatin1(localserver::seed::kOfficer)
                                                        : kReceived);
        }
        ASSERT_NO_THROW(cds->Open());
        // The right side is a second dataset that is made but not opened, so it holds the declared
        // fields. Comparing the two lists catches a field that the server adds, drops, retypes or
        // moves.
        EXPECT_EQ(cds->ClientDataSet()->FieldMetas(), c.make()->ClientDataSet()->FieldMetas());
    }
    const Case received = open(kReceived);
    EXPECT_EQ(received.cbm->USERNAME->AsString(), "陳承辦");
    EXPECT_EQ(received.cbm->KaCOMPNAME->AsString(), "消防檢修股份有限公司");
    // The basement comes before the ground floor, so the order is by storey and not by text, which
    // would give 01F, 02F, B1F.
    EXPECT_EQ(Column(*received.floors, "BLEVEL"), QStringList({"B1F", "01F", "02F"}));
    ASSERT_EQ(received.defects->RecordCount(), 1);
    EXPECT_EQ(received.defects->USERNAME->AsString(), "陳承辦");
    EXPECT_EQ(received.defects->CBMERR1NAME->AsString(), "警報設備");
    EXPECT_EQ(received.defects->CBMERR3NAME->AsString(), "探測器位置不當");
    EXPECT_EQ(received.kinds->CBMKDNAME->AsString(), "一般建築物");
    // Eight bytes are exactly the length of the PDF signature compared here, so the rest of the
    // content does not matter.
    EXPECT_EQ(openBy<TCBMFilesCDS>("CBMATTSGUID", drawing)->CBMFILE->AsBytes().left(8), "%PDF-1.4");
    EXPECT_EQ(openBy<TMCBCACDS>("CBMID", kReceived)->CBMCKATTSNAME->AsString(), "查驗紀錄.pdf");
    EXPECT_EQ(openBy<TMCBMCHECKATTSFILESCDS>("CBMCKATTSGUID", record)->RecordCount(), 1);
    EXPECT_EQ(openBy<TCBMProfFilesCDS>("CBMPROFGUID", proof)->RecordCount(), 1);
    EXPECT_EQ(openBy<TCBMZ1CDS>("CBMID", kReceived)->Z1QTY->AsInteger(), 12);
    EXPECT_EQ(openBy<TCBMLimitCDS>("CBMID", kReturned)->RecordCount(), 1) << "documents not collected";
    EXPECT_TRUE(openBy<TCBMLimitCDS>("CBMID", kNew)->IsEmpty());
    // History comes newest first: returned, received, registered. That is why last() in the next
    // check picks the registration row.
    EXPECT_EQ(Column(*openBy<TCBMHistoryCDS>("CBMID", kReturned), "HKIND"),
              QStringList({"退件", "收件", "掛號"}));
    EXPECT_EQ(Column(*openBy<TCBMHistoryCDS>("CBMID", kReturned), "USERNAME").last(), "")
        << "the registration row carries no user name";
    auto* original = client.make<TCAMOriListCDS>();
    original->Open();
    EXPECT_EQ(Column(*original, "CAMNAME"), QStringList({"信義集合住宅新建工程", "南海大樓改建工程"}))
        << "the closed plan-review cases, newest first";
    // Column has already walked to the end, so this reads the field with the cursor at Eof and not
    // on a row chosen here.
    EXPECT_EQ(original->S204->AsString(), "G02");
}

TEST_F(CBMRM, ACaseWithItsNestedDetailsRoundTripsThroughOneApply)
{
    const QString key = NewGuidString();
    {
        const Case c = open(key);
        ASSERT_TRUE(c.cbm->IsEmpty());
        c.cbm->Append();  // no ADATE, STATUS, KIND, CBMNAME, BHEIGHT or ALLAREA: a site inspection needs none
        // The key is set by the client and not by the server. The detail rows below set no case
        // key, since they belong to the master row they are nested in.
        c.cbm->CBMID->setAsString(key);
        c.cbm->UFLOOR->setAsInteger(3);
        c.cbm->S204->setAsString("G02");
        c.cbm->KaUSERID->setAsString(seed::kProfessional);
        c.cbm->CAMID->setAsString("{CA3E5EED-0000-4000-8000-000000000006}");
        // The master row is posted before the first detail is appended, so the details have a row
        // to hang from.
        c.cbm->Post();
        c.man->Append();
        c.man->KIND->setAsString("起造人");
        c.man->CNAME->setAsString("甲公司");
        c.man->CBMNOTIFY->setAsInteger(1);
        c.man->Post();
        c.floors->Append();
        c.floors->BLEVEL->setAsString("01F");
        c.floors->AREA_CHANGE->setAsFloat(10.5);
        c.floors->AREA_TOTAL->setAsFloat(120.25);
        c.floors->_PROPERTY->setAsString("無開口");
        c.floors->Post();
        c.pages->Append();
        c.pages->CBMPAGEGUID->setAsString(NewGuidString());
        c.pages->CBMCODEID->setAsInteger(1);
        c.pages->CBMDATA->setAsString("1=甲");
        c.pages->Post();
        c.kinds->Append();
        // Just the code is written. The name checked after reopening is supplied by the server: 91
        // comes back as 施工中防護計畫.
        c.kinds->CBMKDID->setAsString("91");
        c.kinds->Post();
        // One apply of the master carries the case, the party, the floor, the page and the kind.
        ASSERT_EQ(Apply(*c.cbm), QString());
    }
    // Reopened in new datasets, so the values below come from the server and not from the rows
    // still held in memory by the first ones.
    const Case back = open(key);
    EXPECT_EQ(back.cbm->STATUS->AsString(), "未掛號") << "stored in the status a new case starts in";
    EXPECT_EQ(back.cbm->CAMID->AsString(), "{CA3E5EED-0000-4000-8000-000000000006}");
    EXPECT_EQ(back.man->CNAME->AsString(), "甲公司");
    // 120.25 and 10.5 are exact in binary, so comparing them with plain equality holds; a value
    // such as 0.1 would need a tolerance if it passed through a narrower type.
    EXPECT_EQ(back.floors->AREA_TOTAL->AsFloat(), 120.25);
    EXPECT_EQ(back.floors->AREA_CHANGE->AsFloat(), 10.5);
    EXPECT_EQ(back.pages->RecordCount(), 1);
    EXPECT_EQ(back.kinds->CBMKDNAME->AsString(), "施工中防護計畫");
    EXPECT_TRUE(back.defects->IsEmpty());
}

TEST_F(CBMRM, TheListTakesTheConditionsAListWindowSendsAndRefusesOthers)
{
    auto* list = client.make<TCBMListCDS>();
    // The condition travels as a parameter and takes effect at the next Open, so the list is
    // closed first. The names are sorted so that the expectations do not depend on the order of
    // the list.
    const auto names = [&](const QString& condition) {
        list->Close();
        TBaseSQLGen::SetParamCondition(list->Params(), condition);
        list->Open();
        QStringList rows = Column(*list, "CBMNAME");
        rows.sort();
        return rows;
    };
    EXPECT_EQ(names("M.CBMNUM = 2001"), QStringList({"光明商場竣工勘查"}));
    // Builds the condition with the same generator the application code uses, which shows that its
    // output for two LIKE terms is accepted. The case has to meet both terms.
    TBaseSQLGen gen;
    gen.WhereLike("M.CBMNAME", "%南海%");
    gen.WhereLike("M.ADDR", "%中正區%");
    EXPECT_EQ(names(gen.GenWhere()), QStringList({"南海大樓竣工勘查"}));
    EXPECT_EQ(names("M.ISPROOFED = 1 AND M.USERNAME = '林審查'"), QStringList({"信義集合住宅竣工勘查"}));
    // Four shapes the list must turn down: a second statement after a semicolon, the name column
    // of the plan-review twin, a subquery as a value, and a trailing comment mark behind an
    // otherwise ordinary term.
    for (const char* text :
         {"1 = 1; DELETE FROM CBM", "M.CAMNAME = 'a'", "M.CBMNAME = (SELECT 1)", "M.STATUS = '已收件' --"}) {
        list->Close();
        TBaseSQLGen::SetParamCondition(list->Params(), QString::fromUtf8(text));
        // The refusal comes from Open as a remote error, and its class shows that the provider
        // turned the text down instead of the database failing on it.
        EXPECT_EQ(RemoteFailure([&] { list->Open(); }).first, localserver::kProviderErrorClass) << text;
    }
    // All seven seeded cases are still there, so the DELETE in the first text did not run.
    EXPECT_EQ(server.scalar("SELECT COUNT(*) FROM CBM").toInt(), 7);
}

TEST_F(CBMRM, TheArchiveProvidersServeArchivedCasesAndTheLiveOnesTheOthers)
{
    const QString archivedProof =
        server.scalar("SELECT CBMPROFGUID FROM CBMPROF WHERE CBMID = ?", {kArchived}).toString();
    const QString liveProof =
        server.scalar("SELECT CBMPROFGUID FROM CBMPROF WHERE CBMID = ?", {kClosed}).toString();
    // Each key is tried on both sides: the archive class finds the archived content and the live
    // class does not, then the reverse is shown for a case that is closed but still live.
    EXPECT_EQ(openBy<T_CBMFilesCDS>("CBMATTSGUID", attachmentOf(kArchived, 1))->RecordCount(), 1);
    EXPECT_TRUE(openBy<TCBMFilesCDS>("CBMATTSGUID", attachmentOf(kArchived, 1))->IsEmpty());
    EXPECT_TRUE(openBy<T_CBMFilesCDS>("CBMATTSGUID", attachmentOf(kClosed, 1))->IsEmpty());
    EXPECT_EQ(openBy<T_CBMProfFilesCDS>("CBMPROFGUID", archivedProof)->RecordCount(), 1);
    EXPECT_TRUE(openBy<TCBMProfFilesCDS>("CBMPROFGUID", archivedProof)->IsEmpty());
    EXPECT_TRUE(openBy<T_CBMProfFilesCDS>("CBMPROFGUID", liveProof)->IsEmpty());
    // Puts an archive content row under the key of the live case's proof. Before this, the empty
    // result could have come from the content simply being absent; now the row exists, and the
    // provider can answer empty only by looking at the state of the case.
    server.exec("UPDATE CBMPROFFILESHIS SET CBMPROFGUID = ? WHERE CBMPROFGUID = ?",
                {liveProof, archivedProof});
    EXPECT_TRUE(openBy<T_CBMProfFilesCDS>("CBMPROFGUID", liveProof)->IsEmpty()) << "its case is not archived";
}

TEST_F(CBMRM, AuthorityColumnsAndIllegalMovesAreRefused)
{
    // message is a part of the expected refusal. An empty one means that the wording is left open
    // and just the refusal counts.
    struct Row {
        const char* what;
        std::function<QString()> attempt;
        const char* message;
    };
    // Wraps a change into an attempt that opens the case afresh, makes the change and applies it.
    // Key and change are captured by value because the returned function runs later, in the loop,
    // when the arguments of this call are gone.
    const auto edit = [this](const QString& key, const std::function<void(const Case&)>& change) {
        return [this, key, change] {
            const Case c = open(key);
            change(c);
            return Apply(*c.cbm);
        };
    };
    const Row rows[] = {
        {"received by the client",
         edit(kNew,
              [](const Case& c) { c.cbm->Edit(), c.cbm->STATUS->setAsString("已收件"), c.cbm->Post(); }),
         "單況不能由「未掛號」改為「已收件」"},
        {"proofread by the client",
         edit(kNew, [](const Case& c) { c.cbm->Edit(), c.cbm->ISPROOFED->setAsInteger(1), c.cbm->Post(); }),
         "ISPROOFED"},
        {"a defect recorded by the client",
         edit(kRegistered,
              [](const Case& c) {
                  c.defects->Append();
                  c.defects->CBMCKGUID->setAsString(NewGuidString());
                  c.defects->CKDATE->setAsDateTime(QDateTime::currentDateTime());
                  c.defects->Post();
              }),
         ""},
        {"a closed case's floors",
         edit(kClosed,
              [](const Case& c) { c.floors->Edit(), c.floors->HEIGHT->setAsFloat(9), c.floors->Post(); }),
         ""},
        {"the registration block lifted by the client",
         [this] {
             auto* limit = openBy<TCBMLimitCDS>("CBMID", kReturned);
             limit->Delete();
             // This provider refuses the whole request with an exception, not with a message per
             // row, so the text is taken from RemoteFailure and the result of Apply is dropped.
             return RemoteFailure([&] { Apply(*limit); }).second;
         },
         "不可異動"},
        {"counts of a case in signing",
         [this] {
             auto* counts = openBy<TCBMZ2CDS>("CBMID", kAwaitingSignature);
             counts->Append();
             counts->CBMZ2GUID->setAsString(NewGuidString());
             counts->CBMID->setAsString(kAwaitingSignature);
             counts->Post();
             return Apply(*counts);
         },
         ""},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        const QString refused = r.attempt();
        // Needed beside the next check: a string contains the empty string in all cases, so a row
        // with no expected wording would pass even when the change had been applied.
        EXPECT_FALSE(refused.isEmpty());
        EXPECT_TRUE(refused.contains(QString::fromUtf8(r.message))) << refused.toStdString();
    }
    // The tables are counted after all attempts: the one seeded defect and the one seeded block
    // remain, and no count row was added. A refusal that still left its row behind would show
    // here.
    EXPECT_EQ(server.scalar("SELECT COUNT(*) FROM CBMCK").toInt(), 1);
    EXPECT_EQ(server.scalar("SELECT COUNT(*) FROM CBMLIMIT").toInt(), 1);
    EXPECT_EQ(server.scalar("SELECT COUNT(*) FROM CBMZ2").toInt(), 0);
}

TEST_F(CBMRM, DetectorCountsChangeWithAnEditableCase)
{
    auto* counts = openBy<TCBMZ1CDS>("CBMID", kRegistered);
    ASSERT_EQ(counts->RecordCount(), 1);
    counts->Edit();
    counts->Z1QTY->setAsInteger(14);
    counts->Post();
    counts->Append();
    counts->CBMZ1GUID->setAsString(NewGuidString());
    counts->CBMID->setAsString(kRegistered);
    counts->Z1FLOOR->setAsString("02F");
    counts->Z1QTY->setAsInteger(8);
    counts->Post();
    ASSERT_EQ(Apply(*counts), QString());
    // One row changed to 14 and one added with 8 give 22, so both the update and the insert
    // reached the table.
    EXPECT_EQ(server.scalar("SELECT SUM(Z1QTY) FROM CBMZ1 WHERE CBMID = ?", {kRegistered}).toInt(), 22);
    counts->First();
    counts->Edit();
    // Tries to move a stored row from the registered case to the new one. The key is an ordinary
    // field on the client, so the server has to refuse this.
    counts->CBMID->setAsString(kNew);
    counts->Post();
    EXPECT_FALSE(Apply(*counts).isEmpty()) << "a row stays with its case";
}

TEST_F(CBMRM, OnlyTheAdministratorAddsAndDeletesAttachmentsOfAClosedCase)
{
    EXPECT_FALSE(addAttachment(kClosed).isEmpty()) << "not an administrator";
    // The same user becomes an administrator through this table, and the client already signed in
    // is used again without a new sign-in. The only thing that differs between the two attempts is
    // this row.
    server.exec("INSERT INTO CMMAINTAINER (USERID) VALUES (?)", {seed::kProfessional});
    EXPECT_EQ(addAttachment(kClosed), QString());
    // Two seeded attachments and the one just added; the earlier refused attempt left no list row.
    EXPECT_EQ(server.scalar("SELECT COUNT(*) FROM CBMATTS WHERE CBMID = ?", {kClosed}).toInt(), 3);
    EXPECT_FALSE(addAttachment(kArchived).isEmpty()) << "its contents are in the archive";

    const Case closed = open(kClosed);
    closed.atts->Locate(QStringLiteral("CBMSEQ"), 1);
    // Renaming is an update, which stays refused even for the administrator of a closed case;
    // adding and deleting are the two allowed changes.
    closed.atts->Edit();
    closed.atts->CBMATTSNAME->setAsString("改名.pdf");
    closed.atts->Post();
    EXPECT_TRUE(Apply(*closed.cbm).contains("附件只能新增或刪除"));
    closed.atts->Locate(QStringLiteral("CBMSEQ"), 0);
    closed.atts->Delete();  // the reviewed application form
    // The dataset is the one whose rename was just refused, so this also shows that the rename is
    // no longer pending: sent again, it would make this apply fail as well.
    ASSERT_EQ(Apply(*closed.cbm), QString());
    // Deleting sequence 0 must take away nothing but its own content, so the content of sequence 1
    // is still expected once.
    EXPECT_EQ(server.scalar("SELECT COUNT(*) FROM CBMFILES WHERE CBMATTSGUID = ?", {attachmentOf(kClosed, 1)})
                  .toInt(),
              1);
    EXPECT_EQ(server.scalar("SELECT COUNT(*) FROM CBMATTS WHERE CBMID = ?", {kClosed}).toInt(), 2);

    const Case received = open(kReceived);  // an open case keeps its rules for the administrator too
    received.atts->Locate(QStringLiteral("CBMSEQ"), 0);
    received.atts->Delete();
    // The deletion accepted above for a closed case is refused here for the same user, so the
    // administrator's right depends on the state of the case.
    EXPECT_TRUE(Apply(*received.cbm).contains("申請書附件不可刪除"));
}

// The checklist of the differences between the twins: one row each, checked on both sides.
TEST_F(CBMRM, TheTwinsDifferWhereTheyShould)
{
    const QStringList planReview = localserver::MakeCAMRMEngine()->names();
    const QStringList siteInspection = localserver::MakeCBMRMEngine()->names();
    // Lists the columns of a table in the live schema. A table that does not exist gives an empty
    // list, which is why a non-empty list serves below as proof that it exists. It also means that
    // a misspelt table name passes a check for an absent column.
    const auto columns = [this](const char* table) {
        return server
            .scalar(QStringLiteral("SELECT GROUP_CONCAT(name, ',') FROM pragma_table_info('%1')")
                        .arg(QLatin1String(table)))
            .toString()
            .split(u',', Qt::SkipEmptyParts);
    };
    // Made without a connection and not opened: just the declared fields and parameters are looked
    // at.
    const auto cam = data::MakeDataSet<camrm::TCAMCDS>(nullptr);
    const auto cbm = data::MakeDataSet<TCBMCDS>(nullptr);
    const auto camFiles = data::MakeDataSet<camrm::TCAMFilesCDS>(nullptr);
    const auto cbmFiles = data::MakeDataSet<TCBMFilesCDS>(nullptr);
    const auto camOriginal = data::MakeDataSet<camrm::TCAMOriListCDS>(nullptr);
    const auto cbmOriginal = data::MakeDataSet<TCAMOriListCDS>(nullptr);
    const auto counts = data::MakeDataSet<TCBMZ1CDS>(nullptr);
    // Both flags say that the side is as expected, not that it has the thing described, so true is
    // the passing value on each side.
    struct Difference {
        const char* what;
        bool planReview;
        bool siteInspection;
    };
    // In the first row the site-inspection flag is true because its two names are absent. A
    // literal true marks a side with nothing to check. The conditions are evaluated while the
    // array is built, so a failure names the row and the side but not which part of a long
    // condition was false. Provider names are compared with their case, as in PCAMManY beside
    // pCAMManX.
    const Difference differences[] = {
        {"self-check report, review record and equipment in plan review only",
         planReview.contains("pCAMManX") && planReview.contains("PCAMManY") &&
             planReview.contains("pCAMEQP") && planReview.contains("pLstCAMManX") &&
             planReview.contains("pCAMManFiles"),
         !siteInspection.contains("pCBMManX") && !siteInspection.contains("pCBMEQP")},
        {"proofread contents, inspection records, registration block and counts in site inspection only",
         !planReview.contains("pCAMProfFiles") && !planReview.contains("pCAMLimit"),
         siteInspection.contains("pCBMProfFiles") && siteInspection.contains("p_CBMProfFiles") &&
             siteInspection.contains("pMCBCA") && siteInspection.contains("pMCBMCHECKATTSFILES") &&
             siteInspection.contains("pCBMLimit") && siteInspection.contains("pCBMZ1") &&
             siteInspection.contains("pCBMZ2")},
        {"both search the plan-review cases through pCAMOriList", planReview.contains("pCAMOriList"),
         siteInspection.contains("pCAMOriList")},
        {"the site-inspection search list carries the building data, ALLAREA as 11.2",
         camOriginal->ClientDataSet()->FieldCount() == 10,
         cbmOriginal->ALLAREA->Precision() == 11 && cbmOriginal->ALLAREA->Size() == 2},
        {"attachment content keyed by a files key, or by the attachment's own key",
         camFiles->ParamCAMFILESGUID->Name() == "CAMFILESGUID" &&
             columns("CAMFILES").contains("CAMFILESGUID"),
         cbmFiles->ParamCBMATTSGUID->Name() == "CBMATTSGUID" && columns("CBMFILES").contains("CBMATTSGUID")},
        {"the prior review case and extension, or the link to the plan-review case",
         columns("CAM").contains("CAMPID") && columns("CAM").contains("EXTTEL"),
         cbm->CAMID->Visible() == false && columns("CBM").contains("CAMID") &&
             !columns("CBM").contains("CAMPID")},
        {"a new case needs a status, applicant, kind, date, height and area in plan review only",
         cam->STATUS->Required() && cam->ADATE->Required() && cam->KIND->Required() &&
             cam->CAMNAME->Required() && cam->BHEIGHT->Required() && cam->ALLAREA->Required(),
         !cbm->STATUS->Required() && !cbm->ADATE->Required() && !cbm->KIND->Required() &&
             !cbm->CBMNAME->Required() && !cbm->BHEIGHT->Required() && !cbm->ALLAREA->Required()},
        {"floors with changed and total areas in site inspection only",
         !columns("CAMFLOOR").contains("AREA_TOTAL"),
         columns("CBMFLOOR").contains("AREA_CHANGE") && columns("CBMFLOOR").contains("AREA_TOTAL")},
        {"completion-inspection defects nested in the site-inspection case only",
         cam->ClientDataSet()->FindField("qCAMCK") == nullptr,
         cbm->qCBMCK != nullptr && !columns("CBMCK").isEmpty()},
        {"the counts send their case key as a fixed-length string", true,
         counts->ParamCBMID->DataType() == data::ParamType::FixedChar},
    };
    // EXPECT and not ASSERT, so one run reports all the rows that fail.
    for (const Difference& d : differences) {
        EXPECT_TRUE(d.planReview) << "plan review: " << d.what;
        EXPECT_TRUE(d.siteInspection) << "site inspection: " << d.what;
    }
    // A new site-inspection case without a status is stored "未掛號" (round trip above); the
    // maintainer's attachments of a closed case exist in site inspection only (above; the plan-review
    // module keeps a closed case's attachments whoever asks, camrm_test.cpp).
}

TEST_F(CBMRM, AKeyOfAnotherCasesAttachmentIsNotClaimedByAChangeRequest)
{
    // 王小明 keeps a change request's file under his drawing's key; 林美華 names that key in a
    // change request of her own case.
    const QString drawing = attachmentOf(kReceived, 1);
    // The dataset opens empty, since no change-request content exists under this key yet, and the
    // append then stores some. The key is now in use both as an attachment and as change-request
    // content.
    auto* file = openBy<TCBMAttcFilesCDS>("CBMATTCGUID", drawing);
    file->Append();
    file->CBMATTCGUID->setAsString(drawing);
    file->CBMATTCFILE->setAsBytes("王小明's bytes");
    file->Post();
    ASSERT_EQ(Apply(*file), QString());
    const QString hers = NewGuidString();
    // The second user's case is inserted directly with the few columns needed, as the seeded cases
    // used here belong to the first.
    server.exec("INSERT INTO CBM (CBMID, STATUS, KaUSERID, KaCOMPID) VALUES (?, '未掛號', ?, ?)",
                {hers, seed::kOtherProfessional, seed::kOtherCompany});
    CBMRMClient lin(server);
    lin.as(seed::kOtherProfessional, TKaUserKind_KaUSER, seed::kOtherCompany);
    auto* requests = openBy<TCBMAttCCDS>("CBMID", hers, &lin);
    requests->Append();
    // The key is the one value in this request that is not hers; the case and the session are her
    // own.
    requests->CBMATTCGUID->setAsString(drawing);
    requests->CBMATTCKIND->setAsString("變更");
    requests->CBMATTSNAME->setAsString("b.pdf");
    requests->CBMATTCSTATUS->setAsString("申請");
    requests->CBMID->setAsString(hers);
    requests->Post();
    // The answer is the ordinary message for a key already in use, so it says nothing about whose
    // attachment it is.
    EXPECT_EQ(Apply(*requests), data::msg::KeyViolation());
    // Without a stored request of her own under that key, the content stays closed to her.
    EXPECT_TRUE(openBy<TCBMAttcFilesCDS>("CBMATTCGUID", drawing, &lin)->IsEmpty());
}

TEST_F(CBMRM, TheAssistantDoesNotSignASiteInspectionCase)
{
    CBMRMClient assistant(server);
    assistant.as(seed::kAssistant, TKaUserKind_KaSUBUSER);
    const Case c = open(kAwaitingSignature, &assistant);
    c.cbm->Edit();
    // The case stands at 待簽章, and the date is sent along with the new status. What is refused is
    // the role of the user, as the message says.
    c.cbm->STATUS->setAsString("已簽章");
    c.cbm->CDATE->setAsDateTime(QDateTime::currentDateTime());
    c.cbm->Post();
    EXPECT_EQ(Apply(*c.cbm), "只有案件的專技人員可以結案簽章");
    // Read from the table, to show that the refusal left the status as it was.
    EXPECT_EQ(server.scalar("SELECT STATUS FROM CBM WHERE CBMID = ?", {kAwaitingSignature}).toString(),
              "待簽章");
}

TEST_F(CBMRM, AFloorTakesAPropertyOfItsAuthoritysListOnly)
{
    // The first authority offers the plan-review list with its empty item; the others only
    // "一般" and "無開口".
    const struct {
        // The index handed to setAuthority; it decides which list of properties the server checks
        // against.
        int authority;
        const char* property;
        const char* refusal;  // empty: stored
    } cases[] = {
        {0, "地下層", ""},
        {0, "", ""},
        {0, "地下室", "樓層屬性「地下室」不是可選的項目(一般、無開口、地下層、屋突層)"},
        {1, "無開口", ""},
        {1, "", "未輸入樓層屬性"},
        {1, "屋突層", "樓層屬性「屋突層」不是可選的項目(一般、無開口)"},
        {4, "一搬", "樓層屬性「一搬」不是可選的項目(一般、無開口)"},
    };
    // Raised before each use, so the seven floors are 11F to 17F. Accepted floors stay in the
    // case, and a repeated level could be refused for a reason other than its property.
    int floor = 10;
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.authority << " " << c.property);
        // The authority is switched before the client is made and the case opened, so the whole
        // exchange runs under one authority.
        server.setAuthority(c.authority);
        CBMRMClient at(server);
        at.as(seed::kProfessional, TKaUserKind_KaUSER, seed::kCompany);
        const Case k = open(kNew, &at);
        k.floors->Append();
        k.floors->BLEVEL->setAsString(QStringLiteral("%1F").arg(++floor));
        // An empty property leaves the field untouched instead of writing an empty string, so the
        // server receives a floor with no value there.
        if (*c.property)
            k.floors->_PROPERTY->setAsString(QString::fromUtf8(c.property));
        k.floors->Post();
        // The full text is compared, including the list of choices, which differs between
        // authority 0 and the others. An empty refusal matches the empty result of a successful
        // apply.
        EXPECT_EQ(Apply(*k.cbm), QString::fromUtf8(c.refusal));
    }

    // A floor stored before with a property the list no longer holds keeps it while other values
    // change, and takes a listed one.
    server.exec("UPDATE CBMFLOOR SET PROPERTY = NULL WHERE CBMID = ? AND BLEVEL = 'B1F'", {kNew});
    server.setAuthority(1);
    CBMRMClient second(server);
    second.as(seed::kProfessional, TKaUserKind_KaUSER, seed::kCompany);
    const Case k = open(kNew, &second);
    ASSERT_TRUE(k.floors->Locate(QStringLiteral("BLEVEL"), QStringLiteral("B1F")));
    k.floors->Edit();
    // The stored property is now null, which this authority refuses for a new floor, as the table
    // above shows. Changing the height alone must still pass, so the check applies to a changed
    // property and not to a stored one.
    k.floors->HEIGHT->setAsFloat(4.2);
    k.floors->Post();
    EXPECT_EQ(Apply(*k.cbm), QString());
    k.floors->Edit();
    // Authority 0 accepts this value in the table above; here it is a changed value outside the
    // list, so it is refused.
    k.floors->_PROPERTY->setAsString(QStringLiteral("地下層"));
    k.floors->Post();
    EXPECT_EQ(Apply(*k.cbm), QStringLiteral("樓層屬性「地下層」不是可選的項目(一般、無開口)"));
    // Drops whatever is still pending from the refused change, so the last apply carries the
    // listed value alone. The row is located again because the cursor position is not relied on
    // after this.
    k.cbm->CancelUpdates();
    ASSERT_TRUE(k.floors->Locate(QStringLiteral("BLEVEL"), QStringLiteral("B1F")));
    k.floors->Edit();
    k.floors->_PROPERTY->setAsString(QStringLiteral("一般"));
    k.floors->Post();
    EXPECT_EQ(Apply(*k.cbm), QString());
    // Confirms in the table that the listed value replaced the null, since a successful apply by
    // itself does not show what was stored.
    EXPECT_EQ(server.scalar("SELECT PROPERTY FROM CBMFLOOR WHERE CBMID = ? AND BLEVEL = 'B1F'", {kNew}),
              QStringLiteral("一般"));
}
