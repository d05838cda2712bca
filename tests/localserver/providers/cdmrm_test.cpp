// The supervision data module end to end: the real dataset classes over the real channel against
// the real localserver in-process. Every provider opens with its declared fields; the list takes
// the conditions the list window sends and refuses others; a case with its documents, contents,
// work log and history round-trips; the authority's columns and illegal status moves are
// refused; the case's life runs as the list window and the authority's commands move it; an
// annotated document or work row stays; a case deleted from the list takes everything along.

#include "tests/localserver/providers/providerserver.h"

#include "cases/ccm_cdm/cdmrmcds.h"
#include "cases/ccm_cdm/cdmrules.h"
#include "framework/core/guid.h"
#include "framework/data/sqlgen.h"
#include "localserver/admin.h"
#include "localserver/providers/cdmrmmodule.h"
#include "localserver/providers/pubrmmodule.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

using namespace casedesk;
using namespace casedesk::cdmrm;
using namespace casedesk::test;
namespace seed = casedesk::localserver::seed;

namespace {

// The seeded supervision cases: under supervision (its third document and first work row
// annotated), and one being edited; the closed and the archived plan-review case they follow.
const QString kSupervising = QStringLiteral("{CD3E5EED-0000-4000-8000-000000000001}");
const QString kEditing = QStringLiteral("{CD3E5EED-0000-4000-8000-000000000002}");
const QString kClosedPlan = QStringLiteral("{CA3E5EED-0000-4000-8000-000000000006}");
const QString kOpenPlan = QStringLiteral("{CA3E5EED-0000-4000-8000-000000000003}");
const QString kAnnotatedDocument = QStringLiteral("{CD3E5EED-0000-4000-8100-000000000003}");
const QString kPlainDocument = QStringLiteral("{CD3E5EED-0000-4000-8100-000000000004}");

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
    return cds.ApplyUpdates(0) == 0 ? QString() : cds.LastReconcileMessage();
}

class CDMRM : public ::testing::Test {
protected:
    CDMRM() { client.as(seed::kProfessional, TKaUserKind_KaUSER, seed::kCompany, QStringLiteral("王小明")); }

    template <class T>
    T* openBy(const char* param, const QString& value, CDMRMClient* as = nullptr)
    {
        T* cds = (as ? *as : client).make<T>();
        cds->Params().ParamByName(QLatin1String(param)).setAsString(value);
        cds->Open();
        return cds;
    }
    TCDMListCDS* list(const QString& condition, CDMRMClient* as = nullptr)
    {
        auto* cds = (as ? *as : client).make<TCDMListCDS>();
        TBaseSQLGen::SetParamCondition(cds->Params(), condition);
        cds->Open();
        return cds;
    }
    TCDMATTSCDS* documents(const QString& key, int category)
    {
        auto* cds = client.make<TCDMATTSCDS>();
        for (const QString& text : cdm::CategoryConditions(*cdm::CDMCategory(category), key))
            cds->AddSqlParam(text);
        cds->Open();
        return cds;
    }
    QString admin(const QStringList& command)
    {
        QString text;
        QTextStream out(&text);
        localserver::RunAdminCommand(server.server().database(), command, out);
        out.flush();
        return text;
    }
    QString status(const QString& key)
    {
        return server.scalar("SELECT CDMSTATUS FROM CDM WHERE CDMID = ?", {key}).toString();
    }
    // A history row as the list window's AddHistory writes it.
    QString addHistory(const QString& key, const QString& kind, const QString& memo = QString())
    {
        auto* history = openBy<TCDMHistoryCDS>("CDMID", key);
        // After every row so far, so that the newest comes first however the clock ticks.
        QDateTime at = QDateTime::currentDateTime();
        for (history->First(); !history->Eof(); history->Next())
            at = std::max(at, history->HDATE->AsDateTime().addSecs(1));
        history->Append();
        history->CDMID->setAsString(key);
        history->HDATE->setAsDateTime(at);
        history->HKIND->setAsString(kind);
        if (!memo.isEmpty())
            history->HMEMO->setAsString(memo);
        history->USERNAME->setAsString(QStringLiteral("王小明"));
        history->Post();
        return Apply(*history);
    }

    ProviderServer server;
    CDMRMClient client{server};
};

}  // namespace

TEST_F(CDMRM, EveryProviderOpensWithItsDeclaredFieldsInOrder)
{
    for (const CDMRMProviderClass& c : CDMRMProviderClasses()) {
        SCOPED_TRACE(c.provider.toStdString());
        TBaseCDMRMCDS* cds = c.create(client.connection());
        for (int i = 0; i < cds->Params().Count(); ++i) {
            data::Param& p = cds->Params()[i];
            p.setAsString(p.Name() == "CDMATTSGUID" ? kPlainDocument
                          : p.Name() == "CAMID"     ? kClosedPlan
                                                    : kSupervising);
        }
        ASSERT_NO_THROW(cds->Open());
        EXPECT_EQ(cds->ClientDataSet()->FieldMetas(), c.make()->ClientDataSet()->FieldMetas());
        EXPECT_FALSE(cds->IsEmpty() && c.provider != "pCDMCER");
    }
    auto* cdm = openBy<TCDMCDS>("CDMID", kSupervising);
    EXPECT_EQ(cdm->KaUSERNAME->AsString(), "王小明");
    EXPECT_EQ(cdm->KaSUBUSERNAME->AsString(), "張雅婷");
    EXPECT_EQ(cdm->KaCOMPNAME->AsString(), "消防檢修股份有限公司");
    EXPECT_EQ(cdm->USERNAME->AsString(), "陳承辦");
    EXPECT_EQ(Column(*openBy<TCDMHistoryCDS>("CDMID", kSupervising), "HKIND"), QStringList({"受理", "掛號"}))
        << "newest first";
    auto* cam = client.make<TCAMCDS>();
    auto* floors = TBaseGenCDS::CreateByDataSetField<TCAMFloorCDS>(cam, cam->qCAMFloor);
    auto* parties = TBaseGenCDS::CreateByDataSetField<TCAMManCDS>(cam, cam->qCAMMan);
    cam->ParamCAMID->setAsString(kClosedPlan);
    cam->Open();
    EXPECT_EQ(cam->CAMNAME->AsString(), "信義集合住宅新建工程");
    EXPECT_EQ(cam->S204NAME->AsString(), "辦公室");
    EXPECT_EQ(Column(*floors, "BLEVEL"), QStringList({"B1F", "01F", "02F", "RF"}));
    EXPECT_EQ(floors->S204NAME->AsString(), "辦公室");
    EXPECT_EQ(parties->RecordCount(), 2);
    EXPECT_EQ(Column(*openBy<TCAMMan0CDS>("CAMID", kClosedPlan), "CNAME"),
              QStringList({"幸福建設股份有限公司"}));

    // Another professional sees no supervision case, nor the plan reviews they follow.
    CDMRMClient lin(server);
    lin.as(seed::kOtherProfessional, TKaUserKind_KaUSER, seed::kOtherCompany, QStringLiteral("林美華"));
    EXPECT_TRUE(list(QString(), &lin)->IsEmpty());
    EXPECT_TRUE(openBy<TCDMCDS>("CDMID", kSupervising, &lin)->IsEmpty());
    EXPECT_TRUE(openBy<TCAMCDS>("CAMID", kClosedPlan, &lin)->IsEmpty());
    EXPECT_TRUE(openBy<TCDMFilesCDS>("CDMATTSGUID", kPlainDocument, &lin)->IsEmpty());
    EXPECT_EQ(lin.make<TCAMOriListCDS>()->ClientDataSet()->ProviderName(), "pCAMOriList");
}

TEST_F(CDMRM, TheListsTakeTheConditionsTheWindowsSendAndRefuseOthers)
{
    const auto names = [&](const std::function<void(TBaseSQLGen&)>& build) {
        TBaseSQLGen gen;
        build(gen);
        return Column(*list(gen.GenWhere()), "SAMNAME");
    };
    EXPECT_EQ(names([](TBaseSQLGen& g) { g.Where("M.CDMSTATUS <> " + QuotedStr("已結案")); }),
              QStringList({"南海大樓改建工程", "信義集合住宅新建工程"}))
        << "created yesterday, registered a month ago";
    EXPECT_EQ(names([](TBaseSQLGen& g) { g.Where("M.CDMNUM = 2001"); }),
              QStringList({"信義集合住宅新建工程"}));
    EXPECT_EQ(names([](TBaseSQLGen& g) { g.WhereLike("M.SAMADDR", "%南海路%"); }),
              QStringList({"南海大樓改建工程"}));
    EXPECT_EQ(names([](TBaseSQLGen& g) {
                  g.Where("M.CDMSTATUS = " + QuotedStr("監造中"));
                  g.WhereBetweenDate("M.ADATE", QDate::currentDate().addDays(-31), QDate::currentDate());
              }),
              QStringList({"信義集合住宅新建工程"}));
    EXPECT_TRUE(names([](TBaseSQLGen& g) {
                    g.WhereBetweenDate("M.ADATE", QDate::currentDate().addDays(-29), QDate());
                }).isEmpty())
        << "registered 30 days ago";
    EXPECT_EQ(Column(*documents(kSupervising, 4), "CDMATTSNAME"),
              QStringList({"預埋管線查核表.pdf", "預埋管線照片.jpg"}));

    auto* plans = client.make<TCAMOriListCDS>();
    plans->Open();
    EXPECT_EQ(Column(*plans, "CAMNAME"), QStringList({"信義集合住宅新建工程", "南海大樓改建工程"}))
        << "closed or archived plan reviews only";
    plans->Close();
    TBaseSQLGen gen;
    gen.WhereLike("M.ADDR", "%松仁路%");
    TBaseSQLGen::SetParamCondition(plans->Params(), gen.GenWhere());
    plans->Open();
    EXPECT_EQ(plans->RecordCount(), 1);

    for (const char* text :
         {"1 = 1; DELETE FROM CDM", "M.SAMNAME = (SELECT CDMID FROM CDM)", "X.CDMSTATUS = '監造中'",
          "M.INSDATE IS NULL", "M.SAMNAME LIKE '%[a%'", "M.CDMSTATUS = '監造中' --"}) {
        auto* cds = client.make<TCDMListCDS>();
        TBaseSQLGen::SetParamCondition(cds->Params(), QString::fromUtf8(text));
        EXPECT_EQ(RemoteFailure([&] { cds->Open(); }).first, localserver::kProviderErrorClass) << text;
    }
    EXPECT_EQ(server.scalar("SELECT COUNT(*) FROM CDM").toInt(), 2);
}

TEST_F(CDMRM, ACaseWithItsDocumentsAndWorkLogRoundTrips)
{
    const QString key = NewGuidString();
    auto* cdm = openBy<TCDMCDS>("CDMID", key);
    ASSERT_TRUE(cdm->IsEmpty());
    cdm->Append();
    cdm->CDMID->setAsString(key);
    cdm->CDMSTATUS->setAsString("編輯中");
    cdm->USERCDMID->setAsString("我的-1");
    cdm->KaUSERID->setAsString(seed::kProfessional);
    cdm->KaSUBUSERID->setAsString(seed::kAssistant);
    cdm->KaCOMPID->setAsString(seed::kCompany);
    cdm->CAMID->setAsString(kClosedPlan);
    cdm->SAMNAME->setAsString("信義集合住宅新建工程");
    cdm->SAMADDR->setAsString("臺北市信義區松仁路88號");
    cdm->SAMKIND->setAsString("RC造");
    cdm->BDATE->setAsDateTime(QDateTime(QDate(2025, 1, 2), QTime()));
    cdm->USERMEMO->setAsString("第一行\r\n第二行");
    cdm->Post();
    ASSERT_EQ(Apply(*cdm), QString());

    // A document of each road: a general attachment without kind, a site check with its time.
    auto* general = documents(key, 1);
    auto* checks = documents(key, 4);
    auto* files = openBy<TCDMFilesCDS>("CDMATTSGUID", NewGuidString());
    QStringList keys;
    for (auto [category, kind, name] :
         {std::tuple{general, "", "委託書.pdf"}, std::tuple{checks, "4.10", "通風門窗.jpg"}}) {
        keys << NewGuidString();
        category->Append();
        category->CDMATTSID->setAsString(keys.last());
        category->CDMID->setAsString(key);
        if (*kind)
            category->CDMATTSKIND->setAsString(kind);
        category->CDMATTSNAME->setAsString(name);
        category->Post();
        ASSERT_EQ(Apply(*category), QString());
        files->Append();
        files->CDMATTSGUID->setAsString(keys.last());
        files->CDMFILE->setAsBytes(QByteArray("content of ") + name);
        files->Post();
        ASSERT_EQ(Apply(*files), QString());
    }
    auto* work = openBy<TCDMWorkCDS>("CDMID", key);
    work->Append();
    work->CDMID->setAsString(key);
    work->CDMEDATE->setAsDateTime(QDateTime(QDate(2025, 1, 5), QTime(17, 0, 1)));
    work->CDMUDATE->setAsDateTime(QDateTime(QDate(2025, 1, 5), QTime()));
    work->CDMUMEMO->setAsString("放樣");
    work->CDMUNAME->setAsString("王小明");
    work->Post();
    ASSERT_EQ(Apply(*work), QString());
    // Editing the row moves its edit time, which is part of its key: the server's time, read
    // back first as the work dialog does.
    work = openBy<TCDMWorkCDS>("CDMID", key);
    const QDateTime beforeEdit = QDateTime::currentDateTime().addSecs(-1);
    work->Edit();
    work->CDMEDATE->setAsDateTime(QDateTime(QDate(2025, 1, 6), QTime(8, 0, 0)));
    work->CDMUMEMO->setAsString("放樣完成");
    work->Post();
    ASSERT_EQ(Apply(*work), QString());

    auto* back = openBy<TCDMCDS>("CDMID", key);
    EXPECT_EQ(back->USERCDMID->AsString(), "我的-1");
    EXPECT_EQ(back->USERMEMO->AsString(), "第一行\r\n第二行");
    EXPECT_EQ(back->BDATE->AsDateTime().date(), QDate(2025, 1, 2));
    EXPECT_EQ(back->CAMBUILDLIC->AsString(), "112建字第0120號") << "copied from the plan review";
    EXPECT_EQ(back->KaCOMPNAME->AsString(), "消防檢修股份有限公司");
    auto* generalBack = documents(key, 1);
    EXPECT_EQ(Column(*generalBack, "CDMATTSNAME"), QStringList({"委託書.pdf"}))
        << "an empty kind is a general attachment";
    EXPECT_FALSE(generalBack->CDMATTSUDATE->IsNull()) << "the server notes the upload time";
    EXPECT_EQ(Column(*documents(key, 4), "CDMATTSKIND"), QStringList({"4.10"}));
    EXPECT_EQ(openBy<TCDMFilesCDS>("CDMATTSGUID", keys.last())->CDMFILE->AsBytes(),
              "content of 通風門窗.jpg");
    auto* workBack = openBy<TCDMWorkCDS>("CDMID", key);
    EXPECT_EQ(Column(*workBack, "CDMUMEMO"), QStringList({"放樣完成"}));
    EXPECT_GE(workBack->CDMEDATE->AsDateTime(), beforeEdit) << "the server's clock, not the client's";

    // The general attachment's kind set afterwards, as the context menu and "存檔上傳" do.
    generalBack->Edit();
    generalBack->CDMATTSKIND->setAsString("1.4");
    generalBack->Post();
    EXPECT_EQ(Apply(*generalBack), QString());
    EXPECT_EQ(server.scalar("SELECT CDMATTSKIND FROM CDMATTS WHERE CDMATTSID = ?", {keys.first()}).toString(),
              "1.4");
}

TEST_F(CDMRM, AuthorityColumnsAndIllegalMovesAreRefused)
{
    const auto editCase = [this](const QString& key, const std::function<void(TCDMCDS&)>& change) {
        return [this, key, change] {
            auto* cds = openBy<TCDMCDS>("CDMID", key);
            cds->Edit();
            change(*cds);
            cds->Post();
            return Apply(*cds);
        };
    };
    const auto newCase = [this](const std::function<void(TCDMCDS&)>& change) {
        return [this, change] {
            const QString key = NewGuidString();
            auto* cds = openBy<TCDMCDS>("CDMID", key);
            cds->Append();
            cds->CDMID->setAsString(key);
            cds->CDMSTATUS->setAsString("編輯中");
            cds->KaUSERID->setAsString(seed::kProfessional);
            change(*cds);
            cds->Post();
            return Apply(*cds);
        };
    };
    const auto editDocument = [this](const QString& document,
                                     const std::function<void(TCDMATTSCDS&)>& change) {
        return [this, document, change] {
            auto* cds = documents(kSupervising, 4);
            cds->ClientDataSet()->Locate("CDMATTSID", document);
            cds->Edit();
            change(*cds);
            cds->Post();
            return Apply(*cds);
        };
    };
    struct Case {
        const char* what;
        std::function<QString()> step;
    };
    const Case cases[] = {
        {"the permit numbers", editCase(kEditing, [](TCDMCDS& c) { c.CAMUSELIC->setAsString("偽造"); })},
        {"the officer", editCase(kEditing, [](TCDMCDS& c) { c.USERID->setAsString("FD0001"); })},
        {"acceptance by the client",
         editCase(kEditing, [](TCDMCDS& c) { c.CDMSTATUS->setAsString("監造中"); })},
        {"closing by the client",
         editCase(kSupervising, [](TCDMCDS& c) { c.CDMSTATUS->setAsString("已結案"); })},
        {"withdrawal of an accepted case",
         editCase(kSupervising, [](TCDMCDS& c) { c.CDMSTATUS->setAsString("編輯中"); })},
        {"a new case already registered", newCase([](TCDMCDS& c) { c.CDMSTATUS->setAsString("已掛號"); })},
        {"a plan review not yet closed", newCase([](TCDMCDS& c) { c.CAMID->setAsString(kOpenPlan); })},
        {"another's professional",
         newCase([](TCDMCDS& c) { c.KaUSERID->setAsString(seed::kOtherProfessional); })},
        {"the officer's note on a document",
         editDocument(kPlainDocument, [](TCDMATTSCDS& d) { d.CDMATTSMEMO->setAsString("自己註記"); })},
        {"a kind of no list",
         editDocument(kPlainDocument, [](TCDMATTSCDS& d) { d.CDMATTSKIND->setAsString("8.1"); })},
        {"a kind of another category",
         editDocument(kPlainDocument, [](TCDMATTSCDS& d) { d.CDMATTSKIND->setAsString("5.1"); })},
        {"the authority's history kind", [this] { return addHistory(kSupervising, "退件"); }},
        {"the officer's note on a work row",
         [this] {
             auto* work = openBy<TCDMWorkCDS>("CDMID", kSupervising);
             work->Last();
             work->Edit();
             work->CDMSNAME->setAsString("王小明");
             work->Post();
             return Apply(*work);
         }},
    };
    const QString before =
        server
            .scalar(
                "SELECT group_concat(CDMSTATUS || COALESCE(USERID, '') || COALESCE(CAMUSELIC, ''))"
                " FROM CDM")
            .toString();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_FALSE(c.step().isEmpty());
    }
    EXPECT_EQ(server
                  .scalar("SELECT group_concat(CDMSTATUS || COALESCE(USERID, '') || COALESCE(CAMUSELIC, ''))"
                          " FROM CDM")
                  .toString(),
              before);
    EXPECT_EQ(server.scalar("SELECT COUNT(*) FROM CDMHISTORY").toInt(), 2);
    EXPECT_EQ(server
                  .scalar("SELECT COUNT(*) FROM CDMATTS WHERE CDMATTSMEMO = '自己註記' OR CDMATTSKIND IN "
                          "('8.1', '5.1')")
                  .toInt(),
              0);
}

TEST_F(CDMRM, ACaseLivesItsLifeAsTheListWindowAndTheAuthorityMoveIt)
{
    // Registration from the list: the status, then the history row, then its time and kind on
    // the same list row (the server's application time must not stand in the way).
    auto* rows = list("M.CDMID = " + QuotedStr(kEditing));
    rows->Edit();
    rows->CDMSTATUS->setAsString("已掛號");
    rows->Post();
    ASSERT_EQ(Apply(*rows), QString());
    EXPECT_FALSE(server.scalar("SELECT ADATE FROM CDM WHERE CDMID = ?", {kEditing}).isNull());
    ASSERT_EQ(addHistory(kEditing, "掛號"), QString());
    rows->Edit();
    rows->LHDATE->setAsDateTime(QDateTime::currentDateTime());
    rows->LHKIND->setAsString("掛號");
    rows->Post();
    ASSERT_EQ(Apply(*rows), QString());

    // Returned, registered again and withdrawn: back to "已退件"; a wrong target is refused.
    admin({"cdm-return", kEditing, "--memo", "缺委託書"});
    EXPECT_EQ(status(kEditing), "已退件");
    rows = list("M.CDMID = " + QuotedStr(kEditing));
    rows->Edit();
    rows->CDMSTATUS->setAsString("已掛號");
    rows->Post();
    ASSERT_EQ(Apply(*rows), QString());
    ASSERT_EQ(addHistory(kEditing, "掛號"), QString());
    for (const char* target : {"編輯中", "已退件"}) {
        auto* cdm = openBy<TCDMCDS>("CDMID", kEditing);
        cdm->Edit();
        cdm->CDMSTATUS->setAsString(target);
        cdm->Post();
        EXPECT_EQ(Apply(*cdm).isEmpty(), QLatin1String(target) == QLatin1String("已退件")) << target;
    }
    ASSERT_EQ(addHistory(kEditing, "取消掛件"), QString());

    // Registered once more, accepted, supervised, applied for closing, closed.
    rows = list("M.CDMID = " + QuotedStr(kEditing));
    rows->Edit();
    rows->CDMSTATUS->setAsString("已掛號");
    rows->Post();
    ASSERT_EQ(Apply(*rows), QString());
    EXPECT_EQ(admin({"cdm-accept", kEditing, "FD0001"}), kEditing + " 監造中 案件號 2002 承辦人 FD0001\n");
    rows = list("M.CDMID = " + QuotedStr(kEditing));
    EXPECT_EQ(rows->CDMNUM->AsInteger(), 2002);
    EXPECT_EQ(rows->LHKIND->AsString(), "受理");
    EXPECT_EQ(rows->USERNAME->AsString(), "陳承辦");
    rows->Edit();
    rows->CDMSTATUS->setAsString("結案中");
    rows->Post();
    ASSERT_EQ(Apply(*rows), QString());
    ASSERT_EQ(addHistory(kEditing, "申請結案", "工程完工"), QString());

    // While closing, the case's data stay; its own number and a reply still go.
    auto* cdm = openBy<TCDMCDS>("CDMID", kEditing);
    cdm->Edit();
    cdm->SAMKIND->setAsString("SRC造");
    cdm->Post();
    EXPECT_FALSE(Apply(*cdm).isEmpty());
    cdm = openBy<TCDMCDS>("CDMID", kEditing);
    cdm->Edit();
    cdm->USERCDMID->setAsString("結-1");
    cdm->LHKIND->setAsString("案件回覆");
    cdm->Post();
    EXPECT_EQ(Apply(*cdm), QString());
    ASSERT_EQ(addHistory(kEditing, "案件回覆", "補件"), QString());

    EXPECT_EQ(admin({"cdm-close", kEditing}), kEditing + " 已結案\n");
    EXPECT_EQ(Column(*openBy<TCDMHistoryCDS>("CDMID", kEditing), "HKIND"),
              QStringList({"結案", "案件回覆", "申請結案", "受理", "取消掛件", "掛號", "退件", "掛號"}));
}

TEST_F(CDMRM, AnnotatedDocumentsAndWorkRowsStayAndTheListDeletesOnlyCasesBeingEdited)
{
    const auto deleteDocument = [this](const QString& key, int category, const QString& document) {
        auto* cds = documents(key, category);
        EXPECT_TRUE(cds->ClientDataSet()->Locate("CDMATTSID", document));
        cds->Delete();
        return Apply(*cds);
    };
    EXPECT_FALSE(deleteDocument(kSupervising, 4, kAnnotatedDocument).isEmpty());
    admin({"cdm-note-document", kPlainDocument, "FD0001", "照片模糊"});
    EXPECT_FALSE(deleteDocument(kSupervising, 4, kPlainDocument).isEmpty()) << "annotated after it was read";

    // A site check goes even when the case is closed, with its content; the plan does not.
    const QString check = NewGuidString();
    server.exec(
        "INSERT INTO CDMATTS (CDMATTSID, CDMID, CDMATTSKIND, CDMATTSNAME) VALUES (?, ?, '4.1', 'x.pdf')",
        {check, kSupervising});
    server.exec("INSERT INTO CDMFILES (CDMATTSGUID, CDMFILE) VALUES (?, 'x')", {check});
    server.exec("UPDATE CDM SET CDMSTATUS = '已結案' WHERE CDMID = ?", {kSupervising});
    EXPECT_EQ(deleteDocument(kSupervising, 4, check), QString());
    EXPECT_EQ(server.scalar("SELECT COUNT(*) FROM CDMFILES WHERE CDMATTSGUID = ?", {check}).toInt(), 0);
    const QString plan = documents(kSupervising, 2)->CDMATTSID->AsString();
    EXPECT_FALSE(deleteDocument(kSupervising, 2, plan).isEmpty());

    auto* work = openBy<TCDMWorkCDS>("CDMID", kSupervising);
    work->First();
    work->Delete();
    EXPECT_FALSE(Apply(*work).isEmpty()) << "annotated";
    work = openBy<TCDMWorkCDS>("CDMID", kSupervising);
    work->Last();
    work->Delete();
    EXPECT_EQ(Apply(*work), QString());

    auto* rows = list(QString());
    ASSERT_TRUE(rows->ClientDataSet()->Locate("CDMID", kSupervising));
    rows->Delete();
    EXPECT_FALSE(Apply(*rows).isEmpty());
    rows = list(QString());
    ASSERT_TRUE(rows->ClientDataSet()->Locate("CDMID", kEditing));
    server.exec("INSERT INTO CDMATTS (CDMATTSID, CDMID, CDMATTSKIND) VALUES ('{D}', ?, '1.1')", {kEditing});
    server.exec("INSERT INTO CDMFILES (CDMATTSGUID) VALUES ('{D}')");
    rows->Delete();
    EXPECT_EQ(Apply(*rows), QString());
    for (const char* table : {"CDM", "CDMATTS", "CDMHISTORY", "CDMWORK"})
        EXPECT_EQ(
            server
                .scalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE CDMID = ?").arg(QLatin1String(table)),
                        {kEditing})
                .toInt(),
            0)
            << table;
    EXPECT_EQ(server.scalar("SELECT COUNT(*) FROM CDMFILES WHERE CDMATTSGUID = '{D}'").toInt(), 0);
}

TEST_F(CDMRM, HistoryAndWorkRowsNameTheSessionUserAtTheServersTime)
{
    const QString before = localserver::StoredNow();
    // A history row dated long ago in the officer's name.
    auto* history = openBy<TCDMHistoryCDS>("CDMID", kSupervising);
    history->Append();
    history->CDMID->setAsString(kSupervising);
    history->HDATE->setAsDateTime(QDateTime(QDate(2001, 1, 1), QTime(0, 0)));
    history->HKIND->setAsString("案件回覆");
    history->USERNAME->setAsString("陳承辦");
    history->Post();
    ASSERT_EQ(Apply(*history), QString());
    EXPECT_EQ(
        server
            .scalar("SELECT USERNAME FROM CDMHISTORY WHERE CDMID = ? AND HKIND = '案件回覆'", {kSupervising})
            .toString(),
        "王小明");
    EXPECT_GE(
        server.scalar("SELECT HDATE FROM CDMHISTORY WHERE CDMID = ? AND HKIND = '案件回覆'", {kSupervising})
            .toString(),
        before);

    // A work row reported as the officer, dated long ago.
    auto* work = openBy<TCDMWorkCDS>("CDMID", kSupervising);
    work->Append();
    work->CDMID->setAsString(kSupervising);
    work->CDMEDATE->setAsDateTime(QDateTime(QDate(2001, 1, 1), QTime(0, 0)));
    work->CDMUMEMO->setAsString("二樓配管");
    work->CDMUNAME->setAsString("陳承辦");
    work->Post();
    ASSERT_EQ(Apply(*work), QString());
    EXPECT_EQ(
        server
            .scalar("SELECT CDMUNAME || '|' || (CDMEDATE >= ?) FROM CDMWORK WHERE CDMUMEMO = '二樓配管'",
                    {before})
            .toString(),
        "王小明|1");

    // Another user of the case (his company) neither rewrites nor deletes 王小明's rows.
    CDMRMClient company(server);
    company.as(seed::kCompany, TKaUserKind_KaCOMPANY, QString(), QStringLiteral("消防檢修股份有限公司"));
    const struct {
        const char* what;
        std::function<void(TCDMWorkCDS&)> change;
    } changes[] = {
        {"the text rewritten",
         [](TCDMWorkCDS& w) {
             w.Edit();
             w.CDMUMEMO->setAsString("改寫");
             w.Post();
         }},
        {"the row deleted", [](TCDMWorkCDS& w) { w.Delete(); }},
    };
    for (const auto& c : changes) {
        SCOPED_TRACE(c.what);
        auto* theirs = openBy<TCDMWorkCDS>("CDMID", kSupervising, &company);
        ASSERT_TRUE(theirs->Locate("CDMUMEMO", QStringLiteral("二樓配管")));
        c.change(*theirs);
        EXPECT_FALSE(Apply(*theirs).isEmpty());
        EXPECT_EQ(server.scalar("SELECT COUNT(*) FROM CDMWORK WHERE CDMUMEMO = '二樓配管'").toInt(), 1);
    }
    // Its author still does.
    auto* own = openBy<TCDMWorkCDS>("CDMID", kSupervising);
    ASSERT_TRUE(own->Locate("CDMUMEMO", QStringLiteral("二樓配管")));
    own->Edit();
    own->CDMUMEMO->setAsString("二樓配管完成");
    own->Post();
    EXPECT_EQ(Apply(*own), QString());
}

TEST_F(CDMRM, DocumentNamesPassTheUploadRules)
{
    auto* general = documents(kSupervising, 1);
    for (const RefusedName& n : RefusedAttachmentNames()) {
        SCOPED_TRACE(n.what);
        general->Append();
        general->CDMATTSID->setAsString(NewGuidString());
        general->CDMID->setAsString(kSupervising);
        general->CDMATTSNAME->setAsString(n.name);
        general->Post();
        EXPECT_TRUE(Apply(*general).startsWith("系統禁止上傳:"));
    }
    EXPECT_EQ(server.scalar("SELECT COUNT(*) FROM CDMATTS WHERE CDMATTSNAME LIKE 'x.%'").toInt(), 0);
}
