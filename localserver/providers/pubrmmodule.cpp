/*
 * Creates and fills the SQLite tables for page catalogues, saved pages, shared files and land
 * districts, and declares the rules by which a ProviderEngine serves them. The table functions
 * need the order CreatePubRMTables, SeedPubRM, UpgradePubRMSavedPages: the seed writes page
 * content without an OWNERID, which the converted tables demand and the saved-page rules read.
 * MakePubRMEngine touches no database; it builds the rules and moves them into the engine, whose
 * GetRecords and ApplyUpdates later call the stored callbacks with the session's user. AddBook
 * declares the same five providers for each book, so a change there reaches all three.
 */
#include "localserver/providers/pubrmmodule.h"

#include "localserver/providers/demofiles.h"
#include "localserver/providers/demopages.h"
#include "localserver/providers/userscopes.h"
#include "pages/bookdatasets.h"
#include "platform/data/dataerror.h"
#include "shell/data/pubrmcds.h"

#include <QSqlQuery>

namespace casedesk::localserver {
namespace {

// Throws std::invalid_argument when the module's class list has no dataset class for the provider,
// so a misspelt provider name stops the building of the engine instead of surfacing at the first
// request.
ProviderRule Rule(const char* provider, const char* table)
{
    return RuleFromClasses(pubrm::PubRMProviderClasses(), provider, table);
}

// The three books share the shape of their catalogue and saved-page providers.
void AddBook(ProviderEngine& engine, const QString& book)
{
    // Column, table and provider names are all built from the book's prefix: "CAM" gives the key
    // column CAMCODEID, the tables CAMCODE, CAMCODEUSER and CAMCODEPAGE, and providers such as
    // pCAMCode.
    const QString code = book + QStringLiteral("CODEID");
    const QByteArray b = book.toLatin1();

    // The concatenated names are temporaries that live until Rule returns; that is long enough,
    // because the rule keeps its own QString copies. With neither `visible` nor `changeable` set,
    // the catalogue can be read by every user and written by none.
    ProviderRule catalogue = Rule(("p" + b + "Code").constData(), (b + "CODE").constData());
    catalogue.acceptsConditions = true;
    catalogue.orderBy = QStringLiteral("M.%1DISP, M.%1SUBDISP, M.%1CODEID").arg(book);
    engine.add(std::move(catalogue));

    // The header row carries a saved page's name and owner. The owner condition serves for reading
    // and changing alike, so a user meets just his own headers here; colleagues' headers are
    // reached through the company list below.
    ProviderRule header = Rule(("p" + b + "CodeUser").constData(), (b + "CODEUSER").constData());
    header.params.insert(code.toUpper(), QStringLiteral("M.") + code);
    header.visible = [](const TKaUserInfo& u) { return Own(QStringLiteral("M.USERID"), u); };
    header.changeable = header.visible;
    // USERID is accepted from the client so that a row naming its owner is not refused as a whole;
    // `prepare` then checks that the name is the session user's.
    header.writable = {QStringLiteral("PAGEGUID"), code.toUpper(), QStringLiteral("USERID"),
                       QStringLiteral("PAGENAME")};
    header.orderBy = QStringLiteral("M.PAGENAME, M.PAGEGUID");
    const QString pageTable = book + QStringLiteral("CODEPAGE");
    // The table name is captured by value because the callback outlives AddBook; a reference to
    // the local string would dangle by the time an apply runs.
    header.prepare = [pageTable](QSqlDatabase& db, const TKaUserInfo& u, RowWrite& w) {
        const QString user = QStringLiteral("USERID");
        if (w.values.contains(user) && w.values.value(user).toString() != u.UserID())
            throw RowRefused(QStringLiteral("自訂頁面只能存在自己的名下"));
        // On insert the owner is filled in even when the client left it out, which also satisfies
        // the column's NOT NULL. If content with this PAGEGUID is already stored under another
        // OWNERID, the header is refused: accepting it would join that user's content to this
        // user's page. No content yet, or the user's own, lets the insert go on.
        if (w.kind == data::UpdateKind::Insert) {
            w.values.insert(user, u.UserID());
            // The content may have come first (a copy applies it first); it must be the user's.
            QSqlQuery q =
                ExecSql(db, QStringLiteral("SELECT OWNERID FROM %1 WHERE PAGEGUID = ?").arg(pageTable),
                        {w.values.value(QStringLiteral("PAGEGUID"))});
            if (q.next() && q.value(0).toString() != u.UserID())
                throw RowRefused(data::msg::KeyViolation());
        }
        // The GUID is the sole link between header and content, so changing it would cut a page
        // off from its data. Sending the stored value again is harmless and passes; a different
        // value refuses the row.
        if (w.kind == data::UpdateKind::Modify && w.values.contains(QStringLiteral("PAGEGUID")) &&
            w.values.value(QStringLiteral("PAGEGUID")) != w.old.value(QStringLiteral("PAGEGUID")))
            throw RowRefused(data::msg::FieldReadOnly(QStringLiteral("PAGEGUID")));
        // UDATE is missing from `writable`, so its value comes from the server's clock on every
        // insert and update, never from the client.
        w.serverValues.insert(QStringLiteral("UDATE"), StoredNow());
    };
    // Content left behind would have no header any more, and the page rule below would then treat
    // it as a page still waiting for one, visible to its OWNERID. Removing it in the row's
    // savepoint keeps both deletions together.
    header.beforeDelete = [pageTable](QSqlDatabase& db, const QVariantMap& old) {
        ExecSql(db, QStringLiteral("DELETE FROM %1 WHERE PAGEGUID = ?").arg(pageTable),
                {old.value(QStringLiteral("PAGEGUID"))});
    };
    engine.add(std::move(header));

    // The content of a saved page. It may reach the server before its header or after it: until
    // the header comes it belongs to the user who sent it (OWNERID), and only he sees it.
    ProviderRule page = Rule(("p" + b + "CodePage").constData(), (b + "CODEPAGE").constData());
    // A LEFT JOIN, because content may be stored before its header: an inner join would hide such
    // a row even from its sender. The missing header shows up as a NULL H.PAGEGUID, which the
    // condition below tests.
    page.joins = QStringLiteral("LEFT JOIN %1CODEUSER H ON H.PAGEGUID = M.PAGEGUID").arg(book);
    page.params.insert(QStringLiteral("PAGEGUID"), QStringLiteral("M.PAGEGUID"));
    // Once a header exists its USERID alone decides, and OWNERID counts just while there is none.
    // The user's ID is listed twice because the SQL has two placeholders.
    const auto ownPage = [](const TKaUserInfo& u) {
        return SqlFragment{QStringLiteral("H.USERID = ? OR (H.PAGEGUID IS NULL AND M.OWNERID = ?)"),
                           {u.UserID(), u.UserID()}};
    };
    page.visible = [ownPage](const TKaUserInfo& u) {
        // Own pages, and the pages of the professionals of the user's company.
        SqlFragment own = ownPage(u);
        // A page row holds no company, so it is looked up from the header's user by a subselect
        // put in the place of a column name. This avoids another join that the `changeable`
        // condition would not need.
        SqlFragment company =
            CompanyScope(QStringLiteral("(SELECT O.KaCOMPID FROM KaUSER O WHERE O.KaUSERID = H.USERID)"), u);
        // Each part is wrapped in parentheses because the first contains an OR of its own. The
        // values are joined in the same order as the SQL parts, since placeholders are bound by
        // position; swapping one without the other would test the wrong IDs.
        return SqlFragment{u'(' + own.sql + QStringLiteral(") OR (") + company.sql + u')',
                           own.values + company.values};
    };
    // Narrower than `visible` on purpose of the rule: a page of another professional in the
    // company can be opened but not overwritten.
    page.changeable = ownPage;
    page.writable = {QStringLiteral("PAGEGUID"), QStringLiteral("PAGEDATA")};
    // OWNERID is recorded at insert and left alone by later updates. The client cannot supply it,
    // as it is not in `writable`. As with the header, an update may not move the content to
    // another PAGEGUID.
    page.prepare = [](QSqlDatabase&, const TKaUserInfo& u, RowWrite& w) {
        if (w.kind == data::UpdateKind::Insert)
            w.serverValues.insert(QStringLiteral("OWNERID"), u.UserID());
        if (w.kind == data::UpdateKind::Modify && w.values.contains(QStringLiteral("PAGEGUID")) &&
            w.values.value(QStringLiteral("PAGEGUID")) != w.old.value(QStringLiteral("PAGEGUID")))
            throw RowRefused(data::msg::FieldReadOnly(QStringLiteral("PAGEGUID")));
    };
    engine.add(std::move(page));

    // Two read-only lists over the same header table: one limited to the user's own pages, the
    // other to the pages of his company. Both accept condition texts, unlike the header provider
    // above, which takes a named parameter.
    ProviderRule userList = Rule(("p" + b + "UserCodeList").constData(), (b + "CODEUSER").constData());
    userList.acceptsConditions = true;
    userList.visible = [](const TKaUserInfo& u) { return Own(QStringLiteral("M.USERID"), u); };
    ProviderRule compList = Rule(("p" + b + "CompCodeList").constData(), (b + "CODEUSER").constData());
    compList.acceptsConditions = true;
    // The header table has no company column, so the owner's account supplies it. Being an inner
    // join, it leaves out headers whose USERID matches no account.
    compList.joins = QStringLiteral("JOIN KaUSER O ON O.KaUSERID = M.USERID");
    compList.visible = [](const TKaUserInfo& u) { return CompanyScope(QStringLiteral("O.KaCOMPID"), u); };
    // Works through pointers to the two local rules, so it must come before they are moved into
    // the engine.
    for (ProviderRule* list : {&userList, &compList}) {
        list->orderBy = QStringLiteral("M.PAGENAME, M.PAGEGUID");
        if (book == QLatin1String("CCM")) {
            // The text starts with a space because it is appended: compList already has a join,
            // and without the space the two clauses would run together. The LEFT JOIN keeps a page
            // listed, with empty numbers, when its code is not in the catalogue.
            list->joins += QStringLiteral(" LEFT JOIN CCMCODE K ON K.CCMCODEID = M.CCMCODEID");
            list->expressions.insert(QStringLiteral("CCMDISP"), QStringLiteral("K.CCMDISP"));
            list->expressions.insert(QStringLiteral("CCMSUBDISP"), QStringLiteral("K.CCMSUBDISP"));
            // Replaces the order set above, so pages follow the catalogue's numbering first and
            // their own names second; PAGEGUID settles pages of equal name, giving a stable order.
            list->orderBy = QStringLiteral("K.CCMDISP, K.CCMSUBDISP, M.PAGENAME, M.PAGEGUID");
        }
    }
    engine.add(std::move(userList));
    engine.add(std::move(compList));
}

}  // namespace

// Every statement is IF NOT EXISTS, so running it on an existing database keeps the tables and
// their rows, but also means that editing a column list here does not alter a table already
// created. The content tables are made in their first form, without OWNERID;
// UpgradePubRMSavedPages gives them the form the rules need.
void CreatePubRMTables(QSqlDatabase& db)
{
    const char* statements[] = {
        // Page catalogues of the three books.
        "CREATE TABLE IF NOT EXISTS CAMCODE (CAMCODEID INTEGER PRIMARY KEY, CAMNAME TEXT, CAMDISP INTEGER,"
        " CAMSUBDISP INTEGER, CAMVER NUMERIC, CAMDATE TEXT, CAMMEMO TEXT)",
        "CREATE TABLE IF NOT EXISTS CBMCODE (CBMCODEID INTEGER PRIMARY KEY, CBMNAME TEXT, CBMDISP INTEGER,"
        " CBMSUBDISP INTEGER, CBMVER NUMERIC, CBMDATE TEXT, CBMMEMO TEXT)",
        "CREATE TABLE IF NOT EXISTS CCMCODE (CCMCODEID INTEGER PRIMARY KEY, CCMNAME TEXT, CCMDISP INTEGER,"
        " CCMSUBDISP INTEGER, CCMVER NUMERIC, CCMDATE TEXT, CCMMEMO TEXT)",

        // Saved pages: the header a user names, and at most one content row.
        "CREATE TABLE IF NOT EXISTS CAMCODEUSER (PAGEGUID TEXT PRIMARY KEY, CAMCODEID NUMERIC,"
        " USERID TEXT NOT NULL, PAGENAME TEXT, UDATE TEXT)",
        "CREATE TABLE IF NOT EXISTS CBMCODEUSER (PAGEGUID TEXT PRIMARY KEY, CBMCODEID NUMERIC,"
        " USERID TEXT NOT NULL, PAGENAME TEXT, UDATE TEXT)",
        "CREATE TABLE IF NOT EXISTS CCMCODEUSER (PAGEGUID TEXT PRIMARY KEY, CCMCODEID NUMERIC,"
        " USERID TEXT NOT NULL, PAGENAME TEXT, UDATE TEXT)",
        "CREATE TABLE IF NOT EXISTS CAMCODEPAGE (PAGEGUID TEXT PRIMARY KEY REFERENCES CAMCODEUSER(PAGEGUID),"
        " PAGEDATA TEXT)",
        "CREATE TABLE IF NOT EXISTS CBMCODEPAGE (PAGEGUID TEXT PRIMARY KEY REFERENCES CBMCODEUSER(PAGEGUID),"
        " PAGEDATA TEXT)",
        "CREATE TABLE IF NOT EXISTS CCMCODEPAGE (PAGEGUID TEXT PRIMARY KEY REFERENCES CCMCODEUSER(PAGEGUID),"
        " PAGEDATA TEXT)",

        // The document pictures of a professional.
        "CREATE TABLE IF NOT EXISTS KOUSERFILES (KaUSERID TEXT PRIMARY KEY REFERENCES KaUSER(KaUSERID),"
        " KaUSERIDNOFILE BLOB, KaUSERPASSFILE BLOB, KaUSERPIC BLOB, KaUSERIDPIC BLOB)",

        // Shared files, their content, and who may change them.
        "CREATE TABLE IF NOT EXISTS CMATTS (CMATTSGUID TEXT PRIMARY KEY, UDATE TEXT, UKIND TEXT, FILENAME "
        "TEXT)",
        "CREATE TABLE IF NOT EXISTS CMFILES (CMATTSGUID TEXT PRIMARY KEY REFERENCES CMATTS(CMATTSGUID), "
        "CMFILE BLOB)",
        "CREATE TABLE IF NOT EXISTS CMMAINTAINER (USERID TEXT PRIMARY KEY)",

        // Districts and land sections of the authority's area.
        "CREATE TABLE IF NOT EXISTS SREGION (REGIONID TEXT PRIMARY KEY, REGIONNAME TEXT NOT NULL)",
        "CREATE TABLE IF NOT EXISTS SGDDR (REGIONID TEXT NOT NULL REFERENCES SREGION(REGIONID),"
        " GDDRNAME TEXT NOT NULL, PRIMARY KEY (REGIONID, GDDRNAME))",
    };
    for (const char* sql : statements)
        ExecSql(db, QString::fromUtf8(sql));
}

// Rebuilds each book's content table with an OWNERID column taken from the page's header. The new
// table has no reference to the header table, so content may be stored before its header. Meant
// for tables in the first form: a second run would again copy just the rows that have a header and
// so lose content still waiting for one. It opens no transaction itself, so whether the steps
// succeed or fail together is up to the caller.
void UpgradePubRMSavedPages(QSqlDatabase& db)
{
    for (const char* book : {"CAM", "CBM", "CCM"}) {
        const QString table = QStringLiteral("%1CODEPAGE").arg(QLatin1String(book));
        const QString header = QStringLiteral("%1CODEUSER").arg(QLatin1String(book));
        // Without IF NOT EXISTS, a leftover table of this name raises an error instead of being
        // filled a second time.
        ExecSql(db,
                QStringLiteral(
                    "CREATE TABLE %1_NEW (PAGEGUID TEXT PRIMARY KEY, PAGEDATA TEXT, OWNERID TEXT NOT NULL)")
                    .arg(table));
        // The inner join supplies the owner for each row and drops content without a header, for
        // which no owner could be named and which the NOT NULL column would refuse.
        ExecSql(db, QStringLiteral(
                        "INSERT INTO %1_NEW (PAGEGUID, PAGEDATA, OWNERID) SELECT P.PAGEGUID, P.PAGEDATA,"
                        " H.USERID FROM %1 P JOIN %2 H ON H.PAGEGUID = P.PAGEGUID")
                        .arg(table, header));
        // The old table goes after its rows are copied and before the rename, since the new one
        // takes over its name.
        ExecSql(db, QStringLiteral("DROP TABLE %1").arg(table));
        ExecSql(db, QStringLiteral("ALTER TABLE %1_NEW RENAME TO %1").arg(table));
    }
}

// Inserts example data with INSERT OR IGNORE under fixed keys, so repeating it adds no duplicates
// and leaves rows that were edited since as they are. The account table KaUSER must be filled
// first: the document pictures are inserted by a SELECT from it, which yields no row, and no
// error, when the account is absent.
void SeedPubRM(QSqlDatabase& db)
{
    const auto ins = [&db](const char* sql, const QVariantList& values) {
        ExecSql(db, QString::fromUtf8(sql), values);
    };

    // The accounts are the server core's; the authority lets the test account keep the shared files.
    ins("INSERT OR IGNORE INTO CMMAINTAINER (USERID) VALUES (?)", {seed::kColleague});
    // His certificate scanned and his photograph, as pictures.
    ins("INSERT OR IGNORE INTO KOUSERFILES (KaUSERID, KaUSERIDNOFILE, KaUSERPIC)"
        " SELECT KaUSERID, ?, ? FROM KaUSER WHERE KaUSERID = ?",
        {seed::ScannedPaperPicture(
             QStringLiteral("消防設備師證書"),
             {QStringLiteral("姓名: 王小明"), QStringLiteral("身分證字號: A123456789"),
              QStringLiteral("證書字號: 消設師字第0101號"), QStringLiteral("發證機關: 內政部")},
             image::PictureFormat::Jpeg),
         seed::PhotoPicture(seed::PhotoSubject::Portrait, QString(), image::PictureFormat::Jpeg),
         seed::kProfessional});

    // Catalogues: a few page kinds per book, each named by the title its page writes.
    struct Page {
        int id;
        int disp;
        int sub;
    };
    // The arrays give the ID, the main number and the sub-number. In the third book, ID 3 has
    // numbers 2 and 1, so the catalogue's order places it after ID 2 (2, 0) and before ID 4 (3,
    // 0).
    const Page cam[] = {{1, 1, 0}, {2, 2, 0}, {3, 3, 0}};
    const Page cbm[] = {{1, 1, 0}, {2, 2, 0}, {3, 3, 0}};
    const Page ccm[] = {{1, 1, 0}, {2, 2, 0}, {3, 2, 1}, {4, 3, 0}};
    // The array arrives as a pointer without its length, so the count passed below must be changed
    // together with the array. A single arg() call replaces every %1 in the statement, turning
    // them all into the book's prefix.
    const auto catalogue = [&](pages::PageBook book, const Page* kinds, int count) {
        const QString prefix = pages::BookPrefix(book);
        for (int i = 0; i < count; ++i)
            ExecSql(db,
                    QStringLiteral(
                        "INSERT OR IGNORE INTO %1CODE (%1CODEID, %1NAME, %1DISP, %1SUBDISP, %1VER, %1DATE,"
                        " %1MEMO) VALUES (?, ?, ?, ?, 1.05, '2024/01/15 00:00:00', ?)")
                        .arg(prefix),
                    {kinds[i].id, seed::PageKindName(book, kinds[i].id), kinds[i].disp, kinds[i].sub,
                     i == 0 ? QVariant(QStringLiteral("依最新法規修正")) : QVariant()});
    };
    catalogue(pages::PageBook::PlanReview, cam, 3);
    catalogue(pages::PageBook::SiteInspection, cbm, 3);
    catalogue(pages::PageBook::InspectionReport, ccm, 4);

    // Saved pages of 王小明 and his colleague, and of 林美華: filled-in examples of their forms.
    struct Saved {
        pages::PageBook book;
        const char* guid;
        int code;
        const char* user;
        const char* name;
    };
    // Each code must be one of the IDs in the same book's catalogue above, as it selects the
    // example content and, for the third book, the numbers joined into the page lists.
    const Saved saved[] = {
        {pages::PageBook::PlanReview, "{0B7E5C4A-1D2F-4E60-9A1B-2C3D4E5F6A01}", 2, seed::kProfessional,
         "常用概要表"},
        {pages::PageBook::PlanReview, "{0B7E5C4A-1D2F-4E60-9A1B-2C3D4E5F6A02}", 1, seed::kColleague,
         "公司範本"},
        {pages::PageBook::SiteInspection, "{0B7E5C4A-1D2F-4E60-9A1B-2C3D4E5F6A03}", 1, seed::kProfessional,
         "滅火器常用"},
        {pages::PageBook::InspectionReport, "{0B7E5C4A-1D2F-4E60-9A1B-2C3D4E5F6A04}", 3, seed::kProfessional,
         "消防栓常用"},
        {pages::PageBook::InspectionReport, "{0B7E5C4A-1D2F-4E60-9A1B-2C3D4E5F6A05}", 1,
         seed::kOtherProfessional, "林的滅火器檢查表"},
    };
    for (const Saved& s : saved) {
        const QString prefix = pages::BookPrefix(s.book);
        // The header goes in before its content, which refers to it through PAGEGUID.
        ExecSql(
            db,
            QStringLiteral("INSERT OR IGNORE INTO %1CODEUSER (PAGEGUID, %1CODEID, USERID, PAGENAME, UDATE)"
                           " VALUES (?, ?, ?, ?, '2024/02/01 10:00:00')")
                .arg(prefix),
            {QString::fromUtf8(s.guid), s.code, QString::fromUtf8(s.user), QString::fromUtf8(s.name)});
        // Names no OWNERID, so it fits the tables as CreatePubRMTables makes them. On converted
        // tables the missing value breaks NOT NULL, and OR IGNORE would skip the row silently
        // instead of failing.
        ExecSql(
            db,
            QStringLiteral("INSERT OR IGNORE INTO %1CODEPAGE (PAGEGUID, PAGEDATA) VALUES (?, ?)").arg(prefix),
            {QString::fromUtf8(s.guid), seed::ExamplePageData(s.book, s.code)});
    }

    // Shared files, each a file of the kind its name says.
    struct SharedFile {
        const char* guid;
        const char* date;
        const char* kind;
        const char* name;
        QByteArray content;
    };
    // Shared by two of the files below; the second puts one line of its own in front, giving six
    // lines instead of five.
    const QStringList planSections{QStringLiteral("一、場所概要"), QStringLiteral("二、自衛消防編組"),
                                   QStringLiteral("三、防火避難設施之自行檢查"),
                                   QStringLiteral("四、消防安全設備之維護管理"),
                                   QStringLiteral("五、滅火、通報及避難訓練之實施")};
    const SharedFile files[] = {
        {"{5A0C9E1B-7F3D-4C2A-8E6B-1D0F2A3B4C01}", "2024/01/10 09:00:00", "申報表格", "fire_plan.pdf",
         seed::TextPdf(QStringLiteral("消防防護計畫書"), planSections)},
        {"{5A0C9E1B-7F3D-4C2A-8E6B-1D0F2A3B4C02}", "2024/01/11 14:30:00", "申報表格", "fireXplan.pdf",
         seed::TextPdf(QStringLiteral("消防防護計畫書 (共同)"),
                       QStringList{QStringLiteral("適用: 同一建築物內之多數場所")} + planSections)},
        {"{5A0C9E1B-7F3D-4C2A-8E6B-1D0F2A3B4C03}", "2024/02/20 08:15:00", "法規", "消防法規彙編.docx",
         seed::WordDocument(QStringLiteral("消防法規彙編"),
                            {QStringLiteral("一、消防法"), QStringLiteral("二、消防法施行細則"),
                             QStringLiteral("三、各類場所消防安全設備設置標準"),
                             QStringLiteral("四、消防安全設備及必要檢修項目")})},
        {"{5A0C9E1B-7F3D-4C2A-8E6B-1D0F2A3B4C04}", "2024/03/05 16:45:00", "", "說明[第2版].txt",
         QStringLiteral("共用檔案說明 (第2版)\n\n"
                        "申報表格：消防防護計畫書之範本，下載後填寫。\n"
                        "法規：消防法規彙編，依最新公告修正。\n")
             .toUtf8()},
    };
    for (const SharedFile& f : files) {
        // The list row comes first because the content refers to it. Both are needed for the file
        // to show, as the pCMAtts rule lists no row without content.
        ins("INSERT OR IGNORE INTO CMATTS (CMATTSGUID, UDATE, UKIND, FILENAME) VALUES (?, ?, ?, ?)",
            {f.guid, f.date, QString::fromUtf8(f.kind), QString::fromUtf8(f.name)});
        ins("INSERT OR IGNORE INTO CMFILES (CMATTSGUID, CMFILE) VALUES (?, ?)", {f.guid, f.content});
    }

    // Districts and land sections.
    const char* regions[][2] = {{"100", "中正區"}, {"106", "大安區"}, {"110", "信義區"}};
    for (const auto& r : regions)
        ins("INSERT OR IGNORE INTO SREGION (REGIONID, REGIONNAME) VALUES (?, ?)",
            {QString::fromUtf8(r[0]), QString::fromUtf8(r[1])});
    // The first value must be a district inserted above. District and name together form the key,
    // so two districts may have a section of the same name.
    const char* sections[][2] = {{"100", "公園段一小段"},
                                 {"100", "南海段三小段"},
                                 {"106", "仁愛段二小段"},
                                 {"106", "大安段一小段"},
                                 {"110", "信義段五小段"}};
    for (const auto& s : sections)
        ins("INSERT OR IGNORE INTO SGDDR (REGIONID, GDDRNAME) VALUES (?, ?)",
            {QString::fromUtf8(s[0]), QString::fromUtf8(s[1])});
}

// Builds the engine with all providers of the module. Exceptions from Rule or add pass through to
// the caller, so there is no engine with part of its providers. The scope helpers are called
// inside lambdas because their conditions depend on the user of each request, unknown at this
// point.
std::unique_ptr<ProviderEngine> MakePubRMEngine()
{
    auto engine = std::make_unique<ProviderEngine>(QLatin1String(kPubRMModule));
    const QString companyName = QStringLiteral("C.CNAME");
    const QString joinCompany = QStringLiteral("LEFT JOIN KaCOMP C ON C.KaCOMPID = M.KaCOMPID");

    ProviderRule man = Rule("pEMan", "KaUSER");
    man.joins = joinCompany;
    // The keys of `expressions` and `params` are upper-case names, whatever case the SQL columns
    // use; a mixed-case key would not match.
    man.expressions.insert(QStringLiteral("KACOMPNAME"), companyName);
    man.params.insert(QStringLiteral("KAUSER"), QStringLiteral("M.KaUSERID"));
    man.visible = [](const TKaUserInfo& u) { return ProfessionalScope(QStringLiteral("M.KaUSERID"), u); };
    engine->add(std::move(man));

    ProviderRule comp = Rule("pEComp", "KaCOMP");
    comp.params.insert(QStringLiteral("KACOMPID"), QStringLiteral("M.KaCOMPID"));
    comp.visible = [](const TKaUserInfo& u) { return CompanyScope(QStringLiteral("M.KaCOMPID"), u); };
    engine->add(std::move(comp));

    for (const char* book : {"CCM", "CAM", "CBM"})
        AddBook(*engine, QLatin1String(book));

    ProviderRule userLists = Rule("pKaUserLists", "KaUSER");
    userLists.acceptsConditions = true;
    userLists.joins = joinCompany;
    // CNAME exists in both KaUSER and the joined KaCOMP, so the alias decides which name is meant:
    // M gives the person, C the company.
    userLists.expressions.insert(QStringLiteral("KAUSERNAME"), QStringLiteral("M.CNAME"));
    userLists.expressions.insert(QStringLiteral("KACOMPNAME"), companyName);
    userLists.visible = [](const TKaUserInfo& u) {
        // Narrows the user's scope to enabled accounts; pEMan above reads the same table without
        // this test and so also returns disabled ones.
        return And(ProfessionalScope(QStringLiteral("M.KaUSERID"), u),
                   {QStringLiteral("M.ACTIVE = 'Y'"), {}});
    };
    userLists.orderBy = QStringLiteral("M.KaUSERID");
    engine->add(std::move(userLists));

    ProviderRule compList = Rule("pKaCompList", "KaCOMP");
    compList.acceptsConditions = true;
    compList.expressions.insert(QStringLiteral("KACOMPNAME"), QStringLiteral("M.CNAME"));
    compList.visible = [](const TKaUserInfo& u) {
        // ACTIVE is compared with the number 1 here but with the text 'Y' for KaUSER and
        // KaSUBUSER; the forms are not interchangeable.
        return And(CompanyScope(QStringLiteral("M.KaCOMPID"), u), {QStringLiteral("M.ACTIVE = 1"), {}});
    };
    compList.orderBy = QStringLiteral("M.KaCOMPID");
    engine->add(std::move(compList));

    ProviderRule subUserList = Rule("pKaSubUserList", "KaSUBUSER");
    subUserList.acceptsConditions = true;
    subUserList.visible = [](const TKaUserInfo& u) {
        return And(AssistantScope(QStringLiteral("M.KaSUBUSERID"), u),
                   {QStringLiteral("M.ACTIVE = 'Y'"), {}});
    };
    engine->add(std::move(subUserList));

    ProviderRule user = Rule("pKaUser", "KaUSER");
    user.joins = joinCompany;
    user.expressions.insert(QStringLiteral("KACOMPNAME"), companyName);
    user.visible = [](const TKaUserInfo& u) {
        return IsProfessional(u) ? Own(QStringLiteral("M.KaUSERID"), u) : Nothing();
    };
    // Copies the function, so it must follow the assignment of `visible`; copying an unset one
    // would leave the provider read-only.
    user.changeable = user.visible;
    user.canInsert = false;  // accounts come from the account application
    user.canDelete = false;
    user.writable = Columns({"NOTIFY", "CTEL", "CMOBIL", "EMAIL", "CADDR", "HADDR", "LASTTDATE"});
    engine->add(std::move(user));

    ProviderRule files = Rule("pKoUserFiles", "KOUSERFILES");
    files.params.insert(QStringLiteral("KAUSERID"), QStringLiteral("M.KaUSERID"));
    files.visible = [](const TKaUserInfo& u) {
        return IsProfessional(u) ? Own(QStringLiteral("M.KaUSERID"), u) : Nothing();
    };
    files.changeable = files.visible;
    // The client may send KaUSERID, which a first upload needs as the row's key. The `changeable`
    // condition is tested again after the write, which stops a row from being stored under another
    // user's ID.
    files.writable = Columns({"KaUSERID", "KaUSERIDNOFILE", "KaUSERPASSFILE", "KaUSERPIC", "KaUSERIDPIC"});
    engine->add(std::move(files));

    ProviderRule subUser = Rule("pKaSubUser", "KaSUBUSER");
    subUser.acceptsConditions = true;
    // A professional sees all enabled assistant accounts and, enabled or not, those linked to him;
    // an assistant sees his own account; other users see none.
    subUser.visible = [](const TKaUserInfo& u) {
        if (IsProfessional(u))
            return SqlFragment{
                QStringLiteral("M.ACTIVE = 'Y' OR M.KaSUBUSERID IN (SELECT KaSUBUSERID FROM KaUSERLINK"
                               " WHERE KaUSERID = ?)"),
                {u.UserID()}};
        if (IsAssistant(u))
            return Own(QStringLiteral("M.KaSUBUSERID"), u);
        return Nothing();
    };
    // A professional keeps the names of his own assistants and may file a new assistant account,
    // which waits, not yet enabled, for the authority.
    subUser.changeable = [](const TKaUserInfo& u) {
        if (!IsProfessional(u))
            return Nothing();
        // The second part admits accounts that are neither enabled nor linked to anybody, which
        // lets a newly filed account pass the check made after the insert. Once it is enabled, or
        // linked to another professional, that part no longer holds. A NULL ACTIVE would fail it
        // too, because a comparison with NULL is never true in SQL.
        return SqlFragment{
            QStringLiteral("M.KaSUBUSERID IN (SELECT KaSUBUSERID FROM KaUSERLINK WHERE KaUSERID = ?)"
                           " OR (M.ACTIVE <> 'Y' AND NOT EXISTS (SELECT 1 FROM KaUSERLINK L2"
                           " WHERE L2.KaSUBUSERID = M.KaSUBUSERID))"),
            {u.UserID()}};
    };
    subUser.canDelete = false;
    subUser.writable = Columns({"KaSUBUSERID", "KaSUBUSERNAME"});
    // ACTIVE is set by the server and is not writable, so a client cannot enable the account it
    // files. The account ID can be given at insert only: an update that includes it is refused
    // whatever the value, unlike the PAGEGUID checks, which let an unchanged value through.
    subUser.prepare = [](QSqlDatabase&, const TKaUserInfo&, RowWrite& w) {
        if (w.kind == data::UpdateKind::Insert)
            w.serverValues.insert(QStringLiteral("ACTIVE"), QStringLiteral(""));
        if (w.kind == data::UpdateKind::Modify && w.values.contains(QStringLiteral("KASUBUSERID")))
            throw RowRefused(data::msg::FieldReadOnly(QStringLiteral("KaSUBUSERID")));
    };
    engine->add(std::move(subUser));

    ProviderRule link = Rule("pKaUserLink", "KaUSERLINK");
    link.joins = QStringLiteral("LEFT JOIN KaSUBUSER S ON S.KaSUBUSERID = M.KaSUBUSERID");
    link.expressions.insert(QStringLiteral("KASUBUSERNAME"), QStringLiteral("S.KaSUBUSERNAME"));
    link.params.insert(QStringLiteral("KAUSERID"), QStringLiteral("M.KaUSERID"));
    link.visible = [](const TKaUserInfo& u) {
        return LinkScope(QStringLiteral("M.KaUSERID"), QStringLiteral("M.KaSUBUSERID"), u);
    };
    // Narrower than `visible`: links are added, changed and removed by the professional they
    // belong to, while an assistant has no rows to change.
    link.changeable = [](const TKaUserInfo& u) {
        return IsProfessional(u) ? Own(QStringLiteral("M.KaUSERID"), u) : Nothing();
    };
    link.writable = Columns({"KaSUBUSERID", "KaUSERID"});
    link.prepare = [](QSqlDatabase& db, const TKaUserInfo&, RowWrite& w) {
        const QString key = QStringLiteral("KASUBUSERID");
        // A write that does not send the assistant's ID leaves the link's target as it was, so
        // there is nothing to look up.
        if (!w.values.contains(key))
            return;
        // Only an enabled assistant account can be linked.
        QSqlQuery q(db);
        q.prepare(QStringLiteral("SELECT 1 FROM KaSUBUSER WHERE KaSUBUSERID = ? AND ACTIVE = 'Y'"));
        q.addBindValue(w.values.value(key));
        // A lookup that fails to run is treated like one that finds no account: the row is
        // refused.
        if (!q.exec() || !q.next())
            throw RowRefused(QStringLiteral("查無使用者資料,請確認助理已有本系統使用權"));
    };
    engine->add(std::move(link));

    // A shared file is its list row and its content together: a row is listed once its content
    // is stored (the client stores the row first), and goes with its content in one
    // transaction. A row left without content by an add that failed halfway is never listed.
    ProviderRule atts = Rule("pCMAtts", "CMATTS");
    atts.visible = [](const TKaUserInfo&) {
        return SqlFragment{
            QStringLiteral("EXISTS (SELECT 1 FROM CMFILES F WHERE F.CMATTSGUID = M.CMATTSGUID)"), {}};
    };
    atts.acceptsConditions = true;
    atts.orderBy = QStringLiteral("M.UKIND, M.FILENAME, M.CMATTSGUID");
    atts.changeable = Maintainer;
    atts.writable = Columns({"CMATTSGUID", "UDATE", "UKIND", "FILENAME"});
    // Runs before the list row goes, because CMFILES refers to CMATTS; the content has to be
    // removed while the row it refers to still exists.
    atts.beforeDelete = [](QSqlDatabase& db, const QVariantMap& old) {
        ExecSql(db, QStringLiteral("DELETE FROM CMFILES WHERE CMATTSGUID = ?"),
                {old.value(QStringLiteral("CMATTSGUID"))});
    };
    engine->add(std::move(atts));

    ProviderRule content = Rule("pCMFiles", "CMFILES");
    content.params.insert(QStringLiteral("CMATTSGUID"), QStringLiteral("M.CMATTSGUID"));
    // Besides the maintainer right, the list row must already exist, so content sent ahead of its
    // row is refused. Reading has no condition: `visible` is left unset.
    content.changeable = [](const TKaUserInfo& u) {
        return And(Maintainer(u),
                   {QStringLiteral("EXISTS (SELECT 1 FROM CMATTS A WHERE A.CMATTSGUID = M.CMATTSGUID)"), {}});
    };
    content.writable = Columns({"CMATTSGUID", "CMFILE"});
    content.canDelete = false;  // the content goes with its list row
    engine->add(std::move(content));

    // Reference data: readable by every user and, with `changeable` unset, not writable through
    // the engine. Districts keep the default order by key columns, while sections name theirs.
    ProviderRule regions = Rule("pSRegion", "SREGION");
    regions.acceptsConditions = true;
    engine->add(std::move(regions));
    ProviderRule sections = Rule("pSGddr", "SGDDR");
    sections.acceptsConditions = true;
    sections.orderBy = QStringLiteral("M.REGIONID, M.GDDRNAME");
    engine->add(std::move(sections));
    return engine;
}

}  // namespace casedesk::localserver
