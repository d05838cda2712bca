/*
 * Defines the plan-review module on the server: its tables, the rules of its providers and its
 * demo cases. MakeCAMRMEngine starts from the rules shared with the site-inspection twin, steered
 * by the description in PlanReview(), and adds those for the self-check report, the review record
 * and the equipment. A rule joins the tables it needs, turns the asking user into SQL conditions
 * for what he may see or change, and lists the columns he may write. SeedCAMRM needs the tables of
 * CreateCAMRMTables and keeps a case row that already exists; the application forms it leaves
 * empty are filled by a later print step.
 */
#include "localserver/providers/camrmmodule.h"

#include "localserver/providers/demofiles.h"
#include "localserver/providers/demopages.h"

#include "cases/cam_cbm/attachmentkinds.h"
#include "cases/cam_cbm/camrmcds.h"
#include "cases/cam_cbm/caserules.h"
#include "cases/cam_cbm/closing.h"
#include "cases/cam_cbm/equipment.h"
#include "localserver/providers/casemodule.h"
#include "localserver/providers/twinmodule.h"
#include "localserver/providers/userscopes.h"
#include "platform/data/dataerror.h"
#include "shell/data/editorchoices.h"

#include <QDateTime>

namespace casedesk::localserver {
namespace {

using cases::CaseStatus;
using cases::StatusText;

const CaseModuleNames& Names()
{
    return PlanReviewNames();
}

// Starts a rule from the provider classes' entry for this provider and table. The caller then adds
// the joins, conditions and writable columns before handing the rule to the engine.
ProviderRule Rule(const char* provider, const char* table)
{
    return RuleFromClasses(camrm::CAMRMProviderClasses(), provider, table);
}

// The plan-review twin: the prior review case (CAMPID) and a contact extension kept with the case,
// and the tables of the self-check report, the review record and the required equipment.
const TwinModule& PlanReview()
{
    // Built on the first call and alive until the program ends, so references to it stay valid.
    // The table creation and the engine both use this one object, which keeps the tables made and
    // the rules served in step. The extra case columns named here, CAMPID and EXTTEL, also stand
    // in the CREATE TABLE of CAM; a column added in one place is needed in the other.
    static const TwinModule module{
        QLatin1String(kCAMRMModule),
        PlanReviewNames(),
        [](const QString& provider, const QString& table) {
            // The two constData pointers point into temporary byte arrays that live until this
            // statement ends, long enough for the call.
            return RuleFromClasses(camrm::CAMRMProviderClasses(), provider.toUtf8().constData(),
                                   table.toUtf8().constData());
        },
        {QStringLiteral("CAMPID"), QStringLiteral("EXTTEL")},
        {},
        false,
        false,
        {QStringLiteral("CAMMANX"), QStringLiteral("CAMMANY"), QStringLiteral("CAMMANFILES"),
         QStringLiteral("CAMEQP")},
        {},
        [](int) { return cases::FloorPropertyItems(); },
    };
    return module;
}

// The self-check report (its designer is the case's professional, its supervisor the
// professional named in it), the review record and the required equipment.
void AddReportsAndEquipment(ProviderEngine& engine)
{
    // M is the alias of a rule's own table in the SQL below, so this one expression serves the
    // rules of the report, its file, the review record and the equipment.
    const QString caseKey = QStringLiteral("M.CAMID");
    // Makes a condition for a given column. A user who is not a professional gets Nothing()
    // instead of a comparison, so an assistant or a company cannot count as a supervisor through
    // this path.
    const auto supervisor = [](const QString& column) {
        return [column](const TKaUserInfo& u) { return IsProfessional(u) ? Own(column, u) : Nothing(); };
    };
    // A report is seen by those who reach its case and by the supervisor it names in `column`.
    const auto caseOrSupervisor = [caseKey, supervisor](const QString& column) {
        // Everything is captured by value because the returned function is stored in a rule and
        // called for later requests, when the locals of AddReportsAndEquipment no longer exist.
        return [caseKey, ofSupervisorIn = supervisor(column)](const TKaUserInfo& u) {
            const SqlFragment ofCase = CaseReachable(Names(), caseKey, u, false);
            const SqlFragment ofSupervisor = ofSupervisorIn(u);
            // The values must be joined in the order of the placeholders in the text: first those
            // of the case condition, then the supervisor's. With two values in the first part and
            // one in the second, the third placeholder belongs to the supervisor. The parentheses
            // keep an AND or OR inside either part from mixing with the OR between them.
            return SqlFragment{u'(' + ofCase.sql + QStringLiteral(") OR (") + ofSupervisor.sql + u')',
                               ofCase.values + ofSupervisor.values};
        };
    };

    ProviderRule report = Rule("pCAMManX", "CAMMANX");
    // A LEFT JOIN, so a report whose supervisor is unset or matches no user is still returned,
    // with an empty CNAME.
    report.joins = QStringLiteral("LEFT JOIN KaUSER P ON P.KaUSERID = M.KaUSERID");
    report.expressions.insert(QStringLiteral("CNAME"), QStringLiteral("P.CNAME"));
    report.params.insert(QStringLiteral("CAMID"), caseKey);
    PerCase(report, Names(), caseKey, true);
    // Set after PerCase so that this wider condition is the one that stands. Only visibility is
    // replaced here: being named in the report lets a supervisor read it, and the condition for
    // changes is left alone.
    report.visible = caseOrSupervisor(QStringLiteral("M.KaUSERID"));
    report.writable = Columns({"CAMID", "KaUSERID", "CAMMANMEMO"});
    // CAMID has to be writable because a new report row must name its case. This check keeps an
    // update from using that to move an existing report, or its file, to another case.
    const auto keepCase = [](QSqlDatabase&, const TKaUserInfo&, RowWrite& w) {
        RefuseKeyChange(w, Names().key());
    };
    report.prepare = keepCase;
    engine.add(std::move(report));

    ProviderRule reportFile = Rule("pCAMManFiles", "CAMMANFILES");
    // CAMMANFILES does not hold the supervisor, so he is looked up in the report row. If a case
    // has a file but no report row, X.KaUSERID is null and the supervisor's half matches nobody,
    // while those who reach the case still see the file.
    reportFile.joins = QStringLiteral("LEFT JOIN CAMMANX X ON X.CAMID = M.CAMID");
    reportFile.params.insert(QStringLiteral("CAMID"), caseKey);
    PerCase(reportFile, Names(), caseKey, true);
    reportFile.visible = caseOrSupervisor(QStringLiteral("X.KaUSERID"));
    // Takes the file and the first signature (S1CER, S1, S1SIG). The second signature's columns
    // are left out and are written through pLstCAMManX instead, so neither signer can overwrite
    // the other's part.
    reportFile.writable = Columns({"CAMID", "CAMMANFILE", "S1CER", "S1", "S1SIG"});
    reportFile.prepare = keepCase;
    engine.add(std::move(reportFile));

    // The supervisor's list: the reports the designer signed that name him; he adds his signature.
    ProviderRule waiting = Rule("pLstCAMManX", "CAMMANFILES");
    // Inner joins here: the supervisor is read from X and the case's name and state from C, so a
    // file lacking either row does not belong in the list.
    waiting.joins = QStringLiteral("JOIN CAMMANX X ON X.CAMID = M.CAMID JOIN CAM C ON C.CAMID = M.CAMID");
    waiting.expressions.insert(QStringLiteral("CAMNAME"), QStringLiteral("C.CAMNAME"));
    waiting.params.insert(QStringLiteral("KAUSERID"), QStringLiteral("X.KaUSERID"));
    // A null S1 fails the comparison just as 0 does, so a report that was stored but not yet
    // signed by the designer stays out of the supervisor's list.
    waiting.visible = [supervisor](const TKaUserInfo& u) {
        return And(supervisor(QStringLiteral("X.KaUSERID"))(u), {QStringLiteral("M.S1 = 1"), {}});
    };
    // Seeing and changing differ on purpose of the case's state: a signed report remains listed by
    // the condition above, but a signature is accepted only while the joined case C meets
    // CaseEditable.
    waiting.changeable = [supervisor](const TKaUserInfo& u) {
        return And(supervisor(QStringLiteral("X.KaUSERID"))(u), CaseEditable(QStringLiteral("C")));
    };
    waiting.canInsert = false;
    waiting.canDelete = false;
    waiting.writable = Columns({"S2CER", "S2", "S2SIG"});
    engine.add(std::move(waiting));

    ProviderRule opinions = Rule("PCAMManY", "CAMMANY");
    opinions.params.insert(QStringLiteral("CAMID"), caseKey);
    PerCase(opinions, Names(), caseKey, false);
    // Copies the condition PerCase has just set, so this line must stay after that call; placed
    // before it, it would copy the value the rule had until then.
    opinions.changeable = opinions.visible;  // the reply, in any state
    opinions.canInsert = false;
    opinions.canDelete = false;
    // The professional can write nothing but his answer. The remark and the drawing reference in
    // MEMO and GRAPH belong to the review and cannot be altered through this provider.
    opinions.writable = Columns({"ANS"});
    opinions.orderBy = QStringLiteral("M.CAMYDATE");
    engine.add(std::move(opinions));

    ProviderRule equipment = Rule("pCAMEQP", "CAMEQP");
    // A LEFT JOIN keeps an equipment row in the result when its code is not in SYA01; its
    // SYA01NAME is then empty.
    equipment.joins = QStringLiteral("LEFT JOIN SYA01 Y ON Y.SYA01 = M.SYA01");
    equipment.expressions.insert(QStringLiteral("SYA01NAME"), QStringLiteral("Y.SYA01NAME"));
    equipment.params.insert(QStringLiteral("CAMID"), caseKey);
    PerCase(equipment, Names(), caseKey, true);
    equipment.writable = Columns({"CAMID", "SYA01", "FREESETTING", "FREEMEMO"});
    engine.add(std::move(equipment));
}

}  // namespace

void CreateCAMRMTables(QSqlDatabase& db)
{
    // The primary keys carry rules that the code relies on. CAMMANX and CAMMANFILES are keyed by
    // CAMID alone, so a case has at most one report and one report file, while CAMMANY adds
    // CAMYDATE and can hold several reviews of a case. The keys also let the seed's INSERT OR
    // IGNORE skip rows that exist. IF NOT EXISTS leaves a table that is already there as it is, so
    // a column added to this text does not reach an existing database.
    const char* statements[] = {
        // The case. ISPROOFED is the authority's proofread mark shown in the list.
        "CREATE TABLE IF NOT EXISTS CAM (CAMID TEXT PRIMARY KEY, USERCAMID TEXT, ADATE TEXT NOT NULL,"
        " STATUS TEXT NOT NULL, CDATE TEXT, USERID TEXT, KIND TEXT, CAMNAME TEXT, A02 TEXT, ADDR TEXT,"
        " CAMGDDR TEXT, BUILDDATE TEXT, BUILDLIC TEXT, USETYPE TEXT, USELIC TEXT, USERCOMMENT TEXT,"
        " SENDID TEXT, BHEIGHT NUMERIC, UFLOOR INTEGER, DFLOOR INTEGER, ALLAREA NUMERIC, CASEAREA NUMERIC,"
        " BASEAREA NUMERIC, S204 TEXT, KaUSERID TEXT, KaSUBUSERID TEXT, KaCOMPID TEXT, CAMNUM INTEGER,"
        " USERMAN TEXT, USERTEL TEXT, ISHISTORY INTEGER, CAMUSERMEMO TEXT, CAMPID TEXT, EXTTEL TEXT,"
        " CAMDEPNUM TEXT, ISPROOFED INTEGER)",
        "CREATE TABLE IF NOT EXISTS CAMFLOOR (CAMID TEXT NOT NULL, BLEVEL TEXT NOT NULL, HEIGHT NUMERIC,"
        " AREA_ORIGINAL NUMERIC, AREA_APPLY NUMERIC, S204 TEXT, PURPOSE TEXT, PURPOSE_CHANGE TEXT,"
        " PROPERTY TEXT, CAMFSEQ INTEGER, PRIMARY KEY (CAMID, BLEVEL))",

        // Self-check report, review record, required equipment.
        "CREATE TABLE IF NOT EXISTS CAMMANX (CAMID TEXT PRIMARY KEY, KaUSERID TEXT, CAMMANMEMO TEXT)",
        "CREATE TABLE IF NOT EXISTS CAMMANY (CAMID TEXT NOT NULL, CAMYDATE TEXT NOT NULL, MEMO TEXT, GRAPH "
        "TEXT,"
        " ANS TEXT, PRIMARY KEY (CAMID, CAMYDATE))",
        "CREATE TABLE IF NOT EXISTS CAMMANFILES (CAMID TEXT PRIMARY KEY, CAMMANFILE BLOB, S1CER BLOB,"
        " S2CER BLOB, S1 INTEGER, S2 INTEGER, S1SIG BLOB, S2SIG BLOB)",
        "CREATE TABLE IF NOT EXISTS SYA01 (SYA01 TEXT PRIMARY KEY, SYA01NAME TEXT NOT NULL)",
        "CREATE TABLE IF NOT EXISTS CAMEQP (CAMID TEXT NOT NULL, SYA01 TEXT NOT NULL, FREESETTING INTEGER,"
        " FREEMEMO TEXT, PRIMARY KEY (CAMID, SYA01))",
    };
    for (const char* sql : statements)
        ExecSql(db, QString::fromUtf8(sql));
    CreateTwinTables(db, PlanReview());
}

std::unique_ptr<ProviderEngine> MakeCAMRMEngine()
{
    std::unique_ptr<ProviderEngine> engine = MakeTwinEngine(PlanReview());
    AddReportsAndEquipment(*engine);
    return engine;
}

// Seed -------------------------------------------------------------------------------------------------

namespace {

// A seeded case: its key, status, kind, applicant and address, and how it stands with the authority.
struct SeedCase {
    // A GUID in braces. The two characters at index 35, its last digits, identify the case within
    // the seed: they form its own number ("D-01") and the keys of its pages and attachments, so
    // they must differ between cases.
    const char* key;
    const char* status;
    const char* kind;
    const char* name;
    const char* address;
    const char* professional;
    const char* company;
    // Later dates are counted back from this one. A case with an officer needs more than 5 here,
    // since its attachments are checked at appliedDaysAgo - 5; with 20 the check falls 15 days
    // ago.
    int appliedDaysAgo;
    // Zero would mean closed today. The closing signature is dated two days before the closing, so
    // a closed case must have been applied for more than closedDaysAgo + 2 days ago: 120 against
    // 42 in the sixth case.
    int closedDaysAgo;  // -1: open
    // Null: no officer has the case, and its attachments then get no check result or check date.
    const char* officer;
    int number;  // 0: none
    // Sets ISHISTORY and sends the attachments' content to CAMFILESHIS instead of CAMFILES.
    bool archived;
};

}  // namespace

// Taken from the choices the editor offers, so a seeded case shows a value its frame knows. The
// list must have at least two entries. UpgradeTwinSeedsVersion11 writes the same value into older
// cases.
QString seed::UseType()
{
    // "複合用途": their floors hold a car park, shops and offices.
    return UseTypeChoices().at(1);
}

void SeedCAMRM(QSqlDatabase& db)
{
    const auto ins = [&db](const char* sql, const QVariantList& values) {
        ExecSql(db, QString::fromUtf8(sql), values);
    };

    // Code tables and officers: each row's texts in the columns' order.
    const auto rows = [&db](const char* table, const char* columns,
                            std::initializer_list<std::initializer_list<const char*>> values) {
        // One question mark for each comma-separated column: "USERID, USERNAME" gives "?, ?". A
        // row must hold exactly that many texts, since they are bound by position.
        const QString marks =
            QStringList(QString::fromLatin1(columns).split(u',').size(), QStringLiteral("?"))
                .join(QStringLiteral(", "));
        for (const auto& row : values) {
            QVariantList bound;
            for (const char* v : row)
                bound << QString::fromUtf8(v);
            // Table and column names cannot be bound as values, so they are put into the
            // statement's text. The calls below pass literals for them; the row's texts are bound.
            ExecSql(db,
                    QStringLiteral("INSERT OR IGNORE INTO %1 (%2) VALUES (%3)")
                        .arg(QLatin1String(table), QLatin1String(columns), marks),
                    bound);
        }
    };
    rows("SUSER", "USERID, USERNAME",
         {{seed::kOfficer, "陳承辦"}, {seed::kReviewer, "林審查"}, {seed::kSectionChief, "黃科長"}});
    rows("SUSERLINK", "USERID, LINKUSERID", {{seed::kOfficer, seed::kSectionChief}});
    StoreAttachmentKinds(db, cases::PlanReview());
    rows("S204", "S204, S204NAME, S204DESC",
         {{"B01", "百貨商場", "百貨公司、商場、超級市場"},
          {"D01", "醫院", "醫院、療養院"},
          {"G02", "辦公室", "一般辦公場所"},
          {"H02", "集合住宅", "集合住宅、寄宿舍"}});
    rows("CAMKD", "CAMKDID, CAMKDNAME",
         {{"01", "一般建築物"}, {"02", "供公眾使用"}, {"03", "危險物品場所"}, {"91", "施工中防護計畫"}});
    // Fills the table that the pCAMEQP rule joins for its names, from the same catalogue the case
    // code uses.
    for (const camrm::TEquipmentRow& equipment : camrm::EquipmentCatalogue())
        ExecSql(db, QStringLiteral("INSERT OR IGNORE INTO SYA01 (SYA01, SYA01NAME) VALUES (?, ?)"),
                {equipment.code, equipment.name});
    rows("CAMERR", "CAMERRID, CAMERRNAME", {{"1", "圖說"}, {"11", "標示不清"}, {"111", "設備位置未標示"}});

    const char* professional = "A123456789";  // 王小明 of 12345675, with his assistant H221304585
    const char* company = "12345675";
    // Officer and number are set independently. The returned case has number 1002 but a null
    // officer, so it gets a receipt event and a CAMNUMS row, yet no check results on its
    // attachments. The last case belongs to another professional and company and therefore stays
    // outside the scope of the first pair.
    const SeedCase cases[] = {
        {"{CA3E5EED-0000-4000-8000-000000000001}", "未掛號", "新建", "幸福大樓新建工程",
         "臺北市大安區信義路三段100號", professional, company, 2, -1, nullptr, 0, false},
        {"{CA3E5EED-0000-4000-8000-000000000002}", "已掛號", "增建", "和平國小增建校舍",
         "臺北市大安區和平東路二段50號", professional, company, 5, -1, nullptr, 0, false},
        {"{CA3E5EED-0000-4000-8000-000000000003}", "已收件", "變更設計", "光明商場變更設計",
         "臺北市中正區重慶南路一段10號", professional, company, 20, -1, seed::kOfficer, 1001, false},
        {"{CA3E5EED-0000-4000-8000-000000000004}", "已退件", "室內裝修", "長安辦公室室內裝修",
         "臺北市中山區長安東路一段20號", professional, company, 30, -1, nullptr, 1002, false},
        {"{CA3E5EED-0000-4000-8000-000000000005}", "待簽章", "新建", "仁愛醫院新建工程",
         "臺北市大安區仁愛路四段300號", professional, company, 60, -1, seed::kOfficer, 1003, false},
        {"{CA3E5EED-0000-4000-8000-000000000006}", "已結案", "新建", "信義集合住宅新建工程",
         "臺北市信義區松仁路88號", professional, company, 120, 40, seed::kReviewer, 1004, false},
        {"{CA3E5EED-0000-4000-8000-000000000007}", "已結案", "改建", "南海大樓改建工程",
         "臺北市中正區南海路5號", professional, company, 900, 700, seed::kOfficer, 905, true},
        {"{CA3E5EED-0000-4000-8000-000000000008}", "未掛號", "新建", "板橋車站商場新建工程",
         "新北市板橋區縣民大道二段7號", "F228451316", "53212539", 3, -1, nullptr, 0, false},
    };
    for (const SeedCase& c : cases) {
        const QString key = QString::fromUtf8(c.key);
        const QString address = QString::fromUtf8(c.address);
        const bool received = c.officer != nullptr;
        // The values are bound by position and must keep the order of the column list. What a case
        // does not have is stored as null, not as 0 or an empty text. For the first case, applied
        // for 2 days ago, the number is "D-01", the building date lies 202 days back and the
        // licence reads 112建字第0002號, the days padded to four digits.
        ins("INSERT OR IGNORE INTO CAM (CAMID, USERCAMID, ADATE, STATUS, CDATE, USERID, KIND, CAMNAME, A02, "
            "ADDR,"
            " BUILDDATE, BUILDLIC, USETYPE, USELIC, BHEIGHT, UFLOOR, DFLOOR, ALLAREA, CASEAREA, BASEAREA, "
            "S204,"
            " KaUSERID, KaSUBUSERID, KaCOMPID, CAMNUM, USERMAN, USERTEL, ISHISTORY, CAMDEPNUM)"
            " VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
            {key,
             QStringLiteral("D-%1").arg(key.mid(35, 2)),
             DaysAgo(c.appliedDaysAgo, 9),
             QString::fromUtf8(c.status),
             c.closedDaysAgo >= 0 ? QVariant(DaysAgo(c.closedDaysAgo, 15)) : QVariant(),
             received ? QVariant(QString::fromUtf8(c.officer)) : QVariant(),
             QString::fromUtf8(c.kind),
             QString::fromUtf8(c.name),
             cases::DistrictFromAddress(address),
             address,
             DaysAgo(c.appliedDaysAgo + 200, 0),
             QStringLiteral("112建字第%1號").arg(c.appliedDaysAgo, 4, 10, QChar(u'0')),
             seed::UseType(),
             QStringLiteral("無"),
             36.5,
             12,
             2,
             8650.25,
             8650.25,
             1200.5,
             QStringLiteral("G02"),
             QString::fromUtf8(c.professional),
             QLatin1String(c.professional) == QLatin1String(professional)
                 ? QVariant(QStringLiteral("H221304585"))
                 : QVariant(),
             QString::fromUtf8(c.company),
             c.number > 0 ? QVariant(c.number) : QVariant(),
             QStringLiteral("王小明"),
             QStringLiteral("02-27001234"),
             c.archived ? QVariant(1) : QVariant(),
             c.number > 0 ? QVariant(Names().depNumberText(c.number)) : QVariant()});

        // Parties, floors, one application kind and two pages.
        ins("INSERT OR IGNORE INTO CAMMAN (CAMID, KIND, INVOICE_NO, CNAME, TEL, ADDR) VALUES (?, '起造人', "
            "?, ?, ?, ?)",
            {key, QStringLiteral("12345675"), QStringLiteral("幸福建設股份有限公司"),
             QStringLiteral("02-23456789"), address});
        ins("INSERT OR IGNORE INTO CAMMAN (CAMID, KIND, INVOICE_NO, CNAME, DIPLOMA) VALUES (?, '設計人', ?, "
            "?, ?)",
            {key, QStringLiteral("A123456789"), QStringLiteral("王小明"),
             QStringLiteral("消設師字第0101號")});
        // The floors' applied areas add up to the case's 申請面積 (8,650.25), as the first
        // authority's data fix sums them before an application form.
        const struct {
            const char* level;
            const char* property;
            const char* purpose;
            // 2162.75 + 3 × 2162.5 = 8650.25, the CASEAREA bound above. Changing one floor's area
            // means changing that figure too.
            double area;
        } floors[] = {{"B1F", "地下層", "停車場", 2162.75},
                      {"01F", "一般", "店鋪", 2162.5},
                      {"02F", "一般", "辦公室", 2162.5},
                      {"RF", "屋突層", "機房", 2162.5}};
        // Raised before use, so the floors get CAMFSEQ 1 to 4 in the order of the array, from the
        // basement to the roof.
        int sequence = 0;
        for (const auto& f : floors)
            ins("INSERT OR IGNORE INTO CAMFLOOR (CAMID, BLEVEL, HEIGHT, AREA_ORIGINAL, AREA_APPLY, S204, "
                "PURPOSE,"
                " PROPERTY, CAMFSEQ) VALUES (?, ?, 3.6, 0, ?, 'G02', ?, ?, ?)",
                {key, QString::fromUtf8(f.level), f.area, QString::fromUtf8(f.purpose),
                 QString::fromUtf8(f.property), ++sequence});
        ins("INSERT OR IGNORE INTO CAMKS (CAMID, CAMKDID) VALUES (?, '01')", {key});
        // The page key combines the page code and the case's last digits: code 2 of case 03 gives
        // {CA3E5EED-0000-4000-8002-000000000003}. It is the same on each run, which lets INSERT OR
        // IGNORE recognise a page already stored.
        for (int code : {1, 2})
            ins("INSERT OR IGNORE INTO CAMPAGE (CAMPAGEGUID, CAMID, CAMCODEID, CAMDATA) VALUES (?, ?, ?, ?)",
                {QStringLiteral("{CA3E5EED-0000-4000-80%1-0000000000%2}")
                     .arg(code, 2, 10, QChar(u'0'))
                     .arg(key.mid(35, 2)),
                 key, code, seed::ExamplePageData(pages::PageBook::PlanReview, code)});

        // Attachments: the application form once registered, and the drawing, each a file of the
        // kind its name says. The form's content is the print service's for the case, stored
        // once the case is seeded whole (StoreSeededApplicationForms of localserver/printdocuments.h).
        const bool registered = QLatin1String(c.status) != QLatin1String("未掛號");
        // Both sides are wrapped in QLatin1String just to compare their bytes. That also works for
        // the Chinese statuses, which are not Latin-1, because both sides come from the same kind
        // of literal. Decoding one side with fromUtf8 and leaving the other would make equal texts
        // differ.
        const bool own = QLatin1String(c.professional) == QLatin1String(professional);
        struct Attachment {
            int sequence;
            const char* kind;
            const char* name;
            QByteArray content;
        };
        const Attachment attachments[] = {
            {0, "00", "審查案件申請書.pdf", QByteArray()},
            {1, "01", "消防設備平面圖.pdf",
             seed::DrawingPdf(
                 QStringLiteral("消防設備平面圖"), QString::fromUtf8(c.name),
                 {QStringLiteral("工程名稱: ") + QString::fromUtf8(c.name),
                  QStringLiteral("建築地址: ") + address,
                  QStringLiteral("設計人: ") + (own ? QStringLiteral("王小明 (消設師字第0101號)")
                                                    : QStringLiteral("林美華 (消設師字第0102號)")),
                  QStringLiteral("圖號: F-01    比例: 1/100")})},
        };
        for (const Attachment& a : attachments) {
            // A case that is not yet registered has no application form; it keeps the drawing
            // alone.
            if (a.sequence == 0 && !registered)
                continue;
            // Attachment keys use 81 where page keys use 80, so the two sets cannot collide: the
            // drawing of case 03 is {CA3E5EED-0000-4000-8101-000000000003}.
            const QString attachmentKey = QStringLiteral("{CA3E5EED-0000-4000-81%1-0000000000%2}")
                                              .arg(a.sequence, 2, 10, QChar(u'0'))
                                              .arg(key.mid(35, 2));
            // True for just one attachment of the seed, the drawing of the third case, which has
            // an officer and the status 已收件. Its memo repeats the remark of the review record
            // inserted at the end. The form of that case, with sequence 0, is marked 已審核.
            const bool deficient =
                received && a.sequence == 1 && QLatin1String(c.status) == QLatin1String("已收件");
            ins("INSERT OR IGNORE INTO CAMATTS (CAMATTSGUID, CAMID, CAMATTSKIND, CAMATTSNAME, CAMSEQ, "
                "CAMATTSDATE,"
                " CAMCHK, CAMCHKDATE, CAMATTSMEMO) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)",
                {attachmentKey, key, QString::fromUtf8(a.kind), QString::fromUtf8(a.name), a.sequence,
                 DaysAgo(c.appliedDaysAgo, 9),
                 received ? QVariant(deficient ? QStringLiteral("有缺失") : QStringLiteral("已審核"))
                          : QVariant(),
                 received ? QVariant(DaysAgo(c.appliedDaysAgo - 5, 10)) : QVariant(),
                 deficient ? QVariant(QStringLiteral("消防栓位置未標示")) : QVariant()});
            // The attachment and its content share one key across two tables. The form's row is
            // written too, although its content is still empty.
            ins(c.archived ? "INSERT OR IGNORE INTO CAMFILESHIS (CAMFILESGUID, CAMFILE) VALUES (?, ?)"
                           : "INSERT OR IGNORE INTO CAMFILES (CAMFILESGUID, CAMFILE) VALUES (?, ?)",
                {attachmentKey, a.content});
        }

        // The history, newest last here.
        QList<std::pair<QString, QString>> events;
        // The events are appended from oldest to newest. The sixth case gets four: registration
        // 120 days ago, receipt 119, closing signature 42 and closing 40. A returned case applied
        // for 30 days ago gets registration, receipt at 29 and return at 27.
        if (registered)
            events.append({cases::history::Registration(), DaysAgo(c.appliedDaysAgo, 9)});
        if (c.number > 0)
            events.append({QStringLiteral("收件"), DaysAgo(c.appliedDaysAgo - 1, 10)});
        if (QLatin1String(c.status) == QLatin1String("已退件"))
            events.append({cases::history::Return(), DaysAgo(c.appliedDaysAgo - 3, 11)});
        if (c.closedDaysAgo >= 0) {
            // The professional signed it before it was closed (admin demo-sign signs its files).
            events.append({cases::history::ClosingSignature(), DaysAgo(c.closedDaysAgo + 2, 14)});
            events.append({QStringLiteral("結案"), DaysAgo(c.closedDaysAgo, 16)});
        }
        for (const auto& [kind, date] : events) {
            // Decides two columns: a closing signature carries the closing memo, and it is entered
            // under the professional's name, as the registration is. Receipt, return and closing
            // are entered under the officer's name with no memo.
            const bool signing = kind == cases::history::ClosingSignature();
            ins("INSERT OR IGNORE INTO CAMHISTORY (CAMID, HDATE, HKIND, HMEMO, USERNAME) VALUES (?, ?, ?, ?, "
                "?)",
                {key, date, kind, signing ? QVariant(camrm::closing::HistoryMemo()) : QVariant(),
                 kind == cases::history::Registration() || signing ? QStringLiteral("王小明")
                                                                   : QStringLiteral("陳承辦")});
        }
        // BDATE and CDATE repeat the times of the receipt and closing events, so the number's
        // record and the history agree. CDATE stays null while the case is not closed, which
        // includes the returned one.
        if (c.number > 0)
            ins("INSERT OR IGNORE INTO CAMNUMS (CAMID, CAMNUM, CAMDEPNUM, ADATE, BDATE, CDATE, CAMSTATUS)"
                " VALUES (?, ?, ?, ?, ?, ?, ?)",
                {key, c.number, Names().depNumberText(c.number), DaysAgo(c.appliedDaysAgo, 9),
                 DaysAgo(c.appliedDaysAgo - 1, 10),
                 c.closedDaysAgo >= 0 ? QVariant(DaysAgo(c.closedDaysAgo, 16)) : QVariant(),
                 QString::fromUtf8(c.status)});
        // The reviewer shares the received cases another officer handles.
        if (received && QLatin1String(c.officer) != QLatin1String(seed::kReviewer))
            ins("INSERT OR IGNORE INTO CAMSUBUSER (CAMID, USERID) VALUES (?, ?)", {key, seed::kReviewer});
    }
    // The received case's review record waits for the professional's replies.
    ins("INSERT OR IGNORE INTO CAMMANY (CAMID, CAMYDATE, MEMO, GRAPH) VALUES (?, ?, ?, ?)",
        {QStringLiteral("{CA3E5EED-0000-4000-8000-000000000003}"), DaysAgo(15, 14),
         QStringLiteral("消防栓位置未標示"), QStringLiteral("F-01")});
}

}  // namespace casedesk::localserver
