// The plan-review data module end to end: the real dataset classes over the real channel against
// the real localserver in-process. Every provider opens with its declared fields; the list takes
// the conditions a list window sends and refuses others; each user sees the cases of his own; a
// case with its nested details round-trips through one apply; the authority's columns and
// illegal status moves are refused; registration, withdrawal, signing and correction go through
// in the order the client applies them; the archive providers serve archived cases only; a case
// deleted from the list takes everything of it along.

#include "tests/localserver/providers/providerserver.h"

#include "cases/cam_cbm/camrmcds.h"
#include "framework/core/dates.h"
#include "framework/core/guid.h"
#include "framework/data/sqlgen.h"
#include "localserver/providers/camrmmodule.h"
#include "localserver/providers/pubrmmodule.h"
#include "platform/data/dataerror.h"
#include "platform/rpc/errors.h"
#include "tests/support/signingkey.h"

#include <gtest/gtest.h>

#include <functional>

using namespace casedesk;
using namespace casedesk::camrm;
using namespace casedesk::test;
namespace seed = casedesk::localserver::seed;

namespace {

// The number fills the last digit of the key, so 3 gives a key ending in 0003. It must stay a
// single digit: 10 would make the last group thirteen digits long and the text no GUID any more.
QString SeedCase(int n)
{
    return QStringLiteral("{CA3E5EED-0000-4000-8000-00000000000%1}").arg(n);
}
// The seeded cases: 1 未掛號, 2 已掛號, 3 已收件 (a deficient drawing), 4 已退件, 5 待簽章,
// 6 已結案, 7 archived; 8 belongs to another professional.
const QString kNew = SeedCase(1), kRegistered = SeedCase(2), kReceived = SeedCase(3), kReturned = SeedCase(4),
              kAwaitingSignature = SeedCase(5), kClosed = SeedCase(6), kArchived = SeedCase(7),
              kOthers = SeedCase(8);

// Reads one field of each record as text, in the dataset's own order, so comparing the result with
// a list checks order and content together. The dataset is left at its end; Locate a record again
// before editing one.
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
    // Refused changes are cancelled without a dialog, so a dataset can be used again after a
    // refusal; several tests append to the same one in a loop. ApplyUpdates(0) returns the number
    // of errors, and zero becomes the empty text that callers compare with QString().
    cds.AutoCancelReconcileError = true;
    return cds.ApplyUpdates(0) == 0 ? QString() : cds.LastReconcileMessage();
}

class CAMRM : public ::testing::Test {
protected:
    // The tests act as the seeded professional unless they make a client of their own. No user
    // name is given here; the test of the history rows needs one and signs in separately.
    CAMRM() { client.as(seed::kProfessional, TKaUserKind_KaUSER, seed::kCompany); }

    // One case with its five detail sets. The details are nested in the row of cam, so they are
    // neither opened nor applied by themselves: a change in floors or atts reaches the server when
    // cam is applied.
    struct Case {
        TCAMCDS* cam;
        TCAMManCDS* man;
        TCAMFloorCDS* floors;
        TCAMPageCDS* pages;
        TCAMAttsCDS* atts;
        TCAMKSCDS* kinds;
    };
    // Makes new datasets on each call, so calling it again after an apply reads what the server
    // really stored. A key that does not exist, or that the user may not see, gives an empty cam
    // and no error; tests use this to start a new case and to check visibility.
    Case open(const QString& key, CAMRMClient* as = nullptr)
    {
        CAMRMClient& c = as ? *as : client;
        Case k;
        k.cam = c.make<TCAMCDS>();
        // Each detail set is bound to a dataset field of cam before cam is opened, so that the
        // single Open further down brings the case and its details together.
        k.man = TBaseGenCDS::CreateByDataSetField<TCAMManCDS>(k.cam, k.cam->qCAMMan);
        k.floors = TBaseGenCDS::CreateByDataSetField<TCAMFloorCDS>(k.cam, k.cam->qCAMFloor);
        k.pages = TBaseGenCDS::CreateByDataSetField<TCAMPageCDS>(k.cam, k.cam->qCAMPage);
        k.atts = TBaseGenCDS::CreateByDataSetField<TCAMAttsCDS>(k.cam, k.cam->qCAMAtts);
        k.kinds = TBaseGenCDS::CreateByDataSetField<TCAMKSCDS>(k.cam, k.cam->qCAMKS);
        k.cam->ParamCAMID->setAsString(key);
        k.cam->Open();
        return k;
    }

    // Opens a dataset of the given class by its one key parameter, as the fixture's client unless
    // another is passed. No matching row leaves it empty and ready for Append, which is how the
    // tests store a record under a new key.
    template <class T>
    T* openBy(const char* param, const QString& value, CAMRMClient* as = nullptr)
    {
        T* cds = (as ? *as : client).make<T>();
        cds->Params().ParamByName(QLatin1String(param)).setAsString(value);
        cds->Open();
        return cds;
    }

    // Asks the database directly, past the provider and its rules about who may see a case, so the
    // answer does not depend on which client made the change.
    QString status(const QString& key)
    {
        return server.scalar("SELECT STATUS FROM CAM WHERE CAMID = ?", {key}).toString();
    }

    // Sequence 0 is the application form and 1 the drawing in the seeded cases that have them. The
    // key returned is also the key of the content in CAMFILES.
    QString attachmentOf(const QString& key, int sequence)
    {
        return server
            .scalar("SELECT CAMATTSGUID FROM CAMATTS WHERE CAMID = ? AND CAMSEQ = ?", {key, sequence})
            .toString();
    }

    // The closing signature's records, as the client stores them before it moves the case: each
    // attachment's content signed with `signer`, then the certificate of `holder`.
    void storeSignatures(const QString& key, const SigningKey& signer, const SigningKey& holder)
    {
        // The attachments are listed from a fresh read of the case, so each one the server holds
        // gets a signature. A failing ASSERT leaves only this helper, not the test that called it;
        // the test then goes on and fails at its own check.
        const Case c = open(key);
        auto* files = client.make<TCAMFilesCDS>();
        for (c.atts->First(); !c.atts->Eof(); c.atts->Next()) {
            // One dataset serves the whole loop. It has to be closed before its parameter changes
            // and opened again to fetch the next file, whose content is needed because the
            // signature is made over exactly those bytes.
            files->Close();
            files->ParamCAMFILESGUID->setAsString(c.atts->CAMATTSGUID->AsString());
            files->Open();
            files->Edit();
            files->CAMM2SIG->setAsBytes(signer.signSha1(files->CAMFILE->AsBytes()));
            files->Post();
            ASSERT_EQ(Apply(*files), QString());
        }
        auto* certificate = openBy<TCAMCERCDS>("CAMID", key);
        // Edit on an empty dataset starts a new record, and on a later call it changes the stored
        // one. The helper can therefore run twice on the same case, replacing both the signatures
        // and the certificate.
        certificate->Edit();  // a new record the first time
        certificate->CAMID->setAsString(key);
        certificate->CAMM2CER->setAsBytes(holder.certificateDer(QStringLiteral("王小明")));
        certificate->Post();
        ASSERT_EQ(Apply(*certificate), QString());
    }

    // The case's move to "已簽章" by a client, as the closing signature sends it last.
    QString moveToSigned(const QString& key, CAMRMClient& as)
    {
        // Sends nothing but the status and the review date. A further changed column would be
        // refused, as the row "signed with more" shows. The case is opened by the client that
        // moves it, so the refusal depends on that user's session.
        const Case c = open(key, &as);
        c.cam->Edit();
        c.cam->STATUS->setAsString("已簽章");
        c.cam->CDATE->setAsDateTime(LocalNow());
        c.cam->Post();
        return Apply(*c.cam);
    }

    // The client is built on the server, so the server has to be declared first; it is then
    // destroyed last.
    ProviderServer server;
    CAMRMClient client{server};
};

}  // namespace

TEST_F(CAMRM, EveryProviderOpensWithItsDeclaredFieldsInOrder)
{
    const QString drawing =
        server.scalar("SELECT CAMATTSGUID FROM CAMATTS WHERE CAMID = ? AND CAMSEQ = 1", {kReceived})
            .toString();
    // Goes through the whole table of provider classes, so a class added to it is tested without a
    // change here, as long as its parameters are understood by the choice of values below.
    for (const CAMRMProviderClass& c : CAMRMProviderClasses()) {
        SCOPED_TRACE(c.provider.toStdString());
        TBaseCAMRMCDS* cds = c.create(client.connection());
        for (int i = 0; i < cds->Params().Count(); ++i) {
            data::Param& p = cds->Params()[i];
            // Parameters are filled by name: a file's key, the officer, the professional, and the
            // received case for everything else. A value that matches no row is no failure, for
            // the check is about the fields and not about the records.
            p.setAsString(p.Name() == "CAMFILESGUID" ? drawing
                          : p.Name() == "USERID"     ? QString::fromLatin1(localserver::seed::kOfficer)
                          : p.Name() == "KaUSERID"   ? QString::fromLatin1(seed::kProfessional)
                                                     : kReceived);
        }
        ASSERT_NO_THROW(cds->Open());
        // The left side is the field list after opening through the server. The right side comes
        // from a second instance of the same class that is not opened here, so it still has its
        // declared list. Names, types or order that drift apart on either side show up in this
        // line.
        EXPECT_EQ(cds->ClientDataSet()->FieldMetas(), c.make()->ClientDataSet()->FieldMetas());
    }
    const Case received = open(kReceived);
    EXPECT_EQ(received.cam->USERNAME->AsString(), "陳承辦");
    EXPECT_EQ(received.cam->KaUSERNAME->AsString(), "王小明");
    EXPECT_EQ(received.cam->KaSUBUSERNAME->AsString(), "張雅婷");
    EXPECT_EQ(received.cam->KaCOMPNAME->AsString(), "消防檢修股份有限公司");
    EXPECT_EQ(received.kinds->CAMKDNAME->AsString(), "一般建築物");
    EXPECT_EQ(Column(*received.atts, "CAMSEQ"), QStringList({"0", "1"}));
    // The floors run from the basement up to the roof. Sorted as plain text, 01F and 02F would
    // come before B1F, so this order shows that the server does not simply sort by the name of the
    // level.
    EXPECT_EQ(Column(*received.floors, "BLEVEL"), QStringList({"B1F", "01F", "02F", "RF"}));
    EXPECT_EQ(Column(*openBy<TCAMSubUserCDS>("CAMID", kReceived), "USERNAME"), QStringList({"林審查"}));
    EXPECT_EQ(Column(*openBy<TCAMUserLinkCDS>("USERID", localserver::seed::kOfficer), "USERNAME"),
              QStringList({"黃科長"}));
    auto* kinds = client.make<TCAMAttsKindCDS>();
    kinds->Open();
    EXPECT_EQ(Column(*kinds, "CAMATTSKIND"), QStringList({"00", "01", "02", "62", "63", "71", "81", "82"}))
        << "the kinds the client gives, by code";
    EXPECT_EQ(Column(*openBy<TCAMHistoryCDS>("CAMID", kReturned), "HKIND"),
              QStringList({"退件", "收件", "掛號"}))
        << "newest first";
}

TEST_F(CAMRM, TheListTakesTheConditionsAListWindowSendsAndRefusesOthers)
{
    // Two cases whose names differ only where the LIKE escapes matter.
    for (const auto& [key, name] : {std::pair{NewGuidString(), QStringLiteral("A_B[棟]大樓")},
                                    std::pair{NewGuidString(), QStringLiteral("AXB棟大樓")}})
        server.exec(
            "INSERT INTO CAM (CAMID, ADATE, STATUS, CAMNAME, ADDR, KaUSERID) VALUES (?, ?, '未掛號', ?, ?, "
            "?)",
            {key, "2024/05/01 10:00:00", name, "桃園市中壢區中大路1號", seed::kProfessional});
    auto* list = client.make<TCAMListCDS>();
    // Builds one condition as a list window does, sends it in the list's parameters and returns
    // the names of the cases found. The list must be closed first, because the condition takes
    // effect on the next Open. Each call starts with a new generator, so no condition carries over
    // from the query before.
    const auto query = [&](const std::function<void(TBaseSQLGen&)>& build) {
        TBaseSQLGen gen;
        build(gen);
        list->Close();
        TBaseSQLGen::SetParamCondition(list->Params(), gen.GenWhere());
        list->Open();
        QStringList names = Column(*list, "CAMNAME");
        // Sorted by character code, so the expected lists below do not depend on the order in
        // which the server returns the cases.
        names.sort();
        return names;
    };
    const QString aYearAgo = QuotedDateText(QDate::currentDate().addMonths(-12));
    EXPECT_EQ(query([](TBaseSQLGen& g) { g.Where("M.CAMNUM = 1001"); }), QStringList({"光明商場變更設計"}));
    // A case without a closing date is still open and has to stay in the list, hence the test for
    // NULL beside the date. Without it the comparison alone would drop each open case, since
    // comparing NULL is not true in SQL.
    const QStringList recent = query([&](TBaseSQLGen& g) {
        g.Where("(M.CDATE IS NULL OR M.CDATE >= " + aYearAgo + ")");
        g.WhereLike("M.ADDR", "%臺北市%");
    });
    EXPECT_TRUE(recent.contains("信義集合住宅新建工程")) << "closed 40 days ago";
    EXPECT_FALSE(recent.contains("南海大樓改建工程")) << "closed two years ago";
    // The professional has seven seeded cases and one of them was closed too long ago, which
    // leaves six. The two cases inserted above have an address in another city and so do not
    // count.
    EXPECT_EQ(recent.size(), 6);
    // The percent signs stay wildcards, while the underscore and the brackets must be taken
    // literally. Read as a pattern, the underscore would match the X and [棟] the single character
    // 棟, so the query would find "AXB棟大樓" and miss the very name it was given.
    EXPECT_EQ(query([](TBaseSQLGen& g) { g.WhereLike("M.CAMNAME", "%A_B[棟]%"); }),
              QStringList({"A_B[棟]大樓"}));
    // The X sorts before the underscore by character code, which is why "AXB棟大樓" comes first among
    // the four.
    EXPECT_EQ(query([](TBaseSQLGen& g) { g.WhereLike("M.CAMNAME", "%大樓%"); }),
              QStringList({"AXB棟大樓", "A_B[棟]大樓", "南海大樓改建工程", "幸福大樓新建工程"}));
    EXPECT_EQ(query([](TBaseSQLGen& g) {
                  g.Where("M.STATUS = '已收件'");
                  g.WhereBetweenDate("M.ADATE", QDate::currentDate().addDays(-30), QDate::currentDate());
              }),
              QStringList({"光明商場變更設計"}));
    EXPECT_EQ(query([](TBaseSQLGen& g) { g.WhereIn("M.STATUS", "已退件,待簽章"); }),
              QStringList({"仁愛醫院新建工程", "長安辦公室室內裝修"}));
    EXPECT_EQ(query([](TBaseSQLGen& g) { g.Where("M.KaUSERNAME = '王小明' AND M.USERNAME = '林審查'"); }),
              QStringList({"信義集合住宅新建工程"}))
        << "display-only names are columns of the list";

    // The texts try a second statement, a subquery, an unknown table prefix, an unknown column, an
    // unclosed bracket in a pattern, a function call and a trailing comment. Setting the condition
    // raises nothing; the refusal comes from the server on Open, with the provider's error class.
    for (const char* text :
         {"1 = 1; DELETE FROM CAM", "M.CAMNAME = (SELECT USERID FROM SUSER)", "X.STATUS = '已收件'",
          "M.NOSUCH = 1", "M.CAMNAME LIKE '%[a%'", "LOWER(M.CAMNAME) = 'a'", "M.STATUS = '已收件' --"}) {
        list->Close();
        TBaseSQLGen::SetParamCondition(list->Params(), QString::fromUtf8(text));
        EXPECT_EQ(RemoteFailure([&] { list->Open(); }).first, localserver::kProviderErrorClass) << text;
    }
    // Eight seeded cases and the two inserted above: the DELETE in the first refused text did not
    // run.
    EXPECT_EQ(server.scalar("SELECT COUNT(*) FROM CAM").toInt(), 10);
}

TEST_F(CAMRM, EachUserSeesTheCasesOfHisOwn)
{
    struct Row {
        const char* who;
        const char* id;
        TKaUserKind kind;
        const char* comp;
        int cases;
    };
    // The professional, his assistant and the company each see the same seven cases. The colleague
    // belongs to the same company and still sees none, so a shared company is not enough for one
    // professional to see another's cases.
    const Row rows[] = {
        {"professional", seed::kProfessional, TKaUserKind_KaUSER, seed::kCompany, 7},
        {"assistant", seed::kAssistant, TKaUserKind_KaSUBUSER, "", 7},
        {"company", seed::kCompany, TKaUserKind_KaCOMPANY, seed::kCompany, 7},
        {"other professional", seed::kOtherProfessional, TKaUserKind_KaUSER, seed::kOtherCompany, 1},
        {"colleague", seed::kColleague, TKaUserKind_KaUSER, seed::kCompany, 0}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.who);
        CAMRMClient user(server);
        user.as(QString::fromUtf8(r.id), r.kind, QString::fromUtf8(r.comp));
        auto* list = user.make<TCAMListCDS>();
        list->Open();
        EXPECT_EQ(list->RecordCount(), r.cases);
    }
    // Another's case, its contents and its history are not there for him; nor are his writes.
    const Case others = open(kOthers);
    // A case the user may not see looks the same as one that does not exist: the dataset opens
    // empty and no error tells that the key is in use.
    EXPECT_TRUE(others.cam->IsEmpty());
    EXPECT_TRUE(openBy<TCAMHistoryCDS>("CAMID", kOthers)->IsEmpty());
    CAMRMClient lin(server);
    lin.as(seed::kOtherProfessional, TKaUserKind_KaUSER, seed::kOtherCompany);
    const QString drawing =
        server.scalar("SELECT CAMATTSGUID FROM CAMATTS WHERE CAMID = ? AND CAMSEQ = 1", {kNew}).toString();
    // The same key is opened twice, by another professional and by the owner. The single record in
    // the second answer proves that the first one is empty because of who asks and not because the
    // content is lacking.
    EXPECT_TRUE(openBy<TCAMFilesCDS>("CAMFILESGUID", drawing, &lin)->IsEmpty());
    EXPECT_EQ(openBy<TCAMFilesCDS>("CAMFILESGUID", drawing)->RecordCount(), 1);
    auto* history = lin.make<TCAMHistoryCDS>();
    history->ParamCAMID->setAsString(kNew);
    history->Open();
    history->Append();
    history->CAMID->setAsString(kNew);
    history->HDATE->setAsDateTime(QDateTime(QDate(2024, 1, 2), QTime(3, 4, 5)));
    history->HKIND->setAsString("變更申請");
    // Only the fact of the refusal is checked here. Case 1 has no history in the seed, so the zero
    // counted afterwards shows that no row slipped in.
    EXPECT_FALSE(Apply(*history).isEmpty());
    EXPECT_EQ(server.scalar("SELECT COUNT(*) FROM CAMHISTORY WHERE CAMID = ?", {kNew}).toInt(), 0);
}

TEST_F(CAMRM, ACaseWithAllItsDetailsRoundTripsThroughOneApply)
{
    const QString key = NewGuidString();
    const QDateTime applied(QDate(2024, 5, 6), QTime(7, 8, 9));
    // Opening under an unused key gives an empty case with its details attached, which is how a
    // new case starts: the dataset must be open before a record can be appended.
    Case c = open(key);
    ASSERT_TRUE(c.cam->IsEmpty());
    c.cam->Append();
    c.cam->CAMID->setAsString(key);
    c.cam->USERCAMID->setAsString("我的-1");
    c.cam->ADATE->setAsDateTime(applied);
    c.cam->STATUS->setAsString("未掛號");
    c.cam->KIND->setAsString("新建");
    c.cam->CAMNAME->setAsString("測試大樓新建工程");
    c.cam->ADDR->setAsString("臺北市大安區測試路1號");
    c.cam->A02->setAsString("大安區");
    c.cam->BUILDDATE->setAsDateTime(QDateTime(QDate(2023, 12, 31), QTime()));
    // Decimal values are set as text, so that 36.55 or 8650.125 does not pass through a binary
    // fraction on its way and the comparison after reading back can be exact.
    c.cam->BHEIGHT->setAsString("36.55");
    c.cam->UFLOOR->setAsInteger(12);
    c.cam->ALLAREA->setAsString("8650.125");
    c.cam->S204->setAsString("G02");
    c.cam->KaUSERID->setAsString(seed::kProfessional);
    c.cam->KaSUBUSERID->setAsString(seed::kAssistant);
    c.cam->KaCOMPID->setAsString(seed::kCompany);
    c.cam->CAMUSERMEMO->setAsString("第一行\r\n第二行");
    c.cam->EXTTEL->setAsString("1234");
    c.cam->Post();
    // The detail rows below set no CAMID. They are nested in the new case's row, and reading the
    // case back by its key finds them again, so they receive the key from their place in the
    // packet.
    c.man->Append();
    c.man->KIND->setAsString("起造人");
    c.man->CNAME->setAsString("測試建設股份有限公司");
    c.man->CAMNOTIFY->setAsInteger(3);
    c.man->Post();
    for (const char* level : {"B1F", "01F"}) {
        c.floors->Append();
        c.floors->BLEVEL->setAsString(level);
        c.floors->AREA_APPLY->setAsString("100.250");
        // The sequence rises with each floor added. The floors are read back further down as B1F,
        // then 01F, the order in which they were entered.
        c.floors->CAMFSEQ->setAsInteger(c.floors->RecordCount());
        c.floors->Post();
    }
    c.pages->Append();
    c.pages->CAMPAGEGUID->setAsString(NewGuidString());
    c.pages->CAMCODEID->setAsInteger(2);
    c.pages->CAMDATA->setAsString("1=甲\r\n2=乙");
    c.pages->Post();
    c.atts->Append();
    c.atts->CAMATTSGUID->setAsString(NewGuidString());
    c.atts->CAMSEQ->setAsInteger(1);
    c.atts->CAMATTSKIND->setAsString("01");
    c.atts->CAMATTSNAME->setAsString("平面圖.pdf");
    c.atts->Post();
    c.kinds->Append();
    c.kinds->CAMKDID->setAsString("02");
    c.kinds->Post();
    const QByteArray sent = c.cam->ClientDataSet()->Data();
    ASSERT_EQ(Apply(*c.cam), QString());

    const Case back = open(key);
    ASSERT_EQ(back.cam->RecordCount(), 1);
    const data::ClientDataSet* a = c.cam->ClientDataSet();
    const data::ClientDataSet* b = back.cam->ClientDataSet();
    // Compares the client's copy after the apply with a new read, field by field. The nested sets
    // are skipped because they are checked one by one below, and fields without provider flags
    // because they are for display and are not stored from the client's values.
    for (int i = 0; i < a->FieldCount(); ++i) {
        const data::Field* f = a->Fields(i);
        if (f->DataType() == data::FieldType::DataSet || f->providerFlags() == data::ProviderFlags())
            continue;
        EXPECT_EQ(b->FieldByName(f->FieldName())->Value(), f->Value()) << f->FieldName().toStdString();
    }
    // Checks the stored time down to the second, independently of the loop above, which would also
    // pass if both sides had changed the value in the same way.
    EXPECT_EQ(back.cam->ADATE->AsDateTime().toString("yyyy/MM/dd HH:mm:ss"), "2024/05/06 07:08:09");
    EXPECT_EQ(back.cam->KaUSERNAME->AsString(), "王小明");
    EXPECT_EQ(back.man->CAMNOTIFY->AsInteger(), 3);
    EXPECT_EQ(Column(*back.floors, "BLEVEL"), QStringList({"B1F", "01F"}));
    EXPECT_EQ(back.floors->AREA_APPLY->AsString(), "100.250");
    EXPECT_EQ(back.pages->CAMDATA->AsString(), "1=甲\r\n2=乙");
    EXPECT_EQ(back.pages->CAMDISP->AsInteger(), 2) << "joined from the catalogue";
    EXPECT_EQ(back.kinds->CAMKDNAME->AsString(), "供公眾使用");
    EXPECT_FALSE(back.atts->CAMATTSDATE->IsNull()) << "the server notes the upload time";
    EXPECT_TRUE(back.atts->XSIZE->IsNull()) << "no content yet";

    // A display-only name changed on the client is never sent: the server keeps its own.
    back.cam->Edit();
    back.cam->KaUSERNAME->setAsString("假名字");
    back.cam->USERCAMID->setAsString("我的-2");
    back.cam->Post();
    ASSERT_EQ(Apply(*back.cam), QString());
    EXPECT_EQ(open(key).cam->KaUSERNAME->AsString(), "王小明");
    EXPECT_EQ(server.scalar("SELECT USERCAMID FROM CAM WHERE CAMID = ?", {key}).toString(), "我的-2");
}

TEST_F(CAMRM, AuthorityColumnsAndIllegalStatusMovesAreRefused)
{
    using Step = std::function<QString()>;
    // Makes a step that runs later, from the loop below. It copies the key and the change because
    // this call has returned by then. The case is opened when the step runs, so each one starts
    // from what the server holds at that moment.
    const auto edit = [this](const QString& key, const std::function<void(const Case&)>& change) {
        return [this, key, change] {
            const Case c = open(key);
            c.cam->Edit();
            change(c);
            c.cam->Post();
            return Apply(*c.cam);
        };
    };
    // Sets a field by its name through the underlying dataset, which lets one line of the table
    // name a column and its value without a typed member.
    const auto set = [](const char* field, const QVariant& value) {
        return [field, value](const Case& c) { c.cam->ClientDataSet()->FieldByName(field)->setValue(value); };
    };
    // Building the table changes nothing; a step acts when the loop calls it. Because each step
    // must be refused, the rows leave no trace and can share the seeded cases in whatever order
    // they stand.
    const struct {
        const char* what;
        Step step;
        QString refusal;
    } rows[] = {
        {"officer", edit(kNew, set("USERID", "FD0002")), data::msg::FieldReadOnly("USERID")},
        {"case number", edit(kNew, set("CAMNUM", 5)), data::msg::FieldReadOnly("CAMNUM")},
        {"receipt number", edit(kNew, set("CAMDEPNUM", "X")), data::msg::FieldReadOnly("CAMDEPNUM")},
        {"archive flag", edit(kNew, set("ISHISTORY", 1)), data::msg::FieldReadOnly("ISHISTORY")},
        {"closing remark", edit(kNew, set("USERCOMMENT", "x")), data::msg::FieldReadOnly("USERCOMMENT")},
        {"review date", edit(kNew, set("CDATE", QDateTime::currentDateTime())),
         data::msg::FieldReadOnly("CDATE")},
        {"received by the client", edit(kNew, set("STATUS", "已收件")), "單況不能由「未掛號」改為「已收件」"},
        {"closed by the client", edit(kRegistered, set("STATUS", "已結案")),
         "單況不能由「已掛號」改為「已結案」"},
        {"edited in signing", edit(kAwaitingSignature, set("CAMNAME", "改名")),
         "案件單況為「待簽章」,資料不可異動"},
        {"signed with more",
         edit(kAwaitingSignature,
              [](const Case& c) {
                  // The status move alone is legal from this status, and the review date may go
                  // with it. The client's own case number is one column too many, so the whole
                  // change is refused and the case stays unsigned.
                  c.cam->STATUS->setAsString("已簽章");
                  c.cam->USERCAMID->setAsString("x");
              }),
         "案件單況為「待簽章」,簽章時只能異動單況及審查日期"},
        {"withdrawn to a status the history does not give", edit(kRegistered, set("STATUS", "已退件")),
         "取消掛件後的單況應為「未掛號」"},
        {"given to a professional he cannot choose", edit(kNew, set("KaUSERID", seed::kOtherProfessional)),
         QStringLiteral("專技人員 %1 不在您可選擇的名單中").arg(seed::kOtherProfessional)},
        {"a drawing marked reviewed",
         edit(kReceived,
              [](const Case& c) {
                  // The client may mark a deficient drawing as corrected but not as reviewed; the
                  // correction test further down sends "有更正" for this same drawing and is
                  // accepted.
                  c.atts->Locate("CAMSEQ", 1);
                  c.atts->Edit();
                  c.atts->CAMCHK->setAsString("已審核");
                  c.atts->Post();
              }),
         data::msg::FieldReadOnly("CAMCHK")},
        {"the application form deleted",
         edit(kRegistered,
              [](const Case& c) {
                  c.atts->Locate("CAMSEQ", 0);
                  c.atts->Delete();
              }),
         "申請書附件不可刪除"},
        {"a reviewed drawing deleted",
         edit(kReceived,
              [](const Case& c) {
                  // The drawing of the received case was found deficient, which counts as reviewed
                  // here, so it can no longer be removed.
                  c.atts->Locate("CAMSEQ", 1);
                  c.atts->Delete();
              }),
         "已審核的附件不可刪除"},
        {"a floor added in signing",
         edit(kAwaitingSignature,
              [](const Case& c) {
                  // The case row itself has no change, only a new detail. The status of the case
                  // must therefore be checked for the details as well, or a floor could still be
                  // added while the case waits for its signature.
                  c.floors->Append();
                  c.floors->BLEVEL->setAsString("03F");
                  c.floors->Post();
              }),
         "您沒有異動這筆資料的權限"},
        {"a new case already registered",
         [this] {
             // Opened under one new key just to get an empty case; the row then takes a second new
             // key. The columns are filled so that the status is what the server objects to and
             // not a missing value.
             const Case c = open(NewGuidString());
             c.cam->Append();
             for (const auto& [field, value] : {std::pair<const char*, QVariant>{"CAMID", NewGuidString()},
                                                {"ADATE", QDateTime::currentDateTime()},
                                                {"STATUS", "已掛號"},
                                                {"KIND", "新建"},
                                                {"CAMNAME", "甲"},
                                                {"BHEIGHT", 1},
                                                {"UFLOOR", 1},
                                                {"ALLAREA", 1},
                                                {"S204", "G02"},
                                                {"KaUSERID", seed::kProfessional}})
                 c.cam->ClientDataSet()->FieldByName(field)->setValue(value);
             c.cam->Post();
             return Apply(*c.cam);
         },
         "新案件的單況必須是「未掛號」"},
        {"the officer's signature",
         [this] {
             // At this status the professional's own signature may be stored in the same row. The
             // officer's column is refused all the same, so the right depends on the column and
             // not only on the status.
             auto* files = openBy<TCAMFilesCDS>(
                 "CAMFILESGUID", server
                                     .scalar("SELECT CAMATTSGUID FROM CAMATTS WHERE CAMID = ? AND CAMSEQ = 1",
                                             {kAwaitingSignature})
                                     .toString());
             files->Edit();
             files->CAMM1SIG->setAsBytes("sig");
             files->Post();
             return Apply(*files);
         },
         data::msg::FieldReadOnly("CAMM1SIG")},
        {"the professional's signature before it is asked for",
         [this] {
             // The same write is accepted once the case waits for signing. Case 1 is not even
             // registered, and the message names its status as the reason.
             auto* files = openBy<TCAMFilesCDS>(
                 "CAMFILESGUID",
                 server.scalar("SELECT CAMATTSGUID FROM CAMATTS WHERE CAMID = ? AND CAMSEQ = 1", {kNew})
                     .toString());
             files->Edit();
             files->CAMM2SIG->setAsBytes("sig");
             files->Post();
             return Apply(*files);
         },
         "案件單況為「未掛號」,不能簽章"},
        {"a history row of the authority's kind",
         [this] {
             // A client may record its own kinds of step, such as "掛號" or "取消掛件". A return is the
             // authority's decision, so its kind is refused even on a case that the user owns.
             auto* history = openBy<TCAMHistoryCDS>("CAMID", kRegistered);
             history->Append();
             history->CAMID->setAsString(kRegistered);
             history->HDATE->setAsDateTime(QDateTime::currentDateTime());
             history->HKIND->setAsString("退件");
             history->Post();
             return Apply(*history);
         },
         "處理歷程「退件」由消防局記錄"},
        {"a history row changed",
         [this] {
             auto* history = openBy<TCAMHistoryCDS>("CAMID", kReturned);
             history->Edit();
             history->HMEMO->setAsString("改寫");
             history->Post();
             return Apply(*history);
         },
         "處理歷程不可修改"},
        {"a received case deleted",
         [this] {
             // Deleting from the list removes a whole case, so the list has to be positioned
             // first: Delete works on the current record, which after Open would be another case.
             auto* list = client.make<TCAMListCDS>();
             list->Open();
             list->Locate("CAMID", kReceived);
             list->Delete();
             return Apply(*list);
         },
         "案件單況為「已收件」,不可刪除"},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.what);
        // Taken anew before each step: the status and officer of each case, and the summed number
        // of cases, attachments, history rows and floors. Both are compared after the refusal, so
        // a step that was refused but had already written a part is caught.
        const QString statuses =
            server.scalar("SELECT GROUP_CONCAT(STATUS || COALESCE(USERID, ''), ',') FROM CAM").toString();
        const int count = server
                              .scalar(
                                  "SELECT (SELECT COUNT(*) FROM CAMATTS) + (SELECT COUNT(*) FROM CAMHISTORY)"
                                  " + (SELECT COUNT(*) FROM CAMFLOOR) + (SELECT COUNT(*) FROM CAM)")
                              .toInt();
        EXPECT_EQ(r.step(), r.refusal);
        EXPECT_EQ(
            server.scalar("SELECT GROUP_CONCAT(STATUS || COALESCE(USERID, ''), ',') FROM CAM").toString(),
            statuses);
        EXPECT_EQ(server
                      .scalar("SELECT (SELECT COUNT(*) FROM CAMATTS) + (SELECT COUNT(*) FROM CAMHISTORY)"
                              " + (SELECT COUNT(*) FROM CAMFLOOR) + (SELECT COUNT(*) FROM CAM)")
                      .toInt(),
                  count);
    }
    // The assistant may not register; the professional may.
    CAMRMClient assistant(server);
    assistant.as(seed::kAssistant, TKaUserKind_KaSUBUSER);
    // The assistant can open the case and edit it, so the refusal comes from the move to "已掛號" and
    // not from a lack of access. The professional makes this same move successfully in the next
    // test.
    const Case c = open(kNew, &assistant);
    c.cam->Edit();
    c.cam->STATUS->setAsString("已掛號");
    c.cam->Post();
    EXPECT_EQ(Apply(*c.cam), "專技人員身份才能掛號");
    EXPECT_EQ(status(kNew), "未掛號");
}

TEST_F(CAMRM, RegistrationWithdrawalAndSigningGoThroughInTheClientsOrder)
{
    // Registration: the application form's content first (before its attachment row exists),
    // then the case with the new attachment, then the history row.
    const Case c = open(kNew);
    // The client picks the key before anything is stored. The content and later the attachment row
    // both carry it, and this shared key is what joins them.
    const QString form = NewGuidString();
    auto* files = openBy<TCAMFilesCDS>("CAMFILESGUID", form);
    files->Append();
    files->CAMFILESGUID->setAsString(form);
    files->CAMFILE->setAsBytes("%PDF-1.4 審查案件申請書");
    files->Post();
    ASSERT_EQ(Apply(*files), QString());
    CAMRMClient lin(server);
    lin.as(seed::kOtherProfessional, TKaUserKind_KaUSER, seed::kOtherCompany);
    // Until its attachment row exists, the content belongs to no case, so the rules about whose
    // case it is cannot protect it. It has to be kept for the user who stored it.
    EXPECT_TRUE(openBy<TCAMFilesCDS>("CAMFILESGUID", form, &lin)->IsEmpty())
        << "waiting content is its owner's";
    // Kind "00" and sequence 0 mark the row as the application form. It is a detail of the case
    // and travels with the status change below in one apply.
    c.atts->Append();
    c.atts->CAMATTSGUID->setAsString(form);
    c.atts->CAMATTSKIND->setAsString("00");
    c.atts->CAMSEQ->setAsInteger(0);
    c.atts->CAMATTSNAME->setAsString("審查案件申請書.pdf");
    c.atts->Post();
    const QDateTime now = LocalNow();
    c.cam->Edit();
    c.cam->ADATE->setAsDateTime(now);
    c.cam->STATUS->setAsString("已掛號");
    // Clearing the receipt number goes through here, while putting a value in it is refused as
    // read-only.
    c.cam->CAMDEPNUM->Clear();
    c.cam->Post();
    ASSERT_EQ(Apply(*c.cam), QString());
    auto* history = openBy<TCAMHistoryCDS>("CAMID", kNew);
    history->Append();
    history->CAMID->setAsString(kNew);
    history->HDATE->setAsDateTime(now);
    history->HKIND->setAsString("掛號");
    history->USERNAME->setAsString("王小明");
    history->Post();
    ASSERT_EQ(Apply(*history), QString());
    EXPECT_EQ(status(kNew), "已掛號");
    const Case registered = open(kNew);
    registered.atts->Locate("CAMSEQ", 0);
    // The client never sent a size; the server took it from the content stored earlier. It counts
    // bytes: nine for the ASCII part and three for each of the seven Chinese characters, 30 in
    // all.
    EXPECT_EQ(registered.atts->XSIZE->AsInteger(), QByteArray("%PDF-1.4 審查案件申請書").size());

    // Withdrawal: the case back to its status before, then the history row.
    registered.cam->Edit();
    // The status to go back to is not free. It has to be the one the case had before registration,
    // and a different one is refused, as the refusal table above shows for "已退件".
    registered.cam->STATUS->setAsString("未掛號");
    registered.cam->Post();
    ASSERT_EQ(Apply(*registered.cam), QString());
    history->Append();
    history->CAMID->setAsString(kNew);
    history->HDATE->setAsDateTime(now.addSecs(1));
    history->HKIND->setAsString("取消掛件");
    history->Post();
    ASSERT_EQ(Apply(*history), QString());
    EXPECT_EQ(status(kNew), "未掛號");

    // Closing signature: each file's signature, the certificate, the history row, then the case.
    const Case signing = open(kAwaitingSignature);
    // One key signs the files and also goes into the certificate. The server verifies the
    // signatures against that certificate, so a second key here would make the move to "已簽章" fail.
    const SigningKey signer(SigningKey::Kind::Rsa2048);
    auto* signatures = client.make<TCAMFilesCDS>();
    for (signing.atts->First(); !signing.atts->Eof(); signing.atts->Next()) {
        signatures->Close();
        signatures->ParamCAMFILESGUID->setAsString(signing.atts->CAMATTSGUID->AsString());
        signatures->Open();
        signatures->Edit();
        signatures->CAMM2SIG->setAsBytes(signer.signSha1(signatures->CAMFILE->AsBytes()));
        signatures->Post();
        ASSERT_EQ(Apply(*signatures), QString());
    }
    auto* certificate = openBy<TCAMCERCDS>("CAMID", kAwaitingSignature);
    certificate->Edit();  // a new record: there is none yet
    certificate->CAMID->setAsString(kAwaitingSignature);
    certificate->CAMM2CER->setAsBytes(signer.certificateDer(QStringLiteral("王小明")));
    certificate->Post();
    ASSERT_EQ(Apply(*certificate), QString());
    // The status comes last because the server checks the stored signatures when the case moves.
    // Sent earlier, the move would be refused for a missing signature.
    signing.cam->Edit();
    signing.cam->STATUS->setAsString("已簽章");
    signing.cam->CDATE->setAsDateTime(LocalNow());
    signing.cam->Post();
    ASSERT_EQ(Apply(*signing.cam), QString());
    EXPECT_EQ(status(kAwaitingSignature), "已簽章");
    // Joined through the shared key, both attachments of the case, the form and the drawing, must
    // hold a signature.
    EXPECT_EQ(server
                  .scalar("SELECT COUNT(*) FROM CAMFILES F JOIN CAMATTS A ON A.CAMATTSGUID = F.CAMFILESGUID"
                          " WHERE A.CAMID = ? AND F.CAMM2SIG IS NOT NULL",
                          {kAwaitingSignature})
                  .toInt(),
              2);
    // Once signed, the case accepts no other certificate. Replacing it would leave signatures that
    // no longer match, so the server refuses the change by the status of the case.
    certificate->Edit();
    certificate->CAMM2CER->setAsBytes("again");
    certificate->Post();
    EXPECT_EQ(Apply(*certificate), "案件單況為「已簽章」,不能簽章");
}

TEST_F(CAMRM, ACorrectionKeepsTheDeficientOriginalAndRequestsWaitForTheAuthority)
{
    const Case c = open(kReceived);
    c.atts->Locate("CAMSEQ", 1);
    const QString drawing = c.atts->CAMATTSGUID->AsString();
    // One new key ties together the three records of the kept original: its content, its file row
    // and its remark. The drawing keeps its own key, which the file row and the remark name as the
    // attachment they belong to.
    const QString original = NewGuidString();
    const QDateTime now = LocalNow();
    // The original's content, its file row and its remark, in the client's order.
    auto* content = openBy<TCAMAttfFilesCDS>("CAMATTFGUID", original);
    content->Append();
    content->CAMATTFGUID->setAsString(original);
    content->CAMATTFFILE->setAsBytes("old drawing");
    content->Post();
    ASSERT_EQ(Apply(*content), QString());
    auto* file = openBy<TCAMAttfCDS>("CAMID", kReceived);
    file->Append();
    file->CAMATTFGUID->setAsString(original);
    file->CAMATTSGUID->setAsString(drawing);
    file->CAMATTFDATE->setAsDateTime(now);
    file->CAMATTFNAME->setAsString("新平面圖.pdf");
    file->Post();
    ASSERT_EQ(Apply(*file), QString());
    auto* remark = openBy<TCAMAttzCDS>("CAMID", kReceived);
    remark->Append();
    remark->CAMATTZGUID->setAsString(original);
    remark->CAMATTSGUID->setAsString(drawing);
    remark->CAMATTZKIND->setAsString("原件");
    remark->CAMATTZDATE->setAsDateTime(now);
    remark->CAMATTZMEMO->setAsString("消防設備平面圖.pdf");
    remark->Post();
    ASSERT_EQ(Apply(*remark), QString());
    // The attachment corrected.
    c.atts->Edit();
    // The correction is applied after the original has been kept, and this order matters: an
    // original can only be kept for a deficient attachment, and from this change on the drawing
    // counts as corrected. The remark tried below is refused for that reason.
    c.atts->CAMCHK->setAsString("有更正");
    c.atts->CAMATTSDATE->setAsDateTime(now);
    c.atts->CAMATTSNAME->setAsString("新平面圖.pdf");
    c.atts->Post();
    ASSERT_EQ(Apply(*c.cam), QString());
    EXPECT_EQ(server.scalar("SELECT CAMCHK FROM CAMATTS WHERE CAMATTSGUID = ?", {drawing}).toString(),
              "有更正");
    // Reads the old content back by its own key, to show that the correction of the attachment did
    // not touch what was kept.
    EXPECT_EQ(openBy<TCAMAttfFilesCDS>("CAMATTFGUID", original)->CAMATTFFILE->AsBytes(), "old drawing");
    // A corrected one is not deficient any more: no second original.
    remark->Append();
    remark->CAMATTZGUID->setAsString(NewGuidString());
    remark->CAMATTSGUID->setAsString(drawing);
    remark->CAMATTZKIND->setAsString("原件");
    remark->Post();
    EXPECT_EQ(Apply(*remark), "只有有缺失的附件可以保留原件");

    // A change request: its file first under a new key, then the request itself.
    const QString request = NewGuidString();
    // The file is stored under a key that no request uses yet, just as the application form's
    // content came before its attachment row. The request then takes the same key.
    auto* requestFile = openBy<TCAMAttcFilesCDS>("CAMATTCGUID", request);
    requestFile->Append();
    requestFile->CAMATTCGUID->setAsString(request);
    requestFile->CAMATTCFILE->setAsBytes("added");
    requestFile->Post();
    ASSERT_EQ(Apply(*requestFile), QString());
    auto* requests = openBy<TCAMAttCCDS>("CAMID", kReceived);
    requests->Append();
    requests->CAMATTCGUID->setAsString(request);
    requests->CAMATTCKIND->setAsString("新增");
    requests->CAMATTSNAME->setAsString("補充圖.pdf");
    requests->CAMATTSKIND->setAsString("02");
    requests->CAMATTCSTATUS->setAsString("申請");
    requests->CAMID->setAsString(kReceived);
    requests->Post();
    ASSERT_EQ(Apply(*requests), QString());
    // The client may file a request with the status "申請" but not decide on it. The column is
    // therefore open when the row is added and read-only when it is changed.
    requests->Edit();
    requests->CAMATTCSTATUS->setAsString("已核准");
    requests->Post();
    EXPECT_EQ(Apply(*requests), data::msg::FieldReadOnly("CAMATTCSTATUS"));
    EXPECT_EQ(openBy<TCAMAttcFilesCDS>("CAMATTCGUID", request)->CAMATTCFILE->AsBytes(), "added");
}

TEST_F(CAMRM, TheArchiveProvidersServeArchivedCasesAndTheLiveOnesTheOthers)
{
    const auto drawingOf = [this](const QString& key) {
        return server.scalar("SELECT CAMATTSGUID FROM CAMATTS WHERE CAMID = ? AND CAMSEQ = 1", {key})
            .toString();
    };
    server.exec("INSERT INTO CAMCERHIS (CAMID, CAMM2CER) VALUES (?, 'archived certificate')", {kArchived});
    server.exec("INSERT INTO CAMCER (CAMID, CAMM2CER) VALUES (?, 'live certificate')", {kClosed});
    // The case provider itself serves archived cases too. What is split is the content and the
    // certificate: one pair of classes reads those of archived cases, the other those of live
    // ones.
    EXPECT_EQ(open(kArchived).cam->ISHISTORY->AsInteger(), 1);
    // Each key is asked of both classes, and just one of them may know it. The empty answer alone
    // would prove little, as a wrong key gives the same.
    EXPECT_EQ(openBy<T_CAMFilesCDS>("CAMFILESGUID", drawingOf(kArchived))->RecordCount(), 1);
    EXPECT_TRUE(openBy<TCAMFilesCDS>("CAMFILESGUID", drawingOf(kArchived))->IsEmpty());
    EXPECT_EQ(openBy<T_CAMCERCDS>("CAMID", kArchived)->CAMM2CER->AsBytes(), "archived certificate");
    EXPECT_TRUE(openBy<TCAMCERCDS>("CAMID", kArchived)->IsEmpty());
    EXPECT_EQ(openBy<TCAMFilesCDS>("CAMFILESGUID", drawingOf(kClosed))->RecordCount(), 1);
    EXPECT_TRUE(openBy<T_CAMFilesCDS>("CAMFILESGUID", drawingOf(kClosed))->IsEmpty());
    EXPECT_EQ(openBy<TCAMCERCDS>("CAMID", kClosed)->CAMM2CER->AsBytes(), "live certificate");
    EXPECT_TRUE(openBy<T_CAMCERCDS>("CAMID", kClosed)->IsEmpty());
    // Even a row left in the live table is not served for an archived case.
    server.exec("INSERT INTO CAMCER (CAMID, CAMM2CER) VALUES (?, 'stray')", {kArchived});
    // The certificate provider would find this row by its key, so the empty answer shows that it
    // also looks at the case's archive flag and does not rely on the row having been moved.
    EXPECT_TRUE(openBy<TCAMCERCDS>("CAMID", kArchived)->IsEmpty());
}

TEST_F(CAMRM, ACaseDeletedFromTheListTakesEverythingOfItAlong)
{
    // The new case has no history, so a row is added first, and one in CAMFI as well. Without them
    // the zeros counted after the deletion would say nothing about these tables.
    server.exec("INSERT INTO CAMHISTORY (CAMID, HDATE, HKIND) VALUES (?, '2024/01/01 00:00:00', '變更申請')",
                {kNew});
    server.exec("INSERT INTO CAMFI (CAMID, CAMFI) VALUES (?, 'Y')", {kNew});
    // The key has to be read now: the content in CAMFILES is found through the attachment row, and
    // that row is gone after the deletion.
    const QString drawing =
        server.scalar("SELECT CAMATTSGUID FROM CAMATTS WHERE CAMID = ? AND CAMSEQ = 1", {kNew}).toString();
    auto* list = client.make<TCAMListCDS>();
    list->Open();
    ASSERT_TRUE(list->Locate("CAMID", kNew));
    list->Delete();
    ASSERT_EQ(Apply(*list), QString());
    // A table's name cannot be a bound parameter, so it is put into the statement as text; the key
    // is still bound. A new table with rows of a case belongs in this list.
    for (const char* table :
         {"CAM", "CAMMAN", "CAMFLOOR", "CAMPAGE", "CAMATTS", "CAMKS", "CAMHISTORY", "CAMFI"})
        EXPECT_EQ(server.scalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE CAMID = ?").arg(table), {kNew})
                      .toInt(),
                  0)
            << table;
    EXPECT_EQ(server.scalar("SELECT COUNT(*) FROM CAMFILES WHERE CAMFILESGUID = ?", {drawing}).toInt(), 0);
    EXPECT_EQ(server.scalar("SELECT COUNT(*) FROM CAM").toInt(), 7) << "the other cases stay";
}

TEST_F(CAMRM, TheSupervisorSignsTheReportsThatNameHim)
{
    // 王小明 designs case 1; 林美華 supervises it.
    server.exec("INSERT INTO CAMMANX (CAMID, KaUSERID, CAMMANMEMO) VALUES (?, ?, 'A1=1')",
                {kNew, seed::kOtherProfessional});
    // The session is still the designer's. He stores the report with his own signature, and his
    // attempt to fill the supervisor's part of the same row is refused as read-only.
    auto* files = openBy<TCAMManFilesCDS>("CAMID", kNew);
    files->Append();
    files->CAMID->setAsString(kNew);
    files->CAMMANFILE->setAsBytes("report");
    files->S1->setAsInteger(1);
    files->S1SIG->setAsBytes("designer");
    files->Post();
    ASSERT_EQ(Apply(*files), QString());
    files->Edit();
    files->S2->setAsInteger(1);
    files->Post();
    EXPECT_EQ(Apply(*files), data::msg::FieldReadOnly("S2")) << "the supervisor's, not the designer's";

    CAMRMClient lin(server);
    lin.as(seed::kOtherProfessional, TKaUserKind_KaUSER, seed::kOtherCompany);
    // The list of reports waiting for a professional is opened by the supervisor herself. It gives
    // her a way to the designer's case, although she is not its professional and would not find it
    // in her own list of cases.
    auto* waiting = openBy<TLstCAMManXCDS>("KaUSERID", seed::kOtherProfessional, &lin);
    ASSERT_EQ(waiting->RecordCount(), 1);
    EXPECT_EQ(waiting->CAMNAME->AsString(), "幸福大樓新建工程");
    EXPECT_EQ(openBy<TCAMManXCDS>("CAMID", kNew, &lin)->CNAME->AsString(), "林美華");
    waiting->Edit();
    waiting->S2->setAsInteger(1);
    waiting->S2SIG->setAsBytes("supervisor");
    waiting->Post();
    ASSERT_EQ(Apply(*waiting), QString());
    // The change was applied through the list but is looked up in CAMMANFILES, so the list writes
    // to the row that the designer made and keeps no copy.
    EXPECT_EQ(server.scalar("SELECT S2SIG FROM CAMMANFILES WHERE CAMID = ?", {kNew}).toByteArray(),
              "supervisor");
    // Nobody else's list holds it.
    EXPECT_TRUE(openBy<TLstCAMManXCDS>("KaUSERID", seed::kOtherProfessional)->IsEmpty());
}

TEST_F(CAMRM, AContentBelongsToTheOneCaseWhoseRowMadeIt)
{
    // 王小明's drawing of case 3 with a change request's file under its key, and contents stored
    // before their rows under new keys.
    const QString drawing = attachmentOf(kReceived, 1);
    // Stores a content under a key for whichever content class is passed. Fields are reached by
    // name because the classes call their key and content differently. Returns the server's
    // message like Apply, so callers compare it with an empty text.
    const auto store = []<class T>(T* content, const char* keyField, const char* contentField,
                                   const QString& key) {
        content->Append();
        content->ClientDataSet()->FieldByName(keyField)->setAsString(key);
        content->ClientDataSet()->FieldByName(contentField)->setAsBytes("王小明's bytes");
        content->Post();
        return Apply(*content);
    };
    const QString waitingRequest = NewGuidString(), waitingContent = NewGuidString(),
                  waitingOriginal = NewGuidString();
    // A request to change an existing attachment uses the attachment's own key. This file
    // therefore lies under a key that already belongs to case 3, while the three that follow wait
    // under keys without a row.
    ASSERT_EQ(store(openBy<TCAMAttcFilesCDS>("CAMATTCGUID", drawing), "CAMATTCGUID", "CAMATTCFILE", drawing),
              QString());
    ASSERT_EQ(store(openBy<TCAMAttcFilesCDS>("CAMATTCGUID", waitingRequest), "CAMATTCGUID", "CAMATTCFILE",
                    waitingRequest),
              QString());
    ASSERT_EQ(store(openBy<TCAMFilesCDS>("CAMFILESGUID", waitingContent), "CAMFILESGUID", "CAMFILE",
                    waitingContent),
              QString());
    ASSERT_EQ(store(openBy<TCAMAttfFilesCDS>("CAMATTFGUID", waitingOriginal), "CAMATTFGUID", "CAMATTFFILE",
                    waitingOriginal),
              QString());

    // 林美華 names those keys in rows of her own case 8 (its drawing deficient, so it keeps
    // originals).
    CAMRMClient lin(server);
    lin.as(seed::kOtherProfessional, TKaUserKind_KaUSER, seed::kOtherCompany);
    const QString herDrawing = attachmentOf(kOthers, 1);
    // Set directly in the table, because marking a deficiency is not the client's right. Without
    // it the kept original would be refused for lack of a deficiency, and the rule about the key
    // would not be reached.
    server.exec("UPDATE CAMATTS SET CAMCHK = '有缺失' WHERE CAMATTSGUID = ?", {herDrawing});
    const auto request = [&](const QString& key) {
        auto* requests = openBy<TCAMAttCCDS>("CAMID", kOthers, &lin);
        requests->Append();
        requests->CAMATTCGUID->setAsString(key);
        requests->CAMATTCKIND->setAsString("變更");
        requests->CAMATTSNAME->setAsString("b.pdf");
        requests->CAMATTCSTATUS->setAsString("申請");
        requests->CAMID->setAsString(kOthers);
        requests->Post();
        return Apply(*requests);
    };
    // In each row she tries to claim a key by naming it in a record of her own case. If that
    // worked, the content would count as part of her case and she could read it, which is what the
    // second function checks.
    const struct {
        const char* what;
        std::function<QString()> claim;
        std::function<bool()> readsNothing;  // what she reads under the key afterwards
    } rows[] = {
        {"a change request under another case's attachment key", [&] { return request(drawing); },
         [&] { return openBy<TCAMAttcFilesCDS>("CAMATTCGUID", drawing, &lin)->IsEmpty(); }},
        {"a change request under another user's waiting request file",
         [&] { return request(waitingRequest); },
         [&] { return openBy<TCAMAttcFilesCDS>("CAMATTCGUID", waitingRequest, &lin)->IsEmpty(); }},
        {"an attachment under another user's waiting content",
         [&] {
             // Apart from the key this is an ordinary new attachment in a case she may change, so
             // the key is the reason left for a refusal.
             const Case c = open(kOthers, &lin);
             c.atts->Append();
             c.atts->CAMATTSGUID->setAsString(waitingContent);
             c.atts->CAMID->setAsString(kOthers);
             c.atts->CAMATTSKIND->setAsString("04");
             c.atts->CAMATTSNAME->setAsString("c.pdf");
             c.atts->CAMSEQ->setAsInteger(5);
             c.atts->Post();
             return Apply(*c.cam);
         },
         [&] { return openBy<TCAMFilesCDS>("CAMFILESGUID", waitingContent, &lin)->IsEmpty(); }},
        {"a kept original under another user's waiting original",
         [&] {
             auto* file = openBy<TCAMAttfCDS>("CAMID", kOthers, &lin);
             file->Append();
             file->CAMATTFGUID->setAsString(waitingOriginal);
             file->CAMATTSGUID->setAsString(herDrawing);
             file->CAMATTFDATE->setAsDateTime(LocalNow());
             file->CAMATTFNAME->setAsString("d.pdf");
             file->Post();
             return Apply(*file);
         },
         [&] { return openBy<TCAMAttfFilesCDS>("CAMATTFGUID", waitingOriginal, &lin)->IsEmpty(); }},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.what);
        // The refusal is the same in the four rows, a duplicate key, whether the key belongs to a
        // stored row or to content still waiting. It does not tell her whose it is.
        EXPECT_EQ(r.claim(), data::msg::KeyViolation());
        EXPECT_TRUE(r.readsNothing());
    }
    // 王小明's own rows still take their keys.
    auto* requests = openBy<TCAMAttCCDS>("CAMID", kReceived);
    // The counterpart to the refused claims: the same two keys are accepted from the user who
    // stored the files. A rule that simply blocked each key already in use would fail here.
    for (const auto& [key, kind] : {std::pair{drawing, "變更"}, std::pair{waitingRequest, "新增"}}) {
        requests->Append();
        requests->CAMATTCGUID->setAsString(key);
        requests->CAMATTCKIND->setAsString(kind);
        requests->CAMATTSNAME->setAsString("新圖.pdf");
        requests->CAMATTCSTATUS->setAsString("申請");
        requests->CAMID->setAsString(kReceived);
        requests->Post();
        EXPECT_EQ(Apply(*requests), QString()) << kind;
    }
    EXPECT_EQ(openBy<TCAMAttcFilesCDS>("CAMATTCGUID", waitingRequest)->CAMATTCFILE->AsBytes(),
              "王小明's bytes");
}

TEST_F(CAMRM, OnlyTheCasesProfessionalSignsTheCaseAndOnlyWithSignaturesThatVerify)
{
    const SigningKey signer(SigningKey::Kind::Rsa2048), stranger(SigningKey::Kind::Rsa2048);
    CAMRMClient company(server), assistant(server);
    company.as(seed::kCompany, TKaUserKind_KaCOMPANY);
    assistant.as(seed::kAssistant, TKaUserKind_KaSUBUSER);
    // The rows build on each other and must keep their order. The case waits for its signature
    // until the last one moves it, and stored signatures remain: the third row replaces the bad
    // ones of the second, and the last two store nothing because they use those of the third.
    const struct {
        const char* what;
        std::function<void()> stored;  // the signatures stored before the move
        CAMRMClient* mover;
        QString refusal;  // empty: moved
    } rows[] = {
        {"nothing signed", [] {}, &client, "附件 0 審查案件申請書.pdf:缺少簽章,無法結案簽章"},
        {"signed with a key other than the certificate's",
         [&] { storeSignatures(kAwaitingSignature, stranger, signer); }, &client,
         "附件 0 審查案件申請書.pdf:驗證失敗,無法結案簽章"},
        {"signed, moved by the company", [&] { storeSignatures(kAwaitingSignature, signer, signer); },
         &company, "只有案件的專技人員可以結案簽章"},
        {"signed, moved by the assistant", [] {}, &assistant, "只有案件的專技人員可以結案簽章"},
        {"signed, moved by the professional", [] {}, &client, QString()},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.what);
        r.stored();
        EXPECT_EQ(moveToSigned(kAwaitingSignature, *r.mover), r.refusal);
        EXPECT_EQ(status(kAwaitingSignature), r.refusal.isEmpty() ? "已簽章" : "待簽章");
    }
}

TEST_F(CAMRM, RulesReadTheStoredRowNeverTheOldValuesAClientSends)
{
    // A hostile client's one apply, no refusal allowed: the application form renumbered, then
    // deleted under the number it sent itself.
    const Case c = open(kRegistered);
    ASSERT_TRUE(c.atts->Locate("CAMSEQ", 0));
    // Takes the values of the current record in field order, the form in which a delta row carries
    // them. Nested sets get an empty place, since their rows travel separately, but the place must
    // be there or the later values would shift.
    const auto values = [](TServerGenCDS& cds) {
        std::vector<QVariant> row;
        for (const data::FieldMeta& m : cds.ClientDataSet()->FieldMetas())
            row.push_back(m.type == data::FieldType::DataSet
                              ? QVariant()
                              : cds.ClientDataSet()->FieldByName(m.name)->Value());
        return row;
    };
    const data::FieldMetaList fields = c.atts->ClientDataSet()->FieldMetas();
    // Gives the position of a field in the attachment's row. An unknown name gives the size of the
    // list, one past the last position, so the result may be used as an index only for a field
    // that exists.
    const auto field = [&fields](const char* name) {
        for (size_t i = 0; i < fields.size(); ++i)
            if (fields[i].name == QLatin1String(name))
                return i;
        return fields.size();
    };
    const size_t sequence = field("CAMSEQ");
    // Builds the change packet by hand, because the dataset classes would send the true old
    // values. The case row is marked unmodified and merely carries its details. Each nested set
    // needs its own list, in field order, even if empty; just the attachments get rows.
    const auto send = [&](std::vector<data::DeltaRow> atts) {
        data::DeltaPacket delta;
        delta.fields = c.cam->ClientDataSet()->FieldMetas();
        data::DeltaRow master;
        master.id = 1;
        master.kind = data::UpdateKind::Unmodified;
        master.oldValues = values(*c.cam);
        for (const data::FieldMeta& m : delta.fields)
            if (m.type == data::FieldType::DataSet)
                master.nested.push_back(m.name == QLatin1String("qCAMAtts") ? atts
                                                                            : std::vector<data::DeltaRow>{});
        delta.rows.push_back(master);
        return c.cam->ClientDataSet()->RemoteServer()->ApplyUpdates("pCAM", delta.encode(), 0);
    };
    // The old values are true and one new value is set: the form's sequence goes from 0 to 99. The
    // other places stay empty, which means that those columns are not changed.
    data::DeltaRow renumber;
    renumber.id = 2;
    renumber.oldValues = values(*c.atts);
    renumber.newValues.resize(fields.size());
    renumber.newValues[sequence] = QVariant(99);
    // Claims 99 as the old sequence, the number the first row would have given. A server that
    // judged by this value would see an ordinary attachment and delete it; the stored row still
    // says 0, the form, which may not be deleted.
    data::DeltaRow remove;
    remove.id = 3;
    remove.kind = data::UpdateKind::Delete;
    remove.oldValues = values(*c.atts);
    remove.oldValues[sequence] = QVariant(99);
    const data::ApplyResult both = send({renumber, remove});
    EXPECT_GT(both.errorCount, 0);
    ASSERT_FALSE(both.errors.isEmpty());
    // The first error is about the renumbering, so the attempt is stopped at its first step and
    // not just at the deletion.
    EXPECT_EQ(data::ApplyErrors::decode(both.errors).errors.front().message, "申請書附件的序號不可變更");
    EXPECT_EQ(attachmentOf(kRegistered, 0), c.atts->CAMATTSGUID->AsString()) << "the form stays";

    // Renumbering either way alone is refused too: sequence 0 is the form's.
    EXPECT_EQ(send({renumber}).errorCount, 1);
    // The other direction: the drawing, sequence 1, tries to become 0 and so to pass as the
    // application form. The final query expects both numbers as they were seeded.
    ASSERT_TRUE(c.atts->Locate("CAMSEQ", 1));
    data::DeltaRow takeover;
    takeover.id = 4;
    takeover.oldValues = values(*c.atts);
    takeover.newValues.resize(fields.size());
    takeover.newValues[sequence] = QVariant(0);
    EXPECT_EQ(send({takeover}).errorCount, 1);
    EXPECT_EQ(
        server
            .scalar(
                "SELECT GROUP_CONCAT(CAMSEQ) FROM (SELECT CAMSEQ FROM CAMATTS WHERE CAMID = ? ORDER BY 1)",
                {kRegistered})
            .toString(),
        "0,1");
}

TEST_F(CAMRM, EveryNameAndContentAClientStoresPassesTheUploadRules)
{
    // This one case is used for the whole loop over the names. That works because Apply cancels a
    // refused row; otherwise each further attempt would send the earlier attachments again.
    const Case c = open(kReceived);
    const QString drawing = attachmentOf(kReceived, 1);
    // The three ways in which a client gives a file name to the server. Each goes through a
    // different provider, so the rule about names has to hold in each of them; a new way to store
    // a name belongs in this table.
    const struct {
        const char* path;
        std::function<QString(const QString&)> store;
    } paths[] = {
        {"attachment",
         [&](const QString& name) {
             c.atts->Append();
             c.atts->CAMATTSGUID->setAsString(NewGuidString());
             c.atts->CAMID->setAsString(kReceived);
             c.atts->CAMATTSKIND->setAsString("04");
             c.atts->CAMATTSNAME->setAsString(name);
             c.atts->CAMSEQ->setAsInteger(7);
             c.atts->Post();
             return Apply(*c.cam);
         }},
        {"change request",
         [&](const QString& name) {
             auto* requests = openBy<TCAMAttCCDS>("CAMID", kReceived);
             requests->Append();
             requests->CAMATTCGUID->setAsString(NewGuidString());
             requests->CAMATTCKIND->setAsString("新增");
             requests->CAMATTSNAME->setAsString(name);
             requests->CAMATTCSTATUS->setAsString("申請");
             requests->CAMID->setAsString(kReceived);
             requests->Post();
             return Apply(*requests);
         }},
        {"kept original",
         [&](const QString& name) {
             auto* file = openBy<TCAMAttfCDS>("CAMID", kReceived);
             file->Append();
             file->CAMATTFGUID->setAsString(NewGuidString());
             file->CAMATTSGUID->setAsString(drawing);
             file->CAMATTFDATE->setAsDateTime(LocalNow());
             file->CAMATTFNAME->setAsString(name);
             file->Post();
             return Apply(*file);
         }},
    };
    std::vector<RefusedName> names = RefusedAttachmentNames();
    names.push_back({"plain executable", QStringLiteral("original.exe")});
    for (const auto& p : paths)
        for (const RefusedName& n : names) {
            SCOPED_TRACE(std::string(p.path) + ": " + n.what);
            // Only the start of the message is compared, so that the same check serves each of the
            // refused names.
            EXPECT_TRUE(p.store(n.name).startsWith("系統禁止上傳:"));
        }
    // The drawing is deficient, so an original could be kept for it; that the table is still empty
    // is due to the names alone.
    EXPECT_EQ(server.scalar("SELECT COUNT(*) FROM CAMATTF").toInt(), 0);

    // The kept original's content is held to the limit (8 MiB).
    for (const qsizetype size : {qsizetype(8 * 1048576) + 1, qsizetype(8 * 1048576)}) {
        const QString key = NewGuidString();
        auto* content = openBy<TCAMAttfFilesCDS>("CAMATTFGUID", key);
        content->Append();
        content->CAMATTFGUID->setAsString(key);
        content->CAMATTFFILE->setAsBytes(QByteArray(size, 'x'));
        content->Post();
        EXPECT_EQ(Apply(*content), size > 8 * 1048576 ? "檔案大於上傳限制8M" : QString()) << size;
    }
}

TEST_F(CAMRM, HistoryRowsCarryTheServersTimeAndTheSessionUser)
{
    CAMRMClient named(server);
    // The session needs a user name here, because the server puts it in place of the name that the
    // client sends.
    named.as(seed::kProfessional, TKaUserKind_KaUSER, seed::kCompany, QStringLiteral("王小明"));
    auto* history = openBy<TCAMHistoryCDS>("CAMID", kNew, &named);
    // Stored times are text running from year to second, so comparing them as text compares the
    // times. Taken before the first row, this is the lower limit for the times that the server
    // gives.
    const QString before = localserver::StoredNow();
    int day = 0;
    for (const char* name : {"陳承辦", ""}) {
        history->Append();
        history->CAMID->setAsString(kNew);
        // The client sends the first and second of January 2001. Both lie far before the time
        // noted above, so a row that kept the sent date would be missing from the final count.
        history->HDATE->setAsDateTime(QDateTime(QDate(2001, 1, ++day), QTime(0, 0)));
        history->HKIND->setAsString("變更申請");
        // With the empty name the field is left unset and not filled with an empty text, so the
        // query below sees NULL and shows a dash. The other row sends the officer's name and must
        // come back with the session user's.
        if (*name)
            history->USERNAME->setAsString(QString::fromUtf8(name));
        history->Post();
        ASSERT_EQ(Apply(*history), QString());
    }
    // Ordered by the server's times, which follow the order of the two applies; this is why the
    // named row is expected first.
    EXPECT_EQ(
        server
            .scalar(
                "SELECT GROUP_CONCAT(COALESCE(USERNAME, '-'), ',') FROM"
                " (SELECT USERNAME FROM CAMHISTORY WHERE CAMID = ? AND HKIND = '變更申請' ORDER BY HDATE)",
                {kNew})
            .toString(),
        "王小明,-")
        << "a named row names the session user; an unnamed one stays unnamed";
    EXPECT_EQ(server.scalar("SELECT COUNT(*) FROM CAMHISTORY WHERE CAMID = ? AND HDATE >= ?", {kNew, before})
                  .toInt(),
              2)
        << "dated by the server, each at a second of its own";
}

TEST_F(CAMRM, AFloorTakesAPropertyOfThePlanReviewListOnly)
{
    // Every authority offers the same list, its empty item included.
    const struct {
        int authority;
        const char* property;
        const char* refusal;  // empty: stored
    } cases[] = {
        {0, "屋突層", ""},
        {2, "", ""},
        {2, "一搬", "樓層屬性「一搬」不是可選的項目(一般、無開口、地下層、屋突層)"},
        {3, "地下層", ""},
    };
    // Raised before each use, so the rows add 11F to 14F. Each floor is new to the case, and a
    // refusal can then only come from the property.
    int floor = 10;
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.authority << " " << c.property);
        // Set before the client is made, so that its whole session runs under this authority.
        server.setAuthority(c.authority);
        CAMRMClient at(server);
        at.as(seed::kProfessional, TKaUserKind_KaUSER, seed::kCompany);
        const Case k = open(kNew, &at);
        k.floors->Append();
        k.floors->BLEVEL->setAsString(QStringLiteral("%1F").arg(++floor));
        if (*c.property)
            k.floors->_PROPERTY->setAsString(QString::fromUtf8(c.property));
        k.floors->Post();
        EXPECT_EQ(Apply(*k.cam), QString::fromUtf8(c.refusal));
    }
}
