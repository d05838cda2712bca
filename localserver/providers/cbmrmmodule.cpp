/*
 * Sets up the server side of site inspection: its tables, its demo cases and an engine of provider
 * rules. One TwinModule description, returned by SiteInspection(), drives both the shared table
 * creation and the shared engine; AddOwnProviders then adds the proofread contents, inspection
 * records, registration block and detector counts to that engine. The tables have to exist before
 * the seed runs, because it inserts straight into them and passes none of the provider rules. Its
 * keys are fixed and its inserts ignore conflicts, so rows whose keys are already stored stay as
 * they are.
 */
#include "localserver/providers/cbmrmmodule.h"

#include "localserver/providers/demofiles.h"
#include "localserver/providers/demopages.h"

#include "cases/cam_cbm/attachmentkinds.h"
#include "cases/cam_cbm/caserules.h"
#include "cases/cam_cbm/cbmrmcds.h"
#include "cases/cam_cbm/closing.h"
#include "localserver/providers/casemodule.h"
#include "localserver/providers/pubrmmodule.h"
#include "localserver/providers/camrmmodule.h"
#include "localserver/providers/twinmodule.h"

namespace casedesk::localserver {
namespace {

// The as-built drawing's kind, as the smart upload gives a drawing ("消防竣工圖說").
const QString kDrawingKind = QStringLiteral("90");

// Lets the rules and the seed below take key name and number format from the same source that
// SiteInspection() hands to the twin code.
const CaseModuleNames& Names()
{
    return SiteInspectionNames();
}

// Takes QStrings because the function itself is handed to TwinModule, and converts them since
// RuleFromClasses wants C strings. The temporary byte arrays live until the end of the return
// expression, so the two pointers are valid during the call and not after it.
ProviderRule Rule(const QString& provider, const QString& table)
{
    return RuleFromClasses(cbmrm::CBMRMProviderClasses(), provider.toUtf8().constData(),
                           table.toUtf8().constData());
}

// The completion-inspection defects, the authority's: read only, newest inspection last.
void AddDefects(ProviderRule& master)
{
    auto defects = Detail("qCBMCK", "CBMCK");
    // Left joins keep a defect whose inspector or error codes are empty or unknown; its name
    // fields are then null. CBMERR is joined once per level because one defect row holds three
    // codes into that same table.
    defects->joins = QStringLiteral(
        "LEFT JOIN SUSER O ON O.USERID = M.USERID"
        " LEFT JOIN CBMERR E1 ON E1.CBMERRID = M.CBMERR1ID"
        " LEFT JOIN CBMERR E2 ON E2.CBMERRID = M.CBMERR2ID"
        " LEFT JOIN CBMERR E3 ON E3.CBMERRID = M.CBMERR3ID");
    defects->expressions.insert(QStringLiteral("USERNAME"), QStringLiteral("O.USERNAME"));
    // Level 2, for example, gives the field CBMERR2NAME from E2.CBMERRNAME. The digits have to
    // match the aliases E1 to E3 in the joins above.
    for (const char* level : {"1", "2", "3"})
        defects->expressions.insert(QStringLiteral("CBMERR%1NAME").arg(QLatin1String(level)),
                                    QStringLiteral("E%1.CBMERRNAME").arg(QLatin1String(level)));
    // Two inspections with the same CKDATE keep the order in which they were stored, thanks to
    // rowid. That needs CBMCK to stay an ordinary SQLite table: one made WITHOUT ROWID has no such
    // column.
    defects->orderBy = QStringLiteral("M.CKDATE, M.rowid");
    // The case key has the same name in the master and in the detail, so one list serves as both
    // sides of the link.
    const QStringList link{QStringLiteral("CBMID")};
    master.nested.push_back({defects->name, defects, link, link});
}

// Built on the first call and kept until the program ends, so callers may hold on to the
// reference. The braces are positional: each entry has to stand where TwinModule expects it, and
// the compiler can't notice if the two neighbouring true values are swapped. Rule and AddDefects
// are passed as functions, which lets the shared code make this module's rules and add its nested
// defects.
const TwinModule& SiteInspection()
{
    static const TwinModule module{
        QLatin1String(kCBMRMModule),
        SiteInspectionNames(),
        Rule,
        {QStringLiteral("CAMID")},
        {QStringLiteral("AREA_CHANGE"), QStringLiteral("AREA_TOTAL")},
        true,
        true,
        {QStringLiteral("CBMCK"), QStringLiteral("CBMLIMIT"), QStringLiteral("CBMZ1"),
         QStringLiteral("CBMZ2"), QStringLiteral("MCBCA")},
        AddDefects,
        cases::SiteInspectionFloorPropertyItems,
    };
    return module;
}

// A read-only content provider keyed by keyColumn (also its parameter), whose case is the one
// caseOfRow (SQL over alias M) gives, seen while the case is in the state.
void AddContent(ProviderEngine& engine, const char* provider, const char* table, const char* keyColumn,
                const QString& caseOfRow, CaseStateCondition state)
{
    // For pCBMProfFiles the parameter CBMPROFGUID is matched with M.CBMPROFGUID, so a client asks
    // for one content by its key.
    ProviderRule rule = Rule(QLatin1String(provider), QLatin1String(table));
    rule.params.insert(QLatin1String(keyColumn), QStringLiteral("M.") + QLatin1String(keyColumn));
    // The rule outlives this call, so the SQL text and the state are captured by value; a captured
    // reference would dangle. The condition is built per user, when the rule is asked, and not
    // once at start.
    rule.visible = [caseOfRow, state](const TKaUserInfo& u) {
        return CaseReachable(Names(), caseOfRow, u, state);
    };
    engine.add(std::move(rule));
}

// The proofread attachments' contents, the inspection records, the registration block and the
// detector counts.
void AddOwnProviders(ProviderEngine& engine)
{
    // A content row holds no case key, so its case is looked up through CBMPROF by the key they
    // share. Without a CBMPROF row the subquery gives NULL, so a content needs that row to belong
    // to a case.
    const QString proofOfRow =
        QStringLiteral("(SELECT P1.CBMID FROM CBMPROF P1 WHERE P1.CBMPROFGUID = M.CBMPROFGUID)");
    // Live and archived contents sit in two tables under the same key, and the state decides which
    // provider shows them. A content has to lie in the table that fits its case: left in
    // CBMPROFFILES after the case is archived, it is reachable through neither provider.
    AddContent(engine, "pCBMProfFiles", "CBMPROFFILES", "CBMPROFGUID", proofOfRow, CaseLive);
    AddContent(engine, "p_CBMProfFiles", "CBMPROFFILESHIS", "CBMPROFGUID", proofOfRow, CaseArchived);
    // The record's case comes from MCBCA in the same way. There is one provider for live cases
    // here, so these contents can't be read through it once the case is archived.
    AddContent(engine, "pMCBMCHECKATTSFILES", "MCBMCHECKATTSFILES", "CBMCKATTSGUID",
               QStringLiteral("(SELECT R1.CBMID FROM MCBCA R1 WHERE R1.CBMCKATTSGUID = M.CBMCKATTSGUID)"),
               CaseLive);

    const QString caseKey = QStringLiteral("M.CBMID");
    // Both tables carry CBMID themselves, so the case key needs no subquery. PerCase gets false
    // for these read-only rows, where the detector counts below pass true.
    for (const auto& [provider, table] : {std::pair{"pMCBCA", "MCBCA"}, std::pair{"pCBMLimit", "CBMLIMIT"}}) {
        ProviderRule rule = Rule(QLatin1String(provider), QLatin1String(table));
        rule.params.insert(QStringLiteral("CBMID"), caseKey);
        PerCase(rule, Names(), caseKey, false);
        rule.orderBy = QStringLiteral("M.rowid");
        engine.add(std::move(rule));
    }

    // Every name is put together from the list's prefix: Z1 gives the provider pCBMZ1, the table
    // CBMZ1, the key CBMZ1GUID and the columns Z1FLOOR and Z1QTY. A text search for one of these
    // full names won't lead here, and the tables have to follow the same pattern.
    for (const char* list : {"Z1", "Z2"}) {
        const QString rowKey = QStringLiteral("CBM%1GUID").arg(QLatin1String(list));
        ProviderRule counts = Rule(QStringLiteral("pCBM%1").arg(QLatin1String(list)),
                                   QStringLiteral("CBM%1").arg(QLatin1String(list)));
        counts.params.insert(QStringLiteral("CBMID"), caseKey);
        PerCase(counts, Names(), caseKey, true);
        // These are all four columns of the table, keys included, because a new row has to bring
        // its own key and its case. The prepare step below guards the two keys afterwards.
        counts.writable = {rowKey, QStringLiteral("CBMID"),
                           QStringLiteral("%1FLOOR").arg(QLatin1String(list)),
                           QStringLiteral("%1QTY").arg(QLatin1String(list))};
        counts.orderBy = QStringLiteral("M.rowid");
        // Guards the row's own key and also the case key: an update that changed CBMID would move
        // a count from one case to another. rowKey is captured by value because the loop variable
        // is gone when the rule runs.
        counts.prepare = [rowKey](QSqlDatabase&, const TKaUserInfo&, RowWrite& w) {
            RefuseKeyChange(w, rowKey);
            RefuseKeyChange(w, Names().key());
        };
        engine.add(std::move(counts));
    }
}

}  // namespace

// Creates this module's own tables, then the ones the TwinModule describes. Each statement here
// says IF NOT EXISTS, so running it again leaves stored rows alone. For the same reason, a column
// added to a statement does not reach a database that already has the table.
void CreateCBMRMTables(QSqlDatabase& db)
{
    const char* statements[] = {
        // The case: ADATE and STATUS may come empty from the client (STATUS is then stored
        // "未掛號"); CAMID links the plan-review case; ISPROOFED is the authority's proofread mark.
        "CREATE TABLE IF NOT EXISTS CBM (CBMID TEXT PRIMARY KEY, USERCBMID TEXT, ADATE TEXT,"
        " STATUS TEXT NOT NULL, CDATE TEXT, USERID TEXT, KIND TEXT, CBMNAME TEXT, A02 TEXT, ADDR TEXT,"
        " CBMGDDR TEXT, BUILDDATE TEXT, BUILDLIC TEXT, USETYPE TEXT, USELIC TEXT, USERCOMMENT TEXT,"
        " SENDID TEXT, BHEIGHT NUMERIC, UFLOOR INTEGER, DFLOOR INTEGER, ALLAREA NUMERIC, CASEAREA NUMERIC,"
        " BASEAREA NUMERIC, S204 TEXT, KaUSERID TEXT, KaSUBUSERID TEXT, KaCOMPID TEXT, CBMNUM INTEGER,"
        " USERMAN TEXT, USERTEL TEXT, ISPROOFED INTEGER, ISHISTORY INTEGER, CBMUSERMEMO TEXT, CAMID TEXT,"
        " CBMDEPNUM TEXT)",
        "CREATE TABLE IF NOT EXISTS CBMFLOOR (CBMID TEXT NOT NULL, BLEVEL TEXT NOT NULL, HEIGHT NUMERIC,"
        " AREA_ORIGINAL NUMERIC, AREA_APPLY NUMERIC, AREA_CHANGE NUMERIC, AREA_TOTAL NUMERIC, S204 TEXT,"
        " PURPOSE TEXT, PURPOSE_CHANGE TEXT, PROPERTY TEXT, CBMFSEQ INTEGER, PRIMARY KEY (CBMID, BLEVEL))",

        // The authority's: completion-inspection defects, proofread contents, inspection records,
        // the registration block.
        "CREATE TABLE IF NOT EXISTS CBMCK (CBMCKGUID TEXT PRIMARY KEY, USERID TEXT, CKDATE TEXT NOT NULL,"
        " CBMID TEXT NOT NULL, CBMERR1ID TEXT, CBMERR2ID TEXT, CBMERR3ID TEXT, CBMCKMEMO TEXT)",
        "CREATE INDEX IF NOT EXISTS CBMCK_CBMID ON CBMCK (CBMID)",
        "CREATE TABLE IF NOT EXISTS CBMPROFFILES (CBMPROFGUID TEXT PRIMARY KEY, CBMPROFFILE BLOB)",
        "CREATE TABLE IF NOT EXISTS CBMPROFFILESHIS (CBMPROFGUID TEXT PRIMARY KEY, CBMPROFFILE BLOB)",
        "CREATE TABLE IF NOT EXISTS MCBCA (CBMCKATTSGUID TEXT PRIMARY KEY, CBMID TEXT NOT NULL, CDATE TEXT,"
        " CBSYA01 INTEGER, CBMCKATTSDATE TEXT, CBMCKATTSNAME TEXT)",
        "CREATE TABLE IF NOT EXISTS MCBMCHECKATTSFILES (CBMCKATTSGUID TEXT PRIMARY KEY, CBMCKATTSFILE BLOB)",
        "CREATE TABLE IF NOT EXISTS CBMLIMIT (CBMID TEXT PRIMARY KEY)",

        // Detector and residential fire alarm counts per floor.
        "CREATE TABLE IF NOT EXISTS CBMZ1 (CBMZ1GUID TEXT PRIMARY KEY, CBMID TEXT NOT NULL, Z1FLOOR TEXT,"
        " Z1QTY INTEGER)",
        "CREATE TABLE IF NOT EXISTS CBMZ2 (CBMZ2GUID TEXT PRIMARY KEY, CBMID TEXT NOT NULL, Z2FLOOR TEXT,"
        " Z2QTY INTEGER)",
    };
    // The statements run in the order of the array, which matters for the index on CBMCK: its
    // table has to be created first.
    for (const char* sql : statements)
        ExecSql(db, QString::fromUtf8(sql));
    CreateTwinTables(db, SiteInspection());
}

// The twin engine comes first and the module's own providers are added to it before the caller
// takes ownership. The rules keep no database connection; their prepare steps are handed one for
// each write.
std::unique_ptr<ProviderEngine> MakeCBMRMEngine()
{
    std::unique_ptr<ProviderEngine> engine = MakeTwinEngine(SiteInspection());
    AddOwnProviders(*engine);
    return engine;
}

// Seed -------------------------------------------------------------------------------------------------

void SeedCBMRM(QSqlDatabase& db)
{
    // Values are bound to the question marks by position, so the column list, the marks and the
    // value list have to be changed together. Constants written into the SQL stand among the marks
    // but take no value.
    const auto ins = [&db](const char* sql, const QVariantList& values) {
        ExecSql(db, QString::fromUtf8(sql), values);
    };
    // Fits statements with exactly two marks, the code first and its name second.
    const auto codes = [&ins](const char* sql,
                              std::initializer_list<std::pair<const char*, const char*>> rows) {
        for (const auto& [code, name] : rows)
            ins(sql, {QString::fromUtf8(code), QString::fromUtf8(name)});
    };
    StoreAttachmentKinds(db, cases::SiteInspection());
    codes("INSERT OR IGNORE INTO CBMKD (CBMKDID, CBMKDNAME) VALUES (?, ?)",
          {{"01", "一般建築物"}, {"02", "供公眾使用"}, {"91", "施工中防護計畫"}});
    // The defect seeded further down refers to the codes 1, 11 and 12, so the joins of AddDefects
    // find a name for each of its three levels.
    codes("INSERT OR IGNORE INTO CBMERR (CBMERRID, CBMERRNAME) VALUES (?, ?)",
          {{"1", "警報設備"}, {"11", "火警自動警報設備"}, {"12", "探測器位置不當"}, {"13", "受信總機故障"}});

    // One demo case. Its dates are given as days before the seeding, so a newly seeded database
    // always shows cases of the same age.
    struct SeedCase {
        const char* status;
        const char* name;
        const char* address;
        // Later dates are counted from this one: receipt 1 day after it, return 3, review of the
        // attachments 5 and inspection 7. A received case therefore needs at least 7 here, or its
        // inspection would lie in the future.
        int appliedDaysAgo;
        int closedDaysAgo;  // -1: open
        // Null leaves USERID empty and the attachments without review marks. The returned case has
        // a number but no officer, so the two fields are not interchangeable.
        const char* officer;
        int number;  // 0: none
        bool archived;
    };
    // The position in this list makes the key, and the sixth case is the one linked to a
    // plan-review case. Add new cases at the end: one put in between would shift the keys after
    // it, and a database seeded earlier would keep its old case rows under those keys.
    const SeedCase cases[] = {
        {"未掛號", "幸福大樓竣工勘查", "臺北市大安區信義路三段100號", 1, -1, nullptr, 0, false},
        {"已掛號", "和平國小竣工勘查", "臺北市大安區和平東路二段50號", 4, -1, nullptr, 0, false},
        {"已收件", "光明商場竣工勘查", "臺北市中正區重慶南路一段10號", 15, -1, seed::kOfficer, 2001, false},
        {"已退件", "長安辦公室竣工勘查", "臺北市中山區長安東路一段20號", 25, -1, nullptr, 2002, false},
        {"待簽章", "仁愛醫院竣工勘查", "臺北市大安區仁愛路四段300號", 50, -1, seed::kOfficer, 2003, false},
        {"已結案", "信義集合住宅竣工勘查", "臺北市信義區松仁路88號", 100, 30, seed::kReviewer, 2004, false},
        {"已結案", "南海大樓竣工勘查", "臺北市中正區南海路5號", 800, 600, seed::kOfficer, 1905, true},
    };
    int index = 0;
    for (const SeedCase& c : cases) {
        // The index is raised before use, so the first case gets tail 01, USERCBMID S-01 and a key
        // ending in 000000000001. The two digits complete the last group of the key to twelve;
        // from the hundredth case on it would be too long.
        const QString tail = QStringLiteral("%1").arg(++index, 2, 10, QChar(u'0'));
        const QString key = QStringLiteral("{CB3E5EED-0000-4000-8000-0000000000%1}").arg(tail);
        const QString address = QString::fromUtf8(c.address);
        const QString status = QString::fromUtf8(c.status);
        // Since -1 stands for an open case, 0 counts as closed on the day of seeding.
        const bool closed = c.closedDaysAgo >= 0;
        const bool received = c.officer != nullptr;
        const QVariant none;
        // Worked through for the third case, applied for 15 days ago: BUILDDATE lies 415 days
        // back, and the padded number makes BUILDLIC 112建字第0015號. Open cases keep CDATE and
        // ISPROOFED null, and a case without a number keeps both CBMNUM and CBMDEPNUM null. The
        // index was already raised above, so the comparison with 6 means the sixth entry of the
        // list.
        ins("INSERT OR IGNORE INTO CBM (CBMID, USERCBMID, ADATE, STATUS, CDATE, USERID, KIND, CBMNAME, A02,"
            " ADDR, BUILDDATE, BUILDLIC, USETYPE, USELIC, BHEIGHT, UFLOOR, DFLOOR, ALLAREA, CASEAREA, S204,"
            " KaUSERID, KaSUBUSERID, KaCOMPID, CBMNUM, USERMAN, USERTEL, ISPROOFED, ISHISTORY, CAMID, "
            "CBMDEPNUM)"
            " VALUES (?, ?, ?, ?, ?, ?, '竣工查驗', ?, ?, ?, ?, ?, ?, ?, 36.5, 12, 2, 8650.25, 8650.25,"
            " 'G02', ?, ?, ?, ?, '王小明', '02-27001234', ?, ?, ?, ?)",
            {key,
             QStringLiteral("S-%1").arg(tail),
             DaysAgo(c.appliedDaysAgo, 9),
             status,
             closed ? QVariant(DaysAgo(c.closedDaysAgo, 15)) : none,
             received ? QVariant(QString::fromUtf8(c.officer)) : none,
             QString::fromUtf8(c.name),
             cases::DistrictFromAddress(address),
             address,
             DaysAgo(c.appliedDaysAgo + 400, 0),
             QStringLiteral("112建字第%1號").arg(c.appliedDaysAgo, 4, 10, QChar(u'0')),
             seed::UseType(),
             QStringLiteral("113使字第%1號").arg(c.appliedDaysAgo, 4, 10, QChar(u'0')),
             QString::fromLatin1(seed::kProfessional),
             QStringLiteral("H221304585"),
             QString::fromLatin1(seed::kCompany),
             c.number > 0 ? QVariant(c.number) : none,
             closed ? QVariant(1) : none,
             c.archived ? QVariant(1) : none,
             index == 6 ? QVariant(QStringLiteral("{CA3E5EED-0000-4000-8000-000000000006}")) : none,
             c.number > 0 ? QVariant(Names().depNumberText(c.number)) : none});

        ins("INSERT OR IGNORE INTO CBMMAN (CBMID, KIND, CNAME, TEL, INVOICE_NO, ADDR) VALUES (?, '起造人', "
            "?, ?, ?, "
            "?)",
            {key, QStringLiteral("幸福建設股份有限公司"), QStringLiteral("02-23456789"),
             QStringLiteral("12345675"), address});
        // The floors' applied areas add up to the case's 申請面積 (8,650.25), as the first
        // authority's data fix sums them before an application form.
        const struct {
            const char* level;
            const char* property;
            const char* purpose;
            // 2883.41 + 2883.42 + 2883.42 = 8650.25, the figure written as ALLAREA and CASEAREA in
            // the case row. Change these together.
            double area;
        } floors[] = {{"B1F", "一般", "停車場", 2883.41},
                      {"01F", "一般", "店鋪", 2883.42},
                      {"02F", "無開口", "辦公室", 2883.42}};
        int sequence = 0;
        // The area is bound twice, as AREA_APPLY and AREA_TOTAL: with AREA_ORIGINAL at 0 the total
        // equals what is applied for. CBMFSEQ follows the list order, so B1F is 1, 01F is 2 and
        // 02F is 3.
        for (const auto& f : floors)
            ins("INSERT OR IGNORE INTO CBMFLOOR (CBMID, BLEVEL, HEIGHT, AREA_ORIGINAL, AREA_APPLY, "
                "AREA_TOTAL,"
                " S204, PURPOSE, PROPERTY, CBMFSEQ) VALUES (?, ?, 3.6, 0, ?, ?, 'G02', ?, ?, ?)",
                {key, QString::fromUtf8(f.level), f.area, f.area, QString::fromUtf8(f.purpose),
                 QString::fromUtf8(f.property), ++sequence});
        ins("INSERT OR IGNORE INTO CBMKS (CBMID, CBMKDID) VALUES (?, '01')", {key});
        // The fourth group of the key tells the tables apart: 8001 for pages, 8201 for counts,
        // 8100 and 8101 for attachments, 8301 for proofs, 8401 for defects and 8501 for records.
        // The tail stays that of the case.
        ins("INSERT OR IGNORE INTO CBMPAGE (CBMPAGEGUID, CBMID, CBMCODEID, CBMDATA) VALUES (?, ?, 1, ?)",
            {QStringLiteral("{CB3E5EED-0000-4000-8001-0000000000%1}").arg(tail), key,
             seed::ExamplePageData(pages::PageBook::SiteInspection, 1)});
        ins("INSERT OR IGNORE INTO CBMZ1 (CBMZ1GUID, CBMID, Z1FLOOR, Z1QTY) VALUES (?, ?, '01F', 12)",
            {QStringLiteral("{CB3E5EED-0000-4000-8201-0000000000%1}").arg(tail), key});

        // Attachments: the application form once registered, and the as-built drawing, each a
        // file of the kind its name says. The form's content is the print service's for the case,
        // stored once the case is seeded whole (StoreSeededApplicationForms of
        // localserver/printdocuments.h).
        const bool registered = status != QStringLiteral("未掛號");
        const QString site = QString::fromUtf8(c.name);
        // The name printed in the PDFs, empty without an officer. It is used for closed cases and
        // the received one, and each of those has an officer in the list above.
        const QString officer = c.officer == nullptr ? QString()
                                : QLatin1String(c.officer) == QLatin1String(seed::kOfficer)
                                    ? QStringLiteral("陳承辦")
                                    : QStringLiteral("林審查");
        const QStringList siteLines{QStringLiteral("工程名稱: ") + site,
                                    QStringLiteral("建築地址: ") + address};
        // Sequence 0 is the application form and 1 the drawing. The number also goes into the key,
        // so the third case's drawing has 8101 in its fourth group and ends in 03.
        for (int seq : {0, 1}) {
            if (seq == 0 && !registered)
                continue;
            const QString attachment = QStringLiteral("{CB3E5EED-0000-4000-81%1-0000000000%2}")
                                           .arg(seq, 2, 10, QChar(u'0'))
                                           .arg(tail);
            const QString name =
                seq == 0 ? QStringLiteral("勘查案件申請書.pdf") : QStringLiteral("竣工圖.pdf");
            // Only the received case's drawing is marked as deficient, in keeping with the defect
            // seeded for that case. Applied for 15 days ago, both its attachments are reviewed 10
            // days ago: the form as passed, the drawing with a memo.
            const bool deficient = seq == 1 && status == QStringLiteral("已收件");
            ins("INSERT OR IGNORE INTO CBMATTS (CBMATTSGUID, CBMID, CBMATTSKIND, CBMATTSNAME, CBMSEQ,"
                " CBMATTSDATE, CBMCHK, CBMCHKDATE, CBMATTSMEMO) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)",
                {attachment, key,
                 seq == 0 ? cases::ApplicationFormKind(cases::SiteInspection()).Kind : kDrawingKind, name,
                 seq, DaysAgo(c.appliedDaysAgo, 9),
                 received ? QVariant(deficient ? QStringLiteral("有缺失") : QStringLiteral("已審核")) : none,
                 received ? QVariant(DaysAgo(c.appliedDaysAgo - 5, 10)) : none,
                 deficient ? QVariant(QStringLiteral("探測器位置未標示")) : none});
            // An archived case's contents go to CBMFILESHIS, the others to CBMFILES. The form's
            // row is made here with an empty content, so that it already exists when the real one
            // is stored.
            ins(c.archived ? "INSERT OR IGNORE INTO CBMFILESHIS (CBMATTSGUID, CBMFILE) VALUES (?, ?)"
                           : "INSERT OR IGNORE INTO CBMFILES (CBMATTSGUID, CBMFILE) VALUES (?, ?)",
                {attachment,
                 seq == 0 ? QByteArray()
                          : seed::DrawingPdf(
                                QStringLiteral("消防安全設備竣工圖"), site,
                                siteLines + QStringList{QStringLiteral("監造人: 王小明 (消設師字第0101號)"),
                                                        QStringLiteral("圖號: C-01    比例: 1/100")})});
        }

        // A closed case is proofread: one proofread attachment with its content.
        if (closed) {
            // This key joins the CBMPROF row, which names the case, to the content row, which does
            // not. Of the two closed cases, the sixth stores its content as live and the seventh
            // as archived.
            const QString proof = QStringLiteral("{CB3E5EED-0000-4000-8301-0000000000%1}").arg(tail);
            ins("INSERT OR IGNORE INTO CBMPROF (CBMPROFGUID, CBMID, CBMPROFNAME, CBMPROFEXT)"
                " VALUES (?, ?, '校對竣工圖', 'pdf')",
                {proof, key});
            ins(c.archived ? "INSERT OR IGNORE INTO CBMPROFFILESHIS (CBMPROFGUID, CBMPROFFILE) VALUES (?, ?)"
                           : "INSERT OR IGNORE INTO CBMPROFFILES (CBMPROFGUID, CBMPROFFILE) VALUES (?, ?)",
                {proof, seed::DrawingPdf(QStringLiteral("校對竣工圖"), site,
                                         siteLines + QStringList{QStringLiteral("校對人員: ") + officer,
                                                                 QStringLiteral("校對結果: 與現場相符")})});
        }
        // The received case: defects of the completion inspection and an inspection record.
        if (status == QStringLiteral("已收件")) {
            // With 15 days since the application, the inspection falls 8 days ago, between the
            // receipt and today.
            ins("INSERT OR IGNORE INTO CBMCK (CBMCKGUID, USERID, CKDATE, CBMID, CBMERR1ID, CBMERR2ID,"
                " CBMERR3ID, CBMCKMEMO) VALUES (?, ?, ?, ?, '1', '11', '12', "
                "'二樓走廊探測器距出風口不足1.5公尺')",
                {QStringLiteral("{CB3E5EED-0000-4000-8401-0000000000%1}").arg(tail),
                 QString::fromLatin1(seed::kOfficer), DaysAgo(c.appliedDaysAgo - 7, 14), key});
            const QString record = QStringLiteral("{CB3E5EED-0000-4000-8501-0000000000%1}").arg(tail);
            ins("INSERT OR IGNORE INTO MCBCA (CBMCKATTSGUID, CBMID, CDATE, CBSYA01, CBMCKATTSDATE, "
                "CBMCKATTSNAME)"
                " VALUES (?, ?, ?, 4, ?, '查驗紀錄.pdf')",
                {record, key, DaysAgo(c.appliedDaysAgo - 7, 14), DaysAgo(c.appliedDaysAgo - 7, 17)});
            // Uses the key of the MCBCA row above, through which the content finds its case.
            // left(10) cuts the inspection's timestamp to its date.
            ins("INSERT OR IGNORE INTO MCBMCHECKATTSFILES (CBMCKATTSGUID, CBMCKATTSFILE) VALUES (?, ?)",
                {record,
                 seed::TextPdf(
                     QStringLiteral("消防安全設備竣工查驗紀錄"),
                     siteLines +
                         QStringList{
                             QStringLiteral("查驗日期: ") + DaysAgo(c.appliedDaysAgo - 7, 14).left(10),
                             QStringLiteral("查驗人員: ") + officer,
                             QStringLiteral("查驗項目: 火警自動警報設備"), QStringLiteral("缺失事項:"),
                             QStringLiteral("    1. 二樓走廊探測器距出風口不足1.5公尺"),
                             QStringLiteral("查驗結果: 限期改善後複查")})});
        }
        // The returned case's documents wait to be collected: it may not be registered again.
        if (status == QStringLiteral("已退件"))
            ins("INSERT OR IGNORE INTO CBMLIMIT (CBMID) VALUES (?)", {key});

        // The history, oldest first.
        QList<std::pair<QString, QString>> events;
        // The order of these steps is the order in time. The sixth case, applied for 100 and
        // closed 30 days ago, gets its registration at 100, receipt at 99, signature at 32 and
        // closing at 30 days ago.
        if (registered)
            events.append({cases::history::Registration(), DaysAgo(c.appliedDaysAgo, 9)});
        // Asks for the number and not the officer, so the returned case also shows its receipt, 24
        // days ago, before its return 22 days ago.
        if (c.number > 0)
            events.append({QStringLiteral("收件"), DaysAgo(c.appliedDaysAgo - 1, 10)});
        if (status == QStringLiteral("已退件"))
            events.append({cases::history::Return(), DaysAgo(c.appliedDaysAgo - 3, 11)});
        if (closed) {
            // The professional signed it before it was closed (admin demo-sign signs its files).
            events.append({cases::history::ClosingSignature(), DaysAgo(c.closedDaysAgo + 2, 14)});
            events.append({QStringLiteral("結案"), DaysAgo(c.closedDaysAgo, 16)});
        }
        for (const auto& [kind, date] : events) {  // the registration and signature rows carry no user name
            // Only the signature row carries a memo; the other kinds leave HMEMO null.
            const bool signing = kind == cases::history::ClosingSignature();
            ins("INSERT OR IGNORE INTO CBMHISTORY (CBMID, HDATE, HKIND, HMEMO, USERNAME) VALUES (?, ?, ?, ?, "
                "?)",
                {key, date, kind, signing ? QVariant(camrm::closing::HistoryMemo()) : none,
                 kind == cases::history::Registration() || signing ? none
                                                                   : QVariant(QStringLiteral("陳承辦"))});
        }
        // The second case is registered but has no number yet, so it gets no row here. CBMDEPNUM
        // is made by the same call as in the case row, which keeps the two equal.
        if (c.number > 0)
            ins("INSERT OR IGNORE INTO CBMNUMS (CBMID, CBMNUM, CBMDEPNUM, ADATE, BDATE, CDATE, CBMSTATUS)"
                " VALUES (?, ?, ?, ?, ?, ?, ?)",
                {key, c.number, Names().depNumberText(c.number), DaysAgo(c.appliedDaysAgo, 9),
                 DaysAgo(c.appliedDaysAgo - 1, 10), closed ? QVariant(DaysAgo(c.closedDaysAgo, 16)) : none,
                 status});
    }
}

}  // namespace casedesk::localserver
