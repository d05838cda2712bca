// The inspection-report data module end to end: the real dataset classes over the real channel
// against the real localserver in-process. Every provider opens with its declared fields; the
// list takes the conditions the list window sends and refuses others; each user sees the cases
// of his own; a case with its pages and attachments round-trips through one apply; the
// authority's columns and illegal status moves are refused; filing, the company's signature and
// the cancellation go through in the order the client applies them; the archive providers serve
// archived cases only; the second professional, the marker row and deletion from the list.

#include "tests/localserver/providers/providerserver.h"

#include "cases/ccm_cdm/ccmrmcds.h"
#include "framework/core/dates.h"
#include "framework/core/guid.h"
#include "framework/data/sqlgen.h"
#include "localserver/providers/pubrmmodule.h"
#include "platform/data/dataerror.h"

#include <gtest/gtest.h>

#include <functional>

using namespace casedesk;
using namespace casedesk::ccmrm;
using namespace casedesk::test;
namespace seed = casedesk::localserver::seed;

namespace {

// The number replaces the last digit of the GUID, so it must stay a single digit: 3 gives a key
// ending in 0003}, while 10 would make the last group 13 digits long.
QString SeedCase(int n)
{
    return QStringLiteral("{CC3E5EED-0000-4000-8000-00000000000%1}").arg(n);
}
// The seeded cases: 1 編輯中, 2 待簽章, 3 申報中 (no company), 4 已受理, 5 已退件, 6 已受理 and
// archived; 7 belongs to another professional.
const QString kEditing = SeedCase(1), kAwaiting = SeedCase(2), kFiled = SeedCase(3), kAccepted = SeedCase(4),
              kReturned = SeedCase(5), kArchived = SeedCase(6), kOthers = SeedCase(7);

// Walks the whole dataset in its current order, so the result also shows the server's sorting. The
// cursor is left at the end, so a caller that reads a field afterwards has to move it first. An
// empty dataset gives an empty list.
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
    // The return value is compared with 0, and only then is the empty string answered. Comparing
    // with QString() therefore means "applied" throughout the tests, and any other text is the
    // refusal itself.
    return cds.ApplyUpdates(0) == 0 ? QString() : cds.LastReconcileMessage();
}

// GoogleTest constructs a new fixture for each test, so each one has its own server object and
// client. Within one test all clients made on the server share its data, which lets one user's
// step be seen by another.
class CCMRM : public ::testing::Test {
protected:
    // Steps run as the professional with his company unless a test passes another client. Tests
    // that need the company, the assistant or a stranger create a second client on the same server
    // and give it its own identity.
    CCMRM() { client.as(seed::kProfessional, TKaUserKind_KaUSER, seed::kCompany); }

    // One case as master with its two detail datasets. The details hang on the dataset fields of
    // ccm, so applying ccm alone sends changed pages and attachments along. The struct only points
    // to the datasets and deletes nothing.
    struct Case {
        TCCMCDS* ccm;
        TCCMPageCDS* pages;
        TCCMATTSCDS* atts;
    };
    // Opens one case as the given client, or as the fixture's professional when none is given. A
    // key that is unknown or belongs to someone else gives an empty dataset and no error, so a new
    // case starts by opening its fresh key.
    Case open(const QString& key, CCMRMClient* as = nullptr)
    {
        CCMRMClient& c = as ? *as : client;
        Case k;
        k.ccm = c.make<TCCMCDS>();
        // The details are bound to the master before it is opened, so the rows that come with the
        // case are available through them.
        k.pages = TBaseGenCDS::CreateByDataSetField<TCCMPageCDS>(k.ccm, k.ccm->qCCMPage);
        k.atts = TBaseGenCDS::CreateByDataSetField<TCCMATTSCDS>(k.ccm, k.ccm->qCCMATTS);
        k.ccm->ParamCCMID->setAsString(key);
        k.ccm->Open();
        return k;
    }

    // Opens a provider with just one parameter set; a provider with several parameters keeps the
    // others unset, which the user search relies on for its incomplete query.
    template <class T>
    T* openBy(const char* param, const QString& value, CCMRMClient* as = nullptr)
    {
        T* cds = (as ? *as : client).make<T>();
        cds->Params().ParamByName(QLatin1String(param)).setAsString(value);
        cds->Open();
        return cds;
    }

    // Reads the table directly, past the providers and their per-user filtering, so it shows what
    // was really stored and not what a dataset still holds in memory.
    QString status(const QString& key)
    {
        return server.scalar("SELECT KaSTATUS FROM CCM WHERE CCMID = ?", {key}).toString();
    }

    // Stores a content record (new or existing) with the given columns, as the client does.
    QString storeFile(const QString& attachment, const std::function<void(TCCMFilesCDS&)>& change,
                      CCMRMClient* as = nullptr)
    {
        // Whether to insert or to edit depends on what this user can see. A record hidden from him
        // looks missing, so the code takes the insert path and the server has to refuse it, as the
        // ownership test expects.
        auto* files = openBy<TCCMFilesCDS>("CCMGUID", attachment, as);
        if (files->IsEmpty()) {
            files->Append();
            files->CCMGUID->setAsString(attachment);
        } else {
            files->Edit();
        }
        change(*files);
        files->Post();
        return Apply(*files);
    }

    // Stores the role's certificate in the case's certificate record, as the filing does.
    QString storeCertificate(const QString& key, int role, CCMRMClient* as = nullptr)
    {
        // A case has one certificate record for both roles, so the second role to store edits the
        // row of the first and leaves that certificate in place. Role 2 fills CCMM2CER and any
        // other value CCMM3CER; role 2 stores the bytes "DER-M2".
        auto* cer = openBy<TCCMCERCDS>("CCMID", key, as);
        if (cer->IsEmpty()) {
            cer->Append();
            cer->CCMID->setAsString(key);
        } else {
            cer->Edit();
        }
        (role == 2 ? cer->CCMM2CER : cer->CCMM3CER)
            ->setAsBytes(QByteArray("DER-M") + QByteArray::number(role));
        cer->Post();
        return Apply(*cer);
    }

    // The server must be declared before the client: members are constructed in this order and
    // destroyed in reverse, so the client never outlives the server it refers to.
    ProviderServer server;
    CCMRMClient client{server};
};

}  // namespace

TEST_F(CCMRM, EveryProviderOpensWithItsDeclaredFieldsInOrder)
{
    // File contents are looked up by attachment and not by case, so the provider loop needs the id
    // of a real attachment besides the case key.
    const QString letter =
        server.scalar("SELECT CCMATTSID FROM CCMATTS WHERE CCMID = ? AND CCMSEQ = 1", {kEditing}).toString();
    for (const CCMRMProviderClass& c : CCMRMProviderClasses()) {
        SCOPED_TRACE(c.provider.toStdString());
        TBaseCCMRMCDS* cds = c.create(client.connection());
        for (int i = 0; i < cds->Params().Count(); ++i) {
            data::Param& p = cds->Params()[i];
            // Parameters are filled by name with values that suit their type of key. A name not
            // listed here gets the case key, so a new provider with another kind of parameter
            // needs its own branch.
            p.setAsString(p.Name() == "CCMGUID"    ? letter
                          : p.Name() == "USERID4"  ? QStringLiteral("6789")
                          : p.Name() == "USERNAME" ? QStringLiteral("王小明")
                                                   : kEditing);
        }
        ASSERT_NO_THROW(cds->Open());
        // The fields of the opened dataset are compared with those of a second instance that was
        // never opened. A column that the server adds, drops, retypes or moves shows up as a
        // difference.
        EXPECT_EQ(cds->ClientDataSet()->FieldMetas(), c.make()->ClientDataSet()->FieldMetas());
    }
    // The names of officer, professional, assistant and company are read back as display columns
    // of the case, and the details must arrive sorted, with the application form's number 0 ahead
    // of the other attachments.
    const Case accepted = open(kAccepted);
    EXPECT_EQ(accepted.ccm->USERNAME->AsString(), "陳承辦");
    EXPECT_EQ(accepted.ccm->KaUSERNAME->AsString(), "王小明");
    EXPECT_EQ(accepted.ccm->KaSUBUSERNAME->AsString(), "張雅婷");
    EXPECT_EQ(accepted.ccm->KaCOMPNAME->AsString(), "消防檢修股份有限公司");
    EXPECT_EQ(Column(*accepted.atts, "CCMSEQ"), QStringList({"0", "1", "2"}));
    EXPECT_EQ(Column(*accepted.pages, "CCMDISP"), QStringList({"1", "2"}));
    auto* find = openBy<TKaUserFindCDS>("USERID4", "6789");
    EXPECT_TRUE(find->IsEmpty()) << "the name is needed too";
    // The dataset is closed before the missing parameter is set, because the query runs on Open;
    // USERID4 keeps its value from the first attempt.
    find->Close();
    find->ParamUSERNAME->setAsString("王小明");
    find->Open();
    EXPECT_EQ(Column(*find, "KaUSERID"), QStringList({seed::kProfessional}));
    auto* kinds = client.make<TCCMAttsKindCDS>();
    kinds->Open();
    EXPECT_EQ(Column(*kinds, "CCMATTSKIND").first(), "00") << "the application form's kind comes first";
    EXPECT_EQ(Column(*openBy<TCCMHistoryCDS>("CCMID", kReturned), "BACKMEMO"),
              QStringList({"滅火器改善期限未填"}));
}

TEST_F(CCMRM, TheListTakesTheConditionsTheListWindowSendsAndRefusesOthers)
{
    // The name holds an underscore and square brackets, which LIKE treats as pattern characters in
    // some SQL dialects, so it shows that the search text survives the trip. The row has no
    // address, which matters for the combined query further down.
    server.exec("INSERT INTO CCM (CCMID, KaSTATUS, SBMNAME, KaUSERID) VALUES (?, '編輯中', 'A_B[棟]大樓', ?)",
                {NewGuidString(), seed::kProfessional});
    auto* list = client.make<TCCMListCDS>();
    // Builds a condition with the client's own generator, passes the text as a parameter and
    // reopens the list. The names are sorted, so the expectations do not depend on the list's own
    // order.
    const auto query = [&](const std::function<void(TBaseSQLGen&)>& build) {
        TBaseSQLGen gen;
        build(gen);
        list->Close();
        TBaseSQLGen::SetParamCondition(list->Params(), gen.GenWhere());
        list->Open();
        QStringList names = Column(*list, "SBMNAME");
        names.sort();
        return names;
    };
    const QString accepted = QStringLiteral("'已受理'");
    // Five names are expected: the professional's four seeded cases that are not accepted (1, 2, 3
    // and 5) and the row inserted above.
    EXPECT_EQ(query([&](TBaseSQLGen& g) { g.Where("M.KaSTATUS <> " + accepted); }),
              QStringList({"A_B[棟]大樓", "光明診所", "和平商場", "幸福大樓", "長安辦公大樓"}))
        << "an empty query: every case not yet accepted";
    EXPECT_EQ(query([&](TBaseSQLGen& g) {
                  g.Where("M.KaSTATUS = " + accepted);
                  g.WhereBetweenDate("M.ADATE", QDate::currentDate().addDays(-30), QDate::currentDate());
              }),
              QStringList({"仁愛醫院"}))
        << "accepted 30 days ago at 15:00, from the first day on";
    // The range starts one day later than the acceptance, so the same case drops out. Together
    // with the query before it, this pins the lower bound to the exact day.
    EXPECT_EQ(query([&](TBaseSQLGen& g) {
                  g.Where("M.KaSTATUS = " + accepted);
                  g.WhereBetweenDate("M.ADATE", QDate::currentDate().addDays(-29), QDate::currentDate());
              }),
              QStringList());
    EXPECT_EQ(query([](TBaseSQLGen& g) { g.WhereLike("M.SBMNAME", "%A_B[棟]%"); }),
              QStringList({"A_B[棟]大樓"}));
    // Both conditions must hold. The first alone would also match the inserted case and 長安辦公大樓;
    // the address leaves one.
    EXPECT_EQ(query([](TBaseSQLGen& g) {
                  g.WhereLike("M.SBMNAME", "%大%");
                  g.WhereLike("M.SBMADDR", "%大安區%");
              }),
              QStringList({"幸福大樓"}));
    // Collecting the names left the cursor behind the last row, so it has to return to the only
    // match before a field is read.
    list->First();
    EXPECT_EQ(list->S103NAME->AsString(), "大安分隊");

    // The texts try, in order, a second statement, a subquery, an unknown column, an unknown table
    // alias and a function call. The server must refuse each one when the list opens and not run
    // it in part.
    for (const char* text : {"1 = 1; DELETE FROM CCM", "M.SBMNAME = (SELECT KaUSERID FROM KaUSER)",
                             "M.NOSUCH = 1", "X.KaSTATUS = '已受理'", "UPPER(M.SBMNAME) = 'A'"}) {
        list->Close();
        TBaseSQLGen::SetParamCondition(list->Params(), QString::fromUtf8(text));
        EXPECT_EQ(RemoteFailure([&] { list->Open(); }).first, localserver::kProviderErrorClass) << text;
    }
    // This condition has a form that the list accepts, so the refusal comes from the provider it
    // is sent to and not from the text.
    auto* cases = client.make<TCCMCDS>();
    TBaseSQLGen::SetParamCondition(cases->Params(), "M.KaSTATUS = '已受理'");
    EXPECT_EQ(RemoteFailure([&] { cases->Open(); }).first, localserver::kProviderErrorClass)
        << "only the list takes conditions";
}

TEST_F(CCMRM, EachUserSeesTheCasesOfHisOwn)
{
    struct Row {
        const char* who;
        const char* id;
        TKaUserKind kind;
        const char* comp;
        int cases;
    };
    // The professional has cases 1 to 6. The company sees one fewer because case 3 names no
    // company, which gives 5. The colleague shares that company but gets 0: belonging to the same
    // company does not open another professional's cases.
    const Row rows[] = {
        {"professional", seed::kProfessional, TKaUserKind_KaUSER, seed::kCompany, 6},
        {"assistant", seed::kAssistant, TKaUserKind_KaSUBUSER, "", 6},
        {"company (one case is filed alone)", seed::kCompany, TKaUserKind_KaCOMPANY, seed::kCompany, 5},
        {"other professional", seed::kOtherProfessional, TKaUserKind_KaUSER, seed::kOtherCompany, 1},
        {"colleague", seed::kColleague, TKaUserKind_KaUSER, seed::kCompany, 0}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.who);
        // Each row gets its own client, so no identity carries over from the row before it.
        CCMRMClient user(server);
        user.as(QString::fromUtf8(r.id), r.kind, QString::fromUtf8(r.comp));
        auto* list = user.make<TCCMListCDS>();
        list->Open();
        EXPECT_EQ(list->RecordCount(), r.cases);
    }
    EXPECT_TRUE(open(kOthers).ccm->IsEmpty());
    const QString theirs =
        server.scalar("SELECT CCMATTSID FROM CCMATTS WHERE CCMID = ? AND CCMSEQ = 1", {kOthers}).toString();
    EXPECT_TRUE(openBy<TCCMFilesCDS>("CCMGUID", theirs)->IsEmpty());
    // The foreign record was invisible, so this attempt arrives as an insert under an id that
    // already has contents. The refusal alone is not enough; the stored bytes are read afterwards
    // to see that they were not replaced.
    EXPECT_FALSE(storeFile(theirs, [](TCCMFilesCDS& f) { f.CCMFILE->setAsBytes("mine"); }).isEmpty());
    EXPECT_NE(server.scalar("SELECT CCMFILE FROM CCMFILES WHERE CCMGUID = ?", {theirs}).toByteArray(),
              "mine");
}

TEST_F(CCMRM, ACaseWithItsPagesAndAttachmentsRoundTripsThroughOneApply)
{
    const QString key = NewGuidString();
    Case c = open(key);
    ASSERT_TRUE(c.ccm->IsEmpty());
    c.ccm->Append();
    c.ccm->CCMID->setAsString(key);
    c.ccm->KaSTATUS->setAsString("編輯中");
    c.ccm->MCIDKIND->setAsString("身分證號");
    c.ccm->MNAME->setAsString("林管理");
    c.ccm->MBIRTHDAY->setAsDateTime(QDateTime(QDate(1970, 1, 2), QTime()));
    c.ccm->SBMNAME->setAsString("測試大樓");
    c.ccm->BUFLOOR->setAsInteger(12);
    c.ccm->AREA->setAsString("1234.567");
    c.ccm->IYEAR->setAsInteger(2025);
    c.ccm->ISEQ->setAsString("上半年");
    c.ccm->FMETHOD->setAsString("【檢修申報表】\r\n第一行\r\n");
    c.ccm->S103->setAsString("101");
    c.ccm->KaUSERID->setAsString(seed::kProfessional);
    c.ccm->KaSUBUSERID->setAsString(seed::kAssistant);
    c.ccm->KaCOMPID->setAsString(seed::kCompany);
    c.ccm->KaUSERNAME->setAsString("顯示用");  // not applied
    c.ccm->Post();
    // Pages are entered as 2, 1, and so are the attachments below. When they come back as 1, 2,
    // the order must come from the server and not from the order of entry.
    for (int code : {2, 1}) {
        c.pages->Append();
        c.pages->CCMPAGEGUID->setAsString(NewGuidString());
        c.pages->CCMCODEID->setAsInteger(code);
        c.pages->CCMDATA->setAsString(QStringLiteral("1=甲\r\n257=備註%1").arg(code));
        c.pages->CCMPAGENOTE->setAsString(QStringLiteral("%1F-屋頂").arg(code));
        c.pages->Post();
    }
    for (int seq : {2, 1}) {
        c.atts->Append();
        c.atts->CCMATTSID->setAsString(NewGuidString());
        c.atts->CCMSEQ->setAsInteger(seq);
        c.atts->CCMATTSKIND->setAsString(seq == 1 ? "01" : "31");
        c.atts->FILENAME->setAsString(seq == 1 ? "委託書" : "平面圖");
        c.atts->EXT->setAsString(seq == 1 ? "doc" : "jpg");
        c.atts->Post();
    }
    // Only the master is applied; the two pages and two attachments travel with it as nested
    // changes.
    ASSERT_EQ(Apply(*c.ccm), QString());

    const Case back = open(key);
    ASSERT_EQ(back.ccm->RecordCount(), 1);
    const data::ClientDataSet* a = c.ccm->ClientDataSet();
    const data::ClientDataSet* b = back.ccm->ClientDataSet();
    // Compares each stored column of the case with what was entered. Nested datasets are skipped
    // because they are checked row by row below, and fields without provider flags because they
    // are not applied: KaUSERNAME was set to a dummy text and must differ.
    for (int i = 0; i < a->FieldCount(); ++i) {
        const data::Field* f = a->Fields(i);
        if (f->DataType() == data::FieldType::DataSet || f->providerFlags() == data::ProviderFlags())
            continue;
        EXPECT_EQ(b->FieldByName(f->FieldName())->Value(), f->Value()) << f->FieldName().toStdString();
    }
    EXPECT_EQ(back.ccm->KaUSERNAME->AsString(), "王小明") << "the server's name, not the client's";
    EXPECT_TRUE(back.ccm->CDATE->IsNull());
    EXPECT_EQ(Column(*back.pages, "CCMCODEID"), QStringList({"1", "2"})) << "by display order";
    // The CR LF inside the page data must come back unchanged, since it separates the entries of
    // the text.
    EXPECT_EQ(Column(*back.pages, "CCMDATA"), QStringList({"1=甲\r\n257=備註1", "1=甲\r\n257=備註2"}));
    EXPECT_EQ(Column(*back.atts, "FILENAME"), QStringList({"委託書", "平面圖"})) << "by running number";
    EXPECT_EQ(Column(*back.atts, "EXT"), QStringList({"doc", "jpg"}));

    // An upload: the content first (before its attachment row exists), then the record.
    const QString attachment = NewGuidString();
    // The content is accepted although no attachment row refers to its id yet. The same id is used
    // for the row added afterwards, and that is what links the two.
    ASSERT_EQ(storeFile(attachment, [](TCCMFilesCDS& f) { f.CCMFILE->setAsBytes(QByteArray(1500, 'x')); }),
              QString());
    back.atts->Append();
    back.atts->CCMATTSID->setAsString(attachment);
    back.atts->CCMSEQ->setAsInteger(3);
    back.atts->CCMATTSKIND->setAsString("99");
    back.atts->FILENAME->setAsString("照片");
    back.atts->EXT->setAsString("png");
    back.atts->Post();
    ASSERT_EQ(Apply(*back.ccm), QString());
    const Case again = open(key);
    again.atts->Last();
    // The client never set XSIZE, so the 1500 comes from the server and equals the length of the
    // stored content. It needs a fresh open, and Last() finds the row because the attachments are
    // sorted by number and 3 is the highest.
    EXPECT_EQ(again.atts->XSIZE->AsInteger(), 1500);
}

TEST_F(CCMRM, AuthorityColumnsAndIllegalStatusMovesAreRefused)
{
    // Returns the step as a function and does not run it, so the case is opened only when its row
    // of the table is reached. The inner lambda copies key, change and client because the
    // arguments are gone by then.
    const auto edit = [this](const QString& key, const std::function<void(const Case&)>& change,
                             CCMRMClient* as = nullptr) {
        return [this, key, change, as] {
            const Case c = open(key, as);
            c.ccm->Edit();
            change(c);
            c.ccm->Post();
            return Apply(*c.ccm);
        };
    };
    const auto set = [](const char* field, const QVariant& value) {
        return [field, value](const Case& c) { c.ccm->ClientDataSet()->FieldByName(field)->setValue(value); };
    };
    CCMRMClient assistant(server), company(server);
    assistant.as(seed::kAssistant, TKaUserKind_KaSUBUSER);
    company.as(seed::kCompany, TKaUserKind_KaCOMPANY, seed::kCompany);
    // Each row gives a label for the trace, the step and the exact refusal. The exact text
    // matters: a step that is refused for another reason fails the test too.
    const struct {
        const char* what;
        std::function<QString()> step;
        QString refusal;
    } rows[] = {
        {"officer", edit(kEditing, set("USERID", "FD0002")), data::msg::FieldReadOnly("USERID")},
        {"acceptance time", edit(kEditing, set("ADATE", QDateTime::currentDateTime())),
         data::msg::FieldReadOnly("ADATE")},
        {"archive flag", edit(kEditing, set("ISHISTORY", 1)), data::msg::FieldReadOnly("ISHISTORY")},
        {"officer's flag", edit(kEditing, set("M1ED", "Y")), data::msg::FieldReadOnly("M1ED")},
        {"authority's result", edit(kEditing, set("KaRESULT", "准予備查")),
         data::msg::FieldReadOnly("KARESULT")},
        {"filing time", edit(kEditing, set("CDATE", QDateTime::currentDateTime())),
         data::msg::FieldReadOnly("CDATE")},
        {"signed flag without filing", edit(kEditing, set("M2ED", "Y")), data::msg::FieldReadOnly("M2ED")},
        {"accepted by the client", edit(kFiled, set("KaSTATUS", "已受理")),
         "申報狀態不能由「申報中」改為「已受理」"},
        {"returned by the client", edit(kFiled, set("KaSTATUS", "已退件")),
         "申報狀態不能由「申報中」改為「已退件」"},
        {"filed by the assistant", edit(kEditing, set("KaSTATUS", "申報中"), &assistant),
         "申報狀態不能由「編輯中」改為「申報中」"},
        {"filed by the company", edit(kEditing, set("KaSTATUS", "申報中"), &company),
         "申報狀態不能由「編輯中」改為「申報中」"},
        {"filed without signing",
         edit(kEditing, [](const Case& c) { c.ccm->KaSTATUS->setAsString("待簽章"); }), "專技人員尚未簽章"},
        {"filed without certificate",
         edit(kEditing,
              [](const Case& c) {
                  // Setting the flag together with the status passes the signature check that
                  // stopped the row before. The next check then finds no stored certificate for
                  // the professional.
                  c.ccm->KaSTATUS->setAsString("待簽章");
                  c.ccm->M2ED->setAsString("Y");
              }),
         "未上傳專技人員憑證,無法申報"},
        {"filed with more",
         edit(kEditing,
              [](const Case& c) {
                  // A status move may carry only the columns that belong to it. The building name
                  // is an ordinary editable column, but changing it in the same apply is refused
                  // and named in the message.
                  c.ccm->KaSTATUS->setAsString("待簽章");
                  c.ccm->M2ED->setAsString("Y");
                  c.ccm->SBMNAME->setAsString("改名");
              }),
         "案件單況為「編輯中」,變更申報狀態時不能異動 SBMNAME"},
        {"edited while filed", edit(kFiled, set("SBMNAME", "改名")), "案件單況為「申報中」,資料不可異動"},
        {"a page added while filed",
         edit(kAwaiting,
              [](const Case& c) {
                  // Only the detail changes here and no column of the case is touched, so this
                  // shows that nested rows are guarded by the case's status as well.
                  c.pages->Append();
                  c.pages->CCMPAGEGUID->setAsString(NewGuidString());
                  c.pages->CCMCODEID->setAsInteger(1);
                  c.pages->Post();
              }),
         "您沒有異動這筆資料的權限"},
        {"an attachment numbered as the application form",
         edit(kEditing,
              [](const Case& c) {
                  // Number 0 and kind 00 go together. The filing test adds the permitted pair;
                  // here kind 31 claims the number.
                  c.atts->Append();
                  c.atts->CCMATTSID->setAsString(NewGuidString());
                  c.atts->CCMSEQ->setAsInteger(0);
                  c.atts->CCMATTSKIND->setAsString("31");
                  c.atts->Post();
              }),
         "序號 0 保留給檢修申報申請書(附件類別 00)"},
        {"the company cancels the professional's filing",
         edit(
             kAwaiting,
             [](const Case& c) {
                 // The professional makes these same two changes in the filing test and succeeds.
                 // For the company the clearing of CDATE is what is refused, so the filing time is
                 // not its to remove.
                 c.ccm->KaSTATUS->setAsString("編輯中");
                 c.ccm->CDATE->Clear();
             },
             &company),
         "案件單況為「待簽章」,變更申報狀態時不能異動 CDATE"},
        {"a new case already filed",
         [this] {
             const QString key = NewGuidString();
             const Case c = open(key);
             c.ccm->Append();
             c.ccm->CCMID->setAsString(key);
             c.ccm->KaSTATUS->setAsString("申報中");
             c.ccm->Post();
             return Apply(*c.ccm);
         },
         "新案件的申報狀態必須是「編輯中」"},
        {"a second professional who is the case's own",
         [this] {
             // The case already belongs to this professional, so entering him again as the second
             // one is refused.
             auto* second = openBy<TCCMKaCDS>("CCMID", kEditing);
             second->Append();
             second->CCMID->setAsString(kEditing);
             second->KaUSERID->setAsString(seed::kProfessional);
             second->Post();
             return Apply(*second);
         },
         "第二專技人員不可以是自己"},
        {"a return record by the client",
         [this] {
             // The filing test stores a row in this table right after a cancellation. Here no
             // cancellation has gone before, and the client's row is refused.
             auto* history = openBy<TCCMHistoryCDS>("CCMID", kEditing);
             history->Append();
             history->CCMID->setAsString(kEditing);
             history->BACKDATE->setAsDateTime(QDateTime::currentDateTime());
             history->SENDDATE->setAsDateTime(QDateTime::currentDateTime());
             history->BACKMEMO->setAsString("資料不全");
             history->Post();
             return Apply(*history);
         },
         "退件記錄由消防局記錄"},
        {"the officer's signature",
         [this] {
             // The attachment belongs to the user's own case, which is still being edited, so
             // neither ownership nor status is in the way and the refusal concerns the column
             // alone.
             const QString letter =
                 server.scalar("SELECT CCMATTSID FROM CCMATTS WHERE CCMID = ? AND CCMSEQ = 1", {kEditing})
                     .toString();
             return storeFile(letter, [](TCCMFilesCDS& f) { f.CCMM1SIG->setAsBytes("sig"); });
         },
         data::msg::FieldReadOnly("CCMM1SIG")},
    };
    // A snapshot of status and building name over all cases, compared after the loop to show that
    // the refused steps left them as they were.
    const QString before = server.scalar("SELECT group_concat(KaSTATUS || SBMNAME) FROM CCM").toString();
    for (const auto& r : rows) {
        SCOPED_TRACE(r.what);
        // The steps run one after another on the same data. If one of them went through, later
        // rows could meet another status and fail as well, so look at the first failure first.
        EXPECT_EQ(r.step(), r.refusal);
    }
    EXPECT_EQ(server.scalar("SELECT group_concat(KaSTATUS || SBMNAME) FROM CCM").toString(), before);
    EXPECT_EQ(server.scalar("SELECT COUNT(*) FROM CCMKA").toInt(), 0);
    // The one row is the seeded return of case 5; the refused record must not have been added to
    // it.
    EXPECT_EQ(server.scalar("SELECT COUNT(*) FROM CCMHISTORY").toInt(), 1);
}

// The professional files with a company that signs later; the company signs; the professional
// cancels; he files again alone after the company left the case. Each step in the client's order:
// contents and signatures, certificates, then the case.
TEST_F(CCMRM, FilingSigningAndCancellingGoThroughInTheClientsOrder)
{
    CCMRMClient company(server);
    company.as(seed::kCompany, TKaUserKind_KaCOMPANY, seed::kCompany);
    // The id is chosen before anything is stored, because the form's content goes to the server
    // ahead of the attachment row that will carry the same id.
    const QString form = NewGuidString();
    // Writes "sig" into the named column for each attachment the case has at the time of the call
    // and answers only the refusals, so an empty list means that all were stored. The ids are read
    // anew each time: two in step 1, three once the form has been added.
    const auto file = [&](CCMRMClient* as, const QString& signature) {
        QStringList refusals;
        for (const QString& attachment :
             server.scalar("SELECT group_concat(CCMATTSID) FROM CCMATTS WHERE CCMID = ?", {kEditing})
                 .toString()
                 .split(u',', Qt::SkipEmptyParts))
            refusals << storeFile(
                attachment,
                [&](TCCMFilesCDS& f) { f.ClientDataSet()->FieldByName(signature)->setAsBytes("sig"); }, as);
        refusals.removeAll(QString());
        return refusals;
    };

    // 1. The professional: the new application form's content and his signatures, his certificate,
    //    then the case with the form's record.
    ASSERT_EQ(storeFile(form,
                        [](TCCMFilesCDS& f) {
                            f.CCMFILE->setAsBytes("%PDF application");
                            f.CCMM2SIG->setAsBytes("sig");
                        }),
              QString());
    EXPECT_EQ(file(nullptr, "CCMM2SIG"), QStringList());
    // The certificate must be stored before the case is applied, because the server looks for it
    // when the status changes and refuses the filing without it.
    ASSERT_EQ(storeCertificate(kEditing, 2), QString());
    Case c = open(kEditing);
    c.atts->Append();
    c.atts->CCMATTSID->setAsString(form);
    c.atts->CCMSEQ->setAsInteger(0);
    c.atts->CCMATTSKIND->setAsString("00");
    c.atts->FILENAME->setAsString("檢修申報申請書");
    c.atts->EXT->setAsString("pdf");
    c.atts->Post();
    c.ccm->Edit();
    // The flag has to go in the same apply as the status; sent alone it is refused as read-only.
    c.ccm->M2ED->setAsString("Y");
    c.ccm->KaRESULT->Clear();
    c.ccm->KaSTATUS->setAsString("待簽章");
    c.ccm->Post();
    ASSERT_EQ(Apply(*c.ccm), QString());
    EXPECT_EQ(status(kEditing), "待簽章");
    const QString filedAt = server.scalar("SELECT CDATE FROM CCM WHERE CCMID = ?", {kEditing}).toString();
    EXPECT_FALSE(filedAt.isEmpty()) << "the server notes the filing time";
    EXPECT_EQ(
        server.scalar("SELECT FILENAME FROM CCMATTS WHERE CCMID = ? AND CCMSEQ = 0", {kEditing}).toString(),
        "檢修申報申請書");
    // Three refusals, for the two seeded attachments and the new form. The lock covers the content
    // and not the whole record, as the company's signatures on the same records are accepted next.
    EXPECT_EQ(file(nullptr, "CCMFILE"), QStringList(3, "案件單況為「待簽章」,檔案不可異動"))
        << "no content changes while the company signs";

    // 2. The company: its signatures and certificate, then the status.
    EXPECT_EQ(file(&company, "CCMM3SIG"), QStringList());
    ASSERT_EQ(storeCertificate(kEditing, 3, &company), QString());
    const Case signing = open(kEditing, &company);
    signing.ccm->Edit();
    signing.ccm->KaRESULT->Clear();
    signing.ccm->KaSTATUS->setAsString("申報中");
    signing.ccm->Post();
    ASSERT_EQ(Apply(*signing.ccm), QString());
    EXPECT_EQ(status(kEditing), "申報中");
    // Counts the attachments that carry both signatures. All 3 must, which also shows that the
    // company's write did not clear the professional's signature.
    EXPECT_EQ(server
                  .scalar("SELECT COUNT(*) FROM CCMFILES F JOIN CCMATTS A ON A.CCMATTSID = F.CCMGUID"
                          " WHERE A.CCMID = ? AND F.CCMM2SIG IS NOT NULL AND F.CCMM3SIG IS NOT NULL",
                          {kEditing})
                  .toInt(),
              3);

    // 3. The professional cancels: the case first, then the return record.
    const Case cancel = open(kEditing);
    // The filing time is read before the cancellation clears it, since the return record still
    // needs it as its send date.
    const QDateTime sent = cancel.ccm->CDATE->AsDateTime();
    cancel.ccm->Edit();
    cancel.ccm->KaSTATUS->setAsString("編輯中");
    cancel.ccm->CDATE->Clear();
    cancel.ccm->Post();
    ASSERT_EQ(Apply(*cancel.ccm), QString());
    auto* history = openBy<TCCMHistoryCDS>("CCMID", kEditing);
    history->Append();
    history->CCMID->setAsString(kEditing);
    history->BACKDATE->setAsDateTime(QDateTime(QDate::currentDate(), QTime(23, 59, 59)));
    history->SENDDATE->setAsDateTime(sent);
    // A false name is sent on purpose, to show that the server puts the signed-in user in its
    // place.
    history->BACKUSER->setAsString("冒名");
    history->BACKMEMO->setAsString("取消掛件");
    history->Post();
    ASSERT_EQ(Apply(*history), QString());
    EXPECT_EQ(status(kEditing), "編輯中");
    EXPECT_TRUE(server.scalar("SELECT CDATE FROM CCM WHERE CCMID = ?", {kEditing}).isNull());
    EXPECT_EQ(server.scalar("SELECT BACKUSER FROM CCMHISTORY WHERE CCMID = ?", {kEditing}).toString(),
              "王小明")
        << "the server names who cancelled";

    // 4. Filing alone straight to the authority after the company left the case; running number 0
    //    is not added again.
    EXPECT_EQ(file(nullptr, "CCMM2SIG"), QStringList());
    const Case alone = open(kEditing);
    alone.ccm->Edit();
    // Removing the company needs an apply of its own before the filing, since a status move may
    // not change other columns. With the company gone, the case can go straight to 申報中 without
    // waiting for a signature.
    alone.ccm->KaCOMPID->Clear();
    alone.ccm->Post();
    ASSERT_EQ(Apply(*alone.ccm), QString());
    alone.ccm->Edit();
    // The flag is sent again with the new filing. No certificate is stored a second time; the one
    // from step 1 still satisfies the check.
    alone.ccm->M2ED->setAsString("Y");
    alone.ccm->KaSTATUS->setAsString("申報中");
    alone.ccm->Post();
    ASSERT_EQ(Apply(*alone.ccm), QString());
    EXPECT_EQ(status(kEditing), "申報中");
    EXPECT_EQ(
        server.scalar("SELECT COUNT(*) FROM CCMATTS WHERE CCMID = ? AND CCMSEQ = 0", {kEditing}).toInt(), 1);
}

TEST_F(CCMRM, WithACompanyTheProfessionalFilesToTheAuthorityOnlyWhenTheCompanySignedAlong)
{
    // This case still names a company, and only the professional's certificate is stored at first,
    // so the attempt below fails on the company's part alone.
    ASSERT_EQ(storeCertificate(kReturned, 2), QString());
    const Case c = open(kReturned);
    c.ccm->Edit();
    c.ccm->M2ED->setAsString("Y");
    c.ccm->KaSTATUS->setAsString("申報中");
    c.ccm->Post();
    EXPECT_EQ(Apply(*c.ccm), "專業機構尚未簽章,無法申報");
    ASSERT_EQ(storeCertificate(kReturned, 3), QString()) << "the company's card in the same wizard";
    // The case is opened anew, so the second attempt starts from the stored state and not from the
    // refused edit.
    const Case again = open(kReturned);
    again.ccm->Edit();
    again.ccm->M2ED->setAsString("Y");
    again.ccm->KaRESULT->Clear();
    again.ccm->KaSTATUS->setAsString("申報中");
    again.ccm->Post();
    EXPECT_EQ(Apply(*again.ccm), QString());
    EXPECT_EQ(status(kReturned), "申報中");
    // The result left from the earlier return is cleared together with the new filing; this is a
    // change to KaRESULT that the server accepts.
    EXPECT_TRUE(server.scalar("SELECT KaRESULT FROM CCM WHERE CCMID = ?", {kReturned}).isNull());
}

TEST_F(CCMRM, TheArchiveProvidersServeArchivedCasesAndTheLiveOnesTheOthers)
{
    const auto attachment = [this](const QString& key) {
        return server.scalar("SELECT CCMATTSID FROM CCMATTS WHERE CCMID = ? AND CCMSEQ = 1", {key})
            .toString();
    };
    // Both providers are asked for both kinds of case. Each must find its own and miss the
    // other's, so no content is served twice or falls between them.
    EXPECT_EQ(openBy<T_CCMFilesCDS>("CCMGUID", attachment(kArchived))->RecordCount(), 1);
    EXPECT_TRUE(openBy<TCCMFilesCDS>("CCMGUID", attachment(kArchived))->IsEmpty());
    EXPECT_TRUE(openBy<T_CCMFilesCDS>("CCMGUID", attachment(kAccepted))->IsEmpty());
    EXPECT_EQ(openBy<TCCMFilesCDS>("CCMGUID", attachment(kAccepted))->RecordCount(), 1);
    // Rows are inserted for the archived and for the live case. An empty answer for the live one
    // therefore comes from the provider's filter and not from a missing row.
    server.exec("INSERT INTO CCMCERHIS (CCMID, CCMM2CER) VALUES (?, 'der')", {kArchived});
    server.exec("INSERT INTO CCMCERHIS (CCMID, CCMM2CER) VALUES (?, 'der')", {kAccepted});
    EXPECT_EQ(openBy<T_CCMCERCDS>("CCMID", kArchived)->RecordCount(), 1);
    EXPECT_TRUE(openBy<T_CCMCERCDS>("CCMID", kAccepted)->IsEmpty())
        << "a live case is not served as archived";
    // Being archived does not widen access: another professional still finds nothing.
    CCMRMClient other(server);
    other.as(seed::kOtherProfessional, TKaUserKind_KaUSER, seed::kOtherCompany);
    EXPECT_TRUE(openBy<T_CCMFilesCDS>("CCMGUID", attachment(kArchived), &other)->IsEmpty());
}

TEST_F(CCMRM, TheSecondProfessionalAndTheMarkerRowFollowTheCase)
{
    auto* second = openBy<TCCMKaCDS>("CCMID", kEditing);
    second->Append();
    second->CCMID->setAsString(kEditing);
    second->KaUSERID->setAsString("Z999999999");
    second->Post();
    EXPECT_EQ(Apply(*second), "查無此專技人員: Z999999999");
    // Drops the refused row before the next try, so the following apply sends only the new entry.
    second->CancelUpdates();
    second->Append();
    second->CCMID->setAsString(kEditing);
    second->KaUSERID->setAsString(seed::kOtherProfessional);
    second->Post();
    ASSERT_EQ(Apply(*second), QString());
    // The name was never entered. A second dataset reads it back, so it comes from the server's
    // lookup of the user id.
    EXPECT_EQ(openBy<TCCMKaCDS>("CCMID", kEditing)->CNAME->AsString(), "林美華");
    second->Delete();  // "清除"
    ASSERT_EQ(Apply(*second), QString());
    EXPECT_EQ(server.scalar("SELECT COUNT(*) FROM CCMKA").toInt(), 0);

    // Markers of two cases; the second marker of a case is refused; deleting removes its own.
    for (const QString& key : {kReturned, kEditing}) {
        auto* marker = openBy<TCCMODCDS>("CCMID", key);
        marker->Append();
        marker->CCMID->setAsString(key);
        marker->Post();
        ASSERT_EQ(Apply(*marker), QString());
    }
    // Opened after the first marker was stored, so the dataset already holds one row and the
    // append makes a second with the same key. The server reports the duplicate as a key
    // violation.
    auto* twice = openBy<TCCMODCDS>("CCMID", kEditing);
    twice->Append();
    twice->CCMID->setAsString(kEditing);
    twice->Post();
    EXPECT_EQ(Apply(*twice), data::msg::KeyViolation());
    auto* marker = openBy<TCCMODCDS>("CCMID", kEditing);
    ASSERT_EQ(marker->RecordCount(), 1);
    marker->Delete();
    ASSERT_EQ(Apply(*marker), QString());
    // Two markers existed and one was deleted through its own case. Only that of the returned case
    // may remain, which shows that the delete is bound to the key.
    EXPECT_EQ(server.scalar("SELECT group_concat(CCMID) FROM CCMOD").toString(), kReturned);
    auto* filed = openBy<TCCMODCDS>("CCMID", kFiled);
    filed->Append();
    filed->CCMID->setAsString(kFiled);
    filed->Post();
    EXPECT_EQ(Apply(*filed), "您沒有異動這筆資料的權限") << "not while the case is with the authority";
}

TEST_F(CCMRM, ACaseDeletedFromTheListTakesEverythingOfItAlong)
{
    // A marker and a second professional are added first, so the checks at the end have rows in
    // these tables that the deletion must remove.
    server.exec("INSERT INTO CCMOD (CCMID) VALUES (?)", {kEditing});
    server.exec("INSERT INTO CCMKA (CCMID, KaUSERID) VALUES (?, ?)", {kEditing, seed::kOtherProfessional});
    // Deletes through the list, as that user sees it. Locate has to succeed, because Delete acts
    // on the current row and would otherwise hit another case.
    const auto remove = [this](const QString& key, CCMRMClient& as) {
        auto* list = as.make<TCCMListCDS>();
        list->Open();
        EXPECT_TRUE(list->Locate("CCMID", key));
        list->Delete();
        return Apply(*list);
    };
    CCMRMClient company(server);
    company.as(seed::kCompany, TKaUserKind_KaCOMPANY, seed::kCompany);
    // The company can find the case in its list and still may not delete it: seeing a case and
    // changing it are separate rights. Both refusals are tried before the real deletion, while the
    // case is still there.
    EXPECT_EQ(remove(kEditing, company), "您沒有異動這筆資料的權限");
    EXPECT_EQ(remove(kAwaiting, client), "案件單況為「待簽章」,不可刪除");
    ASSERT_EQ(remove(kEditing, client), QString());
    for (const char* table : {"CCM", "CCMPAGE", "CCMATTS", "CCMKA", "CCMOD"})
        EXPECT_EQ(
            server
                .scalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE CCMID = ?").arg(QLatin1String(table)),
                        {kEditing})
                .toInt(),
            0)
            << table;
    // Contents are keyed by attachment and hold no case id. With the attachment rows gone there is
    // nothing left to join, so the contents are found by the ending of their ids.
    EXPECT_EQ(server.scalar("SELECT COUNT(*) FROM CCMFILES WHERE CCMGUID LIKE '%000000000001}'").toInt(), 0);
}

TEST_F(CCMRM, AttachmentNamesAndContentsPassTheReportUploadRules)
{
    const Case c = open(kEditing);
    // Each call appends to the same open dataset under number 9 and applies the case. A refused
    // row must not go out again with a later call; the count of 1 at the end checks this.
    const auto add = [&](const QString& name, const QString& extension) {
        c.atts->Append();
        c.atts->CCMATTSID->setAsString(NewGuidString());
        c.atts->CCMID->setAsString(kEditing);
        c.atts->CCMSEQ->setAsInteger(9);
        c.atts->CCMATTSKIND->setAsString("99");
        c.atts->FILENAME->setAsString(name);
        c.atts->EXT->setAsString(extension);
        c.atts->Post();
        return Apply(*c.ccm);
    };
    // Opened as FILENAME "." EXT: every refused name, without an extension of its own ...
    for (const RefusedName& n : RefusedAttachmentNames()) {
        SCOPED_TRACE(n.what);
        // Only the start of the message is compared, because the rest depends on the refused name.
        EXPECT_TRUE(add(n.name, QString()).startsWith("系統禁止上傳:"));
    }
    // ... and the forbidden extensions of the report's upload dialog, whatever their case.
    for (const char* extension : {"exe", "EXE", "dwg"}) {
        SCOPED_TRACE(extension);
        // The message names the extension in lower case, so "EXE" is reported as "exe". This shows
        // that the comparison ignores case.
        EXPECT_EQ(add("x", QString::fromLatin1(extension)),
                  QStringLiteral("系統禁止上傳:") + QString::fromLatin1(extension).toLower());
    }
    EXPECT_EQ(add("平面圖", "pdf"), QString());
    EXPECT_EQ(
        server.scalar("SELECT COUNT(*) FROM CCMATTS WHERE CCMID = ? AND CCMSEQ = 9", {kEditing}).toInt(), 1);

    // Contents up to the first authority's 20 MiB.
    for (const qsizetype size : {qsizetype(25 * 1048576), qsizetype(20 * 1048576)}) {
        SCOPED_TRACE(size);
        EXPECT_EQ(storeFile(NewGuidString(),
                            [size](TCCMFilesCDS& f) { f.CCMFILE->setAsBytes(QByteArray(size, 'x')); }),
                  size > 20 * 1048576 ? "檔案大於上傳限制20M" : QString());
    }
}
